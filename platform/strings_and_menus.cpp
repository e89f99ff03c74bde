#include "platform/strings_and_menus.h"

#include <map>

#include "platform/application.h"
#include "platform/resource_lookup.h"
#include "platform/seam/seam.h"

BOOL CString::LoadStringA(UINT nID) {
  HINSTANCE module = AfxGetResourceHandle();
  m_text = module != nullptr
               ? res::StringText(*module, static_cast<int>(nID)).value_or(std::string())
               : std::string();
  return m_text.empty() ? FALSE : TRUE;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (hMenu == nullptr) {
    return nullptr;
  }
  // One wrapper per handle; handles are few (one system menu a dialog) and wrappers are small.
  static std::map<HMENU, CMenu> wrappers;
  CMenu& menu = wrappers[hMenu];
  menu.m_hMenu = hMenu;
  return &menu;
}

BOOL CMenu::AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) const {
  if (m_hMenu == nullptr) {
    return FALSE;
  }
  if ((nFlags & MF_SEPARATOR) != 0) {
    seam::AppendSeparator(m_hMenu);
  } else {
    seam::AppendItem(m_hMenu, nIDNewItem, lpszNewItem != nullptr ? lpszNewItem : "");
  }
  return TRUE;
}
