// The backend in a web page (WebAssembly): the seam's operations on the dialogs that
// library_page.js builds as DOM elements. The page turns what the user does into messages in one
// queue; the modal loops here take them one at a time, suspended in between by ASYNCIFY, and
// deliver them to the dialogs' sinks.
//
// Passed to the page: the controls, their texts, focus and selection, the icons (the favicon and
// the caption's icon), the warning box. Emulated here or in the page: the dialog manager's keys
// (Tab, Enter, Esc, mnemonics), the digits-only edits, dialog units and the scaling to the
// viewport, the system menu, the modal loop and the default processing of the close command and
// of the icons. Where a window opens is the class library's (MessageSink::Place).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/control_ids.h"
#include "platform/backends/web/page.h"
#include "platform/seam/seam.h"

struct IconObject {
  int page = 0;
};

struct PaintObject {};

struct MenuObject {
  WindowObject* window;
};

struct WindowObject {
  int page = 0;                    // the window's or the control's identifier in the page
  WindowObject* dialog = nullptr;  // a control's dialog; the dialog itself for a dialog
  seam::MessageSink* sink = nullptr;
  bool ended = false;
  std::map<int, std::unique_ptr<WindowObject>> controls;
  WindowObject* firstTabStop = nullptr;
  MenuObject menu{this};
  const IconObject* icons[2] = {nullptr, nullptr};  // small, big
};

namespace {

std::map<int, WindowObject*> g_windows;   // dialogs by their identifier in the page
std::map<int, WindowObject*> g_controls;  // controls by theirs

int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

int FlagsOf(const res::ControlTemplate& control) {
  int flags = 0;
  const auto has = [&](res::Style style) { return (control.style & style) != 0; };
  flags |= has(res::kTabStop) ? kControlTabStop : 0;
  flags |= has(res::kNumber) ? kControlNumber : 0;
  flags |= has(res::kReadOnly) ? kControlReadOnly : 0;
  flags |= has(res::kNoPrefix) ? kControlNoPrefix : 0;
  flags |= has(res::kCentered) ? kControlCentred : 0;
  flags |= has(res::kBorder) ? kControlBorder : 0;
  return flags;
}

struct Message {
  std::int32_t window, message, wParam, lParam;
};

Message NextMessage() {
  qm_next_message();
  Message next{};
  qm_take_message(&next.window);
  return next;
}

// Hands one message to the dialog it is for; one for a window that has gone is dropped.
void Dispatch(const Message& m) {
  const auto it = g_windows.find(m.window);
  if (it == g_windows.end() || it->second->sink == nullptr) {
    return;
  }
  it->second->sink->Deliver(static_cast<unsigned>(m.message),
                            static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m.wParam)),
                            m.lParam);
}

seam::Rect RectAt(const std::int32_t* values) {
  return {values[0], values[1], values[2], values[3]};
}

// Shows a laid-out window where `placer` (the window's own dialog, or a box's owner) says, or
// where the page would put it.
void ShowPlaced(int page, seam::MessageSink* placer) {
  std::int32_t values[13] = {};
  qm_prepare_window(page, values);
  seam::PlacementQuery query;
  query.frame = RectAt(values);
  if (values[4] != 0) {
    query.ownerFrame = RectAt(values + 5);
  }
  query.workArea = RectAt(values + 9);
  const seam::Point place =
      placer != nullptr ? placer->Place(query) : seam::Point{query.frame.left, query.frame.top};
  qm_show_window(page, place.x, place.y);
}

}  // namespace

