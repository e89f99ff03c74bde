// Writes the program's resources, as the res:: tables describe them, as a Windows resource script
// for the resource compiler (windres or rc): dialog templates, string table, icon group and version
// block, each under its language. Style bits, window classes and languages are written by their
// names from <windows.h>, so the compiler gives them their values. The icon images themselves are
// left to the icon writer; the script names the file.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "res/resource_format.h"

namespace rcgen {

// `text` as a quoted resource-script string. Throws std::runtime_error for a character that the
// script could not carry unchanged (non-ASCII, or a control character other than line feed or tab).
std::string RcString(std::string_view text);

// The style expression of a control, such as "WS_CHILD | WS_VISIBLE | ES_LEFT | WS_TABSTOP".
// Throws std::runtime_error for a style bit that has no meaning for the control's kind.
std::string ControlStyle(const res::ControlTemplate& control);

// The whole script. `iconFile` is the .ico file written for the module's one icon group.
void WriteResourceScript(std::ostream& out, const res::ResourceModule& module,
                         std::string_view iconFile);

}  // namespace rcgen
