#include "platform/backends/qt/dialog_window.h"

#include "platform/backends/qt/dialog_controls.h"
#include "platform/backends/qt/dialog_units.h"
#include "platform/backends/qt/drawn_icon.h"
#include "platform/backends/qt/title_bar.h"
#include "platform/backends/qt/type_ahead.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <utility>

// ---- System menu

MenuObject::MenuObject(seam::MessageSink& owner) : sink(owner) {}

void MenuObject::AddItem(std::uintptr_t id, const QString& text) {
  QAction* action = menu.addAction(text);
  action->setData(static_cast<qulonglong>(id));  // the command, for code that reads the menu
  QObject::connect(action, &QAction::triggered, &menu,
                   [this, id] { sink.Deliver(seam::message::kSysCommand, id, 0); });
}

// ---- The window

namespace {

Qt::WindowFlags FlagsFor(const res::DialogTemplate& dialog, bool owned) {
  // An owned dialog stays with its owner; an application window gets its own taskbar entry.
  Qt::WindowFlags flags =
      (owned && (dialog.exStyle & res::kAppWindow) == 0) ? Qt::Dialog : Qt::Window;
  if ((dialog.style & res::kCaption) != 0 && DialogTitleBar::Drawn()) {
    // The dialog draws its title bar itself; Qt would drop the frameless hint beside any other.
    return flags | Qt::FramelessWindowHint;
  }
  flags |= Qt::CustomizeWindowHint;
  if ((dialog.style & res::kCaption) != 0) {
    flags |= Qt::WindowTitleHint;
  }
  if ((dialog.style & res::kSystemMenu) != 0) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if ((dialog.style & res::kMinimizeBox) != 0) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  if ((dialog.style & res::kMaximizeBox) != 0) {
    flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags;
}

}  // namespace

DialogWindow::DialogWindow(const res::ResourceModule& module, const res::DialogTemplate& dialog,
                           QWidget* owner, seam::MessageSink& sink)
    : QDialog(owner, FlagsFor(dialog, owner != nullptr)), m_sink(sink) {
  setWindowTitle(QString::fromUtf8(dialog.caption));
  const QScreen* placedOn = owner != nullptr ? owner->screen() : screen();
  const ScreenLayout layout =
      placedOn != nullptr
          ? LayoutOnScreen(module, dialog, placedOn->availableGeometry().size(),
                           placedOn->devicePixelRatio(), sink)
          : ScreenLayout{DialogFont(dialog), UnitsFor(dialog, DialogFont(dialog), 1.0, sink), 1.0};
  setFont(layout.font);
  m_fontShrink = layout.shrink;
  if ((dialog.style & res::kSystemMenu) != 0) {
    m_systemMenu = std::make_unique<MenuObject>(sink);
  }
  const DialogUnits& units = layout.units;
  const QSize client(units.X(dialog.rect.cx), units.Y(dialog.rect.cy));
  if ((windowFlags() & Qt::FramelessWindowHint) != 0) {
    m_clientTop = DialogTitleBar::HeightFor(font());
    resize(client.width(), client.height() + m_clientTop);
    auto* titleBar = new DialogTitleBar(this, dialog.style, [this] {
      m_sink.Deliver(seam::message::kSysCommand, seam::kSystemClose, 0);
    });
    titleBar->setGeometry(0, 0, client.width(), m_clientTop);
  }
  {
    // The controls' first layout of their text (an edit's, as it is built) is in the application's
    // font: the dialog's while they are built, so that Qt loads one font engine, and the desktop's
    // again after, for the boxes and dialogs to come.
    const QFont desktopFont = QApplication::font();
    QApplication::setFont(font());
    BuildControls(dialog, units);
    QApplication::setFont(desktopFont);
  }
  // The focus moved, by a click, a key or the program: the dialog manager shows which button
  // Enter presses.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now->window() == this) {
      m_sink.Deliver(seam::message::kSetFocus, 0, reinterpret_cast<std::intptr_t>(now));
    }
  });
  installEventFilter(this);
  setFixedSize(client.width(), client.height() + m_clientTop);
}

