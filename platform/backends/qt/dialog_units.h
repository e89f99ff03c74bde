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
// whole device pixels each: at a scale above 1 they may be fractions of a logical pixel.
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
// The template's font, made smaller where the dialog would not fit the screen's available area.
QFont FontFittingScreen(const res::DialogTemplate& dialog, const QScreen* screen,
                        seam::MessageSink& sink);
// Moves a window about to be shown where the sink decides: asks it with the window's frame, its
// owner's and its screen's available area.
void PlaceWindow(QWidget* window, seam::MessageSink& sink);
