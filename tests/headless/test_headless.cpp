// What the headless backend alone can show in milliseconds: the calculator's painting while
// minimised, drawn through the seam and recorded, and the modal loops' contract (nested loops end
// innermost first, each when it is ended; a loop with nothing left to run ends itself).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_input.h"
#include "platform/backends/headless/headless.h"
#include "platform/framework.h"
#include "res/resource.h"
#include "ui/quelmire_dlg.h"

namespace {

CWinApp testApp;

// A window that records the messages it gets and leaves them all to the system.
class Recorder final : public seam::MessageSink {
 public:
  std::intptr_t Deliver(unsigned message, std::uintptr_t, std::intptr_t) override {
    messages.push_back(message);
    return 0;
  }
  seam::Point Place(const seam::PlacementQuery& query) override {
    return {query.frame.left, query.frame.top};
  }
  seam::BaseUnits Units(const res::DialogTemplate&, const seam::TextMeasure&) override {
    return {};
  }
  const IconObject* Icon(int) override { return nullptr; }
  std::vector<unsigned> messages;
};

const res::DialogTemplate& About() {
  return *res::Find(res::ProgramResources().dialogs, IDD_ABOUTBOX);
}

TEST(HeadlessPaint, MinimisedTheCalculatorErasesAndDrawsItsIconCentredAndOtherwiseNothing) {
  CQuelmireDlg dialog;
  testApp.m_pMainWnd = &dialog;
  dialog.Create();
  HWND window = dialog.GetSafeHwnd();
  const HICON icon = LoadIconA(AfxFindResourceHandle(IDR_MAINFRAME, RT_GROUP_ICON), IDR_MAINFRAME);

  const std::optional<PaintObject> shown = headless::Paint(window);
  EXPECT_FALSE(shown.has_value());  // the system's own painting

  headless::SetMinimised(window, true);
  // Client width and height, and where the 32-pixel icon goes: half the spare room, rounded
  // toward zero, (extent - 32 + 1) / 2; -1 / 2 truncates to 0, not -1.
  const int cases[][4] = {{35, 40, 2, 4},   {34, 32, 1, 0}, {31, 30, 0, 0},      {29, 1, -1, -15},
                          {0, 0, -15, -15}, {31, 33, 0, 1}, {640, 480, 304, 224}};
  for (const auto& c : cases) {
    headless::SetClientSize(window, {c[0], c[1]});
    const std::optional<PaintObject> paint = headless::Paint(window);
    ASSERT_TRUE(paint.has_value()) << c[0];
    EXPECT_TRUE(paint->erased);
    ASSERT_EQ(paint->icons.size(), 1U);
    EXPECT_EQ(paint->icons[0].icon, icon);
    EXPECT_EQ(paint->icons[0].x, c[2]) << c[0];
    EXPECT_EQ(paint->icons[0].y, c[3]) << c[1];
  }
  testApp.m_pMainWnd = nullptr;
}

TEST(HeadlessModalLoop, NestedLoopsRunPostedTasksAndEndInnermostFirst) {
  Recorder outerSink;
  Recorder innerSink;
  WindowObject* outer =
      seam::CreateDialogWindow(res::ProgramResources(), About(), nullptr, outerSink);
  WindowObject* inner =
      seam::CreateDialogWindow(res::ProgramResources(), About(), outer, innerSink);
  std::vector<std::string> order;
  headless::Post([&] {
    order.emplace_back("outer runs");
    headless::Post([&] {
      EXPECT_FALSE(outer->enabled);  // the inner loop's owner
      order.emplace_back("inner runs");
      seam::EndModalLoop(inner);
    });
    headless::Post([&] {
      order.emplace_back("outer again");
      seam::EndModalLoop(outer);
    });
    seam::RunModalLoop(inner);
    order.emplace_back("inner ended");
    EXPECT_TRUE(outer->enabled);
  });
  const int starved = headless::StarvedLoops();
  seam::RunModalLoop(outer);
  EXPECT_EQ(order,
            (std::vector<std::string>{"outer runs", "inner runs", "inner ended", "outer again"}));
  EXPECT_EQ(headless::StarvedLoops(), starved);
  EXPECT_FALSE(outer->visible);

  // Nothing posted: the loop cannot wait for input that will not come, and says so.
  seam::RunModalLoop(inner);
  EXPECT_EQ(headless::StarvedLoops(), starved + 1);
  seam::DestroyDialogWindow(inner);
  seam::DestroyDialogWindow(outer);
}

}  // namespace
