// Painting a window outside the window system's own painting: a device context and the icon
// drawn into it. CPaintDC begins and ends the painting of one WM_PAINT.
#pragma once

#include "platform/types.h"

class CWnd;

class CDC {
 public:
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL DrawIcon(int x, int y, HICON hIcon);

 protected:
  CDC() = default;
  HDC m_hDC = nullptr;
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

 private:
  HWND m_hWnd = nullptr;
};
