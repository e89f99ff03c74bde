// The application object and the program-wide operations of the class library: start-up, the
// resource module, icons and system measures. There is one application object; the program's
// entry calls its InitInstance once.
#pragma once

#include "platform/cmd_target.h"
#include "platform/types.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;

  // Runs the program's dialogs, each modally; the program ends when it returns.
  virtual BOOL InitInstance();
  BOOL Enable3dControls();
  void OnHelp();

  const MessageMap* GetMessageMap() const override;
  static const MessageMap messageMap;

  CWnd* m_pMainWnd = nullptr;
  const char* m_pszAppName;
  HINSTANCE m_hInstance;
};

// Runs the application object once the window system is up; the process's exit status.
int AfxWinMain();

CWinApp* AfxGetApp();
const char* AfxGetAppName();
// The module whose resources the program uses; tests may point it at other resources.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstance);
HINSTANCE AfxFindResourceHandle(int nID, ResourceType type);

HICON LoadIconA(HINSTANCE hInstance, int nID);
int GetSystemMetrics(int nIndex);
