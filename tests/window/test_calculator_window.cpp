// The calculator through its real window: opening state, keyboard and focus behaviour, the two
// commands, failed reads, and the ways the dialog ends.
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <vector>

#include "core/text_forms.h"
#include "dialog_expectations.h"
#include "dialog_fixture.h"
#include "res/resource.h"

namespace {

HelpCountingApp testApp;

const int kFields[] = {IDC_PARAM,   IDC_MIN_VALUE, IDC_MAX_VALUE,  IDC_DURATION,
                       IDC_DPS_MIN, IDC_DPS_MAX,   IDC_DAMAGE_MIN, IDC_DAMAGE_MAX};

QString Message(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int IdOf(CalculatorWindow& w, const QWidget* widget) {
  for (int id : {IDOK, IDCANCEL, IDC_HELP_BUTTON, IDC_EVALUATE_DAMAGES, IDC_EVALUATE_PARAMETERS}) {
    if (w.Item(id) == widget) {
      return id;
    }
  }
  for (int id : kFields) {
    if (w.Item(id) == widget) {
      return id;
    }
  }
  return 0;
}

}  // namespace

class CalculatorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithEveryFieldZeroTheCaptionTheIconAndFocusOnOk() {
    CalculatorWindow w;
    for (int id : kFields) {
      QCOMPARE(w.Text(id), QStringLiteral("0"));
    }
    QCOMPARE(w.Window()->windowTitle(), QStringLiteral("Quelmire"));
    const QList<QSize> sizes = w.Window()->windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(32, 32)));
    QVERIFY(sizes.contains(QSize(16, 16)));
    QCOMPARE(QApplication::focusWidget(), w.Item(IDOK));
    QVERIFY(w.Button(IDOK)->isDefault());
    QVERIFY(!w.Button(IDC_EVALUATE_DAMAGES)->isDefault());
  }

  void tabVisitsTheThirteenStopsInTemplateOrder() {
    CalculatorWindow w;
    std::vector<int> expected(kTabOrder.begin(), kTabOrder.end());
    expected.push_back(IDOK);
    std::vector<int> visited{IdOf(w, QApplication::focusWidget())};
    for (int i = 0; i < 13; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited.push_back(IdOf(w, QApplication::focusWidget()));
    }
    QCOMPARE(visited, expected);
    for (QWidget* child : w.Window()->findChildren<QWidget*>()) {
      if (qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QGroupBox*>(child) != nullptr) {
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
      }
    }
  }

  void digitsOnlyFieldsRefuseTypedLettersSignsAndPoints() {
    CalculatorWindow w;
    for (int id : {IDC_PARAM, IDC_DURATION, IDC_DPS_MAX}) {
      w.Type(id, QStringLiteral("1a-.2e+5,"));
      QCOMPARE(w.Text(id), QStringLiteral("125"));
    }
  }

  void pastedTextReachesDurationAndTheNextCommandReadsIt() {
    CalculatorWindow w;
    QLineEdit* duration = w.Edit(IDC_DURATION);
    duration->setFocus();
    duration->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("0.5"));
    QTest::keySequence(duration, QKeySequence::Paste);
    QCOMPARE(w.Text(IDC_DURATION), QStringLiteral("0.5"));
    w.Type(IDC_DPS_MIN, QStringLiteral("3"));
    w.Type(IDC_DPS_MAX, QStringLiteral("3"));
    w.Click(IDC_EVALUATE_PARAMETERS);
    QCOMPARE(w.Text(IDC_PARAM), QStringLiteral("12"));
    QCOMPARE(w.Text(IDC_MIN_VALUE), QStringLiteral("21"));
    QCOMPARE(w.Text(IDC_MAX_VALUE), QStringLiteral("21"));
  }

  void damagesAreReadOnlyButReachableSelectableAndCopyable() {
    CalculatorWindow w;
    w.TypeParameters(QStringLiteral("75"), QStringLiteral("256"), QStringLiteral("512"));
    w.Click(IDC_EVALUATE_DAMAGES);
    QLineEdit* damage = w.Edit(IDC_DAMAGE_MAX);
    w.Edit(IDC_DAMAGE_MIN)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), damage);
    QTest::keyClicks(damage, QStringLiteral("99"));
    QTest::keyClick(damage, Qt::Key_Backspace);
    QCOMPARE(w.Text(IDC_DAMAGE_MAX), QStringLiteral("150"));
    damage->selectAll();
    QApplication::clipboard()->clear();
    QTest::keySequence(damage, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("150"));
  }

  void evaluateDamagesThenParametersThroughTheButtons() {
    CalculatorWindow w;
    w.TypeParameters(QStringLiteral("7"), QStringLiteral("256"), QStringLiteral("512"));
    w.Click(IDC_EVALUATE_DAMAGES);
    QCOMPARE(w.Text(IDC_DURATION), QStringLiteral("0.28"));
    QCOMPARE(w.Text(IDC_DAMAGE_MIN), QStringLiteral("7"));
    QCOMPARE(w.Text(IDC_DAMAGE_MAX), QStringLiteral("14"));
    QCOMPARE(w.Text(IDC_DPS_MIN), QStringLiteral("24"));
    QCOMPARE(w.Text(IDC_DPS_MAX), QStringLiteral("49"));
    w.Click(IDC_EVALUATE_PARAMETERS);
    QCOMPARE(w.Text(IDC_PARAM), QStringLiteral("7"));
    QCOMPARE(w.Text(IDC_MIN_VALUE), QStringLiteral("219"));
    QCOMPARE(w.Text(IDC_MAX_VALUE), QStringLiteral("475"));
    QCOMPARE(w.Text(IDC_DAMAGE_MAX), QStringLiteral("14"));
  }

  // Duration fails at row 3: the message is the number message, the focus goes to Duration, and
  // the new Param (row 8) is never read, so it is rewritten with the previous value.
  void emptyDurationShowsTheNumberMessageAndKeepsThePreviousParam() {
    CalculatorWindow w;
    w.TypeParameters(QStringLiteral("75"), QStringLiteral("256"), QStringLiteral("512"));
    w.Click(IDC_EVALUATE_DAMAGES);
    w.Type(IDC_DURATION, QString());
    w.Type(IDC_PARAM, QStringLiteral("125"));

    MessageBoxWatcher watcher;
    w.Click(IDC_EVALUATE_DAMAGES);

    QVERIFY(watcher.seen);
    QCOMPARE(watcher.text, Message(kDurationParseMessage));
    QCOMPARE(w.Window()->focusWidget(), w.Edit(IDC_DURATION));
    QCOMPARE(w.Text(IDC_PARAM), QStringLiteral("75"));
    QCOMPARE(w.Text(IDC_DURATION), QStringLiteral("3"));
    QCOMPARE(w.Text(IDC_DAMAGE_MAX), QStringLiteral("150"));
  }

  // Param is the last row: everything else is read and used, then Param gets its new value.
  void emptyParamShowsTheIntegerMessageAndStillEvaluates() {
    CalculatorWindow w;
    w.Type(IDC_DURATION, QStringLiteral("3"));  // digits typed; the text reads as 3 seconds
    w.Type(IDC_DPS_MIN, QStringLiteral("25"));
    w.Type(IDC_DPS_MAX, QStringLiteral("50"));
    w.Type(IDC_PARAM, QString());

    MessageBoxWatcher watcher;
    w.Click(IDC_EVALUATE_PARAMETERS);

    QVERIFY(watcher.seen);
    QCOMPARE(watcher.text, Message(kUnsignedParseMessage));
    QCOMPARE(w.Window()->focusWidget(), w.Edit(IDC_PARAM));
    QCOMPARE(w.Text(IDC_PARAM), QStringLiteral("75"));
    QCOMPARE(w.Text(IDC_MIN_VALUE), QStringLiteral("256"));
    QCOMPARE(w.Text(IDC_MAX_VALUE), QStringLiteral("512"));
  }

  // OK reads every field first: a field that does not read keeps the dialog open, with the
  // failing field focused and its text selected, and the later fields untouched.
  void okClosesOnlyWhenEveryFieldReads() {
    CalculatorWindow w;
    QLineEdit* minValue = w.Edit(IDC_MIN_VALUE);
    minValue->setText(QStringLiteral("-7"));  // a pasted sign gets past the digit filter
    w.Edit(IDC_PARAM)->setText(QStringLiteral("junk"));

    {
      MessageBoxWatcher watcher;
      w.Click(IDOK);
      QVERIFY(watcher.seen);
      QCOMPARE(watcher.text, Message(kUnsignedParseMessage));
    }
    QVERIFY(!w.Dialog().Result().has_value());
    QVERIFY(w.Window()->isVisible());
    QCOMPARE(w.Window()->focusWidget(), minValue);
    QCOMPARE(minValue->selectedText(), QStringLiteral("-7"));
    QCOMPARE(w.Text(IDC_PARAM), QStringLiteral("junk"));

    w.Type(IDC_MIN_VALUE, QStringLiteral("7"));
    {
      MessageBoxWatcher watcher;
      w.Click(IDOK);
      QVERIFY(watcher.seen);  // now Param, the last row
      QCOMPARE(w.Window()->focusWidget(), w.Edit(IDC_PARAM));
    }
    w.Type(IDC_PARAM, QStringLiteral("8"));
    MessageBoxWatcher none;
    w.Click(IDOK);
    QVERIFY(!none.seen);
    QCOMPARE(w.Dialog().Result(), std::optional<int>(IDOK));
    QVERIFY(!w.Window()->isVisible());
  }

  void enterInParamPressesOk() {
    CalculatorWindow w;
    w.Type(IDC_PARAM, QStringLiteral("5"));
    QTest::keyClick(w.Edit(IDC_PARAM), Qt::Key_Return);
    QCOMPARE(w.Dialog().Result(), std::optional<int>(IDOK));
  }

  void enterOnAnotherFocusedButtonPressesThatButton() {
    CalculatorWindow w;
    w.Type(IDC_PARAM, QStringLiteral("75"));
    w.Type(IDC_MIN_VALUE, QStringLiteral("256"));
    w.Button(IDC_EVALUATE_DAMAGES)->setFocus();
    QTest::keyClick(w.Button(IDC_EVALUATE_DAMAGES), Qt::Key_Return);
    QVERIFY(!w.Dialog().Result().has_value());
    QCOMPARE(w.Text(IDC_DAMAGE_MIN), QStringLiteral("75"));
  }

  void escCancelAndTheCloseRequestEndWithCancelWithoutReading() {
    for (int way = 0; way < 3; ++way) {
      CalculatorWindow w;
      w.Edit(IDC_PARAM)->setText(QStringLiteral("junk"));  // would fail a read
      MessageBoxWatcher watcher;
      if (way == 0) {
        QTest::keyClick(w.Edit(IDC_PARAM), Qt::Key_Escape);
      } else if (way == 1) {
        w.Click(IDCANCEL);
      } else {
        QVERIFY(w.Window()->windowHandle() != nullptr);
        w.Window()->close();  // as the window manager's close request arrives
      }
      QVERIFY(!watcher.seen);
      QCOMPARE(w.Dialog().Result(), std::optional<int>(IDCANCEL));
    }
  }

  void modalRunEndsWithTheResult() {
    CQuelmireDlg dialog;
    testApp.m_pMainWnd = &dialog;
    QTimer::singleShot(0, [&] { QTest::keyClick(WidgetOf(dialog.GetSafeHwnd()), Qt::Key_Escape); });
    QCOMPARE(dialog.DoModal(), static_cast<INT_PTR>(IDCANCEL));
    QCOMPARE(dialog.GetSafeHwnd(), static_cast<HWND>(nullptr));
    testApp.m_pMainWnd = nullptr;
  }

  void theDragIconIsTheProgramIcon() {
    CalculatorWindow w;
    const HICON icon =
        LoadIconA(AfxFindResourceHandle(IDR_MAINFRAME, RT_GROUP_ICON), IDR_MAINFRAME);
    QVERIFY(icon != nullptr);
    QCOMPARE(w.Dialog().SendMessageA(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(icon));
  }

  // F1 is the standard help command: no window handles it, so it goes on to the application.
  // The program's own handler has no help file, so nothing shows and nothing changes.
  void helpKeyReachesTheApplicationAndShowsNothing() {
    CalculatorWindow w;
    w.Type(IDC_PARAM, QStringLiteral("42"));
    MessageBoxWatcher watcher;
    testApp.helpCommands = 0;
    QTest::keyClick(w.Edit(IDC_PARAM), Qt::Key_F1);
    QCOMPARE(testApp.helpCommands, 1);
    w.Dialog().SendMessageA(WM_COMMAND, MAKEWPARAM(ID_HELP, 0));
    QCOMPARE(testApp.helpCommands, 2);
    QTest::qWait(50);
    QVERIFY(!watcher.seen);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    QVERIFY(!w.Dialog().Result().has_value());
    QCOMPARE(w.Text(IDC_PARAM), QStringLiteral("42"));
  }

  // Minimised, the window paints the large icon centred: a 35-pixel client area puts it at x = 2.
  void minimisedPaintCentresTheIcon() {
    CalculatorWindow w;
    QWidget* window = w.Window();
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(35, 40);
    window->setWindowState(Qt::WindowMinimized);
    QVERIFY(w.Dialog().IsIconic());

    QImage painted(35, 40, QImage::Format_ARGB32);
    painted.fill(Qt::magenta);
    window->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);

    QImage expected(35, 40, QImage::Format_ARGB32);
    expected.fill(window->palette().color(QPalette::Window));
    {
      QPainter painter(&expected);
      painter.drawPixmap(2, 4, window->windowIcon().pixmap(QSize(32, 32)));
    }
    QCOMPARE(painted.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
  }
};

QTEST_MAIN(CalculatorWindowTest)
#include "test_calculator_window.moc"
