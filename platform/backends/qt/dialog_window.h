// The Qt side of a dialog: the window built from a template, its controls, its system menu, and the
// translation of what Qt delivers (clicks, painting, keys, close requests) into the messages a
// dialog's MessageSink takes. Private to the Qt backend.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <map>
#include <memory>

#include "platform/seam/seam.h"
#include "res/resource_format.h"

struct IconObject {
  const res::IconGroup* group = nullptr;
  QIcon icon;  // the group's drawn images, other sizes made when asked (drawn_icon.h)
};

struct PaintObject {
  QPainter painter;
  QWidget* widget;  // the window painted on
};

// The system menu of a dialog: Close to begin with; the program may append to it. A chosen entry
// reaches the dialog as WM_SYSCOMMAND with the entry's identifier.
struct MenuObject {
  explicit MenuObject(seam::MessageSink& owner);
  void AddItem(std::uintptr_t id, const QString& text);

  seam::MessageSink& sink;
  QMenu menu;
};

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

// The title bar a dialog draws itself on Wayland, where the one Qt draws (when the compositor
// leaves decorations to the client) shows minimise and maximise buttons whatever the window's
// flags: the icon and caption, and only the buttons the window's style gives it. Dragging it moves
// the window, a right-click opens the system menu (as on the dialog's background), its close button
// is the close command.
class DialogTitleBar : public QWidget {
 public:
  DialogTitleBar(class DialogWindow* dialog, const res::DialogTemplate& dialogTemplate);
  static int HeightFor(const QFont& font);
  // Whether dialogs draw their own title bar on this platform.
  static bool Drawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  DialogWindow* m_dialog;
};

class DialogWindow final : public QDialog {
 public:
  DialogWindow(const res::ResourceModule& module, const res::DialogTemplate& dialog, QWidget* owner,
               seam::MessageSink& sink);

  seam::MessageSink& Sink() { return m_sink; }
  QWidget* Control(int id) const;
  QWidget* FirstTabStop() const { return m_firstTabStop; }
  MenuObject* SystemMenu() { return m_systemMenu.get(); }
  // How much the template's font was shrunk for the dialog to fit its screen (1 when not).
  double FontShrink() const { return m_fontShrink; }
  enum class MenuOpening { Mouse, Keyboard };
  void ShowSystemMenu(const QPoint& globalPos, MenuOpening opening);
  // The icons given by WM_SETICON; the window shows both sizes.
  const IconObject* SetIcon(bool big, const IconObject* icon);

  void reject() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildControls(const res::ResourceModule& module, const res::DialogTemplate& dialog,
                     const struct DialogUnits& units);

  seam::MessageSink& m_sink;
  std::unique_ptr<MenuObject> m_systemMenu;
  std::map<int, QWidget*> m_controls;
  QWidget* m_firstTabStop = nullptr;
  double m_fontShrink = 1.0;
  int m_clientTop = 0;  // the height of a title bar drawn by the dialog itself
  const IconObject* m_bigIcon = nullptr;
  const IconObject* m_smallIcon = nullptr;
};

// Dialog units to pixels, from the dialog font's metrics. The base units are in logical pixels,
// whole device pixels each: at a scale above 1 they may be fractions of a logical pixel.
struct DialogUnits {
  double baseX;
  double baseY;
  int X(int units) const;
  int Y(int units) const;
  QRect Rect(const res::Rect& r) const;
};

// The font a template names, as the desktop provides it, and the base units from its metrics on a
// screen of the given device pixel ratio, widened where a control's text would not fit.
QFont DialogFont(const res::DialogTemplate& dialog);
DialogUnits UnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio);
// The template's font, made smaller where the dialog would not fit the screen's available area.
QFont FontFittingScreen(const res::DialogTemplate& dialog, const QScreen* screen);
// Moves a window about to be shown where the sink decides: asks it with the window's frame, its
// owner's and its screen's available area.
void PlaceWindow(QWidget* window, seam::MessageSink& sink);
