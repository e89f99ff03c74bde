// The window layer that the program's dialogs and application are written against: application
// object, dialogs run from templates, field exchange, command routing, painting, icons, strings and
// the system menu. Built on Qt Widgets; the Qt side stays inside the layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "field_exchange.h"
#include "message_map.h"
#include "types.h"

class CDataExchange;
class DialogWindow;

// Anything with a command table.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  virtual const MessageMap* GetMessageMap() const;

  // Finds the row for a message in this object's table chain and calls it. False when no row
  // matches, so the caller gives the message its default processing.
  bool DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  static const MessageMap messageMap;
};

struct CRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// A window: routes messages through its command table, exchanges data with its controls.
class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  ~CWnd() override;

  // Sends a message to this window: its command table, then default processing.
  LRESULT SendMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Default processing of the message being handled.
  LRESULT Default();

  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  HWND GetSafeHwnd() const;
  HWND GetDlgItem(int nID) const;
  BOOL IsIconic() const;
  void GetClientRect(CRect* rect) const;
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  CMenu* GetSystemMenu(BOOL bRevert) const;

 protected:
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  DialogWindow* m_window = nullptr;  // the Qt window while it exists

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::optional<CurrentMessage> m_current;
  HICON m_bigIcon = nullptr;
  HICON m_smallIcon = nullptr;
};

// A dialog built from a template in the resources.
class CDialog : public CWnd {
 public:
  explicit CDialog(int nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Builds the window from its template, calls OnInitDialog and runs it modally with its owner
  // disabled until EndDialog; returns the result given to EndDialog.
  INT_PTR DoModal();
  // Builds the window and calls OnInitDialog, without a modal loop: for driving a dialog from
  // outside, as tests do. EndDialog then hides it and records the result.
  BOOL Create();
  void EndDialog(int nResult);
  // The result given to EndDialog, or nothing while the dialog runs.
  std::optional<int> Result() const { return m_result; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  const MessageMap* GetMessageMap() const override;
  static const MessageMap messageMap;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Build();
  bool BuildAndInitialise();
  void Destroy();

  int m_nIDTemplate;
  CWnd* m_pParentWnd;
  std::optional<int> m_result;
};

// One run of a dialog's exchange, in one direction. Holds the texts of the dialog's edits for the
// core's exchange and reports a field that does not read.
class CDataExchange final : public FieldTexts {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  std::string ReadText(int controlId) override;
  void WriteText(int controlId, std::string_view text) override;

  // Shows the failure's message, focuses the failing edit with its text selected, and ends the
  // exchange: later rows are skipped.
  void Fail(const ParseFailure& failure);
  bool Failed() const { return m_failed; }
  ExchangeDirection Direction() const;

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

 private:
  bool m_failed = false;
};

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);

// A string loaded from the string table.
class CString {
 public:
  CString() = default;
  BOOL LoadStringA(UINT nID);
  BOOL IsEmpty() const { return m_text.empty(); }
  const char* GetString() const { return m_text.c_str(); }
  operator const char*() const { return m_text.c_str(); }

 private:
  std::string m_text;
};

// A window's menu; the system menu is the one a dialog has.
class CMenu {
 public:
  virtual ~CMenu() = default;
  BOOL AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
  // A menu for the handle, none for a null handle.
  static CMenu* FromHandle(HMENU hMenu) { return hMenu; }

 protected:
  virtual void AddSeparator() = 0;
  virtual void AddItem(UINT_PTR id, const char* text) = 0;
};

// A drawing surface.
class CDC {
 public:
  virtual ~CDC() = default;
  HDC GetSafeHdc() { return this; }
  BOOL DrawIcon(int x, int y, HICON hIcon);
  // Fills the rectangle with the window's background.
  void EraseBackground(const CRect& rect);

 protected:
  class QPainter* m_painter = nullptr;
  QWidget* m_widget = nullptr;  // the window painted on
};

// Painting a window during WM_PAINT.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;
};

// The application object. There is one; the entry calls its InitInstance once.
class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;

  // Returning false ends the program at once; true runs a message loop until the main window ends.
  virtual BOOL InitInstance();
  BOOL Enable3dControls();
  void OnHelp();

  const MessageMap* GetMessageMap() const override;
  static const MessageMap messageMap;

  CWnd* m_pMainWnd = nullptr;
  const char* m_pszAppName;
  HINSTANCE m_hInstance;
};

CWinApp* AfxGetApp();
const char* AfxGetAppName();
// The module whose resources the program uses; tests may point it at other resources.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstance);
HINSTANCE AfxFindResourceHandle(int nID, ResourceType type);

HICON LoadIconA(HINSTANCE hInstance, int nID);
int GetSystemMetrics(int nIndex);
