#include "platform/dialog_manager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/window.h"
#include "res/mnemonic.h"

namespace {

bool IsPushButton(res::ControlKind kind) {
  return kind == res::ControlKind::PushButton || kind == res::ControlKind::DefaultPushButton;
}

bool IsTabStop(const res::ControlTemplate& control) {
  return (control.style & res::kTabStop) != 0 &&
         (control.kind == res::ControlKind::Edit || IsPushButton(control.kind));
}

// The push button the template marks as the default, or OK's when it marks none.
int TemplateDefault(const res::DialogTemplate& dialog) {
  const auto marked =
      std::find_if(dialog.controls.begin(), dialog.controls.end(),
                   [](const auto& c) { return c.kind == res::ControlKind::DefaultPushButton; });
  return marked != dialog.controls.end() ? marked->id : IDOK;
}

}  // namespace

bool OwnDialogManager() {
  return seam::NativeDialogManager() == nullptr;
}

DialogManager::DialogManager(CWnd& owner, HWND window, const res::DialogTemplate& dialog)
    : m_owner(owner), m_window(window), m_template(dialog), m_defaultId(TemplateDefault(dialog)) {
  for (const res::ControlTemplate& control : dialog.controls) {
    if (IsPushButton(control.kind)) {
      if (HWND button = seam::Control(window, control.id)) {
        seam::ShowAsDefault(button, control.id == m_defaultId);
      }
    }
  }
}

HWND FirstTabStop(HWND window, const res::DialogTemplate& dialog) {
  for (const res::ControlTemplate& control : dialog.controls) {
    if ((control.style & res::kTabStop) != 0) {
      return seam::Control(window, control.id);
    }
  }
  return nullptr;
}

std::optional<LRESULT> DialogManager::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case seam::message::kKeyDown:
      return Key(static_cast<unsigned>(wParam), lParam) ? 1 : 0;
    case seam::message::kChar:
      return Accepts(static_cast<char32_t>(wParam)) ? 1 : 0;
    case seam::message::kSetFocus:
      FocusMovedTo(reinterpret_cast<HWND>(lParam));
      return 0;
    default:
      return std::nullopt;
  }
}

bool DialogManager::Key(unsigned key, LPARAM modifiers) {
  const bool alt = (modifiers & seam::kAltHeld) != 0;
  const bool plain = (modifiers & (seam::kAltHeld | seam::kControlHeld)) == 0;
  switch (key) {
    case seam::key::kTab:
      if (!plain) {
        return false;
      }
      Tab((modifiers & seam::kShiftHeld) != 0);
      return true;
    case seam::key::kEnter: {
      if (!plain) {
        return false;
      }
      // A focused push button is pressed; anywhere else, the default button.
      const res::ControlTemplate* focus = TemplateOf(seam::FocusedControl(m_window));
      Press(focus != nullptr && IsPushButton(focus->kind) ? focus->id : m_defaultId);
      return true;
    }
    case seam::key::kEscape:
      Press(IDCANCEL);
      return true;
    case seam::key::kF1:
      if (modifiers != 0) {
        return false;
      }
      m_owner.SendMessageA(WM_HELP);
      return true;
    case seam::key::kF4:
      if (!alt) {
        return false;
      }
      m_owner.SendMessageA(WM_SYSCOMMAND, SC_CLOSE);
      return true;
    case seam::key::kSpace:
      return alt && (modifiers & seam::kControlHeld) == 0 && OpenSystemMenu(false);
    case seam::key::kMenu:
      return modifiers == 0 && OpenSystemMenu(true);
    case seam::key::kF10:
      return modifiers == seam::kShiftHeld && OpenSystemMenu(true);
    default:
      break;
  }
  const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (alt && (modifiers & seam::kControlHeld) == 0 && letterOrDigit) {
    return PressMnemonic(static_cast<char>(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key));
  }
  return false;
}

bool DialogManager::Accepts(char32_t character) const {
  const res::ControlTemplate* focus = TemplateOf(seam::FocusedControl(m_window));
  if (focus == nullptr || focus->kind != res::ControlKind::Edit ||
      (focus->style & res::kReadOnly) != 0) {
    return false;
  }
  // A number edit refuses every typed character but the ASCII digits, as the system does with a
  // beep; pasted text and text set by the program are not typed and so not judged.
  return (focus->style & res::kNumber) == 0 || (character >= U'0' && character <= U'9');
}