namespace seam {

bool Start(int, char**) {
  qm_start(message::kClose, message::kHelp, message::kCommand, message::kSysCommand, kSystemClose,
           kBoxEnded, IDCANCEL);
  return true;
}

void Stop() {
  qm_program_ended();
}

int RunMessageLoop() {
  // Modeless windows would run here until the last has gone; the program has none when it gets
  // here, so the loop ends at once, as it would on the other systems.
  return 0;
}

WindowObject* CreateDialogWindow(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, WindowObject* owner,
                                 MessageSink& sink) {
  auto* window = new WindowObject;
  window->dialog = window;
  window->sink = &sink;
  window->page =
      qm_create_dialog(dialog.caption.data(), Length(dialog.caption), dialog.rect.cx,
                       dialog.rect.cy, dialog.font.pointSize, owner != nullptr ? owner->page : 0,
                       (dialog.style & res::kSystemMenu) != 0 ? 1 : 0);
  g_windows[window->page] = window;
  if ((dialog.style & res::kSystemMenu) != 0) {
    constexpr std::string_view kClose = "&Close\tAlt+F4";
    qm_append_menu_item(window->page, kSystemClose, kClose.data(), Length(kClose));
  }
  for (const res::ControlTemplate& control : dialog.controls) {
    int icon = 0;
    if (control.kind == res::ControlKind::StaticIcon) {
      if (const res::IconGroup* group = res::Find(module.icons, control.resourceId)) {
        icon = LoadIconGroup(*group)->page;
      }
    }
    auto object = std::make_unique<WindowObject>();
    object->dialog = window;
    object->page = qm_add_control(
        window->page, control.id, static_cast<int>(control.kind), control.text.data(),
        Length(control.text), control.rect.x, control.rect.y, control.rect.cx, control.rect.cy,
        FlagsOf(control), control.accessibleName.data(), Length(control.accessibleName), icon);
    if ((control.style & res::kTabStop) != 0 && window->firstTabStop == nullptr) {
      window->firstTabStop = object.get();
    }
    g_controls[object->page] = object.get();
    // Controls without an identifier are kept under the page's, so that none is lost.
    const int key = control.id >= 0 ? control.id : -object->page;
    window->controls[key] = std::move(object);
  }
  return window;
}

void DestroyDialogWindow(WindowObject* window) {
  for (const auto& [id, control] : window->controls) {
    g_controls.erase(control->page);
  }
  g_windows.erase(window->page);
  qm_destroy_window(window->page);
  delete window;
}

void ShowDialogWindow(WindowObject* window) {
  ShowPlaced(window->page, window->sink);
}

void RunModalLoop(WindowObject* window) {
  window->ended = false;
  ShowPlaced(window->page, window->sink);
  while (!window->ended) {
    Dispatch(NextMessage());
  }
}

void EndModalLoop(WindowObject* window) {
  window->ended = true;
}

void ActivateWindow(WindowObject* window) {
  qm_activate_window(window->page);
}

std::intptr_t DefaultProcessing(WindowObject* window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  switch (message) {
    case message::kSetIcon: {
      const bool big = wParam == kIconBig;
      const IconObject* previous = window->icons[big ? 1 : 0];
      const auto* icon = reinterpret_cast<const IconObject*>(lParam);
      window->icons[big ? 1 : 0] = icon;
      qm_set_window_icon(window->page, big ? 1 : 0, icon != nullptr ? icon->page : 0);
      return reinterpret_cast<std::intptr_t>(previous);
    }
    case message::kIconEraseBackground:
      return 1;
    case message::kSysCommand:
      if ((wParam & kSystemCommandMask) == kSystemClose) {
        return window->sink->Deliver(message::kClose, 0, 0);
      }
      return 0;
    default:
      return 0;  // the page paints the windows itself
  }
}

WindowObject* Control(WindowObject* window, int id) {
  const auto it = window->controls.find(id);
  return it != window->controls.end() ? it->second.get() : nullptr;
}

WindowObject* FirstTabStop(WindowObject* window) {
  return window->firstTabStop;
}

std::string ControlText(WindowObject* control) {
  const int length = qm_control_text_length(control->page);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  qm_control_text(control->page, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void SetControlText(WindowObject* control, std::string_view text) {
  qm_set_control_text(control->page, text.data(), Length(text));
}

WindowObject* FocusedControl(WindowObject* window) {
  const auto it = g_controls.find(qm_focused_control(window->dialog->page));
  return it != g_controls.end() ? it->second : nullptr;
}

void Focus(WindowObject* control) {
  qm_focus(control->page);
}

bool WholeTextSelected(WindowObject* control) {
  return qm_whole_text_selected(control->page) != 0;
}

void SelectAll(WindowObject* control) {
  qm_select_all(control->page);
}

bool IsMinimised(WindowObject*) {
  return false;  // a page's dialog is never minimised
}

Size ClientSize(WindowObject*) {
  return {};
}

void ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text) {
  const int box = qm_show_warning(owner != nullptr ? owner->page : 0, caption.data(),
                                  Length(caption), text.data(), Length(text));
  ShowPlaced(box, owner != nullptr ? owner->sink : nullptr);
  for (Message m = NextMessage(); !(m.window == box && m.message == kBoxEnded); m = NextMessage()) {
    Dispatch(m);
  }
  qm_destroy_window(box);
}

std::optional<std::string> LoadStringResource(const res::ResourceModule& module, int id) {
  return res::StringText(module, id);
}

MenuObject* SystemMenu(WindowObject* window) {
  return &window->menu;
}

void AppendSeparator(MenuObject* menu) {
  qm_append_menu_item(menu->window->page, 0, nullptr, 0);
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  qm_append_menu_item(menu->window->page, static_cast<std::uint32_t>(id), text.data(),
                      Length(text));
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  static std::map<const res::IconGroup*, IconObject> loaded;
  const auto [it, added] = loaded.try_emplace(&group);
  if (added) {
    std::vector<int> widths;
    std::vector<const char* const*> lines;
    for (const res::IconImage& image : group.images) {
      widths.push_back(image.width);
      lines.push_back(image.xpm);
    }
    it->second.page = qm_load_icon(static_cast<int>(widths.size()), widths.data(), lines.data());
  }
  return &it->second;
}

int SystemMetric(int index) {
  switch (index) {
    case kMetricIconWidth:
    case kMetricIconHeight:
      return 32;
    default:
      return 0;
  }
}

PaintObject* BeginPaint(WindowObject*) {
  static PaintObject paint;
  return &paint;
}

void EndPaint(WindowObject*, PaintObject*) {}

bool DrawIcon(PaintObject*, int, int, const IconObject*) {
  return false;  // never minimised, the page never paints an icon in a window
}

}  // namespace seam
