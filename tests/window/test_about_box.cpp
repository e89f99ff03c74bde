// The About box and the system menu that leads to it: the menu's entries, the three ways to the
// box, which system commands open it, the box's own content, and that it changes nothing.
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <array>
#include <functional>
#include <vector>

#include "dialog_fixture.h"
#include "res/resource.h"
#include "res/resource_format.h"

namespace {

CWinApp testApp;

// What a run of the About box looked like while it was open.
struct AboutSeen {
  bool opened = false;
  QString caption;
  QString text;
  QWidget* owner = nullptr;
  bool okIsDefault = false;
  bool closed = false;  // no modal window is left afterwards
};

// Runs `action`, which should open the About box, and closes the box with `closeKey` as soon as
// it is up. Gives what was seen; `opened` stays false when no box came.
AboutSeen RunAbout(const std::function<void()>& action, Qt::Key closeKey = Qt::Key_Escape) {
  AboutSeen seen;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || seen.opened) {
      return;
    }
    seen.opened = true;
    seen.caption = modal->windowTitle();
    seen.owner = modal->parentWidget();
    for (QLabel* label : modal->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) {
        seen.text = label->text();
      }
    }
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral("OK")) {
        seen.okIsDefault = button->isDefault();
      }
    }
    QTest::keyClick(modal, closeKey);
  });
  timer.start();
  action();
  // A mnemonic presses its button after a short animation, so the box may come a moment later.
  static_cast<void>(QTest::qWaitFor([&] { return seen.opened; }, 500));
  seen.closed = QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000);
  return seen;
}

QMenu& MenuOf(const CWnd& window) {
  return *QMenuOf(window.GetSystemMenu(FALSE));
}

}  // namespace

class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void systemMenuEndsWithSeparatorAndAboutEntry() {
    CalculatorWindow w;
    const QList<QAction*> actions = MenuOf(w.Dialog()).actions();
    QVERIFY(actions.size() >= 3);
    QVERIFY(actions.at(actions.size() - 2)->isSeparator());
    QCOMPARE(actions.last()->text(), QStringLiteral("&About Quelmire..."));
    QCOMPARE(actions.first()->text(), QStringLiteral("&Close\tAlt+F4"));
  }

  void theMenuEntryAltHAndTheHelpButtonOpenTheBox() {
    CalculatorWindow w;
    const std::vector<std::function<void()>> ways{
        [&] { MenuOf(w.Dialog()).actions().last()->trigger(); },
        [&] { QTest::keyClick(w.Window()->focusWidget(), Qt::Key_H, Qt::AltModifier); },
        [&] { w.Click(IDC_HELP_BUTTON); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
      const AboutSeen seen = RunAbout(ways[i]);
      QVERIFY2(seen.opened, std::to_string(i).c_str());
      QVERIFY(seen.closed);
      QVERIFY(QTest::qWaitForWindowActive(w.Window()));  // the calculator has the keyboard back
      QCOMPARE(seen.caption, QStringLiteral("About Quelmire"));
      QCOMPARE(seen.owner, w.Window());  // owned by the main window, which it blocks
    }
    QVERIFY(!w.Dialog().Result().has_value());
  }

  void theBoxShowsTitleVersionAndAuthorWithADefaultOk() {
    CalculatorWindow w;
    const AboutSeen seen = RunAbout([&] { w.Click(IDC_HELP_BUTTON); }, Qt::Key_Return);
    QVERIFY(seen.opened);
    QCOMPARE(seen.text,
             QStringLiteral("Quelmire\nVersion 1.0\n\nA Little Application by Tarrowby"));
    QVERIFY(seen.okIsDefault);  // Enter pressed it and closed the box
  }

  void systemCommands0x10To0x1FOpenTheBoxAndOthersDoNot() {
    for (UINT id : {0x0010U, 0x0013U, 0x001FU}) {
      CalculatorWindow w;
      QVERIFY(RunAbout([&] { w.Dialog().SendMessageA(WM_SYSCOMMAND, id, 0); }).opened);
      QVERIFY(!w.Dialog().Result().has_value());
    }
    for (UINT id : {0x000FU, 0x0020U, 0xF010U /* move */}) {
      CalculatorWindow w;
      QVERIFY(!RunAbout([&] { w.Dialog().SendMessageA(WM_SYSCOMMAND, id, 0); }).opened);
      QVERIFY(!w.Dialog().Result().has_value());
    }
    CalculatorWindow w;
    QVERIFY(!RunAbout([&] { w.Dialog().SendMessageA(WM_SYSCOMMAND, SC_CLOSE, 0); }).opened);
    QCOMPARE(w.Dialog().Result(), std::optional<int>(IDCANCEL));
  }

  void closingTheBoxLeavesEveryFieldsTextAsItWas() {
    CalculatorWindow w;
    w.TypeParameters(QStringLiteral("75"), QStringLiteral("256"), QStringLiteral("512"));
    w.Click(IDC_EVALUATE_DAMAGES);
    w.Type(IDC_PARAM, QStringLiteral("9"));  // typed, not evaluated
    w.Edit(IDC_DURATION)->setText(QStringLiteral("junk"));
    std::vector<QString> before;
    for (int id : {IDC_PARAM, IDC_MIN_VALUE, IDC_MAX_VALUE, IDC_DURATION, IDC_DPS_MIN, IDC_DPS_MAX,
                   IDC_DAMAGE_MIN, IDC_DAMAGE_MAX}) {
      before.push_back(w.Text(id));
    }
    QVERIFY(RunAbout([&] { w.Click(IDC_HELP_BUTTON); }).opened);
    std::vector<QString> after;
    for (int id : {IDC_PARAM, IDC_MIN_VALUE, IDC_MAX_VALUE, IDC_DURATION, IDC_DPS_MIN, IDC_DPS_MAX,
                   IDC_DAMAGE_MIN, IDC_DAMAGE_MAX}) {
      after.push_back(w.Text(id));
    }
    QCOMPARE(after, before);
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

  void theMenusCloseEntryEndsWithCancel() {
    CalculatorWindow w;
    MenuOf(w.Dialog()).actions().first()->trigger();
    QCOMPARE(w.Dialog().Result(), std::optional<int>(IDCANCEL));
  }
};

QTEST_MAIN(AboutBoxTest)
#include "test_about_box.moc"
