// A comma-decimal locale (German or French, as a user's desktop may have), for the tests that
// show a text form or a reader ignores the user's locale.
#pragma once

#include <clocale>

// Switches the C library to the first such locale installed; its name, or none when there is none.
inline const char* UseCommaDecimalLocale() {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      return name;
    }
  }
  return nullptr;
}