void DialogWindow::BuildControls(const res::DialogTemplate& dialog, const DialogUnits& units) {
  // Template order is creation order, which is also Qt's tab order.
  for (const res::ControlTemplate& control : dialog.controls) {
    QWidget* widget = nullptr;
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
      case res::ControlKind::PushButton:
      case res::ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);  // the dialog manager says which button is the default
        const int id = control.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
          m_sink.Deliver(seam::message::kCommand,
                         seam::CommandParameter(static_cast<unsigned>(id), seam::kButtonClicked),
                         0);
        });
        widget = button;
        break;
      }
      case res::ControlKind::Edit: {
        auto* edit = new DialogEdit(m_sink, this);
        if ((control.style & res::kReadOnly) != 0) {
          // Shown on the window's background, so that it reads as not editable.
          edit->setReadOnly(true);
          QPalette palette = edit->palette();
          palette.setColor(QPalette::Base, palette.color(QPalette::Window));
          edit->setPalette(palette);
        }
        edit->setFrame((control.style & res::kBorder) != 0);
        edit->setAccessibleName(QString::fromUtf8(control.accessibleName));
        widget = edit;
        break;
      }
      case res::ControlKind::StaticText: {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);  // before the text, which is then taken once
        label->setText(text);
        label->setWordWrap(true);
        label->setAlignment(
            ((control.style & res::kCentered) != 0 ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        widget = label;
        break;
      }
      case res::ControlKind::StaticIcon: {
        auto* label = new QLabel(this);
        if (const IconObject* icon = m_sink.Icon(control.resourceId)) {
          // The system's icon size, shrunk with the dialog's font where the dialog had to shrink
          // to fit its screen, in whole device pixels.
          const double ratio = devicePixelRatioF();
          const int side = static_cast<int>(std::lround(seam::kIconSize * m_fontShrink * ratio));
          QPixmap pixmap = icon->icon.pixmap(QSize(side, side), 1.0);
          pixmap.setDevicePixelRatio(ratio);
          label->setPixmap(pixmap);
        }
        widget = label;
        break;
      }
      case res::ControlKind::BlackRectangle: {
        auto* frame = new QFrame(this);
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, Qt::black);
        frame->setPalette(palette);
        widget = frame;
        break;
      }
      case res::ControlKind::GroupBox: {
        auto* box = new DialogGroupBox(text, this);
        // A frame drawn behind the controls it surrounds; clicks go to them.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = box;
        break;
      }
    }
    QRect rect = units.Rect(control.rect).translated(0, m_clientTop);
    if (control.kind == res::ControlKind::StaticIcon && !widget->sizeHint().isEmpty()) {
      rect.setSize(widget->sizeHint());  // a static icon takes the icon's size
    }
    widget->setGeometry(rect);
    const bool tabStop = (control.style & res::kTabStop) != 0;
    if (control.kind == res::ControlKind::Edit || control.kind == res::ControlKind::PushButton ||
        control.kind == res::ControlKind::DefaultPushButton) {
      widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    } else {
      widget->setFocusPolicy(Qt::NoFocus);
    }
    widget->installEventFilter(this);
    if (control.id >= 0) {
      m_controls[control.id] = widget;
    }
  }
  // The group boxes come late in the template but frame controls made before them; Qt paints
  // later siblings on top, so they go to the bottom of the stack, where they would be on Windows
  // (which draws a group box's frame without erasing what lies inside).
  for (QGroupBox* box : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
    box->lower();
  }
}

QWidget* DialogWindow::Control(int id) const {
  const auto it = m_controls.find(id);
  return it != m_controls.end() ? it->second : nullptr;
}

void DialogWindow::ShowSystemMenu(const QPoint& globalPos, MenuOpening opening) {
  if (m_systemMenu == nullptr) {
    return;
  }
  QMenu& menu = m_systemMenu->menu;
  // Opened by a key, the first entry is highlighted, so that Enter chooses it and the arrows
  // start from it; opened by the mouse, nothing is until the pointer moves over an entry.
  QAction* first = opening == MenuOpening::Keyboard && !menu.actions().isEmpty()
                       ? menu.actions().first()
                       : nullptr;
  menu.popup(globalPos, first);
  if (first != nullptr) {
    menu.setActiveAction(first);
  }
}

