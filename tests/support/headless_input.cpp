// The test's input to the headless backend. What a key or character does is the dialog manager's;
// an edit's own editing (typing, backspace) is here, as a native edit's is the window system's.
#include "headless_input.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The test as the backend's user: a queue of posted tasks, which the modal loops run one by one.
class TaskQueue final : public headless::User {
 public:
  TaskQueue() { headless::SetUser(this); }
  ~TaskQueue() override { headless::SetUser(nullptr); }
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  void LoopStarted(WindowObject* window) override {
    if (modalHook) {
      modalHook(window);
    }
  }
  bool Next(WindowObject* loop) override {
    if (tasks.empty()) {
      std::fprintf(stderr, "headless: the modal loop of \"%s\" has nothing left to run\n",
                   loop->text.c_str());
      ++starvedLoops;
      return false;
    }
    RunOne();
    return true;
  }
  void Stopped() override { tasks.clear(); }

  void RunOne() {
    const std::function<void()> task = std::move(tasks.front());
    tasks.erase(tasks.begin());
    task();
  }

  std::vector<std::function<void()>> tasks;
  std::function<void(WindowObject*)> modalHook;
  int starvedLoops = 0;
};

TaskQueue& Queue() {
  static TaskQueue queue;
  return queue;
}
// Registered before main, so that a loop which runs before any task is posted finds its user.
[[maybe_unused]] const bool kQueueRegistered = (Queue(), true);

WindowObject* FocusedEdit() {
  WindowObject* active = headless::ActiveWindow();
  WindowObject* focus = active != nullptr ? active->focus : nullptr;
  return focus != nullptr && focus->IsEdit() && (focus->style & res::kReadOnly) == 0 ? focus
                                                                                     : nullptr;
}

void ReplaceSelection(WindowObject* edit, std::string_view with) {
  const auto start = static_cast<std::size_t>(std::min(edit->selectionStart, edit->selectionEnd));
  const auto end = static_cast<std::size_t>(std::max(edit->selectionStart, edit->selectionEnd));
  edit->text.replace(start, end - start, with);
  edit->selectionStart = edit->selectionEnd = static_cast<int>(start + with.size());
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

void Backspace(WindowObject* edit) {
  if (edit->selectionStart == edit->selectionEnd && edit->selectionEnd > 0) {
    auto start = static_cast<std::size_t>(edit->selectionEnd) - 1;
    while (start > 0 && IsContinuation(edit->text[start])) {
      --start;
    }
    edit->selectionStart = static_cast<int>(start);
  }
  ReplaceSelection(edit, "");
}

char32_t CodePoint(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const int extra = utf8.size() == 1 ? 0 : static_cast<int>(utf8.size()) - 1;
  char32_t value = extra == 0 ? lead : (lead & (0x3FU >> extra));
  for (std::size_t i = 1; i < utf8.size(); ++i) {
    value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3FU);
  }
  return value;
}

}  // namespace

namespace headless {

void PressKey(unsigned key, std::intptr_t modifiers) {
  WindowObject* dialog = ActiveWindow();
  if (dialog == nullptr || !dialog->enabled) {
    return;
  }
  if (dialog->sink->Deliver(seam::message::kKeyDown, key, modifiers) == 0 &&
      key == seam::key::kBackspace) {
    if (WindowObject* edit = FocusedEdit()) {
      Backspace(edit);
    }
  }
}

void PressMnemonic(char letter) {
  PressKey(static_cast<unsigned>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter),
           seam::kAltHeld);
}

void TypeText(std::string_view text) {
  // One character at a time, as the keyboard sends them; each judged alone.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    while (at + length < text.size() && IsContinuation(text[at + length])) {
      ++length;
    }
    const std::string_view character = text.substr(at, length);
    at += length;
    if (character == "\b") {
      PressKey(seam::key::kBackspace);
      continue;
    }
    WindowObject* edit = FocusedEdit();
    if (edit != nullptr &&
        edit->parent->sink->Deliver(seam::message::kChar, CodePoint(character), 0) != 0) {
      ReplaceSelection(edit, character);
    }
  }
}

void Paste(std::string_view text) {
  if (WindowObject* edit = FocusedEdit()) {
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
  const bool button = control->kind == res::ControlKind::PushButton ||
                      control->kind == res::ControlKind::DefaultPushButton;
  if (button || control->IsEdit()) {
    MoveFocus(control, false);
  }
  if (button) {
    control->parent->sink->Deliver(
        seam::message::kCommand,
        seam::CommandParameter(static_cast<unsigned>(control->id), seam::kButtonClicked), 0);
  }
}

void ChooseMenuItem(WindowObject* window, std::uintptr_t id) {
  window->sink->Deliver(seam::message::kSysCommand, id, 0);
}

void SetMinimised(WindowObject* window, bool minimised) {
  window->minimised = minimised;
}

void SetClientSize(WindowObject* window, seam::Size size) {
  window->client = size;
}

std::optional<PaintObject> Paint(WindowObject* window) {
  window->lastPaint.reset();
  window->sink->Deliver(seam::message::kPaint, 0, 0);
  return window->lastPaint;
}

}  // namespace headless

namespace headless {

void Post(std::function<void()> task) {
  Queue().tasks.push_back(std::move(task));
}

void RunPending() {
  while (!Queue().tasks.empty()) {
    Queue().RunOne();
  }
}

void SetModalHook(std::function<void(WindowObject*)> hook) {
  Queue().modalHook = std::move(hook);
}

int StarvedLoops() {
  return Queue().starvedLoops;
}

}  // namespace headless
