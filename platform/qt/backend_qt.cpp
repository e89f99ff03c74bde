// The backend on Qt Widgets: the window system operations of backend.h on the dialogs of
// dialog_window.h. Qt does its own painting and keyboard handling; what Win32's default processing
// does for the few messages the class library leaves to it is done here.
#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>
#include <cmath>
#include <map>
#include <memory>

#include "backend.h"
#include "dialog_window.h"
#include "drawn_icon.h"
#include "environment.h"
#include "qt_handles.h"
#include "type_ahead.h"
#include "types.h"
#include "version.h"

namespace {

std::unique_ptr<QApplication> g_application;

DialogWindow* DialogOf(WindowObject* window) {
  return static_cast<DialogWindow*>(WidgetOf(window));
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

namespace backend {

bool Start(int argc, char** argv) {
  if (!DisplayLikelyReachable()) {
    ReportNoDisplay();
    return false;
  }
  // The identity desktops match the window to: WM_CLASS on X11, the desktop entry on Wayland.
  QCoreApplication::setApplicationName(QStringLiteral(QUELMIRE_IDENTITY));
  QGuiApplication::setDesktopFileName(QStringLiteral(QUELMIRE_IDENTITY));
  static int qtArgc = argc > 0 ? 1 : 0;
  QtStartGuard guard;
  g_application = std::make_unique<QApplication>(qtArgc, argv);
  guard.Release();
  return true;
}

void Stop() {
  g_application.reset();
}

int RunMessageLoop() {
  return QApplication::exec();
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

std::intptr_t DefaultProcessing(WindowObject* window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  DialogWindow* dialog = DialogOf(window);
  switch (message) {
    case WM_SETICON:
      return reinterpret_cast<std::intptr_t>(
          dialog->SetIcon(wParam == ICON_BIG, reinterpret_cast<const IconObject*>(lParam)));
    case WM_ICONERASEBKGND: {
      auto* paint = reinterpret_cast<PaintObject*>(wParam);
      paint->painter.fillRect(QRect(QPoint(0, 0), dialog->size()),
                              dialog->palette().color(QPalette::Window));
      return 1;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        return dialog->Sink().Deliver(WM_CLOSE, 0, 0);
      }
      return 0;
    default:
      return 0;  // painting and the rest need nothing beyond what Qt does itself
  }
}

WindowObject* Control(WindowObject* window, int id) {
  return HandleOf(DialogOf(window)->Control(id));
}

WindowObject* FirstTabStop(WindowObject* window) {
  return HandleOf(DialogOf(window)->FirstTabStop());
}

std::string ControlText(WindowObject* control) {
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control));
  return edit != nullptr ? edit->text().toStdString() : std::string();
}

void SetControlText(WindowObject* control, std::string_view text) {
  if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control))) {
    // A focused field whose whole text is selected, as a refused read leaves it (an empty one
    // included), stays so with its new text: what is typed next replaces the text instead of
    // adding to it.
    const bool wholeSelected =
        edit->window()->focusWidget() == edit && edit->selectedText() == edit->text();
    edit->setText(FromUtf8(text));
    if (wholeSelected) {
      edit->selectAll();
    }
  }
}

void FocusAndSelect(WindowObject* control) {
  QWidget* widget = WidgetOf(control);
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->selectAll();
  }
}

bool IsMinimised(WindowObject* window) {
  return WidgetOf(window)->isMinimized();
}

Size ClientSize(WindowObject* window) {
  const QWidget* widget = WidgetOf(window);
  return {widget->width(), widget->height()};
}

namespace {

// A message box placed as the dialogs are: centred over its owner, within the screen; as one of
// its buttons closes it, the keyboard goes straight back to its owner.
class PlacedMessageBox final : public QMessageBox {
 public:
  PlacedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
      : QMessageBox(icon, caption, text, QMessageBox::Ok, owner) {
    connect(this, &QMessageBox::buttonClicked, this, [this] { HandKeyboardBackToOwner(this); });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sizes the box to its text
    PlaceOverOwnerWithinScreen(this);
  }
};

// Makes a warning box's font, icon and margins smaller by the given factor.
void ShrinkMessageBox(QMessageBox& box, double factor) {
  QFont font = box.font();
  font.setPointSizeF(font.pointSizeF() * factor);
  box.setFont(font);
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
  PlacedMessageBox box(QMessageBox::Warning, FromUtf8(caption), FromUtf8(text), WidgetOf(owner));
  if (const auto* dialog = dynamic_cast<const DialogWindow*>(WidgetOf(owner));
      dialog != nullptr && dialog->FontShrink() < 1.0) {
    // The screen is too small for the dialog's full font, and so for the box's: it shrinks alike,
    // with its icon and margins, rather than wrap its text a word a line.
    ShrinkMessageBox(box, dialog->FontShrink());
  }
  HoldTypeAheadForModalBoxes();
  box.exec();
  if (owner != nullptr) {
    ActivateWindow(owner);  // the owner takes the keyboard back, as after a dialog it owned
  }
}

MenuObject* SystemMenu(WindowObject* window) {
  return DialogOf(window)->SystemMenu();
}

void AppendSeparator(MenuObject* menu) {
  menu->menu.addSeparator();
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  menu->AddItem(id, FromUtf8(text));
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  static std::map<const res::IconGroup*, IconObject> loaded;
  const auto [it, added] = loaded.try_emplace(&group);
  if (added) {
    it->second.group = &group;
    it->second.icon = QIcon(new DrawnIconEngine({&group}));
  }
  return &it->second;
}

int SystemMetric(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    default:
      return 0;
  }
}

PaintObject* BeginPaint(WindowObject* window) {
  QWidget* widget = WidgetOf(window);
  return new PaintObject{QPainter(widget), widget};
}

void EndPaint(WindowObject*, PaintObject* paint) {
  delete paint;
}

bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon) {
  const int size = SystemMetric(SM_CXICON);
  paint->painter.drawPixmap(
      x, y, icon->icon.pixmap(QSize(size, size), paint->painter.device()->devicePixelRatioF()));
  return true;
}

}  // namespace backend
