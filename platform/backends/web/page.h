// The page's side of the web backend as the C++ side calls it: the functions of page/*.js.
// Windows, controls and icons are named there by integer identifiers. Private to the web backend.
#pragma once

#include <cstdint>

// The message the page posts when a warning box is closed, which no dialog receives.
inline constexpr unsigned kBoxEnded = 0x8001;

extern "C" {

// Sets the page up, with the numbers of the messages and commands it posts.
void qm_start(unsigned command, unsigned sysCommand, unsigned systemClose, unsigned boxEnded,
              unsigned keyDown, unsigned character, unsigned setFocus);
// Waits for the next message of the page's queue; the one asynchronous import, through which
// ASYNCIFY suspends the program. qm_take_message then gives it as window, message, wParam,
// lParam.
void qm_next_message();
void qm_take_message(std::int32_t* message);

int qm_create_dialog(const char* caption, int captionLength, int cx, int cy, int pointSize,
                     int owner, int hasMenu);
// Control flags, beside the kind (the order of res::ControlKind).
enum : int {
  kControlTabStop = 1,
  kControlNumber = 2,
  kControlReadOnly = 4,
  kControlNoPrefix = 8,
  kControlCentred = 16,
  kControlBorder = 32,
};
// A control's text comes as it shows, with where its mnemonic starts (-1 for none).
int qm_add_control(int window, int id, int kind, const char* text, int textLength, int mnemonicAt,
                   int x, int y, int cx, int cy, int flags, const char* name, int nameLength,
                   int icon);
// Lays a window out unseen in the given base units (none for a box) and writes where the system
// would open it: its frame (left, top, right, bottom), whether it has an owner on show and the
// owner's frame, and the free area.
void qm_prepare_window(int window, double baseX, double baseY, std::int32_t* placement);
void qm_show_window(int window, int x, int y);
void qm_destroy_window(int window);
void qm_activate_window(int window);

int qm_control_text_length(int control);
void qm_control_text(int control, char* buffer, int size);
void qm_set_control_text(int control, const char* text, int length);
int qm_focused_control(int window);  // 0 for none
void qm_focus(int control);
int qm_whole_text_selected(int control);
void qm_select_all(int control);
void qm_insert_text(int control, const char* text, int length);
void qm_show_as_default(int button, int isDefault);

// The page font of a window: a text's width and the font's height, in CSS pixels.
double qm_text_width(int window, const char* text, int length);
double qm_font_height(int window);

// A null text appends a separator; an item's text comes as it shows, with where its mnemonic
// starts (-1 for none) and its letter (0 for none).
void qm_append_menu_item(int window, std::uint32_t id, const char* text, int length, int mnemonicAt,
                         int letter);
// Opens a window's system menu as a key does, its first item highlighted.
void qm_open_system_menu(int window);

// An icon from `count` images: each one's width and height, and each one's RGBA pixels (rows from
// the top).
int qm_load_icon(int count, const int* sizes, const std::uint8_t* const* pixels);
void qm_set_window_icon(int window, int big, int icon);

// Builds the warning box unseen; it is shown as a window is, with qm_prepare_window and
// qm_show_window.
int qm_show_warning(int owner, const char* caption, int captionLength, const char* text,
                    int textLength);
void qm_program_ended();
}
