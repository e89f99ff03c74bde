#include "data_exchange.h"

#include "application.h"
#include "window.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate),
      m_pDlgWnd(pDlgWnd),
      m_run(bSaveAndValidate ? ExchangeDirection::FromFields : ExchangeDirection::ToFields, *this) {
}

std::string CDataExchange::ReadText(int controlId) {
  HWND edit = m_pDlgWnd->GetDlgItem(controlId);
  return edit != nullptr ? backend::ControlText(edit) : std::string();
}

void CDataExchange::WriteText(int controlId, std::string_view text) {
  if (HWND edit = m_pDlgWnd->GetDlgItem(controlId)) {
    backend::SetControlText(edit, text);
  }
}

void CDataExchange::ReportFailure(const ParseFailure& failure) {
  backend::ShowWarning(m_pDlgWnd->GetSafeHwnd(), AfxGetAppName(), failure.Message());
  if (HWND edit = m_pDlgWnd->GetDlgItem(failure.controlId)) {
    backend::FocusAndSelect(edit);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
  pDX->Run().Field(nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  pDX->Run().Field(nIDC, value);
}
