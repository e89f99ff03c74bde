// The calculator dialog opened in the test's own process on the Win32 backend, as start-up opens
// it but without a modal loop, so that a test drives it through the driver and pumps its messages
// itself. Field texts are read and written through the real edit controls.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/framework.h"
#include "res/resource.h"
#include "ui/quelmire_dlg.h"
#include "win32_driver.h"

// The eight value fields, in the order the tests list their texts.
inline constexpr std::array<int, 8> kFields{IDC_PARAM,      IDC_MIN_VALUE, IDC_MAX_VALUE,
                                            IDC_DURATION,   IDC_DPS_MIN,   IDC_DPS_MAX,
                                            IDC_DAMAGE_MIN, IDC_DAMAGE_MAX};
using EightTexts = std::array<std::string, 8>;

class Calculator {
 public:
  Calculator() {
    AfxGetApp()->m_pMainWnd = &m_dialog;
    m_dialog.Create();
    driver::Pump();
  }
  ~Calculator() { AfxGetApp()->m_pMainWnd = nullptr; }
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  CQuelmireDlg& Dialog() { return m_dialog; }
  driver::Window Window() const { return m_dialog.GetSafeHwnd(); }
  driver::Window Item(int id) const { return m_dialog.GetDlgItem(id); }
  driver::Window Focused() const { return driver::FocusOf(Window()); }
  std::string Text(int id) const { return driver::TextOf(Item(id)); }
  EightTexts Texts() const {
    EightTexts texts;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
      texts[i] = Text(kFields[i]);
    }
    return texts;
  }

  // Replaces a field's text as the user would: focus it, select everything, then type over it.
  void Type(int id, std::string_view text) {
    driver::Focus(Item(id));
    driver::SelectAll(Item(id));
    driver::TypeChars(Item(id), "\b" + std::string(text));
  }
  void TypeParameters(std::string_view param, std::string_view minValue,
                      std::string_view maxValue) {
    Type(IDC_PARAM, param);
    Type(IDC_MIN_VALUE, minValue);
    Type(IDC_MAX_VALUE, maxValue);
  }
  // Pastes over a field's whole text; false when the clipboard could not be set.
  bool Paste(int id, std::string_view text) {
    driver::Focus(Item(id));
    return driver::Paste(Item(id), text);
  }
  void Click(int id) { driver::Click(Item(id)); }

 private:
  CQuelmireDlg m_dialog;
};
