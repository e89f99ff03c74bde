#include "paint.h"

#include "backend.h"
#include "window.h"

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
  return m_hDC != nullptr && hIcon != nullptr && backend::DrawIcon(m_hDC, x, y, hIcon) ? TRUE
                                                                                       : FALSE;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr) {
  if (m_hWnd != nullptr) {
    m_hDC = backend::BeginPaint(m_hWnd);
  }
}

CPaintDC::~CPaintDC() {
  if (m_hDC != nullptr) {
    backend::EndPaint(m_hWnd, m_hDC);
  }
}
