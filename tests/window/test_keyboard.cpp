// Keys a Linux desktop user presses beyond plain typing: modifiers held with characters, Alt+F4,
// the keys that open menus, and typing straight after a refused read.
#include <QMenu>
#include <QTest>
#include <functional>
#include <vector>

#include "dialog_fixture.h"
#include "res/resource.h"

namespace {

CWinApp testApp;

// A dialog that records the close messages it gets before giving them their default handling.
class CloseWatchingDlg : public CDialog {
 public:
  explicit CloseWatchingDlg(int nIDTemplate) : CDialog(nIDTemplate) {}
  void OnSysCommand(UINT nID, LPARAM) {
    sysCommands.push_back(nID);
    Default();
  }
  void OnClose() {
    ++closes;
    Default();
  }
  const MessageMap* GetMessageMap() const override { return &messageMap; }

  std::vector<UINT> sysCommands;
  int closes = 0;

  static const MessageMapEntry messageEntries[];
  static const MessageMap messageMap;
};
const MessageMapEntry CloseWatchingDlg::messageEntries[] = {
    OnMessage(WM_SYSCOMMAND, Bind<&CloseWatchingDlg::OnSysCommand>),
    OnMessage(WM_CLOSE, Bind<&CloseWatchingDlg::OnClose>),
};
const MessageMap CloseWatchingDlg::messageMap{&CDialog::messageMap, messageEntries};

// Runs `action`, which may open a popup menu that runs its own loop, and gives the menu that
// was open (or none) after closing it.
QMenu* PopupOpenedBy(const std::function<void()>& action) {
  QMenu* seen = nullptr;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      seen = menu;
      menu->close();
    }
  });
  timer.start();
  action();
  static_cast<void>(QTest::qWaitFor([&] { return seen != nullptr; }, 300));
  return seen;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  // Whatever modifier is held and whatever the character, a key is judged by the text it
  // produces; with Alt or Super (Meta) a key that is no mnemonic types nothing, digits included.
  void modifiersNeverSmuggleCharactersPastTheDigitFilter() {
    struct Case {
      Qt::Key key{};
      Qt::KeyboardModifiers modifiers;
      const char* text = nullptr;
      const char* after = nullptr;  // Param's text afterwards, from "75"
    };
    const Case cases[] = {
        {Qt::Key_O, Qt::AltModifier, "o", "75"},
        {Qt::Key_A, Qt::AltModifier, "a", "75"},
        {Qt::Key_A, Qt::MetaModifier, "a", "75"},
        {Qt::Key_Period, Qt::AltModifier, ".", "75"},
        {Qt::Key_Minus, Qt::AltModifier, "-", "75"},
        {Qt::Key_5, Qt::AltModifier, "5", "75"},
        {Qt::Key_5, Qt::MetaModifier, "5", "75"},
        // AltGr on a French keyboard: 2, 3 and 4 give ~ # {.
        {Qt::Key_AsciiTilde, Qt::GroupSwitchModifier, "~", "75"},
        {Qt::Key_NumberSign, Qt::GroupSwitchModifier, "#", "75"},
        {Qt::Key_BraceLeft, Qt::GroupSwitchModifier, "{", "75"},
        {Qt::Key_BraceLeft, Qt::AltModifier | Qt::ControlModifier, "{", "75"},
        // Ctrl with the keypad's signs and point, NumLock on or off, and with the German
        // keypad's comma.
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", "75"},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "-", "75"},
        {Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier, "*", "75"},
        {Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier, "/", "75"},
        {Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier, ".", "75"},
        {Qt::Key_Period, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier, ".", "75"},
        {Qt::Key_Comma, Qt::ControlModifier | Qt::KeypadModifier, ",", "75"},
        // Ctrl with AltGr on French, German and US-international keyboards.
        {Qt::Key_unknown, Qt::ControlModifier | Qt::GroupSwitchModifier, "\u20AC", "75"},
        {Qt::Key_mu, Qt::ControlModifier | Qt::GroupSwitchModifier, "\u00B5", "75"},
        {Qt::Key_twosuperior, Qt::ControlModifier | Qt::GroupSwitchModifier, "\u00B2", "75"},
        {Qt::Key_Adiaeresis, Qt::ControlModifier | Qt::GroupSwitchModifier, "\u00E4", "75"},
        {Qt::Key_unknown, Qt::ControlModifier | Qt::GroupSwitchModifier, "\u2022", "75"},
        // Characters beyond the Basic Multilingual Plane (an emoji, a mathematical digit one),
        // a private-use character and a formatting one, even with Ctrl+Shift.
        {Qt::Key_unknown, Qt::NoModifier, "\U0001F9EA", "75"},
        {Qt::Key_unknown, Qt::NoModifier, "\U0001D7CF", "75"},
        {Qt::Key_unknown, Qt::NoModifier, "\uE000", "75"},
        {Qt::Key_unknown, Qt::ControlModifier | Qt::ShiftModifier, "\u200D", "75"},
        // Digits still type, with Shift as a French keyboard needs, or from the keypad.
        {Qt::Key_1, Qt::ShiftModifier, "1", "751"},
        {Qt::Key_2, Qt::KeypadModifier, "2", "752"},
        {Qt::Key_3, Qt::NoModifier, "3", "753"},
    };
    CalculatorWindow w;
    for (const Case& c : cases) {
      w.Type(IDC_PARAM, QStringLiteral("75"));
      QTest::sendKeyEvent(QTest::Click, w.Edit(IDC_PARAM), c.key, QString::fromUtf8(c.text),
                          c.modifiers);
      QVERIFY2(w.Text(IDC_PARAM) == QLatin1String(c.after), c.text);
    }
    QVERIFY(!w.Dialog().Result().has_value());
  }

  // Alt+F4 is the close command of every dialog, through the same messages as the window
  // manager's close request: WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE, then Cancel.
  void altF4IsTheCloseCommand() {
    for (int templateId : {IDD_QUELMIRE_DIALOG, IDD_ABOUTBOX}) {
      CloseWatchingDlg dialog(templateId);
      dialog.Create();
      QWidget* window = WidgetOf(dialog.GetSafeHwnd());
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window));
      QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
      QTest::keyClick(focus, Qt::Key_F4, Qt::AltModifier);
      QCOMPARE(dialog.sysCommands, std::vector<UINT>{SC_CLOSE});
      QCOMPARE(dialog.closes, 1);
      QCOMPARE(dialog.Result(), std::optional<int>(IDCANCEL));
    }
  }

  // Opened from the keyboard, the system menu highlights its first entry, so that Enter
  // chooses it.
  void aKeyboardOpenedSystemMenuHighlightsItsFirstEntry() {
    struct Way {
      const char* name = nullptr;
      Qt::Key key{};
      Qt::KeyboardModifiers modifiers;
    };
    const Way ways[] = {
        {"Alt+Space", Qt::Key_Space, Qt::AltModifier},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
        {"Menu", Qt::Key_Menu, Qt::NoModifier},
    };
    for (const Way& way : ways) {
      CalculatorWindow w;
      QMenu* menu = QMenuOf(w.Dialog().GetSystemMenu(FALSE));
      QTest::keyClick(w.Button(IDCANCEL), way.key, way.modifiers);
      QVERIFY2(menu->isVisible(), way.name);
      QVERIFY2(menu->activeAction() == menu->actions().first(), way.name);
      QTest::keyClick(menu, Qt::Key_Return);  // chooses Close
      QVERIFY2(w.Dialog().Result() == std::optional<int>(IDCANCEL), way.name);
    }
  }

  // In an edit, Shift+F10 opens the edit's own menu (as the Menu key does); elsewhere it opens
  // the system menu (above).
  void shiftF10InAnEditOpensTheEditsMenu() {
    CalculatorWindow w;
    QMenu* systemMenu = QMenuOf(w.Dialog().GetSystemMenu(FALSE));
    for (int id : {IDC_MIN_VALUE, IDC_DAMAGE_MAX}) {
      QLineEdit* edit = w.Edit(id);
      edit->setFocus();
      QMenu* menu = PopupOpenedBy([&] { QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier); });
      QVERIFY(menu != nullptr);
      QVERIFY(menu != systemMenu);
      QVERIFY(!systemMenu->isVisible());
    }
  }

  // A refused read leaves the failing field focused with all of its rewritten text selected,
  // so that what is typed next replaces it.
  void typingAfterARefusedReadReplacesTheFailingField() {
    for (int failing : {IDC_PARAM, IDC_DURATION, IDC_MIN_VALUE}) {
      for (int command : {IDC_EVALUATE_DAMAGES, IDC_EVALUATE_PARAMETERS}) {
        CalculatorWindow w;
        MessageBoxWatcher watcher;
        w.TypeParameters(QStringLiteral("75"), QStringLiteral("256"), QStringLiteral("512"));
        w.Click(IDC_EVALUATE_DAMAGES);
        w.Type(failing, QString());
        w.Click(command);
        QVERIFY(watcher.seen);
        QLineEdit* edit = w.Edit(failing);
        QCOMPARE(w.Window()->focusWidget(), edit);
        QVERIFY(!edit->text().isEmpty());
        QCOMPARE(edit->selectedText(), edit->text());
        QTest::keyClicks(edit, QStringLiteral("34"));
        QCOMPARE(edit->text(), QStringLiteral("34"));
      }
    }
  }

  // A field the program rewrites stays wholly selected only when it was wholly selected and
  // focused; otherwise the rewrite leaves no selection, as Qt's own text setting does.
  void aRewriteKeepsOnlyAWholeSelectionOfTheFocusedField() {
    struct Case {
      const char* name;
      int selected;  // characters selected from the start of "75"
      bool focused;
      bool selectedAfter;
    };
    const Case cases[] = {
        {"whole, focused", 2, true, true},
        {"part, focused", 1, true, false},
        {"whole, not focused", 2, false, false},
    };
    for (const Case& c : cases) {
      CalculatorWindow w;
      w.Type(IDC_PARAM, QStringLiteral("75"));
      QLineEdit* param = w.Edit(IDC_PARAM);
      if (!c.focused) {
        w.Edit(IDC_MIN_VALUE)->setFocus();
      }
      param->setSelection(0, c.selected);
      w.Dialog().UpdateData(FALSE);  // rewrites every field from the values: Param becomes 0
      QCOMPARE(param->text(), QStringLiteral("0"));
      QVERIFY2(param->hasSelectedText() == c.selectedAfter, c.name);
      if (c.selectedAfter) {
        QCOMPARE(param->selectedText(), QStringLiteral("0"));
      }
    }
  }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
