// What the calculator offers beyond its numbers: names and roles for a screen reader, a layout
// in which every text fits and nothing overlaps at any scale or font size, and icons that stay
// crisp where the desktop asks for larger ones. The suite runs once at scale 1 and once with
// QT_SCALE_FACTOR=2.
#include <QAccessible>
#include <QBuffer>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/field_exchange.h"
#include "dialog_fixture.h"
#include "platform/backends/qt/dialog_window.h"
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

// The rows (horizontal lines) and columns (vertical lines) of a group box, in its own logical
// pixels, where its frame is drawn: those that pixels other than the background cross for at
// least 30% of the box's width or height (a title may break the top line; a title's letters come
// nowhere near that).
struct FrameLines {
  std::vector<int> rows;
  std::vector<int> columns;
};
FrameLines FrameLinesOf(QGroupBox* box) {
  const QImage image = box->grab().toImage();
  const QColor background = box->palette().color(QPalette::Window);
  const auto drawn = [&](int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
               std::abs(c.blue() - background.blue()) >
           24;
  };
  const qreal ratio = image.devicePixelRatio();
  FrameLines lines;
  for (int y = 0; y < image.height(); ++y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
      count += drawn(x, y) ? 1 : 0;
    }
    if (count * 10 >= image.width() * 3) {
      lines.rows.push_back(static_cast<int>(y / ratio));
    }
  }
  for (int x = 0; x < image.width(); ++x) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      count += drawn(x, y) ? 1 : 0;
    }
    if (count * 10 >= image.height() * 3) {
      lines.columns.push_back(static_cast<int>(x / ratio));
    }
  }
  return lines;
}

