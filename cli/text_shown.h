// How the messages show a value that was given: quoted, cut to a length that fits a line, its
// control characters written as escapes. Where the message goes is the caller's.
#pragma once

#include <string>
#include <string_view>

std::string ShownValue(std::string_view text);
