// The backend on Qt Widgets: the operations of the seam on the dialogs of dialog_window.h.
//
// Implements, passed to Qt: Start and Stop (the application object, with the start-up guard of
// environment.h), the modal loop, windows and their showing, activation, controls, edit texts,
// focus and selection, the default button's look, the minimised state, sizes, the warning box
// (shrunk with a shrunk dialog), the system menu, icons (drawn_icon.h) and painting.
// Built here: dialogs from templates in dialog units of the desktop's font (dialog_window.h,
// dialog_units.h), which the class library fits to the texts; the window's title bar on Wayland
// (title_bar.h); keys typed ahead of a modal box (type_ahead.h).
// Hands to the class library's dialog manager: every key it acts on, every typed character and
// every focus change (dialog_window.h, dialog_controls.h). NativeDialogManager: none.
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <cmath>
#include <memory>

#include "platform/backends/qt/dialog_units.h"
#include "platform/backends/qt/dialog_window.h"
#include "platform/backends/qt/drawn_icon.h"
#include "platform/backends/qt/environment.h"
#include "platform/backends/qt/qt_handles.h"
#include "platform/backends/qt/title_bar.h"
#include "platform/backends/qt/type_ahead.h"
#include "platform/seam/seam.h"
#include "res/version.h"

namespace {

std::unique_ptr<QApplication> g_application;

DialogWindow* DialogOf(WindowObject* window) {
  return static_cast<DialogWindow*>(WidgetOf(window));
}

}  // namespace

namespace {

using seam::MessageSink;

bool Start(int argc, char** argv) {
  StayOffAbsentSessionBus();
  // The identity desktops match the window to: WM_CLASS on X11, the desktop entry on Wayland.
  QCoreApplication::setApplicationName(QStringLiteral(QUELMIRE_IDENTITY));
  QGuiApplication::setDesktopFileName(QStringLiteral(QUELMIRE_IDENTITY));
  static int qtArgc = argc > 0 ? 1 : 0;
  QtStartGuard guard;  // ends the process with its one line if no window can open
  g_application = std::make_unique<QApplication>(qtArgc, argv);
  guard.Release();
  return true;
}

void Stop() {
  g_application.reset();
}

WindowObject* CreateDialogWindow(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, WindowObject* owner,
                                 MessageSink& sink) {
  return HandleOf(new DialogWindow(module, dialog, WidgetOf(owner), sink));
}

void DestroyDialogWindow(WindowObject* window) {
  delete DialogOf(window);
}

void ShowDialogWindow(WindowObject* window) {
  DialogOf(window)->show();
}

void RunModalLoop(WindowObject* window) {
  HoldTypeAheadForModalBoxes();
  DialogOf(window)->exec();
}

void EndModalLoop(WindowObject* window) {
  DialogOf(window)->done(0);  // the result is the class library's, kept by the dialog
}

void ActivateWindow(WindowObject* window) {
  WidgetOf(window)->activateWindow();
}

WindowObject* Control(WindowObject* window, int id) {
  return HandleOf(DialogOf(window)->Control(id));
}

std::string ControlText(WindowObject* control) {
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control));
  return edit != nullptr ? edit->text().toStdString() : std::string();
}

void SetControlText(WindowObject* control, std::string_view text) {
  if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control))) {
    edit->setText(QString::fromUtf8(text));
  }
}

WindowObject* FocusedControl(WindowObject* window) {
  return HandleOf(WidgetOf(window)->window()->focusWidget());
}

void Focus(WindowObject* control) {
  WidgetOf(control)->setFocus(Qt::OtherFocusReason);
}

bool WholeTextSelected(WindowObject* control) {
  const auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control));
  return edit != nullptr && edit->selectedText() == edit->text();
}

void SelectAll(WindowObject* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control))) {
    edit->selectAll();
  }
}

void OpenSystemMenu(WindowObject* window) {
  DialogWindow* dialog = DialogOf(window);
  dialog->ShowSystemMenu(dialog->mapToGlobal(QPoint(0, 0)), DialogWindow::MenuOpening::Keyboard);
}

void ShowAsDefault(WindowObject* button, bool isDefault) {
  if (auto* push = qobject_cast<QPushButton*>(WidgetOf(button))) {
    push->setDefault(isDefault);
  }
}

bool IsMinimised(WindowObject* window) {
  return WidgetOf(window)->isMinimized();
}

seam::Size ClientSize(WindowObject* window) {
  const QWidget* widget = WidgetOf(window);
  return {widget->width(), widget->height()};
}

