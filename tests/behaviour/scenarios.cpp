#include "scenarios.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/field_exchange.h"
#include "core/text_forms.h"
#include "platform/seam/vocabulary.h"
#include "res/resource.h"
#include "res/resource_format.h"
#include "res/version.h"
#include "worked_examples.h"

namespace behaviour {

namespace {

// The system's move command, which the class library leaves to the system.
constexpr unsigned kMoveCommand = 0xF010;
constexpr unsigned kCloseCommand = seam::kSystemClose;

const res::DialogTemplate& TemplateOf(int id) {
  return *res::Find(res::ProgramResources().dialogs, id);
}

const res::ControlTemplate* ControlOf(int dialogId, int id) {
  const auto& controls = TemplateOf(dialogId).controls;
  const auto it = std::find_if(controls.begin(), controls.end(),
                               [id](const res::ControlTemplate& c) { return c.id == id; });
  return it != controls.end() ? &*it : nullptr;
}

const res::ControlTemplate& DefaultButtonOf(int dialogId) {
  const auto& controls = TemplateOf(dialogId).controls;
  return *std::find_if(controls.begin(), controls.end(), [](const res::ControlTemplate& c) {
    return c.kind == res::ControlKind::DefaultPushButton;
  });
}

bool IsReadOnly(int id) {
  return (ControlOf(IDD_QUELMIRE_DIALOG, id)->style & res::kReadOnly) != 0;
}

std::string AboutText() {
  for (const res::ControlTemplate& control : TemplateOf(IDD_ABOUTBOX).controls) {
    if (control.kind == res::ControlKind::StaticText && !control.text.empty()) {
      return std::string(control.text);
    }
  }
  return {};
}

std::string AboutMenuText() {
  return std::string(res::Find(res::ProgramResources().strings, IDS_ABOUTBOX)->text);
}

// The letter a control's text marks with &.
char MnemonicOf(int id) {
  const std::string_view text = ControlOf(IDD_QUELMIRE_DIALOG, id)->text;
  const std::size_t at = text.find('&');
  const char c = text.at(at + 1);
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// The first letter that no control of the calculator marks with &.
char UnmarkedLetter() {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const auto& controls = TemplateOf(IDD_QUELMIRE_DIALOG).controls;
    if (std::none_of(controls.begin(), controls.end(), [letter](const res::ControlTemplate& c) {
          const std::size_t at = c.text.find('&');
          return at != std::string_view::npos && at + 1 < c.text.size() &&
                 (c.text[at + 1] | 0x20) == letter;
        })) {
      return letter;
    }
  }
  return 0;
}

// The message box of a failed read: the program's name over the message for the kind of number.
ExpectBox ParseMessage(std::string_view message) {
  return {QUELMIRE_NAME, std::string(message), ""};
}

std::string Unsigned(std::uint32_t value) {
  return FormatUnsigned(value);
}

// The eight fields' texts, as checks, from the values the calculator should show.
void ExpectFields(std::vector<Step>& steps, std::uint32_t param, std::uint32_t minValue,
                  std::uint32_t maxValue, const std::string& duration, std::uint32_t dpsMin,
                  std::uint32_t dpsMax, std::uint32_t damageMin, std::uint32_t damageMax) {
  const std::pair<int, std::string> texts[] = {
      {IDC_PARAM, Unsigned(param)},          {IDC_MIN_VALUE, Unsigned(minValue)},
      {IDC_MAX_VALUE, Unsigned(maxValue)},   {IDC_DURATION, duration},
      {IDC_DPS_MIN, Unsigned(dpsMin)},       {IDC_DPS_MAX, Unsigned(dpsMax)},
      {IDC_DAMAGE_MIN, Unsigned(damageMin)}, {IDC_DAMAGE_MAX, Unsigned(damageMax)},
  };
  for (int id : FieldIds()) {
    const auto* row = std::find_if(std::begin(texts), std::end(texts),
                                   [id](const auto& text) { return text.first == id; });
    steps.emplace_back(ExpectText{id, row->second});
  }
}

void TypeParameters(std::vector<Step>& steps, std::uint32_t param, std::uint32_t minValue,
                    std::uint32_t maxValue) {
  steps.emplace_back(Type{IDC_PARAM, Unsigned(param)});
  steps.emplace_back(Type{IDC_MIN_VALUE, Unsigned(minValue)});
  steps.emplace_back(Type{IDC_MAX_VALUE, Unsigned(maxValue)});
}

const worked::Damages& DamagesFor(std::uint32_t param, std::uint32_t minValue,
                                  std::uint32_t maxValue) {
  return *std::find_if(
      std::begin(worked::kDamages), std::end(worked::kDamages), [&](const worked::Damages& d) {
        return d.param == param && d.minValue == minValue && d.maxValue == maxValue;
      });
}

const worked::Parameters& ParametersFor(float duration, std::uint32_t dpsMin,
                                        std::uint32_t dpsMax) {
  return *std::find_if(std::begin(worked::kParameters), std::end(worked::kParameters),
                       [&](const worked::Parameters& p) {
                         return p.duration == duration && p.dpsMin == dpsMin && p.dpsMax == dpsMax;
                       });
}

std::string HexName(const char* prefix, unsigned value) {
  char name[32];
  std::snprintf(name, sizeof name, "%s_0x%04X", prefix, value);
  return name;
}

std::vector<Scenario> MakeScenarios() {
  std::vector<Scenario> all;
  auto add = [&all](std::string name, std::string what) -> std::vector<Step>& {
    all.push_back({std::move(name), std::move(what), {}});
    return all.back().steps;
  };

  {
    auto& s = add("opening_state", "every field 0, the caption, the icon, the focus on OK");
    for (int id : FieldIds()) {
      s.emplace_back(ExpectText{id, Unsigned(0)});
    }
    s.emplace_back(ExpectCaption{CalculatorCaption()});
    s.emplace_back(ExpectProgramIcon{});
    s.emplace_back(ExpectFocus{TabOrder().front()});
    s.emplace_back(ExpectDefaultButton{DefaultButtonOf(IDD_QUELMIRE_DIALOG).id});
  }
  {
    auto& s =
        add("tab_order", "Tab visits the controls in the calculator's tab order and comes back");
    const std::vector<int> order = TabOrder();
    for (std::size_t i = 1; i <= order.size(); ++i) {
      s.emplace_back(Press{Key::Tab});
      s.emplace_back(ExpectFocus{order[i % order.size()]});
    }
  }
  {
    auto& s = add("digits_only", "typed letters, signs and points are refused in every edit");
    for (int id : FieldIds()) {
      if (!IsReadOnly(id)) {
        s.emplace_back(Type{id, "1a-.2e+5,"});
        s.emplace_back(ExpectText{id, "125"});
      }
    }
  }
  {
    auto& s = add("read_only_damages", "the Damages take no typing, but Tab reaches them");
    TypeParameters(s, 75, 256, 512);
    s.emplace_back(Click{IDC_EVALUATE_DAMAGES});
    const worked::Damages& d = DamagesFor(75, 256, 512);
    const std::vector<int> order = TabOrder();
    for (int id : order) {
      if (id == IDC_DAMAGE_MIN || id == IDC_DAMAGE_MAX) {
        const auto at = std::find(order.begin(), order.end(), id);
        s.emplace_back(Focus{*(at - 1)});
        s.emplace_back(Press{Key::Tab});
        s.emplace_back(ExpectFocus{id});
        s.emplace_back(TypeChars{"99\b\b"});
        s.emplace_back(ExpectText{id, Unsigned(id == IDC_DAMAGE_MIN ? d.damageMin : d.damageMax)});
      }
    }
  }

  // The three parameters typed, Evaluate Damages, then Evaluate Parameters on what it showed.
  const std::uint32_t kFlows[][3] = {{75, 256, 512}, {7, 256, 512}, {3, 256, 256}};
  for (const auto& flow : kFlows) {
    auto& s =
        add("worked_flow_" + Unsigned(flow[0]) + "_" + Unsigned(flow[1]) + "_" + Unsigned(flow[2]),
            "Evaluate Damages, then Evaluate Parameters on its results");
    const worked::Damages& d = DamagesFor(flow[0], flow[1], flow[2]);
    const worked::Parameters& p = ParametersFor(d.duration, d.dpsMin, d.dpsMax);
    const std::string duration = FormatDuration(d.duration);
    TypeParameters(s, d.param, d.minValue, d.maxValue);
    s.emplace_back(Click{IDC_EVALUATE_DAMAGES});
    ExpectFields(s, d.param, d.minValue, d.maxValue, duration, d.dpsMin, d.dpsMax, d.damageMin,
                 d.damageMax);
    s.emplace_back(Click{IDC_EVALUATE_PARAMETERS});
    ExpectFields(s, p.param, p.minValue, p.maxValue, duration, d.dpsMin, d.dpsMax, d.damageMin,
                 d.damageMax);
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectOpen{});
  }
  {
    auto& s = add("pasted_half_second", "a pasted 0.5 reaches Duration and the next command");
    const worked::Parameters& p = ParametersFor(0.5F, 3, 3);
    const std::string duration = FormatDuration(p.duration);
    s.emplace_back(Paste{IDC_DURATION, duration});
    s.emplace_back(ExpectText{IDC_DURATION, duration});
    s.emplace_back(Type{IDC_DPS_MIN, Unsigned(p.dpsMin)});
    s.emplace_back(Type{IDC_DPS_MAX, Unsigned(p.dpsMax)});
    s.emplace_back(Click{IDC_EVALUATE_PARAMETERS});
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectText{IDC_PARAM, Unsigned(p.param)});
    s.emplace_back(ExpectText{IDC_MIN_VALUE, Unsigned(p.minValue)});
    s.emplace_back(ExpectText{IDC_MAX_VALUE, Unsigned(p.maxValue)});
    s.emplace_back(ExpectText{IDC_DURATION, duration});
  }
  {
    // Duration fails at row 3 of the exchange: the new Param (row 8) is never read, so the
    // rewrite that ends the command puts the previous one back.
    auto& s = add("emptied_duration",
                  "the number message, the focus on Duration, the previous Param kept");
    const worked::Damages& d = DamagesFor(75, 256, 512);
    const std::string duration = FormatDuration(d.duration);
    TypeParameters(s, d.param, d.minValue, d.maxValue);
    s.emplace_back(Click{IDC_EVALUATE_DAMAGES});
    s.emplace_back(Type{IDC_DURATION, ""});
    s.emplace_back(Type{IDC_PARAM, "125"});
    s.emplace_back(ArmAnswer{Answer::Enter});
    s.emplace_back(Click{IDC_EVALUATE_DAMAGES});
    s.emplace_back(ParseMessage(kDurationParseMessage));
    s.emplace_back(ExpectFocus{IDC_DURATION});
    ExpectFields(s, d.param, d.minValue, d.maxValue, duration, d.dpsMin, d.dpsMax, d.damageMin,
                 d.damageMax);
    // The failing field stays wholly selected through the rewrite: what is typed next replaces it.
    s.emplace_back(ExpectSelection{IDC_DURATION, 0, static_cast<int>(duration.size())});
    s.emplace_back(TypeChars{"4"});
    s.emplace_back(ExpectText{IDC_DURATION, "4"});
  }
  {
    // Param is the last row: everything else is read and used, then Param gets its new value.
    auto& s = add("emptied_param", "the integer message, the focus on Param, the rest evaluated");
    const worked::Parameters& p = ParametersFor(3.0F, 25, 50);
    s.emplace_back(Type{IDC_DURATION, FormatDuration(p.duration)});
    s.emplace_back(Type{IDC_DPS_MIN, Unsigned(p.dpsMin)});
    s.emplace_back(Type{IDC_DPS_MAX, Unsigned(p.dpsMax)});
    s.emplace_back(Type{IDC_PARAM, ""});
    s.emplace_back(ArmAnswer{Answer::Enter});
    s.emplace_back(Click{IDC_EVALUATE_PARAMETERS});
    s.emplace_back(ParseMessage(kUnsignedParseMessage));
    s.emplace_back(ExpectFocus{IDC_PARAM});
    ExpectFields(s, p.param, p.minValue, p.maxValue, FormatDuration(p.duration), p.dpsMin, p.dpsMax,
                 0, 0);
  }
  {
    // OK reads every field first. A field that does not read keeps the dialog open, with that
    // field focused and its whole text selected, and writes nothing back.
    auto& s = add("ok_refuses_bad_text", "OK stops at each field that does not read, then closes");
    s.emplace_back(Paste{IDC_MIN_VALUE, "-7"});
    s.emplace_back(Paste{IDC_DURATION, "0.5.5"});
    s.emplace_back(Paste{IDC_PARAM, "junk"});
    struct Refusal {
      int id;
      std::string text;
      std::string_view message;
      std::string fix;
    };
    // In exchange order: Duration (row 3), Min. Value (row 7), Param (row 8).
    const Refusal refusals[] = {{IDC_DURATION, "0.5.5", kDurationParseMessage, "2"},
                                {IDC_MIN_VALUE, "-7", kUnsignedParseMessage, "7"},
                                {IDC_PARAM, "junk", kUnsignedParseMessage, "8"}};
    for (const Refusal& r : refusals) {
      s.emplace_back(ArmAnswer{Answer::Enter});
      s.emplace_back(Click{IDOK});
      s.emplace_back(ParseMessage(r.message));
      s.emplace_back(ExpectOpen{});
      s.emplace_back(ExpectFocus{r.id});
      s.emplace_back(ExpectSelection{r.id, 0, static_cast<int>(r.text.size())});
      s.emplace_back(ExpectText{r.id, r.text});
      s.emplace_back(ExpectText{IDC_PARAM, "junk"});
      s.emplace_back(Type{r.id, r.fix});
    }
    s.emplace_back(ArmAnswer{Answer::Enter});
    s.emplace_back(Click{IDOK});
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectEnded{IDOK});
  }
  {
    // Digits of other scripts do not read as numbers: refused with the message and kept exactly
    // as pasted, rather than narrowed to ASCII digits on the way.
    const std::pair<int, const char*> pasted[] = {
        {IDC_PARAM, "\uFF11\uFF12"},      // fullwidth 12
        {IDC_DPS_MIN, "\u0661\u0662"},    // Arabic-Indic 12
        {IDC_DURATION, "\u00BD"},         // one half
        {IDC_MAX_VALUE, "\u00B2\u2075"},  // superscript 25
    };
    auto& s = add("pasted_other_digits", "digits of other scripts are refused and kept as pasted");
    for (const auto& [id, text] : pasted) {
      s.emplace_back(Paste{id, text});
      s.emplace_back(ExpectText{id, text});
      s.emplace_back(ArmAnswer{Answer::Enter});
      s.emplace_back(Click{IDOK});
      s.emplace_back(
          ParseMessage(id == IDC_DURATION ? kDurationParseMessage : kUnsignedParseMessage));
      s.emplace_back(ExpectOpen{});
      s.emplace_back(ExpectFocus{id});
      s.emplace_back(ExpectText{id, text});
      s.emplace_back(Type{id, "1"});
    }
  }
  {
    auto& s = add("enter_on_evaluate_button", "Enter on a focused button presses it, not OK");
    TypeParameters(s, 75, 256, 512);
    s.emplace_back(Focus{IDC_EVALUATE_DAMAGES});
    s.emplace_back(Press{Key::Enter});
    s.emplace_back(ExpectOpen{});
    s.emplace_back(ExpectText{IDC_DAMAGE_MAX, Unsigned(DamagesFor(75, 256, 512).damageMax)});
  }
  {
    // F1 is the standard help command: no window handles it, so it goes on to the application,
    // whose handler has no help file; nothing shows and nothing changes.
    auto& s = add("help_key", "F1 reaches the application and shows nothing");
    s.emplace_back(Type{IDC_PARAM, "42"});
    s.emplace_back(ArmAnswer{Answer::Escape});
    s.emplace_back(Press{Key::F1});
    s.emplace_back(ExpectHelpCommands{1});
    s.emplace_back(Command{seam::kHelpCommand});
    s.emplace_back(ExpectHelpCommands{2});
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectOpen{});
    s.emplace_back(ExpectText{IDC_PARAM, "42"});
  }

  // The system menu and the About box.
  {
    auto& s = add("system_menu", "the system menu ends with a separator and the About entry");
    s.emplace_back(ExpectMenuEnd{AboutMenuText(), IDM_ABOUTBOX});
    s.emplace_back(ArmAnswer{Answer::Escape});
    s.emplace_back(ChooseMenuItem{IDM_ABOUTBOX});
    s.emplace_back(ExpectBox{AboutCaption(), "", ""});
    s.emplace_back(ExpectOpen{});
  }
  // (nID & 0xFFF0) == 0x0010 opens the box; every other command has its default processing.
  const std::pair<unsigned, bool> kCommands[] = {{0x0010, true},  {0x0013, true},
                                                 {0x001F, true},  {0x000F, false},
                                                 {0x0020, false}, {kMoveCommand, false}};
  for (const auto& [command, opens] : kCommands) {
    auto& s = add(HexName("system_command", command),
                  opens ? "opens the About box" : "does not open the About box");
    s.emplace_back(ArmAnswer{Answer::Escape});
    s.emplace_back(SystemCommand{command});
    if (opens) {
      s.emplace_back(ExpectBox{AboutCaption(), "", ""});
    } else {
      s.emplace_back(ExpectNoBox{});
    }
    s.emplace_back(ExpectOpen{});
  }
  const std::pair<std::string, Step> kWaysToAbout[] = {
      {"help_button", Click{IDC_HELP_BUTTON}},
      {"help_mnemonic_on_ok", PressMnemonic{IDC_HELP_BUTTON, MnemonicOf(IDC_HELP_BUTTON)}},
  };
  for (const auto& [name, action] : kWaysToAbout) {
    auto& s = add(name, "opens the About box over the calculator, which takes input again after");
    s.emplace_back(ArmAnswer{Answer::Escape});
    s.emplace_back(action);
    s.emplace_back(ExpectBox{AboutCaption(), "", ""});
    s.emplace_back(ExpectOpen{});
  }
  {
    auto& s = add("alt_with_unmarked_letter", "Alt with a letter no control marks does nothing");
    s.emplace_back(ArmAnswer{Answer::Escape});
    s.emplace_back(PressMnemonic{0, UnmarkedLetter()});
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectOpen{});
    s.emplace_back(ExpectFocus{TabOrder().front()});
    s.emplace_back(ExpectHelpCommands{0});
  }
  {
    auto& s = add("help_mnemonic_in_param", "Alt+H opens the About box from an edit too");
    s.emplace_back(Focus{IDC_PARAM});
    s.emplace_back(ArmAnswer{Answer::Escape});
    s.emplace_back(PressMnemonic{IDC_HELP_BUTTON, MnemonicOf(IDC_HELP_BUTTON)});
    s.emplace_back(ExpectBox{AboutCaption(), "", ""});
    s.emplace_back(ExpectOpen{});
  }
  {
    auto& s = add("about_box_contents", "title, version and author, and a default OK");
    s.emplace_back(ArmAnswer{Answer::Enter});
    s.emplace_back(Click{IDC_HELP_BUTTON});
    s.emplace_back(
        ExpectBox{AboutCaption(), AboutText(), std::string(DefaultButtonOf(IDD_ABOUTBOX).text)});
    s.emplace_back(ExpectOpen{});
  }
  // No exchange happens around the box: typed and pasted texts never evaluated, one that would
  // not even read, stay as they were, whichever way the box is closed.
  const std::pair<std::string, Answer> kAboutClosings[] = {
      {"enter", Answer::Enter}, {"escape", Answer::Escape}, {"close", Answer::CloseCommand}};
  for (const auto& [name, answer] : kAboutClosings) {
    auto& s = add("about_closed_by_" + name, "closing the About box changes no field");
    const worked::Damages& d = DamagesFor(75, 256, 512);
    TypeParameters(s, d.param, d.minValue, d.maxValue);
    s.emplace_back(Click{IDC_EVALUATE_DAMAGES});
    s.emplace_back(Type{IDC_PARAM, "9"});
    s.emplace_back(Paste{IDC_DURATION, "junk"});
    s.emplace_back(ArmAnswer{answer});
    s.emplace_back(Click{IDC_HELP_BUTTON});
    s.emplace_back(ExpectBox{AboutCaption(), "", ""});
    ExpectFields(s, 9, d.minValue, d.maxValue, "junk", d.dpsMin, d.dpsMax, d.damageMin,
                 d.damageMax);
    s.emplace_back(ExpectOpen{});
  }

  // The ways to end the calculator, and so the program.
  {
    auto& s = add("ends_by_ok", "OK ends with OK once every field reads");
    s.emplace_back(Click{IDOK});
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectEnded{IDOK});
  }
  {
    auto& s = add("ends_by_enter_in_param", "Enter typed in Param presses OK");
    s.emplace_back(Type{IDC_PARAM, "5"});
    s.emplace_back(ExpectFocus{IDC_PARAM});
    s.emplace_back(Press{Key::Enter});
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectEnded{IDOK});
  }
  // The ways to Cancel read no field, so a text that would not read shows no message.
  const std::pair<std::string, Step> kCancellings[] = {
      {"cancel_button", Click{IDCANCEL}},
      {"escape", Press{Key::Escape}},
      {"close_command", SystemCommand{kCloseCommand}},
      {"close_menu_item", ChooseMenuItem{kCloseCommand}},
      {"close_request", CloseRequest{}},
  };
  for (const auto& [name, action] : kCancellings) {
    auto& s = add("ends_by_" + name, "ends with Cancel without reading the fields");
    s.emplace_back(Paste{IDC_PARAM, "junk"});
    s.emplace_back(ArmAnswer{Answer::Enter});
    s.emplace_back(action);
    s.emplace_back(ExpectNoBox{});
    s.emplace_back(ExpectEnded{IDCANCEL});
  }
  {
    auto& s = add("modal_run", "the calculator's own modal run ends with the result of Esc");
    s.emplace_back(ArmAnswer{Answer::Escape});
    s.emplace_back(RunModally{});
    s.emplace_back(ExpectBox{CalculatorCaption(), "", "", false});
    s.emplace_back(ExpectEnded{IDCANCEL});
  }
  return all;
}

}  // namespace

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> all = MakeScenarios();
  return all;
}

