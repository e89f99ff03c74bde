// The backend in a web page (WebAssembly): the seam's hooks on the dialogs that the page
// (page/*.js) builds as DOM elements. The page turns what the user does into messages in one
// queue; the modal loops here take them one at a time, suspended in between by ASYNCIFY, and
// deliver them to the dialogs' sinks.
//
// Implements, passed to the page: windows and controls, their texts, focus and selection, the
// default button's look, the system menu, the icons (the favicon and the caption's icon), the
// warning box, the page font's measures for dialog units, and the scaling to the viewport.
// Here: the modal loop; a typed character goes in when the dialog manager lets it.
// Hands to the class library's dialog manager: the keys it acts on, typed characters and focus
// changes, as the page posts them. Leaves to the class library: where a window opens, the dialog
// units, the default processing; painting (the page paints) and the minimised state (a page's
// dialog is never minimised). NativeDialogManager: none.
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backends/web/icon_pixels.h"
#include "platform/backends/web/page.h"
#include "platform/seam/seam.h"
#include "res/mnemonic.h"

struct IconObject {
  int page = 0;
};

struct MenuObject {
  WindowObject* window;
};

struct WindowObject {
  int page = 0;                    // the window's or the control's identifier in the page
  WindowObject* dialog = nullptr;  // a control's dialog; the dialog itself for a dialog
  seam::MessageSink* sink = nullptr;
  const res::DialogTemplate* built = nullptr;  // a dialog's template
  bool ended = false;
  std::map<int, std::unique_ptr<WindowObject>> controls;
  MenuObject menu{this};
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

WindowObject* ControlOf(int page) {
  const auto it = g_controls.find(page);
  return it != g_controls.end() ? it->second : nullptr;
}

// A code point as UTF-8.
std::string Utf8(char32_t c) {
  std::string out;
  const auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
  return out;
}

// Hands one message to the dialog it is for; one for a window that has gone is dropped. The page
// names controls by their identifiers, which become their handles; a typed character goes in
// where the dialog lets it.
void Dispatch(const Message& m) {
  const auto it = g_windows.find(m.window);
  if (it == g_windows.end() || it->second->sink == nullptr) {
    return;
  }
  const auto message = static_cast<unsigned>(m.message);
  const auto wParam = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m.wParam));
  std::intptr_t lParam = m.lParam;
  if (message == seam::message::kSetFocus) {
    lParam = reinterpret_cast<std::intptr_t>(ControlOf(m.lParam));
  }
  const std::intptr_t result = it->second->sink->Deliver(message, wParam, lParam);
  if (message == seam::message::kChar && result != 0 && ControlOf(m.lParam) != nullptr) {
    const std::string typed = Utf8(static_cast<char32_t>(wParam));
    qm_insert_text(m.lParam, typed.data(), Length(typed));
  }
}

// The page font of a dialog, as the program fits its units to it: the alphabet's width (measured
// once, since each button and group asks for the average character), and each line with a pixel
// to spare, since the page lays text out in fractions of a pixel.
class PageMeasure final : public seam::TextMeasure {
 public:
  explicit PageMeasure(int page) : m_page(page) {}
  double AlphabetWidth() const override {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (!m_alphabet) {
      m_alphabet = qm_text_width(m_page, kAlphabet.data(), Length(kAlphabet));
    }
    return *m_alphabet;
  }
  double Height() const override { return qm_font_height(m_page); }
  double PixelRatio() const override { return 1.0; }
  int Width(std::string_view line) const override {
    return static_cast<int>(std::ceil(qm_text_width(m_page, line.data(), Length(line)))) + 1;
  }
  int AverageCharWidth() const override {
    return static_cast<int>(std::lround(AlphabetWidth() / 52.0));
  }

 private:
  int m_page;
  mutable std::optional<double> m_alphabet;
};

seam::Rect RectAt(const std::int32_t* values) {
  return {values[0], values[1], values[2], values[3]};
}

