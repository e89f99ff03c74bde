// How the dialogs are laid out on screens from 800 × 600 up and at scales up to 3, as the Qt
// backend computes it before it builds a window: each of the program's dialogs fits the screen's
// available area with its frame, all of them in one text size, and a larger scale never makes a
// dialog smaller on the screen than a smaller scale did, unless that smaller one would not fit.
// The windows themselves are checked at scale 3 by test_layout_and_access.
#include <QApplication>
#include <QTest>
#include <cmath>
#include <vector>

#include "platform/backends/qt/dialog_units.h"
#include "platform/dialog_manager.h"
#include "res/resource.h"
#include "res/resource_format.h"

namespace {

// Fits dialog units as a dialog of the class library does; the layout asks nothing else.
class FittingSink final : public seam::MessageSink {
 public:
  std::intptr_t Deliver(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  seam::Point Place(const seam::PlacementQuery&) override { return {}; }
  seam::BaseUnits Units(const res::DialogTemplate& dialog,
                        const seam::TextMeasure& measure) override {
    return FitBaseUnits(dialog, measure);
  }
  const IconObject* Icon(int) override { return nullptr; }
};

ScreenLayout Layout(const res::ResourceModule& module, const res::DialogTemplate& dialog,
                    QSize available, double scale) {
  FittingSink sink;
  return LayoutOnScreen(module, dialog, available, scale, sink);
}

const QSize kScreens[] = {{800, 600}, {1024, 768}, {1280, 800}, {1366, 768}, {1920, 1080}};
const double kScales[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0};

// A dialog's client area in logical pixels, as built.
QSize ClientSize(const res::DialogTemplate& dialog, const ScreenLayout& layout) {
  return {layout.units.X(dialog.rect.cx), layout.units.Y(dialog.rect.cy)};
}

// The screen's area in logical pixels at a scale, as Qt reports it with QT_SCALE_FACTOR.
QSize Available(QSize screen, double scale) {
  return {static_cast<int>(std::floor(screen.width() / scale)),
          static_cast<int>(std::floor(screen.height() / scale))};
}

bool Fits(QSize client, QSize available) {
  const QSize framed = client.grownBy(FrameAllowance(nullptr));
  return framed.width() <= available.width() && framed.height() <= available.height();
}

QString Where(const res::DialogTemplate& dialog, QSize screen, double scale) {
  return QStringLiteral("dialog %1 on %2 x %3 at scale %4")
      .arg(dialog.id)
      .arg(screen.width())
      .arg(screen.height())
      .arg(scale);
}

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void everyDialogFitsInOneTextSize() {
    const res::ResourceModule& module = res::ProgramResources();
    for (const QSize screen : kScreens) {
      for (const double scale : kScales) {
        const QSize available = Available(screen, scale);
        std::vector<double> sizes;
        for (const res::DialogTemplate& dialog : module.dialogs) {
          const ScreenLayout layout = Layout(module, dialog, available, scale);
          const QSize client = ClientSize(dialog, layout);
          QVERIFY2(
              Fits(client, available),
              qPrintable(Where(dialog, screen, scale) +
                         QStringLiteral(": %1 x %2").arg(client.width()).arg(client.height())));
          sizes.push_back(layout.font.pointSizeF());
        }
        for (const double size : sizes) {
          QVERIFY2(size == sizes.front(),
                   qPrintable(QStringLiteral("%1 and %2 points on %3 x %4 at scale %5")
                                  .arg(sizes.front())
                                  .arg(size)
                                  .arg(screen.width())
                                  .arg(screen.height())
                                  .arg(scale)));
        }
      }
    }
  }

  // In device pixels: every dialog at a larger scale is at least as large as at a smaller one,
  // wherever all of them at the smaller one's sizes would still fit the screen at the larger
  // scale, short of its limit (they shrink together, so the largest's limit is every one's).
  void aLargerScaleNeverGivesASmallerDialog() {
    const res::ResourceModule& module = res::ProgramResources();
    for (const QSize screen : kScreens) {
      std::vector<QSize> previous;  // each dialog's device size at the scale before
      double previousScale = 0;
      for (const double scale : kScales) {
        const QSize available = Available(screen, scale);
        std::vector<QSize> devices;
        bool previousFits = !previous.empty();
        for (std::size_t i = 0; i < module.dialogs.size(); ++i) {
          const res::DialogTemplate& dialog = module.dialogs[i];
          devices.push_back(ClientSize(dialog, Layout(module, dialog, available, scale)) * scale);
          if (!previous.empty()) {
            // A logical pixel more than that size, so that a dialog that just filled the screen
            // counts as having reached its limit.
            const QSize here(static_cast<int>(std::ceil(previous[i].width() / scale)) + 1,
                             static_cast<int>(std::ceil(previous[i].height() / scale)) + 1);
            previousFits = previousFits && Fits(here, available);
          }
        }
        for (std::size_t i = 0; previousFits && i < devices.size(); ++i) {
          QVERIFY2(devices[i].width() >= previous[i].width() &&
                       devices[i].height() >= previous[i].height(),
                   qPrintable(Where(module.dialogs[i], screen, scale) +
                              QStringLiteral(": %1 x %2 device pixels, at scale %3 %4 x %5")
                                  .arg(devices[i].width())
                                  .arg(devices[i].height())
                                  .arg(previousScale)
                                  .arg(previous[i].width())
                                  .arg(previous[i].height())));
        }
        previous = devices;
        previousScale = scale;
      }
    }
  }

  // The units that spare the layout measuring another dialog's texts are never below the units
  // those texts give, in the desktop's font and in other families and sizes, at every scale: a
  // dialog that fits in them fits in its own.
  void theUpperUnitsAreNeverBelowTheFittedOnes() {
    const res::ResourceModule& module = res::ProgramResources();
    std::vector<QFont> fonts;
    for (const QString& family :
         {QString(), QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono"),
          QStringLiteral("Monospace")}) {
      for (const double points : {6.0, 8.0, 11.0, 16.0}) {
        QFont font = QApplication::font();
        if (!family.isEmpty()) {
          font.setFamily(family);
        }
        font.setPointSizeF(points);
        fonts.push_back(font);
      }
    }
    FittingSink sink;
    for (const res::DialogTemplate& dialog : module.dialogs) {
      for (const QFont& font : fonts) {
        for (const double scale : kScales) {
          const DialogUnits fitted = UnitsFor(dialog, font, scale, sink);
          const DialogUnits upper = UpperUnitsFor(dialog, font, scale, sink);
          QVERIFY2(upper.baseX >= fitted.baseX && upper.baseY >= fitted.baseY,
                   qPrintable(QStringLiteral("dialog %1 in %2 %3 pt at scale %4: %5 x %6 under "
                                             "%7 x %8")
                                  .arg(dialog.id)
                                  .arg(font.family())
                                  .arg(font.pointSizeF())
                                  .arg(scale)
                                  .arg(upper.baseX)
                                  .arg(upper.baseY)
                                  .arg(fitted.baseX)
                                  .arg(fitted.baseY)));
        }
      }
    }
  }
};

QTEST_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
