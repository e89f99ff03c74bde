// The program's boxes one at a time, as the program shows them, for a script to look at on a
// screen it has no input for (scripts/wayland-check on a headless compositor): QUELMIRE_BOX=about
// runs the About box, QUELMIRE_BOX=warning the warning a field that does not read brings, until
// the process is ended. The application object stands in for the program's, with no calculator.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/text_forms.h"
#include "platform/framework.h"
#include "ui/about_dlg.h"

class CBoxOnScreenApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    const char* box = std::getenv("QUELMIRE_BOX");
    const std::string_view which = box != nullptr ? box : "";
    if (which == "about") {
      CAboutDlg dlg;
      dlg.DoModal();
    } else if (which == "warning") {
      ShowWarningBox(nullptr, "Quelmire", kUnsignedParseMessage);
    } else {
      std::fprintf(stderr, "box_on_screen: QUELMIRE_BOX names no box (about or warning)\n");
    }
    return FALSE;
  }
};

CBoxOnScreenApp theApp;
