// The calculator through its real Qt window, where only Qt shows it: which controls take no
// focus, copying from a read-only field, the drag icon and the minimised window's painting. The
// scenarios every backend shares are the behaviour suite's (tests/behaviour).
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "dialog_fixture.h"
#include "res/resource.h"

namespace {

CWinApp testApp;

}  // namespace

class CalculatorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void labelsAndFramesTakeNoFocus() {
    CalculatorWindow w;
    for (QWidget* child : w.Window()->findChildren<QWidget*>()) {
      if (qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QGroupBox*>(child) != nullptr) {
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
      }
    }
  }

  void theReadOnlyDamagesCanBeSelectedAndCopied() {
    CalculatorWindow w;
    w.TypeParameters(QStringLiteral("75"), QStringLiteral("256"), QStringLiteral("512"));
    w.Click(IDC_EVALUATE_DAMAGES);
    QLineEdit* damage = w.Edit(IDC_DAMAGE_MAX);
    damage->setFocus();
    damage->selectAll();
    QApplication::clipboard()->clear();
    QTest::keySequence(damage, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("150"));
  }

  void theDragIconIsTheProgramIcon() {
    CalculatorWindow w;
    const HICON icon =
        LoadIconA(AfxFindResourceHandle(IDR_MAINFRAME, RT_GROUP_ICON), IDR_MAINFRAME);
    QVERIFY(icon != nullptr);
    QCOMPARE(w.Dialog().SendMessageA(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(icon));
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
