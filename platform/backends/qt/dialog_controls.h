// The controls of a dialog built by the Qt backend, where Qt's own behave otherwise than the
// dialog manager's: digits-only edits, buttons clicked by their mnemonic, group boxes drawn as
// Windows draws them. Private to the Qt backend.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// An edit; with the number style it refuses typed characters other than ASCII digits, judged by
// the text a key would insert whatever modifiers are held. A character key held with Alt, Super or
// Meta types nothing in any edit. Pasted text and text set by the program are not filtered.
// Shift+F10 opens the edit's own context menu, as the Menu key does.
class DialogEdit : public QLineEdit {
 public:
  DialogEdit(bool digitsOnly, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool m_digitsOnly;
};

// A push button whose mnemonic clicks it at once.
class DialogButton : public QPushButton {
 public:
  DialogButton(const QString& text, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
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
