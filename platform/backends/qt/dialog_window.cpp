#include "platform/backends/qt/dialog_window.h"

#include "core/control_ids.h"
#include "platform/backends/qt/drawn_icon.h"
#include "platform/backends/qt/type_ahead.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

// ---- Edits

DialogEdit::DialogEdit(bool digitsOnly, QWidget* parent)
    : QLineEdit(parent), m_digitsOnly(digitsOnly) {}

namespace {

bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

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
  if (!typed.isEmpty() && !isReadOnly() &&
      (HeldAsCommand(event) || (m_digitsOnly && !AllDigits(typed)))) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DialogEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (m_digitsOnly && !AllDigits(event->commitString())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

// ---- Buttons

DialogButton::DialogButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

bool DialogButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut && isEnabled()) {
    // A mnemonic presses the button at once, as a click does, instead of after Qt's short press
    // animation: keys typed after it then come after the command, and so reach a box it opens.
    setFocus(Qt::ShortcutFocusReason);
    click();
    return true;
  }
  return QPushButton::event(event);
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

// ---- Title bar

DialogTitleBar::DialogTitleBar(DialogWindow* dialog, const res::DialogTemplate& dialogTemplate)
    : QWidget(dialog), m_dialog(dialog) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  const int height = HeightFor(dialog->font());
  struct Box {
    bool shown;
    QStyle::StandardPixmap icon;
    const char* name;
    std::function<void()> action;
  };
  const Box boxes[] = {
      {(dialogTemplate.style & res::kSystemMenu) != 0, QStyle::SP_TitleBarCloseButton, "Close",
       [dialog] { dialog->Sink().Deliver(seam::message::kSysCommand, seam::kSystemClose, 0); }},
      {(dialogTemplate.style & res::kMaximizeBox) != 0, QStyle::SP_TitleBarMaxButton, "Maximise",
       [dialog] { dialog->isMaximized() ? dialog->showNormal() : dialog->showMaximized(); }},
      {(dialogTemplate.style & res::kMinimizeBox) != 0, QStyle::SP_TitleBarMinButton, "Minimise",
       [dialog] { dialog->showMinimized(); }},
  };
  int right = 0;  // from the right edge, in the order Windows puts them: close rightmost
  for (const Box& box : boxes) {
    if (!box.shown) {
      continue;
    }
    auto* button = new QToolButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(box.icon, nullptr, button));
    button->setAccessibleName(QString::fromLatin1(box.name));
    const int side = height - 2;
    right += side + 1;
    button->setGeometry(dialog->width() - right, 1, side, side);
    connect(button, &QToolButton::clicked, this, box.action);
  }
}

int DialogTitleBar::HeightFor(const QFont& font) {
  return QFontMetrics(font).height() * 7 / 4;
}

bool DialogTitleBar::Drawn() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void DialogTitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());
  const QFontMetrics metrics(font());
  int indent = metrics.averageCharWidth();
  // The window's icon at the left end, as Windows shows it before the caption.
  const QIcon icon = m_dialog->windowIcon();
  if (!icon.isNull()) {
    const int side = height() - 6;
    icon.paint(&painter, QRect(indent, 3, side, side));
    indent += side + indent;
  }
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(palette().color(m_dialog->isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                 QPalette::WindowText));
  painter.drawText(rect().adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_dialog->windowTitle());
}

void DialogTitleBar::mousePressEvent(QMouseEvent* event) {
  // A right-click goes on to the dialog as a context menu request, which opens the system menu.
  if (event->button() == Qt::LeftButton && m_dialog->windowHandle() != nullptr) {
    m_dialog->windowHandle()->startSystemMove();
  }
}

// ---- System menu

MenuObject::MenuObject(seam::MessageSink& owner) : sink(owner) {
  AddItem(seam::kSystemClose, QStringLiteral("&Close\tAlt+F4"));
}

void MenuObject::AddItem(std::uintptr_t id, const QString& text) {
  QAction* action = menu.addAction(text);
  action->setData(static_cast<qulonglong>(id));  // the command, for code that reads the menu
  QObject::connect(action, &QAction::triggered, &menu,
                   [this, id] { sink.Deliver(seam::message::kSysCommand, id, 0); });
}

// ---- Dialog units

int DialogUnits::X(int units) const {
  return static_cast<int>(std::lround(units * baseX / 4.0));
}
int DialogUnits::Y(int units) const {
  return static_cast<int>(std::lround(units * baseY / 8.0));
}
QRect DialogUnits::Rect(const res::Rect& r) const {
  return {X(r.x), Y(r.y), X(r.x + r.cx) - X(r.x), Y(r.y + r.cy) - Y(r.y)};
}