// Checks the layout of an open dialog: every text fits its control, no two controls
// overlap, every control lies inside the window and inside the group box that frames it, and no
// line of a group box's frame runs through a control.
void CheckLayout(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    }
    QVERIFY2(metrics.height() + metrics.lineSpacing() * (lines.size() - 1) <= label->height() + 1,
             qPrintable(label->text()));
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
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
    const FrameLines lines = FrameLinesOf(box);
    QVERIFY2(!lines.rows.empty() && !lines.columns.empty(), qPrintable(box->title()));
    for (QWidget* control : controls) {
      const QRect within = control->geometry().translated(-box->pos());
      if (!within.intersects(box->rect())) {
        continue;
      }
      const auto through = [&](const std::vector<int>& at, int low, int high) {
        return std::any_of(at.begin(), at.end(),
                           [&](int line) { return line >= low && line <= high; });
      };
      QVERIFY2(!through(lines.rows, within.top(), within.bottom()) &&
                   !through(lines.columns, within.left(), within.right()),
               qPrintable(box->title() + QStringLiteral(" through ") + control->accessibleName() +
                          QStringLiteral(" ") + control->metaObject()->className()));
    }
  }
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
  // over the calculator, no larger than it and in the same text size.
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
    qreal boxFont = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && box.isNull()) {
        box = modal->frameGeometry();
        boxFont = modal->font().pointSizeF();
        CheckLayout(modal);
        modal->close();
      }
    });
    timer.start();
    w.Click(IDC_HELP_BUTTON);
    QVERIFY(!box.isNull());
    QVERIFY(area.contains(box));
    const QSize calculator = w.Window()->frameGeometry().size();
    QVERIFY2(box.width() <= calculator.width() && box.height() <= calculator.height(),
             qPrintable(QStringLiteral("the box %1 x %2 over the calculator %3 x %4")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(calculator.width())
                            .arg(calculator.height())));
    QCOMPARE(boxFont, w.Window()->font().pointSizeF());
    const QPoint offset = box.center() - w.Window()->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
  }

  // The message of a refused read fits the screen too, and reads on one or two lines, not a word
  // a line, in the calculator's text size: on a small screen its font shrinks as the calculator's
  // does.
  void aRefusedReadsMessageFitsTheScreenInTheDialogsFont() {
    CalculatorWindow w;
    w.Type(IDC_PARAM, QString());
    QRect box;
    qreal boxFont = 0;
    int lines = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (message != nullptr && box.isNull()) {
        box = message->frameGeometry();
        auto* label = message->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        boxFont = label->font().pointSizeF();
        lines = label->height() / QFontMetrics(label->font()).lineSpacing();
        message->button(QMessageBox::Ok)->click();
      }
    });
    timer.start();
    w.Click(IDC_EVALUATE_DAMAGES);
    QVERIFY(!box.isNull());
    const QRect area = w.Window()->screen()->availableGeometry();
    QVERIFY2(area.contains(box), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                .arg(box.width())
                                                .arg(box.height())
                                                .arg(box.x())
                                                .arg(box.y())));
    QVERIFY2(lines >= 1 && lines <= 2,
             qPrintable(QStringLiteral("%1 lines in a %2-point font").arg(lines).arg(boxFont)));
    QCOMPARE(boxFont, w.Window()->font().pointSizeF());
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

  // The drawn sizes show the drawn images as they are; every larger size is the icon's scalable
  // drawing rendered at that size, not a drawn image enlarged pixel by pixel.
  void iconsAreTheDrawnImagesAtTheirSizesAndTheDrawingAbove() {
    CalculatorWindow w;
    const QIcon icon = w.Window()->windowIcon();
    const res::IconGroup& group = ProgramIcon();
    for (const res::IconImage& drawn : group.images) {
      QCOMPARE(Argb(icon.pixmap(QSize(drawn.width, drawn.height), 1.0).toImage()),
               Argb(QImage(drawn.xpm)));
    }
    for (const int side : {40, 48, 64, 96, 128, 256}) {
      const QImage made = Argb(icon.pixmap(QSize(side, side), 1.0).toImage());
      QCOMPARE(made, RenderedDrawing(side));
      for (const res::IconImage& drawn : group.images) {
        if (side % drawn.width == 0) {
          QVERIFY2(made != Argb(QImage(drawn.xpm).scaled(side, side, Qt::IgnoreAspectRatio,
                                                         Qt::FastTransformation)),
                   qPrintable(QStringLiteral("%1 pixels enlarge the %2-pixel image")
                                  .arg(side)
                                  .arg(drawn.width)));
        }
      }
    }
  }

  // The window offers the drawn sizes alone, so that an X11 window icon carries no more than
  // those; the others are made when asked.
  void windowIconOffersTheDrawnSizesAlone() {
    CalculatorWindow w;
    QList<QSize> sizes = w.Window()->windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  }

  // The About box shows the icon at 32 logical pixels in its screen's device pixels: the drawn
  // image at scale 1, the drawing rendered at 64 and 96 pixels at scales 2 and 3; on a screen too
  // small for the box's full size, shrunk as its text is, in whole device pixels.
  void aboutBoxShowsTheIconInTheScreensPixels() {
    CDialog about(IDD_ABOUTBOX);
    about.Create();
    QWidget* window = WidgetOf(about.GetSafeHwnd());
    QVERIFY(window != nullptr);
    const QLabel* shown = nullptr;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) {
        shown = label;
      }
    }
    if (shown == nullptr) {
      QFAIL("no label of the About box shows an image");
    }
    const double shrink = static_cast<DialogWindow*>(window)->FontShrink();
    const int side = static_cast<int>(std::lround(32 * shrink * window->devicePixelRatioF()));
    const QImage image = Argb(shown->pixmap().toImage());
    QCOMPARE(image.size(), QSize(side, side));
    const res::IconImage* drawn = res::DrawnImageFor(ProgramIcon(), 32);
    QVERIFY(drawn != nullptr && drawn->width == 32);
    QCOMPARE(image, side == 32 ? Argb(QImage(drawn->xpm)) : RenderedDrawing(side));
  }

 private:
  static const res::IconGroup& ProgramIcon() {
    return *res::Find(res::ProgramResources().icons, IDR_MAINFRAME);
  }
  // The pixels alone, for comparing: whatever the format and the device pixel ratio.
  static QImage Argb(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    pixels.setDevicePixelRatio(1.0);
    return pixels;
  }
  // The program icon's drawing rendered at `side` pixels by Qt's SVG image plug-in.
  static QImage RenderedDrawing(int side) {
    const std::string_view drawing = ProgramIcon().scalable;
    QByteArray data(drawing.data(), static_cast<qsizetype>(drawing.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(QSize(side, side));
    const QImage rendered = reader.read();
    if (rendered.isNull()) {
      qWarning("the drawing does not render: %s", qPrintable(reader.errorString()));
    }
    return Argb(rendered);
  }
};

QTEST_MAIN(LayoutAndAccessTest)
#include "test_layout_and_access.moc"