// Shows a laid-out window where `placer` (the window's own dialog, or a box's owner) says, or
// where the page would put it.
void ShowPlaced(int page, seam::MessageSink* placer, seam::BaseUnits units = {}) {
  std::int32_t values[13] = {};
  qm_prepare_window(page, units.x, units.y, values);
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

namespace {

using seam::kSystemClose;
using seam::MessageSink;
namespace message = seam::message;

bool Start(int, char**) {
  qm_start(message::kCommand, message::kSysCommand, kSystemClose, kBoxEnded, message::kKeyDown,
           message::kChar, message::kSetFocus);
  return true;
}

void Stop() {
  qm_program_ended();
}

WindowObject* CreateDialogWindow(const res::ResourceModule&, const res::DialogTemplate& dialog,
                                 WindowObject* owner, MessageSink& sink) {
  auto* window = new WindowObject;
  window->dialog = window;
  window->sink = &sink;
  window->built = &dialog;
  window->page =
      qm_create_dialog(dialog.caption.data(), Length(dialog.caption), dialog.rect.cx,
                       dialog.rect.cy, dialog.font.pointSize, owner != nullptr ? owner->page : 0,
                       (dialog.style & res::kSystemMenu) != 0 ? 1 : 0);
  g_windows[window->page] = window;
  for (const res::ControlTemplate& control : dialog.controls) {
    int icon = 0;
    if (control.kind == res::ControlKind::StaticIcon) {
      if (const IconObject* shown = sink.Icon(control.resourceId)) {
        icon = shown->page;
      }
    }
    auto object = std::make_unique<WindowObject>();
    object->dialog = window;
    const res::MarkedText shown =
        res::ReadMarks(control.text, (control.style & res::kNoPrefix) != 0);
    object->page = qm_add_control(
        window->page, control.id, static_cast<int>(control.kind), shown.shown.data(),
        Length(shown.shown), shown.mnemonicAt ? static_cast<int>(*shown.mnemonicAt) : -1,
        control.rect.x, control.rect.y, control.rect.cx, control.rect.cy, FlagsOf(control),
        control.accessibleName.data(), Length(control.accessibleName), icon);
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
  ShowPlaced(window->page, window->sink,
             window->sink->Units(*window->built, PageMeasure(window->page)));
}

void RunModalLoop(WindowObject* window) {
  window->ended = false;
  ShowDialogWindow(window);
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

WindowObject* Control(WindowObject* window, int id) {
  const auto it = window->controls.find(id);
  return it != window->controls.end() ? it->second.get() : nullptr;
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

void ShowAsDefault(WindowObject* button, bool isDefault) {
  qm_show_as_default(button->page, isDefault ? 1 : 0);
}

void OpenSystemMenu(WindowObject* window) {
  qm_open_system_menu(window->page);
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

MenuObject* SystemMenu(WindowObject* window) {
  return &window->menu;
}

void AppendSeparator(MenuObject* menu) {
  qm_append_menu_item(menu->window->page, 0, nullptr, 0, -1, 0);
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  const res::MarkedText shown = res::ReadMarks(text);
  qm_append_menu_item(menu->window->page, static_cast<std::uint32_t>(id), shown.shown.data(),
                      Length(shown.shown),
                      shown.mnemonicAt ? static_cast<int>(*shown.mnemonicAt) : -1,
                      shown.mnemonic ? *shown.mnemonic : 0);
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  // The group's images as decoded when the program was built, the page given their RGBA pixels;
  // a group of no table of the program's has none.
  const std::span<const res::IconGroup> groups = res::ProgramResources().icons;
  const auto index = &group - groups.data();
  const bool programs = index >= 0 && index < std::ssize(groups);
  std::vector<int> sizes;  // width and height of each image
  std::vector<const std::uint8_t*> starts;
  for (const web_icons::Image& image : web_icons::Images()) {
    if (programs && image.group == index) {
      sizes.insert(sizes.end(), {image.width, image.height});
      starts.push_back(image.rgba);
    }
  }
  // Kept by the class library.
  return new IconObject{qm_load_icon(static_cast<int>(starts.size()), sizes.data(), starts.data())};
}

void ShowIcons(WindowObject* window, const IconObject* big, const IconObject* small) {
  qm_set_window_icon(window->page, 1, big != nullptr ? big->page : 0);
  qm_set_window_icon(window->page, 0, small != nullptr ? small->page : 0);
}

// The table, named here so that its names are this file's functions, not the seam's calls.
constexpr seam::Backend kWeb = {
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
};

}  // namespace

const seam::Backend seam::kBackend = kWeb;
