#include "platform/paint.h"

#include "platform/seam/seam.h"
#include "platform/window.h"

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
  return m_hDC != nullptr && hIcon != nullptr && seam::DrawIcon(m_hDC, x, y, hIcon) ? TRUE : FALSE;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr) {
  if (m_hWnd != nullptr) {
    m_hDC = seam::BeginPaint(m_hWnd);
  }
}

CPaintDC::~CPaintDC() {
  if (m_hDC != nullptr) {
    seam::EndPaint(m_hWnd, m_hDC);
  }
}