QFont DialogFont(const res::DialogTemplate& dialog) {
  // The template's face is a Windows font; the desktop's own sans-serif stands in for it at the
  // template's size, grown with the desktop's font where that is larger than the usual 10 points.
  QFont font = QApplication::font();
  const double desktopScale = std::max(1.0, font.pointSizeF() / 10.0);
  font.setPointSizeF(dialog.font.pointSize * desktopScale);
  return font;
}

namespace {

// What a window manager's frame may add around a dialog: the owner's when it has one, else a
// title bar and borders as the style draws them.
QMargins FrameAllowance(const QWidget* owner) {
  if (owner != nullptr && owner->windowHandle() != nullptr &&
      !owner->windowHandle()->frameMargins().isNull()) {
    return owner->windowHandle()->frameMargins();
  }
  const QStyle* style = QApplication::style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

}  // namespace

QFont FontFittingScreen(const res::DialogTemplate& dialog, const QScreen* screen) {
  QFont font = DialogFont(dialog);
  if (screen == nullptr) {
    return font;
  }
  // A dialog larger than the screen (a large font, a high scale on a small screen) would put
  // its buttons out of reach: the font, and with it every dialog unit, shrinks until the framed
  // dialog fits, down to half its size, or further at a high scale, down to the size its text
  // has at scale 1.
  const QSize available = screen->availableGeometry().size();
  const QMargins frame = FrameAllowance(nullptr);
  const double full = font.pointSizeF();
  const double smallest = std::min(0.5, 1.0 / std::max(1.0, screen->devicePixelRatio()));
  for (double factor = 1.0;; factor = std::max(smallest, factor - 0.025)) {  // 2.5% a step
    font.setPointSizeF(full * factor);
    const DialogUnits units = UnitsFor(dialog, font, screen->devicePixelRatio());
    const QSize framed = QSize(units.X(dialog.rect.cx), units.Y(dialog.rect.cy)).grownBy(frame);
    if ((framed.width() <= available.width() && framed.height() <= available.height()) ||
        factor <= smallest) {
      break;
    }
  }
  return font;
}

namespace {

seam::Rect SeamRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

void PlaceWindow(QWidget* window, seam::MessageSink& sink) {
  QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
  const QScreen* screen = owner != nullptr ? owner->screen() : window->screen();
  if (screen == nullptr) {
    return;
  }
  const QMargins frame = window->windowHandle() != nullptr && window->isVisible()
                             ? window->windowHandle()->frameMargins()
                             : FrameAllowance(owner);
  seam::PlacementQuery query;
  query.frame = SeamRect(QRect(window->frameGeometry().topLeft(), window->size().grownBy(frame)));
  if (owner != nullptr) {
    query.ownerFrame = SeamRect(owner->frameGeometry());
  }
  query.workArea = SeamRect(screen->availableGeometry());
  const seam::Point place = sink.Place(query);
  window->move(place.x, place.y);
}

namespace {

// The width a control needs for its text, in pixels, beside what its frame takes.
int NeededWidth(const res::ControlTemplate& control, const QFontMetrics& metrics) {
  QString text = QString::fromUtf8(control.text);
  if ((control.style & res::kNoPrefix) == 0) {
    text.remove(QLatin1Char('&'));
  }
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  switch (control.kind) {
    case res::ControlKind::StaticText:
      return widest;
    case res::ControlKind::PushButton:
    case res::ControlKind::DefaultPushButton:
      return widest + 2 * metrics.averageCharWidth();
    case res::ControlKind::GroupBox:
      return widest + 4 * metrics.averageCharWidth();
    default:
      return 0;
  }
}

}  // namespace

DialogUnits UnitsFor(const res::DialogTemplate& dialog, const QFont& font, qreal pixelRatio) {
  // Measured in device pixels, as the window system measures a dialog's font: the font at the
  // screen's scale. At scale 1 these are the logical pixels; at a higher scale a shrunk font's
  // units may be fractions of a logical pixel, which whole logical pixels would round far up.
  const double ratio = std::max<double>(1.0, pixelRatio);
  QFont deviceFont = font;
  deviceFont.setPointSizeF(font.pointSizeF() * ratio);
  const QFontMetrics metrics(deviceFont);
  // The horizontal base unit is the font's average character width, rounded: the 52 letters'
  // width divided by 26 is twice the average, and (2 x average + 1) / 2 rounds it to the nearest
  // pixel. The vertical one is the font's height. A dialog unit is a quarter of the first and an
  // eighth of the second.
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  // The desktop's font is not the one the layout was drawn for: widen the units, a device pixel
  // at a time, until every text fits its control as the text is laid out, in logical pixels.
  const QFontMetrics logical(font);
  for (const res::ControlTemplate& control : dialog.controls) {
    const int needed = NeededWidth(control, logical);
    if (needed > 0 && control.rect.cx > 0) {
      while (DialogUnits{baseX / ratio, 1}.X(control.rect.cx) < needed) {
        ++baseX;
      }
    }
  }
  return {baseX / ratio, std::max(metrics.height() / ratio, static_cast<double>(logical.height()))};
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
  setFont(FontFittingScreen(dialog, placedOn));
  m_fontShrink = font().pointSizeF() / DialogFont(dialog).pointSizeF();
  if ((dialog.style & res::kSystemMenu) != 0) {
    m_systemMenu = std::make_unique<MenuObject>(sink);
  }
  const DialogUnits units =
      UnitsFor(dialog, font(), placedOn != nullptr ? placedOn->devicePixelRatio() : 1.0);
  const QSize client(units.X(dialog.rect.cx), units.Y(dialog.rect.cy));
  if ((windowFlags() & Qt::FramelessWindowHint) != 0) {
    m_clientTop = DialogTitleBar::HeightFor(font());
    resize(client.width(), client.height() + m_clientTop);
    auto* titleBar = new DialogTitleBar(this, dialog);
    titleBar->setGeometry(0, 0, client.width(), m_clientTop);
  }
  BuildControls(module, dialog, units);
  // Alt+Space opens the system menu wherever the focus is, before a focused button could take the
  // space as a press.
  auto* systemMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  connect(systemMenuKey, &QShortcut::activated, this,
          [this] { ShowSystemMenu(mapToGlobal(QPoint(0, 0)), MenuOpening::Keyboard); });
  // Alt+F4 is the close command, as the system menu's Close says, with or without a window
  // manager to provide it: the same path as the manager's close request.
  auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
  connect(closeKey, &QShortcut::activated, this,
          [this] { m_sink.Deliver(seam::message::kSysCommand, seam::kSystemClose, 0); });
  setFixedSize(client.width(), client.height() + m_clientTop);
}

void DialogWindow::BuildControls(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, const DialogUnits& units) {
  // Template order is creation order, which is also Qt's tab order.
  for (const res::ControlTemplate& control : dialog.controls) {
    QWidget* widget = nullptr;
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
      case res::ControlKind::PushButton:
      case res::ControlKind::DefaultPushButton: {
        auto* button = new DialogButton(text, this);
        button->setAutoDefault(true);
        button->setDefault(control.kind == res::ControlKind::DefaultPushButton);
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
        auto* edit = new DialogEdit((control.style & res::kNumber) != 0, this);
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
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(
            ((control.style & res::kCentered) != 0 ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        widget = label;
        break;
      }
      case res::ControlKind::StaticIcon: {
        auto* label = new QLabel(this);
        if (const res::IconGroup* group = res::Find(module.icons, control.resourceId)) {
          const int size = seam::SystemMetric(seam::kMetricIconWidth);
          label->setPixmap(
              seam::LoadIconGroup(*group)->icon.pixmap(QSize(size, size), devicePixelRatioF()));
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
    if (tabStop && m_firstTabStop == nullptr) {
      m_firstTabStop = widget;
    }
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

const IconObject* DialogWindow::SetIcon(bool big, const IconObject* icon) {
  const IconObject*& slot = big ? m_bigIcon : m_smallIcon;
  const IconObject* previous = slot;
  slot = icon;
  std::vector<const res::IconGroup*> groups;  // the big icon's images first
  for (const IconObject* given : {m_bigIcon, m_smallIcon}) {
    if (given != nullptr && std::find(groups.begin(), groups.end(), given->group) == groups.end()) {
      groups.push_back(given->group);
    }
  }
  setWindowIcon(groups.empty() ? QIcon() : QIcon(new DrawnIconEngine(std::move(groups))));
  return previous;
}

void DialogWindow::reject() {
  // Esc: the dialog's Cancel command, through its command table.
  m_sink.Deliver(seam::message::kCommand, seam::CommandParameter(IDCANCEL, seam::kButtonClicked),
                 0);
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

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  const bool inEdit = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
  const bool menuKey = event->key() == Qt::Key_Menu ||
                       (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (menuKey && !inEdit) {
    ShowSystemMenu(mapToGlobal(QPoint(0, 0)), MenuOpening::Keyboard);
    return;
  }
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    m_sink.Deliver(seam::message::kHelp, 0, 0);  // as Win32's dialog manager reports F1
    return;
  }
  QDialog::keyPressEvent(event);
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
