// The operations of the seam on the in-memory windows of headless.h, and the input a test gives
// them. One thread; a window is a plain object that lives from CreateDialogWindow to
// DestroyDialogWindow.
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/backends/headless/headless.h"

namespace {

// The system's own identifiers and notifications that the backend needs beside the seam's.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
// Pixels per dialog unit, as from a font with base units of 8 by 16.
constexpr int kPixelsPerUnit = 2;
// A message box's size, in pixels.
constexpr seam::Size kMessageBoxSize{300, 120};

std::vector<std::function<void()>> g_tasks;
std::function<void(WindowObject*)> g_modalHook;
int g_starvedLoops = 0;
std::vector<WindowObject*> g_dialogs;  // live dialogs, in the order they were made
std::vector<WindowObject*> g_shown;    // visible dialogs, the last shown last
WindowObject* g_active = nullptr;
std::vector<headless::MessageBoxSeen> g_messageBoxes;

bool IsPushButton(const WindowObject* control) {
  return control->kind == res::ControlKind::PushButton ||
         control->kind == res::ControlKind::DefaultPushButton;
}

bool IsEdit(const WindowObject* control) {
  return control->kind == res::ControlKind::Edit;
}

// The identifier the template marks as the default push button, or OK's when none is marked.
int TemplateDefaultId(const WindowObject* dialog) {
  for (const auto& control : dialog->controls) {
    if (control->kind == res::ControlKind::DefaultPushButton) {
      return control->id;
    }
  }
  return kOkId;
}

// A message to a dialog: its sink, or for a message box the system's own handling, which ends the
// box on its one command and on the close command.
std::intptr_t Deliver(WindowObject* dialog, unsigned message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
  if (dialog->sink != nullptr) {
    return dialog->sink->Deliver(message, wParam, lParam);
  }
  const bool command = message == seam::message::kCommand;
  const bool close = message == seam::message::kSysCommand &&
                     (wParam & seam::kSystemCommandMask) == seam::kSystemClose;
  if (command || close) {
    seam::EndModalLoop(dialog);
  }
  return 0;
}

void Command(WindowObject* dialog, int id) {
  Deliver(dialog, seam::message::kCommand,
          seam::CommandParameter(static_cast<unsigned>(id), seam::kButtonClicked), 0);
}

// The focus moves as the dialog manager moves it: an edit reached this way has its whole text
// selected, and a push button that takes the focus is drawn as the default while it has it.
void MoveFocus(WindowObject* control, bool selectAll) {
  WindowObject* dialog = control->parent;
  dialog->focus = control;
  if (IsEdit(control) && selectAll) {
    control->selectionStart = 0;
    control->selectionEnd = static_cast<int>(control->text.size());
  }
  dialog->defaultId = IsPushButton(control) ? control->id : TemplateDefaultId(dialog);
}

bool TakesFocus(const WindowObject* control) {
  return control->enabled && control->visible && (control->style & res::kTabStop) != 0 &&
         (IsEdit(control) || IsPushButton(control));
}

void Tab(WindowObject* dialog, bool backwards) {
  const auto& controls = dialog->controls;
  const auto count = static_cast<std::ptrdiff_t>(controls.size());
  // With no focus, forwards starts at the first control and backwards at the last.
  std::ptrdiff_t at = backwards ? 0 : -1;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    if (controls[static_cast<std::size_t>(i)].get() == dialog->focus) {
      at = i;
    }
  }
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    std::ptrdiff_t next = backwards ? at - step : at + step;
    next = ((next % count) + count) % count;
    WindowObject* control = controls[static_cast<std::size_t>(next)].get();
    if (TakesFocus(control)) {
      MoveFocus(control, true);
      return;
    }
  }
}

// The letter a control's text marks with a single &, lower case; none without one.
std::optional<char> MnemonicOf(const WindowObject* control) {
  if ((control->style & res::kNoPrefix) != 0) {
    return std::nullopt;
  }
  const std::string& text = control->text;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      const char c = text[i + 1];
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  return std::nullopt;
}

void Press(WindowObject* button) {
  if (button->enabled) {
    Command(button->parent, button->id);
  }
}

// The offset where the UTF-8 character before `at` starts.
std::size_t PreviousCharacter(const std::string& text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U) {
    --start;
  }
  return start;
}

void ReplaceSelection(WindowObject* edit, std::string_view with) {
  const auto start = static_cast<std::size_t>(std::min(edit->selectionStart, edit->selectionEnd));
  const auto end = static_cast<std::size_t>(std::max(edit->selectionStart, edit->selectionEnd));
  edit->text.replace(start, end - start, with);
  edit->selectionStart = edit->selectionEnd = static_cast<int>(start + with.size());
}

