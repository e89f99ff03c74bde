#include "platform/backends/qt/dialog_controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

// ---- Edits

DialogEdit::DialogEdit(seam::MessageSink& dialog, QWidget* parent)
    : QLineEdit(parent), m_dialog(dialog) {}

bool DialogEdit::Accepted(const QString& typed) const {
  for (const char32_t character : typed.toUcs4()) {
    if (m_dialog.Deliver(seam::message::kChar, character, 0) == 0) {
      return false;
    }
  }
  return true;
}

namespace {

// The text a key would insert, whatever modifiers produced it (Shift, AltGr, Ctrl with the keypad
// or AltGr, a keypad) and whatever the character (beyond the Basic Multilingual Plane, private
// use, formatting); empty for keys that edit or move (their text is a control character) and for
// the plain Ctrl and Ctrl+Shift shortcuts (paste among them), which never type. A line edit
// inserts no more than this, so a filter on this text sees every character that could go in.
QString TypedText(const QKeyEvent* event) {
  QString text = event->text();
  if (text.isEmpty()) {
    return {};
  }
  if (text.front().category() == QChar::Other_Format) {
    return text;  // inserted even with Ctrl+Shift, which some keyboards type them with
  }
  const auto modifiers = event->modifiers();
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier) ||
      text.front().category() == QChar::Other_Control) {
    return {};
  }
  return text;
}

// Alt, Super and Meta make a key a command, never typing: a key with one of them that no
// mnemonic took types nothing. (AltGr arrives as its own modifier and types.) Ctrl with Alt is
// AltGr on some keyboards, so it types.
bool HeldAsCommand(const QKeyEvent* event) {
  const auto modifiers = event->modifiers();
  return (modifiers & Qt::MetaModifier) != 0 ||
         ((modifiers & Qt::AltModifier) != 0 && (modifiers & Qt::ControlModifier) == 0);
}

}  // namespace

void DialogEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    // Shift+F10 is the keyboard's context-menu key, as the Menu key is.
    const QPoint at = cursorRect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QApplication::sendEvent(this, &menuEvent);
    return;
  }
  const QString typed = TypedText(event);
  if (!typed.isEmpty() && !isReadOnly() && (HeldAsCommand(event) || !Accepted(typed))) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DialogEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() && !Accepted(event->commitString())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

// ---- Group boxes

DialogGroupBox::DialogGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void DialogGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // An etched frame: a dark line with a light one inside it, wholly within the box.
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(frame);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.translated(1, 1));
  // The title a character in from the left, on the window's background.
  const QRect titleRect(metrics.averageCharWidth(), 0,
                        metrics.horizontalAdvance(title()) + metrics.averageCharWidth() / 2,
                        metrics.height());
  painter.fillRect(titleRect, palette().color(QPalette::Window));
  style()->drawItemText(&painter, titleRect, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(),
                        title(), QPalette::WindowText);
}