namespace {

// A message box placed where its owner decides, as the dialogs are; as one of its buttons closes
// it, the keyboard goes straight back to its owner.
class PlacedMessageBox final : public QMessageBox {
 public:
  PlacedMessageBox(const QString& caption, const QString& text, DialogWindow* owner)
      : QMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner), m_owner(owner) {
    connect(this, &QMessageBox::buttonClicked, this, [this] { HandKeyboardBackToOwner(this); });
    if (DialogTitleBar::Drawn()) {
      // A message box's frame: a caption and a close button, as the dialogs draw it.
      setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
      m_titleBar = new DialogTitleBar(this, res::kCaption | res::kSystemMenu, [this] { close(); });
    }
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (m_titleBar != nullptr) {
      // The box's layout keeps its content below the bar.
      const int height = DialogTitleBar::HeightFor(font());
      QMargins margins = contentsMargins();
      margins.setTop(height);
      setContentsMargins(margins);
    }
    QMessageBox::showEvent(event);  // sizes the box to its text
    if (m_owner != nullptr) {
      PlaceWindow(this, m_owner->Sink());
    }
  }
  void resizeEvent(QResizeEvent* event) override {
    QMessageBox::resizeEvent(event);
    if (m_titleBar != nullptr) {
      m_titleBar->setGeometry(0, 0, width(), DialogTitleBar::HeightFor(font()));
    }
  }

 private:
  DialogWindow* m_owner;
  DialogTitleBar* m_titleBar = nullptr;
};

// Makes a warning box's icon and margins smaller by the given factor.
void ShrinkMessageBox(QMessageBox& box, double factor) {
  const QStyle* style = box.style();
  const int iconSize = static_cast<int>(
      std::lround(style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) * factor));
  box.setIconPixmap(style->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &box)
                        .pixmap(QSize(iconSize, iconSize), box.devicePixelRatioF()));
  if (QLayout* layout = box.layout()) {
    const QMargins margins = layout->contentsMargins();
    const auto scaled = [factor](int length) {
      return static_cast<int>(std::lround(length * factor));
    };
    layout->setContentsMargins(scaled(margins.left()), scaled(margins.top()),
                               scaled(margins.right()), scaled(margins.bottom()));
  }
}

}  // namespace

void ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text) {
  DialogWindow* dialog = owner != nullptr ? DialogOf(owner) : nullptr;
  PlacedMessageBox box(QString::fromUtf8(caption), QString::fromUtf8(text), dialog);
  if (dialog != nullptr) {
    // The box speaks for its dialog in the dialog's text size. Where the screen is too small for
    // the dialog's full font, its icon and margins shrink alike, rather than wrap its text a word
    // a line.
    box.setFont(dialog->font());
    if (dialog->FontShrink() < 1.0) {
      ShrinkMessageBox(box, dialog->FontShrink());
    }
  }
  HoldTypeAheadForModalBoxes();
  box.exec();
}

MenuObject* SystemMenu(WindowObject* window) {
  return DialogOf(window)->SystemMenu();
}

void AppendSeparator(MenuObject* menu) {
  menu->menu.addSeparator();
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  menu->AddItem(id, QString::fromUtf8(text));
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  return new IconObject{&group, QIcon(new DrawnIconEngine({&group}))};  // kept by the class library
}

void ShowIcons(WindowObject* window, const IconObject* big, const IconObject* small) {
  DialogOf(window)->ShowIcons(big, small);
}

PaintObject* BeginPaint(WindowObject* window) {
  return new PaintObject{QPainter(WidgetOf(window))};
}

void EndPaint(WindowObject*, PaintObject* paint) {
  delete paint;
}

void EraseBackground(WindowObject* window, PaintObject* paint) {
  const QWidget* widget = WidgetOf(window);
  paint->painter.fillRect(QRect(QPoint(0, 0), widget->size()),
                          widget->palette().color(QPalette::Window));
}

bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon) {
  const int size = seam::kIconSize;
  paint->painter.drawPixmap(
      x, y, icon->icon.pixmap(QSize(size, size), paint->painter.device()->devicePixelRatioF()));
  return true;
}

// The table, named here so that its names are this file's functions, not the seam's calls.
constexpr seam::Backend kQt = {
    .createDialogWindow = CreateDialogWindow,
    .destroyDialogWindow = DestroyDialogWindow,
    .showDialogWindow = ShowDialogWindow,
    .runModalLoop = RunModalLoop,
    .endModalLoop = EndModalLoop,
    .control = Control,
    .controlText = ControlText,
    .setControlText = SetControlText,
    .focusedControl = FocusedControl,
    .focus = Focus,
    .wholeTextSelected = WholeTextSelected,
    .selectAll = SelectAll,
    .systemMenu = SystemMenu,
    .appendSeparator = AppendSeparator,
    .appendItem = AppendItem,
    .loadIconGroup = LoadIconGroup,
    .showWarning = ShowWarning,
    .start = Start,
    .stop = Stop,
    .activateWindow = ActivateWindow,
    .showAsDefault = ShowAsDefault,
    .openSystemMenu = OpenSystemMenu,
    .showIcons = ShowIcons,
    .isMinimised = IsMinimised,
    .clientSize = ClientSize,
    .beginPaint = BeginPaint,
    .endPaint = EndPaint,
    .eraseBackground = EraseBackground,
    .drawIcon = DrawIcon,
};

}  // namespace

const seam::Backend seam::kBackend = kQt;
