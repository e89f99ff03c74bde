// The system menu of the Qt backend, which Qt has not: its own Close entry, what the program
// appends to it or leaves out, and the ways the mouse and the keyboard open it. Its About entry and
// the About box itself are the behaviour suite's (tests/behaviour).
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <functional>
#include <vector>

#include "dialog_fixture.h"
#include "res/resource.h"
#include "res/resource_format.h"

namespace {

CWinApp testApp;

QMenu& MenuOf(const CWnd& window) {
  return *QMenuOf(window.GetSystemMenu(FALSE));
}

}  // namespace

class SystemMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void theSystemMenuStartsWithClose() {
    CalculatorWindow w;
    QCOMPARE(MenuOf(w.Dialog()).actions().first()->text(), QStringLiteral("&Close\tAlt+F4"));
  }

  // Without string 101, or without a system menu, nothing at all is appended.
  void nothingIsAppendedWithoutTheStringOrTheMenu() {
    const res::ResourceModule& program = res::ProgramResources();
    std::vector<res::DialogTemplate> dialogs(program.dialogs.begin(), program.dialogs.end());
    const res::ResourceModule noString{dialogs, {}, program.icons, program.version};
    {
      AfxSetResourceHandle(&noString);
      CalculatorWindow w;
      const QList<QAction*> actions = MenuOf(w.Dialog()).actions();
      QCOMPARE(actions.size(), 1);
      QCOMPARE(actions.first()->text(), QStringLiteral("&Close\tAlt+F4"));
    }
    for (res::DialogTemplate& dialog : dialogs) {
      dialog.style &= ~res::kSystemMenu;
    }
    const res::ResourceModule noMenu{dialogs, program.strings, program.icons, program.version};
    {
      AfxSetResourceHandle(&noMenu);
      CalculatorWindow w;
      QCOMPARE(w.Dialog().GetSystemMenu(FALSE), static_cast<HMENU>(nullptr));
      QVERIFY(!w.Window()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
    AfxSetResourceHandle(nullptr);
  }

  void theSystemMenuOpensFromTheBackgroundAndTheKeyboardButNotInAnEdit() {
    CalculatorWindow w;
    QMenu& menu = MenuOf(w.Dialog());
    auto opensWith = [&](const std::function<void()>& action) {
      menu.hide();
      action();
      const bool shown = menu.isVisible();
      menu.hide();
      return shown;
    };
    QWidget* window = w.Window();
    const QPoint background(2, window->height() - 2);
    QVERIFY(opensWith([&] {
      QContextMenuEvent event(QContextMenuEvent::Mouse, background,
                              window->mapToGlobal(background));
      QApplication::sendEvent(window, &event);
    }));
    QVERIFY(opensWith([&] { QTest::keyClick(w.Button(IDOK), Qt::Key_Space, Qt::AltModifier); }));
    QVERIFY(opensWith([&] {
      w.Button(IDCANCEL)->setFocus();
      QTest::keyClick(w.Button(IDCANCEL), Qt::Key_F10, Qt::ShiftModifier);
    }));
    QVERIFY(!opensWith([&] {
      w.Edit(IDC_PARAM)->setFocus();
      QTest::keyClick(w.Edit(IDC_PARAM), Qt::Key_F10, Qt::ShiftModifier);
    }));
    const QPoint onEdit = w.Edit(IDC_PARAM)->geometry().center();
    QVERIFY(!opensWith([&] {
      QContextMenuEvent event(QContextMenuEvent::Mouse, onEdit, window->mapToGlobal(onEdit));
      QApplication::sendEvent(window, &event);
    }));
  }
};

QTEST_MAIN(SystemMenuTest)
#include "test_system_menu.moc"
