// The calculator's behaviour as a table: each scenario a list of steps, actions on the calculator
// and checks of what it shows, written once and run by every backend's driver (driver.h). Every
// text a step compares against comes from the core and the resources: the parse messages from
// core/text_forms.h, captions and strings from res/, the field list from the exchange table, the
// accessible names from the template. The tab order alone is written out (TabOrder), so that the
// template is held against it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace behaviour {

// The keys a step presses, to the control that has the focus.
enum class Key { Tab, Enter, Escape, F1 };
// How a modal box is answered once it shows.
enum class Answer { Enter, Escape, CloseCommand };

// ---- Actions

// Replaces a field's text as the user does: focus it with the keyboard, select everything, then
// type the characters over it (a backspace first, so that an empty text empties the field).
struct Type {
  int id;
  std::string text;
};
// Characters typed into the focused control; "\b" is a backspace.
struct TypeChars {
  std::string text;
};
// Pastes over a field's whole text; pasted text is not filtered.
struct Paste {
  int id;
  std::string text;
};
struct Click {
  int id;
};
// The focus moved to a control, as the dialog manager moves it.
struct Focus {
  int id;
};
struct Press {
  Key key;
};
// Alt with a letter: the one the control's text marks with &, or with no control (0) one that none
// marks.
struct PressMnemonic {
  int id;
  char letter;
};
// A system command sent to the calculator (WM_SYSCOMMAND).
struct SystemCommand {
  unsigned command;
};
// An item of the calculator's system menu chosen, by its command.
struct ChooseMenuItem {
  unsigned command;
};
// A command sent to the calculator (WM_COMMAND), as a menu or an accelerator sends it.
struct Command {
  unsigned id;
};
// The window system's close request, as the caption's close button sends it.
struct CloseRequest {};
// From now on, each modal box that opens is recorded and answered this way; forgets the boxes
// seen so far. Until the first, boxes are answered with Enter.
struct ArmAnswer {
  Answer answer;
};
// Closes the calculator opened for the scenario and runs a new one modally (DoModal) to its end;
// the armed answer is what ends it. Its result is the calculator's result afterwards.
struct RunModally {};

// ---- Checks

struct ExpectText {
  int id;
  std::string text;
};
struct ExpectFocus {
  int id;
};
// An edit's selection, as character offsets.
struct ExpectSelection {
  int id;
  int start, end;
};
struct ExpectCaption {
  std::string text;
};
// The window shows the program's icon in both sizes.
struct ExpectProgramIcon {};
struct ExpectDefaultButton {
  int id;
};
// The system menu ends with a separator and this item, and has no other item with its command.
struct ExpectMenuEnd {
  std::string text;
  unsigned command;
};
// No modal box opened since the answer was armed.
struct ExpectNoBox {};
// Exactly one modal box opened since the answer was armed, showed these, and has gone again. An
// empty text or default button is not compared. The box is owned by the calculator, which takes
// no input while the box is open, unless ownedByCalculator is false (the calculator run modally is
// the box itself). An owned box opens centred over its owner.
struct ExpectBox {
  std::string caption;
  std::string text;
  std::string defaultButton;
  bool ownedByCalculator = true;
};
// The calculator is still open, visible and takes input (nothing disabled it for good).
struct ExpectOpen {};
// The calculator ended with this result (IDOK or IDCANCEL) and no longer shows.
struct ExpectEnded {
  int result;
};
// Help commands that reached the application since the scenario started.
struct ExpectHelpCommands {
  int count;
};

using Step = std::variant<Type, TypeChars, Paste, Click, Focus, Press, PressMnemonic, SystemCommand,
                          ChooseMenuItem, Command, CloseRequest, ArmAnswer, RunModally, ExpectText,
                          ExpectFocus, ExpectSelection, ExpectCaption, ExpectProgramIcon,
                          ExpectDefaultButton, ExpectMenuEnd, ExpectNoBox, ExpectBox, ExpectOpen,
                          ExpectEnded, ExpectHelpCommands>;

struct Scenario {
  std::string name;  // an identifier: letters, digits and underscores
  std::string what;  // one line on what it shows
  std::vector<Step> steps;
};

// Every scenario, each starting from a calculator just opened as the application's main window.
const std::vector<Scenario>& Scenarios();

// ---- What the scenarios are derived from, for drivers and the export

// The eight value fields, in the exchange table's order.
std::vector<int> FieldIds();
// The controls Tab visits, in order, starting with the one that has the first focus: the order the
// calculator must have, written out, not read from its template.
std::vector<int> TabOrder();
// The name a control is known by outside the program: an edit's accessible name, a button's text
// without its & marks; empty for a control with neither.
std::string NameOf(int id);
// The texts of the calculator's template.
std::string CalculatorCaption();
std::string AboutCaption();

}  // namespace behaviour
