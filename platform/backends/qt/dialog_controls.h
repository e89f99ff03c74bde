// The controls of a dialog built by the Qt backend, where Qt's own behave otherwise than the
// dialog manager's: edits whose typed characters the dialog manager judges, group boxes drawn as
// Windows draws them. Private to the Qt backend.
#pragma once

#include <QGroupBox>
#include <QLineEdit>

#include "platform/seam/seam.h"

// An edit whose typed characters go in only where the dialog manager lets them (message::kChar),
// judged by the text a key would insert whatever modifiers are held; a refused one beeps. A
// character key held with Alt, Super or Meta types nothing. Pasted text and text set by the
// program are not typed, and so not judged. Shift+F10 opens the edit's own context menu, as the
// Menu key does.
class DialogEdit : public QLineEdit {
 public:
  DialogEdit(seam::MessageSink& dialog, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool Accepted(const QString& typed) const;

  seam::MessageSink& m_dialog;
};

// A group box drawn as Windows draws one, at any font size: the frame's top line runs through
// the middle of the title, which breaks it, so that the frame keeps clear of the first row of
// controls however small the font. (A style may draw the line below the title, as far down as its
// own fixed metrics say, through a shrunk dialog's first row.)
class DialogGroupBox : public QGroupBox {
 public:
  DialogGroupBox(const QString& title, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
