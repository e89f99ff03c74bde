// The calculator dialog opened in the test's own process on the Win32 backend, as start-up opens
// it but without a modal loop, so that a test drives it through the driver and pumps its messages
// itself.
#pragma once

#include <string_view>

#include "opened_calculator.h"
#include "platform/framework.h"
#include "res/resource.h"
#include "ui/quelmire_dlg.h"
#include "win32_driver.h"

class Calculator {
 public:
  Calculator() { driver::Pump(); }

  driver::Window Item(int id) const { return m_calculator.Dialog().GetDlgItem(id); }
  driver::Window Window() const { return m_calculator.Dialog().GetSafeHwnd(); }
  // Pastes over a field's whole text; false when the clipboard could not be set.
  bool Paste(int id, std::string_view text) {
    driver::Focus(Item(id));
    return driver::Paste(Item(id), text);
  }
  void Click(int id) { driver::Click(Item(id)); }

 private:
  OpenedCalculator m_calculator;
};
