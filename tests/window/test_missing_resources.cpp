// A resource the program names but the build left out is a fault to report at once: the program
// ends with a line on stderr and a failure status, rather than running on with a null.
#include <gtest/gtest.h>

#include "platform/framework.h"
#include "res/resource.h"
#include "res/resource_format.h"

namespace {

CWinApp testApp;

TEST(MissingResources, ADialogWithoutItsTemplateEndsTheProgramWithAMessage) {
  const res::ResourceModule& program = res::ProgramResources();
  const res::ResourceModule noDialogs{{}, program.strings, program.icons, program.version};
  AfxSetResourceHandle(&noDialogs);
  CDialog dialog(IDD_ABOUTBOX);
  EXPECT_EXIT(dialog.DoModal(), testing::ExitedWithCode(1),
              "^Quelmire: the program's resources have no dialog template 100\n$");
  CDialog created(IDD_QUELMIRE_DIALOG);
  EXPECT_EXIT(created.Create(), testing::ExitedWithCode(1), "dialog template 102");
  AfxSetResourceHandle(nullptr);
}

}  // namespace
