// A string loaded from the string table, and a window's menu as the program appends to it.
#pragma once

#include <string>

#include "platform/types.h"

class CString {
 public:
  CString() = default;
  // The text of the string, empty when the module has none with that identifier.
  BOOL LoadStringA(UINT nID);
  BOOL IsEmpty() const { return m_text.empty(); }
  operator const char*() const { return m_text.c_str(); }

 private:
  std::string m_text;
};

class CMenu {
 public:
  // A menu for the handle, none for a null handle. The object stays valid for the process.
  static CMenu* FromHandle(HMENU hMenu);

  BOOL AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr) const;

  HMENU m_hMenu = nullptr;
};