WindowObject* FocusedEdit() {
  WindowObject* focus = g_active != nullptr ? g_active->focus : nullptr;
  return focus != nullptr && IsEdit(focus) ? focus : nullptr;
}

void Hide(WindowObject* dialog) {
  dialog->visible = false;
  std::erase(g_shown, dialog);
  if (g_active == dialog) {
    // The keyboard goes to the owner, or to the window shown before.
    g_active = dialog->owner != nullptr && dialog->owner->visible ? dialog->owner
               : g_shown.empty()                                  ? nullptr
                                                                  : g_shown.back();
  }
}

// Moves a window about to show where its sink decides: a dialog's own, a message box's owner's.
void Place(WindowObject* dialog) {
  seam::MessageSink* placer = dialog->sink != nullptr    ? dialog->sink
                              : dialog->owner != nullptr ? dialog->owner->sink
                                                         : nullptr;
  if (placer == nullptr) {
    return;
  }
  seam::PlacementQuery query{dialog->frame, std::nullopt, headless::kWorkArea};
  if (dialog->owner != nullptr) {
    query.ownerFrame = dialog->owner->frame;
  }
  const seam::Point place = placer->Place(query);
  dialog->frame = {place.x, place.y, place.x + dialog->frame.Width(),
                   place.y + dialog->frame.Height()};
}

void Show(WindowObject* dialog) {
  if (!dialog->visible) {
    Place(dialog);
    dialog->visible = true;
    g_shown.push_back(dialog);
  }
  g_active = dialog;
}

std::unique_ptr<WindowObject> MakeControl(WindowObject* dialog, int id, res::ControlKind kind,
                                          std::string_view text, std::uint32_t style) {
  auto control = std::make_unique<WindowObject>();
  control->parent = dialog;
  control->id = id;
  control->kind = kind;
  control->text = std::string(text);
  control->style = style;
  control->visible = true;
  return control;
}

WindowObject* MakeDialog(std::string_view caption, WindowObject* owner) {
  auto* dialog = new WindowObject();
  dialog->text = std::string(caption);
  dialog->owner = owner;
  g_dialogs.push_back(dialog);
  return dialog;
}

}  // namespace

WindowObject* WindowObject::Control(int controlId) const {
  for (const auto& control : controls) {
    if (control->id == controlId) {
      return control.get();
    }
  }
  return nullptr;
}

