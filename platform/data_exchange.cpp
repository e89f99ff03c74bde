#include "platform/data_exchange.h"

#include "platform/application.h"
#include "platform/window.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_pDlgWnd(pDlgWnd),
      m_run(bSaveAndValidate ? ExchangeDirection::FromFields : ExchangeDirection::ToFields, *this) {
}

std::string CDataExchange::ReadText(int controlId) {
  HWND edit = m_pDlgWnd->GetDlgItem(controlId);
  return edit != nullptr ? seam::ControlText(edit) : std::string();
}

void CDataExchange::WriteText(int controlId, std::string_view text) {
  if (HWND edit = m_pDlgWnd->GetDlgItem(controlId)) {
    RewriteEditText(m_pDlgWnd->GetSafeHwnd(), edit, text);
  }
}

void CDataExchange::ReportFailure(const ParseFailure& failure) {
  ShowWarningBox(m_pDlgWnd->GetSafeHwnd(), AfxGetAppName(), failure.Message());
  if (HWND edit = m_pDlgWnd->GetDlgItem(failure.controlId)) {
    FocusAndSelectAll(edit);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
  pDX->Run().Field(nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  pDX->Run().Field(nIDC, value);
}
