// Dialog units, the dialog's font and where a window opens, for the Qt backend: the template's
// measures turned into pixels from the font's metrics, the font shrunk to fit the screen, and a
// window moved where its sink places it. Private to the Qt backend.
#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/seam/seam.h"
#include "res/resource_format.h"

// Dialog units to pixels, from the dialog font's metrics. The base units are in logical pixels,
// whole device pixels each (at a scale above 1 they may be fractions of a logical pixel), or any
// fraction where the dialog shrank to fit its screen.
struct DialogUnits {
  double baseX;
  double baseY;
  int X(int units) const;
  int Y(int units) const;
  QRect Rect(const res::Rect& r) const;
};

// The font a template names, as the desktop provides it, and the base units that `sink` fits to
// its metrics on a screen of the given device pixel ratio.
QFont DialogFont(const res::DialogTemplate& dialog);
DialogUnits UnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio,
                     seam::MessageSink& sink);
// Units at least those UnitsFor gives, from the font's metrics and its characters' advances alone,
// with no text laid out: cheap, for knowing that a dialog fits a screen.
DialogUnits UpperUnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio,
                          seam::MessageSink& sink);
// What a window manager's frame may add around a dialog: the owner's when it has one, else a
// title bar and borders as the style draws them.
QMargins FrameAllowance(const QWidget* owner);

// A dialog as it is built on a screen: the font its controls are in, its dialog units, and how
// much both were shrunk from the template's for the dialog to fit the screen (1 when not).
struct ScreenLayout {
  QFont font;
  DialogUnits units;
  double shrink;
};
// The layout of one of the module's dialogs on a screen with the given available area (logical
// pixels) and device pixel ratio, its units fitted by `sink`. Where a dialog of the module would
// not fit, every one of them shrinks alike, as little as makes them all fit.
ScreenLayout LayoutOnScreen(const res::ResourceModule& module, const res::DialogTemplate& dialog,
                            QSize available, qreal pixelRatio, seam::MessageSink& sink);
// Moves a window about to be shown where the sink decides: asks it with the window's frame, its
// owner's and its screen's available area.
void PlaceWindow(QWidget* window, seam::MessageSink& sink);