void DialogWindow::ShowIcons(const IconObject* big, const IconObject* small) {
  std::vector<const res::IconGroup*> groups;  // the big icon's images first
  for (const IconObject* given : {big, small}) {
    if (given != nullptr && std::find(groups.begin(), groups.end(), given->group) == groups.end()) {
      groups.push_back(given->group);
    }
  }
  if (groups == m_iconGroups && !groups.empty()) {
    return;  // the images shown already: setting them again would tell every control anew
  }
  m_iconGroups = groups;
  setWindowIcon(groups.empty() ? QIcon() : QIcon(new DrawnIconEngine(std::move(groups))));
}

void DialogWindow::reject() {
  // Esc is the dialog manager's, which gives it to the dialog as its Cancel command; Qt's own
  // ending of the dialog would bypass the dialog's command table.
}

namespace {

// The dialog manager's keys: what a key press says in the seam's words, or none for a key it has
// no use for. Shortcut overrides are asked the same, so that Qt's own shortcuts (a button's
// mnemonic) leave the key to it.
std::optional<std::pair<unsigned, std::intptr_t>> ManagerKey(const QKeyEvent* event) {
  const auto modifiers = event->modifiers();
  std::intptr_t held = 0;
  held |= (modifiers & Qt::ShiftModifier) != 0 ? seam::kShiftHeld : 0;
  held |= (modifiers & Qt::ControlModifier) != 0 ? seam::kControlHeld : 0;
  held |= (modifiers & Qt::AltModifier) != 0 ? seam::kAltHeld : 0;
  const int key = event->key();
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return std::pair{seam::key::kTab, held | (key == Qt::Key_Backtab ? seam::kShiftHeld : 0)};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return std::pair{seam::key::kEnter, held};
    case Qt::Key_Escape:
      return std::pair{seam::key::kEscape, held};
    case Qt::Key_F1:
      return std::pair{seam::key::kF1, held};
    case Qt::Key_F4:
      return std::pair{seam::key::kF4, held};
    case Qt::Key_F10:
      return std::pair{seam::key::kF10, held};
    case Qt::Key_Menu:
      return std::pair{seam::key::kMenu, held};
    case Qt::Key_Space:
      // Only with Alt, before a focused button could take the space as a press.
      if ((held & seam::kAltHeld) != 0) {
        return std::pair{seam::key::kSpace, held};
      }
      return std::nullopt;
    default:
      break;
  }
  const bool letterOrDigit =
      (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
  if (letterOrDigit && (held & seam::kAltHeld) != 0 && (modifiers & Qt::MetaModifier) == 0) {
    return std::pair{static_cast<unsigned>(key), held};  // Qt's keys are ASCII's upper case
  }
  return std::nullopt;
}

}  // namespace

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
    return QDialog::eventFilter(watched, event);
  }
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  const auto key = ManagerKey(keyEvent);
  if (!key) {
    return false;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    keyEvent->accept();  // the key comes as a key press, to the dialog manager
    return true;
  }
  return m_sink.Deliver(seam::message::kKeyDown, key->first, key->second) != 0;
}

void DialogWindow::done(int result) {
  HandKeyboardBackToOwner(this);
  QDialog::done(result);
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceWindow(this, m_sink);
}

void DialogWindow::paintEvent(QPaintEvent*) {
  m_sink.Deliver(seam::message::kPaint, 0, 0);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The window manager's close request is the close system command; the dialog decides.
  event->ignore();
  m_sink.Deliver(seam::message::kSysCommand, seam::kSystemClose, 0);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
  // On the dialog's background, static texts and frames included, or from the keyboard on a
  // button; edits keep their own menu.
  QWidget* child = childAt(event->pos());
  const bool onControl =
      qobject_cast<QPushButton*>(child) != nullptr || qobject_cast<QLineEdit*>(child) != nullptr;
  if (event->reason() == QContextMenuEvent::Keyboard) {
    ShowSystemMenu(event->globalPos(), MenuOpening::Keyboard);
  } else if (!onControl) {
    ShowSystemMenu(event->globalPos(), MenuOpening::Mouse);
  }
}
