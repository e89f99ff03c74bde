// The Qt side of a dialog: the window built from a template, its controls, and the translation of
// what Qt delivers (clicks, painting, keys, close requests) into messages for the dialog's command
// table. Private to the window layer.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <map>
#include <memory>

#include "framework.h"
#include "resource_format.h"

struct IconObject {
  QIcon icon;  // every image of the group, with whole multiples of the large one
};

// An edit; with the number style it refuses typed characters other than digits. Pasted text and
// text set by the program are not filtered.
class DialogEdit : public QLineEdit {
 public:
  DialogEdit(bool digitsOnly, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool m_digitsOnly;
};

// The system menu of a dialog: Close to begin with; the program may append to it.
class SystemMenu final : public CMenu {
 public:
  explicit SystemMenu(CWnd& owner);
  QMenu& Menu() { return m_menu; }

 protected:
  void AddSeparator() override;
  void AddItem(UINT_PTR id, const char* text) override;

 private:
  CWnd& m_owner;
  QMenu m_menu;
};

class DialogWindow final : public QDialog {
 public:
  DialogWindow(CWnd& owner, const res::DialogTemplate& dialog, QWidget* parent);

  QWidget* Control(int id) const;
  QWidget* FirstTabStop() const { return m_firstTabStop; }
  SystemMenu* GetSystemMenu() { return m_systemMenu.get(); }
  void ResetSystemMenu();
  void ShowSystemMenu(const QPoint& globalPos);
  void End(int result);

  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildControls(const res::DialogTemplate& dialog, const struct DialogUnits& units);

  CWnd& m_owner;
  bool m_hasSystemMenu;
  std::unique_ptr<SystemMenu> m_systemMenu;
  std::map<int, QWidget*> m_controls;
  QWidget* m_firstTabStop = nullptr;
};

// Dialog units to pixels, from the dialog font's metrics.
struct DialogUnits {
  int baseX;
  int baseY;
  int X(int units) const;
  int Y(int units) const;
  QRect Rect(const res::Rect& r) const;
};

// The font a template names, as the desktop provides it, and the base units from its metrics,
// widened where a control's text would not fit.
QFont DialogFont(const res::DialogTemplate& dialog);
DialogUnits UnitsFor(const res::DialogTemplate& dialog, const QFont& font);

const res::DialogTemplate* FindDialogTemplate(HINSTANCE module, int id);