namespace seam {

bool Start(int, char**) {
  return true;
}

void Stop() {
  g_tasks.clear();
}

int RunMessageLoop() {
  while (!g_shown.empty() && !g_tasks.empty()) {
    headless::RunPending();
  }
  return 0;
}

WindowObject* CreateDialogWindow(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, WindowObject* owner,
                                 MessageSink& sink) {
  WindowObject* window = MakeDialog(dialog.caption, owner);
  window->sink = &sink;
  window->style = dialog.style;
  window->client = {dialog.rect.cx * kPixelsPerUnit, dialog.rect.cy * kPixelsPerUnit};
  window->frame = {0, 0, window->client.cx, window->client.cy};
  if ((dialog.style & res::kSystemMenu) != 0) {
    window->systemMenu = std::make_unique<MenuObject>();
    window->systemMenu->items.push_back({false, kSystemClose, "&Close\tAlt+F4"});
  }
  for (const res::ControlTemplate& control : dialog.controls) {
    auto made = MakeControl(window, control.id, control.kind, control.text, control.style);
    if (control.kind == res::ControlKind::StaticIcon) {
      if (const res::IconGroup* group = res::Find(module.icons, control.resourceId)) {
        made->shownIcon = LoadIconGroup(*group);
      }
    }
    window->controls.push_back(std::move(made));
  }
  window->defaultId = TemplateDefaultId(window);
  return window;
}

void DestroyDialogWindow(WindowObject* window) {
  Hide(window);
  std::erase(g_dialogs, window);
  for (WindowObject* other : g_dialogs) {
    if (other->owner == window) {
      other->owner = nullptr;
    }
  }
  delete window;
}

void ShowDialogWindow(WindowObject* window) {
  Show(window);
}

void RunModalLoop(WindowObject* window) {
  WindowObject* owner = window->owner;
  const bool disabledOwner = owner != nullptr && owner->enabled;
  if (disabledOwner) {
    owner->enabled = false;
  }
  window->modalEnded = false;
  ++window->modalLoops;
  Show(window);
  if (g_modalHook) {
    g_modalHook(window);
  }
  while (!window->modalEnded) {
    if (g_tasks.empty()) {
      // Nothing can come: no user, no timer. The loop ends rather than wait forever.
      std::fprintf(stderr, "headless: the modal loop of \"%s\" has nothing left to run\n",
                   window->text.c_str());
      ++g_starvedLoops;
      break;
    }
    const std::function<void()> task = std::move(g_tasks.front());
    g_tasks.erase(g_tasks.begin());
    task();
  }
  --window->modalLoops;
  if (disabledOwner) {
    owner->enabled = true;  // before the window hides, so that the owner takes the keyboard back
  }
  Hide(window);
}

void EndModalLoop(WindowObject* window) {
  if (window->modalLoops > 0) {
    window->modalEnded = true;
  } else {
    Hide(window);
  }
}

void ActivateWindow(WindowObject* window) {
  if (window->visible) {
    g_active = window;
  }
}

std::intptr_t DefaultProcessing(WindowObject* window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  switch (message) {
    case message::kSysCommand:
      if ((wParam & kSystemCommandMask) == kSystemClose) {
        return Deliver(window, message::kClose, 0, 0);
      }
      return 0;  // moving, sizing and the rest have no screen to act on
    case message::kSetIcon: {
      const IconObject*& slot = wParam == kIconBig ? window->bigIcon : window->smallIcon;
      const IconObject* previous = slot;
      slot = reinterpret_cast<const IconObject*>(lParam);
      return reinterpret_cast<std::intptr_t>(previous);
    }
    case message::kIconEraseBackground:
      reinterpret_cast<PaintObject*>(wParam)->erased = true;
      return 1;
    default:
      return 0;
  }
}

WindowObject* Control(WindowObject* window, int id) {
  return window->Control(id);
}

WindowObject* FirstTabStop(WindowObject* window) {
  for (const auto& control : window->controls) {
    if ((control->style & res::kTabStop) != 0) {
      return control.get();
    }
  }
  return nullptr;
}

std::string ControlText(WindowObject* control) {
  return control->text;
}

void SetControlText(WindowObject* control, std::string_view text) {
  // As WM_SETTEXT leaves an edit: the caret at the start, nothing selected.
  control->text = std::string(text);
  control->selectionStart = control->selectionEnd = 0;
}

WindowObject* FocusedControl(WindowObject* window) {
  return (window->IsDialog() ? window : window->parent)->focus;
}

void Focus(WindowObject* control) {
  MoveFocus(control, false);
}

bool WholeTextSelected(WindowObject* control) {
  return IsEdit(control) && std::min(control->selectionStart, control->selectionEnd) == 0 &&
         std::max(control->selectionStart, control->selectionEnd) ==
             static_cast<int>(control->text.size());
}

void SelectAll(WindowObject* control) {
  if (IsEdit(control)) {
    control->selectionStart = 0;
    control->selectionEnd = static_cast<int>(control->text.size());
  }
}

bool IsMinimised(WindowObject* window) {
  return window->minimised;
}

Size ClientSize(WindowObject* window) {
  return window->client;
}

void ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text) {
  g_messageBoxes.push_back({std::string(caption), std::string(text), owner});
  WindowObject* box = MakeDialog(caption, owner);
  box->controls.push_back(MakeControl(box, -1, res::ControlKind::StaticText, text, 0));
  box->controls.push_back(
      MakeControl(box, kOkId, res::ControlKind::DefaultPushButton, "OK", res::kTabStop));
  box->defaultId = kOkId;
  box->frame = {0, 0, kMessageBoxSize.cx, kMessageBoxSize.cy};
  box->focus = box->Control(kOkId);
  box->systemMenu = std::make_unique<MenuObject>();
  box->systemMenu->items.push_back({false, kSystemClose, "&Close\tAlt+F4"});
  RunModalLoop(box);
  DestroyDialogWindow(box);
}

std::optional<std::string> LoadStringResource(const res::ResourceModule& module, int id) {
  return res::StringText(module, id);
}

MenuObject* SystemMenu(WindowObject* window) {
  return window->systemMenu.get();
}

void AppendSeparator(MenuObject* menu) {
  menu->items.push_back({true, 0, ""});
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  menu->items.push_back({false, id, std::string(text)});
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  static std::map<const res::IconGroup*, IconObject> loaded;
  IconObject& icon = loaded[&group];
  icon.group = &group;
  return &icon;
}

int SystemMetric(int index) {
  return index == kMetricIconWidth || index == kMetricIconHeight ? 32 : 0;
}

PaintObject* BeginPaint(WindowObject*) {
  return new PaintObject();
}

