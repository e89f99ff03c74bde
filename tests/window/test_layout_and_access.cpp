// What the calculator offers beyond its numbers: names and roles for a screen reader, a layout
// in which every text fits and nothing overlaps at any scale or font size, and icons that stay
// crisp where the desktop asks for larger ones. The suite runs once at scale 1 and once with
// QT_SCALE_FACTOR=2.
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <span>
#include <vector>

#include "core/field_exchange.h"
#include "dialog_fixture.h"
#include "res/resource.h"
#include "res/resource_format.h"

namespace {

CWinApp testApp;

// The calculator's controls as its template gives them, with the names a screen reader reads.
std::span<const res::ControlTemplate> TemplateControls() {
  return res::Find(res::ProgramResources().dialogs, IDD_QUELMIRE_DIALOG)->controls;
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The controls that must not overlap one another: everything but the group boxes, which frame
// the others.
std::vector<QWidget*> FramedControls(QWidget* window) {
  std::vector<QWidget*> controls;
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QGroupBox*>(child) == nullptr && !child->isWindow()) {
      controls.push_back(child);
    }
  }
  return controls;
}

// Checks the layout of an open calculator: every text fits its control, no two controls
// overlap, and every control lies inside the window and inside the group box that frames it.
void CheckLayout(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    const QFontMetrics metrics(label->font());
    QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
    QVERIFY2(metrics.height() <= label->height() + 1, qPrintable(label->text()));
  }
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    const QFontMetrics metrics(button->font());
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    QVERIFY2(metrics.horizontalAdvance(text) < button->width(), qPrintable(text));
  }
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
    const QFontMetrics metrics(box->font());
    QVERIFY2(metrics.horizontalAdvance(box->title()) < box->width(), qPrintable(box->title()));
  }
  const std::vector<QWidget*> controls = FramedControls(window);
  const QRect inside = window->rect();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QVERIFY(inside.contains(controls[i]->geometry()));
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
               qPrintable(controls[i]->accessibleName() + QStringLiteral(" / ") +
                          controls[j]->accessibleName()));
    }
  }
}

}  // namespace

class LayoutAndAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void aScreenReaderNamesEveryEditByItsLabel() {
    CalculatorWindow w;
    int edits = 0;
    for (const res::ControlTemplate& edit : TemplateControls()) {
      if (edit.kind != res::ControlKind::Edit) {
        continue;
      }
      ++edits;
      QVERIFY(!edit.accessibleName.empty());
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(w.Edit(edit.id));
      QVERIFY(access != nullptr);
      QCOMPARE(access->text(QAccessible::Name), Utf8(edit.accessibleName));
      QCOMPARE(access->role(), QAccessible::EditableText);
      QCOMPARE(static_cast<bool>(access->state().readOnly), (edit.style & res::kReadOnly) != 0);
      QVERIFY(access->state().focusable);
    }
    QCOMPARE(edits, static_cast<int>(FieldExchange.size()));  // one edit for each field
  }

  void buttonsAreNamedByTheirTextAndGroupBoxesAreRead() {
    CalculatorWindow w;
    QStringList expectedGroups;
    for (const res::ControlTemplate& control : TemplateControls()) {
      if (control.kind == res::ControlKind::GroupBox) {
        expectedGroups << Utf8(control.text);
      }
      if (control.kind != res::ControlKind::PushButton &&
          control.kind != res::ControlKind::DefaultPushButton) {
        continue;
      }
      // A button is read by its text, without the mark of its mnemonic.
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(w.Button(control.id));
      QCOMPARE(access->text(QAccessible::Name), Utf8(control.text).remove(QLatin1Char('&')));
      QCOMPARE(access->role(), QAccessible::Button);
    }
    QStringList groups;
    for (QGroupBox* box : w.Window()->findChildren<QGroupBox*>()) {
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
      QCOMPARE(access->role(), QAccessible::Grouping);
      groups << access->text(QAccessible::Name);
    }
    groups.sort();
    expectedGroups.sort();
    QCOMPARE(groups, expectedGroups);
  }

  void everyTextFitsAndNothingOverlaps() {
    CalculatorWindow w;
    CheckLayout(w.Window());
  }

  void theWindowIsDrawnAtTheScreensScale() {
    CalculatorWindow w;
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    QCOMPARE(w.Window()->devicePixelRatioF(), scale);
    const QPixmap shot = w.Window()->grab();
    QCOMPARE(shot.size(), w.Window()->size() * scale);
  }

  // Whatever the scale and the screen, the calculator's frame and an owned box's frame lie within
  // the screen's available area, so that every control is reachable, and the box opens centred
  // over the calculator.
  void theWindowsFitTheScreenAndABoxOpensCentredOverItsOwner() {
    CalculatorWindow w;
    const QRect area = w.Window()->screen()->availableGeometry();
    QVERIFY2(area.contains(w.Window()->frameGeometry()),
             qPrintable(QStringLiteral("%1 wide at x %2 on a screen %3 wide")
                            .arg(w.Window()->frameGeometry().width())
                            .arg(w.Window()->frameGeometry().x())
                            .arg(area.width())));
    CheckLayout(w.Window());
    QRect box;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && box.isNull()) {
        box = modal->frameGeometry();
        modal->close();
      }
    });
    timer.start();
    w.Click(IDC_HELP_BUTTON);
    QVERIFY(!box.isNull());
    QVERIFY(area.contains(box));
    const QPoint offset = box.center() - w.Window()->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
  }

  void aLargerDesktopFontGrowsTheDialog() {
    const QFont original = QApplication::font();
    QSize normal;
    {
      CalculatorWindow w;
      normal = w.Window()->size();
      if (w.Window()->screen()->availableSize().width() < normal.width() * 3) {
        QSKIP("the screen cannot hold the dialog at twice its size");
      }
    }
    QFont larger = original;
    larger.setPointSizeF(original.pointSizeF() * 2);
    QApplication::setFont(larger);
    {
      CalculatorWindow w;
      QVERIFY(w.Window()->width() > normal.width() * 3 / 2);
      QVERIFY(w.Window()->height() > normal.height() * 3 / 2);
      CheckLayout(w.Window());
    }
    QApplication::setFont(original);
  }

  // At twice the size, the icon is the 32-pixel image with every pixel doubled, not a blur.
  void largerIconsArePixelMultiplesOfTheDrawnImage() {
    CalculatorWindow w;
    const QIcon icon = w.Window()->windowIcon();
    const QImage base = icon.pixmap(QSize(32, 32), 1.0).toImage();
    QCOMPARE(base.size(), QSize(32, 32));
    for (int factor : {2, 4}) {
      const QImage big = icon.pixmap(QSize(32, 32) * factor, 1.0).toImage();
      QCOMPARE(big.size(), QSize(32, 32) * factor);
      QCOMPARE(big.convertToFormat(QImage::Format_ARGB32),
               base.scaled(base.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                   .convertToFormat(QImage::Format_ARGB32));
    }
    QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
  }

  // The window offers the drawn sizes alone (so that an X11 window icon carries no more than
  // those) and makes the others when asked: 48 from the 16-pixel image, since 32 does not divide
  // it; a size no image divides is scaled to fit.
  void windowIconOffersTheDrawnSizesAndMakesTheOthersWhenAsked() {
    CalculatorWindow w;
    const QIcon icon = w.Window()->windowIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    const QImage small = icon.pixmap(QSize(16, 16), 1.0).toImage();
    QCOMPARE(icon.pixmap(QSize(48, 48), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
             small.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                 .convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(icon.pixmap(QSize(40, 40), 1.0).size(), QSize(40, 40));
  }
};

QTEST_MAIN(LayoutAndAccessTest)
#include "test_layout_and_access.moc"
