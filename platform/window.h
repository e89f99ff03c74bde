// Windows and dialogs of the class library: a CWnd routes the messages of its window through its
// command table and gives the rest their default processing; a CDialog is built from a template
// in the resources and runs modally. The window itself, its controls and its input are the
// backend's.
#pragma once

#include <optional>
#include <string_view>

#include "platform/cmd_target.h"
#include "platform/dialog_manager.h"
#include "platform/seam/seam.h"
#include "platform/types.h"

class CDataExchange;

// A rectangle in pixels: the seam's.
using CRect = seam::Rect;

// The dialogs' rules that every window system shares, above the seam.
//
// A focused edit whose whole text is selected, as a refused read leaves it (an empty one
// included), stays wholly selected when the program rewrites it: what is typed next replaces the
// text instead of adding to it.
void RewriteEditText(HWND dialog, HWND edit, std::string_view text);
// Focuses a control and, in an edit, selects all of its text.
void FocusAndSelectAll(HWND control);
// A modal warning over `owner`, which takes the keyboard back when it closes.
void ShowWarningBox(HWND owner, std::string_view caption, std::string_view text);
// Where a window opens: a window with an owner centred over it, every window inside the screen's
// free area, its top-left corner first when it is larger.
seam::Point OpeningPlace(const seam::PlacementQuery& query);

class CWnd : public CCmdTarget, private seam::MessageSink {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  ~CWnd() override = default;

  // Sends a message to this window: its command table, then default processing.
  LRESULT SendMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Default processing of the message being handled.
  LRESULT Default();

  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  HWND GetSafeHwnd() const { return m_hWnd; }
  HWND GetDlgItem(int nID) const;
  BOOL IsIconic() const;
  void GetClientRect(CRect* rect) const;
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  // The window's system menu as it stands; none when the window has none.
  HMENU GetSystemMenu(BOOL bRevert) const;

 protected:
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // What the backend delivers this window's messages to.
  seam::MessageSink& Sink() { return *this; }

  HWND m_hWnd = nullptr;

 private:
  std::intptr_t Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  seam::Point Place(const seam::PlacementQuery& query) override;
  seam::BaseUnits Units(const res::DialogTemplate& dialog,
                        const seam::TextMeasure& measure) override;
  const IconObject* Icon(int resourceId) override;

  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The message being handled. Handlers send messages of their own (WM_SETICON, a command from
  // a close), so each send saves the outer one and puts it back: Default() after a nested send
  // still means the outer message.
  std::optional<CurrentMessage> m_current;
  // The icons given by WM_SETICON, big and small, where the class library keeps them.
  HICON m_icons[2] = {nullptr, nullptr};
};

class CDialog : public CWnd {
 public:
  explicit CDialog(int nIDTemplate, CWnd* pParentWnd = nullptr);
  // A dialog from a template of its own rather than the resources', owned by `owner` or by
  // nothing; the template must outlive the dialog's window.
  CDialog(const res::DialogTemplate& dialog, HWND owner);
  ~CDialog() override;

  // Builds the window from its template, calls OnInitDialog and runs it modally with its owner
  // disabled until EndDialog; returns the result given to EndDialog.
  INT_PTR DoModal();
  // Builds the window, calls OnInitDialog and shows it, without a modal loop: for driving a dialog
  // from outside, as tests do. EndDialog then hides it and records the result.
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
  void BuildAndInitialise();
  void Destroy();

  int m_nIDTemplate;
  CWnd* m_pParentWnd;
  const res::DialogTemplate* m_ownTemplate = nullptr;
  std::optional<DialogManager> m_manager;  // none over a window system's own
  HWND m_hOwner = nullptr;
  std::optional<int> m_result;
};
