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
#include <vector>

#include "platform/seam/seam.h"
#include "res/resource_format.h"

struct DialogUnits;

struct IconObject {
  const res::IconGroup* group = nullptr;
  QIcon icon;  // the group's drawn images, other sizes made when asked (drawn_icon.h)
};

struct PaintObject {
  QPainter painter;
};

// The system menu of a dialog, as the class library fills it. A chosen entry reaches the dialog as
// WM_SYSCOMMAND with the entry's identifier.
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
  MenuObject* SystemMenu() { return m_systemMenu.get(); }
  // How much the template's font was shrunk for the dialog to fit its screen (1 when not).
  double FontShrink() const { return m_fontShrink; }
  enum class MenuOpening { Mouse, Keyboard };
  void ShowSystemMenu(const QPoint& globalPos, MenuOpening opening);
  // The window's icons; it shows both sizes.
  void ShowIcons(const IconObject* big, const IconObject* small);

  void reject() override;
  void done(int result) override;
  // Keys reach the dialog manager before the control that has the focus sees them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildControls(const res::DialogTemplate& dialog, const DialogUnits& units);

  seam::MessageSink& m_sink;
  std::unique_ptr<MenuObject> m_systemMenu;
  std::map<int, QWidget*> m_controls;
  std::vector<const res::IconGroup*> m_iconGroups;  // the icon's images shown, the big one's first
  double m_fontShrink = 1.0;
  int m_clientTop = 0;  // the height of a title bar drawn by the dialog itself
};