void DialogManager::Tab(bool backwards) {
  const auto& controls = m_template.controls;
  const auto count = static_cast<std::ptrdiff_t>(controls.size());
  const res::ControlTemplate* focus = TemplateOf(seam::FocusedControl(m_window));
  // With no focus, forwards starts at the first control and backwards at the last.
  std::ptrdiff_t at = focus != nullptr ? focus - controls.data() : (backwards ? 0 : -1);
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    std::ptrdiff_t next = backwards ? at - step : at + step;
    next = ((next % count) + count) % count;
    const res::ControlTemplate& candidate = controls[static_cast<std::size_t>(next)];
    if (IsTabStop(candidate)) {
      if (HWND control = seam::Control(m_window, candidate.id)) {
        FocusAndSelectAll(control);
        FocusMovedTo(control);
        return;
      }
    }
  }
}

bool DialogManager::PressMnemonic(char letter) {
  for (const res::ControlTemplate& control : m_template.controls) {
    if (res::ReadMarks(control.text, (control.style & res::kNoPrefix) != 0).mnemonic != letter) {
      continue;
    }
    if (!IsPushButton(control.kind)) {
      return false;  // a label's letter: nothing follows from it here
    }
    if (HWND button = seam::Control(m_window, control.id)) {
      seam::Focus(button);
      FocusMovedTo(button);
      Press(control.id);
    }
    return true;
  }
  return false;
}

bool DialogManager::OpenSystemMenu(bool leftToAnEdit) {
  // The context-menu keys are an edit's own, for its menu of editing commands; Alt+Space opens the
  // window's menu wherever the focus is.
  if ((m_template.style & res::kSystemMenu) == 0) {
    return false;
  }
  const res::ControlTemplate* focus = TemplateOf(seam::FocusedControl(m_window));
  if (leftToAnEdit && focus != nullptr && focus->kind == res::ControlKind::Edit) {
    return false;
  }
  seam::OpenSystemMenu(m_window);
  return true;
}

void DialogManager::Press(int id) {
  m_owner.SendMessageA(WM_COMMAND, seam::CommandParameter(static_cast<unsigned>(id), BN_CLICKED));
}

const res::ControlTemplate* DialogManager::TemplateOf(const WindowObject* control) const {
  if (control == nullptr) {
    return nullptr;
  }
  for (const res::ControlTemplate& candidate : m_template.controls) {
    if (candidate.id >= 0 && seam::Control(m_window, candidate.id) == control) {
      return &candidate;
    }
  }
  return nullptr;
}

int DialogManager::DefaultFor(HWND focus) const {
  const res::ControlTemplate* control = TemplateOf(focus);
  return control != nullptr && IsPushButton(control->kind) ? control->id
                                                           : TemplateDefault(m_template);
}

void DialogManager::FocusMovedTo(HWND control) {
  // A push button with the focus is the default while it has it; elsewhere the template's is.
  const int id = DefaultFor(control);
  if (id == m_defaultId) {
    return;
  }
  if (HWND previous = seam::Control(m_window, m_defaultId)) {
    seam::ShowAsDefault(previous, false);
  }
  m_defaultId = id;
  if (HWND button = seam::Control(m_window, id)) {
    seam::ShowAsDefault(button, true);
  }
}

seam::BaseUnits FitBaseUnits(const res::DialogTemplate& dialog, const seam::TextMeasure& measure) {
  // The horizontal base unit is the font's average character width, rounded to a device pixel:
  // the 52 letters' width over 52. The desktop's font is not the one the layout was drawn for, so
  // the unit widens a device pixel at a time until every text fits its control, in logical pixels.
  const double ratio = std::max(1.0, measure.PixelRatio());
  double baseX = std::max(1.0, std::round(measure.AlphabetWidth() / 52.0));
  const auto across = [&](int units) { return std::lround(units * (baseX / ratio) / 4.0); };
  for (const res::ControlTemplate& control : dialog.controls) {
    int padding = 0;
    switch (control.kind) {
      case res::ControlKind::StaticText:
        break;
      case res::ControlKind::PushButton:
      case res::ControlKind::DefaultPushButton:
        padding = 2 * measure.AverageCharWidth();
        break;
      case res::ControlKind::GroupBox:
        padding = 4 * measure.AverageCharWidth();
        break;
      default:
        continue;  // no text of its own to fit
    }
    const std::string shown =
        res::ReadMarks(control.text, (control.style & res::kNoPrefix) != 0).shown;
    int widest = 0;
    for (std::size_t start = 0; start <= shown.size();) {
      const std::size_t end = std::min(shown.find('\n', start), shown.size());
      widest = std::max(widest, measure.Width(std::string_view(shown).substr(start, end - start)));
      start = end + 1;
    }
    const int needed = widest + padding;
    if (needed > 0 && control.rect.cx > 0) {
      while (across(control.rect.cx) < needed) {
        ++baseX;
      }
    }
  }
  return {baseX / ratio, measure.Height()};
}