void EndPaint(WindowObject* window, PaintObject* paint) {
  window->lastPaint = *paint;
  delete paint;
}

bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon) {
  paint->icons.push_back({x, y, icon});
  return true;
}

}  // namespace seam

namespace headless {

void Post(std::function<void()> task) {
  g_tasks.push_back(std::move(task));
}

void RunPending() {
  while (!g_tasks.empty()) {
    const std::function<void()> task = std::move(g_tasks.front());
    g_tasks.erase(g_tasks.begin());
    task();
  }
}

void SetModalHook(std::function<void(WindowObject*)> hook) {
  g_modalHook = std::move(hook);
}

int StarvedLoops() {
  return g_starvedLoops;
}

WindowObject* ActiveWindow() {
  return g_active;
}

std::vector<WindowObject*> VisibleDialogs() {
  return g_shown;
}

const std::vector<MessageBoxSeen>& MessageBoxes() {
  return g_messageBoxes;
}

void PressKey(Key key, Modifier modifier) {
  WindowObject* dialog = g_active;
  if (dialog == nullptr || !dialog->enabled) {
    return;
  }
  WindowObject* focus = dialog->focus;
  switch (key) {
    case Key::Tab:
      Tab(dialog, modifier == Modifier::Shift);
      break;
    case Key::Enter:
      // A focused push button is pressed; anywhere else, the default button.
      Command(dialog, focus != nullptr && IsPushButton(focus) ? focus->id : dialog->defaultId);
      break;
    case Key::Escape:
      Command(dialog, kCancelId);
      break;
    case Key::Backspace:
      if (focus != nullptr && IsEdit(focus) && (focus->style & res::kReadOnly) == 0) {
        if (focus->selectionStart == focus->selectionEnd && focus->selectionEnd > 0) {
          focus->selectionStart = static_cast<int>(
              PreviousCharacter(focus->text, static_cast<std::size_t>(focus->selectionEnd)));
        }
        ReplaceSelection(focus, "");
      }
      break;
    case Key::F1:
      Deliver(dialog, seam::message::kHelp, 0, 0);
      break;
    case Key::F4:
      if (modifier == Modifier::Alt) {
        Deliver(dialog, seam::message::kSysCommand, seam::kSystemClose, 0);
      }
      break;
  }
}

void PressMnemonic(char letter) {
  WindowObject* dialog = g_active;
  if (dialog == nullptr || !dialog->enabled) {
    return;
  }
  const char wanted =
      static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
  for (const auto& control : dialog->controls) {
    if (control->visible && MnemonicOf(control.get()) == wanted) {
      if (IsPushButton(control.get())) {
        MoveFocus(control.get(), false);
        Press(control.get());
      }
      return;
    }
  }
}

void TypeText(std::string_view text) {
  // One character at a time, as the keyboard sends them; each judged alone.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0U) == 0x80U) {
      ++length;
    }
    const std::string_view character = text.substr(at, length);
    at += length;
    if (character == "\b") {
      PressKey(Key::Backspace);
      continue;
    }
    WindowObject* edit = FocusedEdit();
    if (edit == nullptr || (edit->style & res::kReadOnly) != 0) {
      continue;
    }
    const bool digit = character.size() == 1 && character[0] >= '0' && character[0] <= '9';
    if ((edit->style & res::kNumber) != 0 && !digit) {
      continue;  // refused, as the system refuses it with a beep
    }
    ReplaceSelection(edit, character);
  }
}

void Paste(std::string_view text) {
  if (WindowObject* edit = FocusedEdit(); edit != nullptr && (edit->style & res::kReadOnly) == 0) {
    ReplaceSelection(edit, text);
  }
}

void Focus(WindowObject* control) {
  MoveFocus(control, true);
}

void Click(WindowObject* control) {
  if (!control->enabled || !control->parent->enabled) {
    return;
  }
  if (IsPushButton(control)) {
    MoveFocus(control, false);
    Press(control);
  } else if (IsEdit(control)) {
    MoveFocus(control, false);
  }
}

void ChooseMenuItem(WindowObject* window, std::uintptr_t id) {
  Deliver(window, seam::message::kSysCommand, id, 0);
}

void SetMinimised(WindowObject* window, bool minimised) {
  window->minimised = minimised;
}

void SetClientSize(WindowObject* window, seam::Size size) {
  window->client = size;
}

std::optional<PaintObject> Paint(WindowObject* window) {
  window->lastPaint.reset();
  Deliver(window, seam::message::kPaint, 0, 0);
  return window->lastPaint;
}

}  // namespace headless
