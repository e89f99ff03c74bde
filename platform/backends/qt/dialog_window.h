// The Qt side of a dialog: the window built from a template, its controls, its system menu, and the
// translation of what Qt delivers (clicks, painting, keys, close requests) into the messages a
// dialog's MessageSink takes. Private to the Qt backend.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <map>
#include <memory>

#include "platform/seam/seam.h"
#include "res/resource_format.h"

struct DialogUnits;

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
                     const DialogUnits& units);

  seam::MessageSink& m_sink;
  std::unique_ptr<MenuObject> m_systemMenu;
  std::map<int, QWidget*> m_controls;
  QWidget* m_firstTabStop = nullptr;
  double m_fontShrink = 1.0;
  int m_clientTop = 0;  // the height of a title bar drawn by the dialog itself
  const IconObject* m_bigIcon = nullptr;
  const IconObject* m_smallIcon = nullptr;
};