std::vector<int> FieldIds() {
  std::vector<int> ids;
  ids.reserve(FieldExchange.size());
  for (const FieldRow& row : FieldExchange) {
    ids.push_back(row.controlId);
  }
  return ids;
}

std::vector<int> TabOrder() {
  // Stated here rather than read from the template, so that a template with its controls out of
  // this order fails the tab_order scenario on every backend.
  return {IDOK,
          IDCANCEL,
          IDC_PARAM,
          IDC_MIN_VALUE,
          IDC_MAX_VALUE,
          IDC_DURATION,
          IDC_DPS_MIN,
          IDC_DPS_MAX,
          IDC_DAMAGE_MIN,
          IDC_DAMAGE_MAX,
          IDC_EVALUATE_DAMAGES,
          IDC_EVALUATE_PARAMETERS,
          IDC_HELP_BUTTON};
}

std::string NameOf(int id) {
  const res::ControlTemplate* control = ControlOf(IDD_QUELMIRE_DIALOG, id);
  if (control == nullptr) {
    return {};
  }
  if (control->kind == res::ControlKind::Edit) {
    return std::string(control->accessibleName);
  }
  std::string text(control->text);
  std::erase(text, '&');
  return text;
}

std::string CalculatorCaption() {
  return std::string(TemplateOf(IDD_QUELMIRE_DIALOG).caption);
}

std::string AboutCaption() {
  return std::string(TemplateOf(IDD_ABOUTBOX).caption);
}

}  // namespace behaviour
