#include "platform/window.h"

#include <algorithm>
#include <array>

#include "platform/application.h"
#include "platform/data_exchange.h"
#include "platform/resource_lookup.h"

// ---- Rules shared by every window system

void RewriteEditText(HWND dialog, HWND edit, std::string_view text) {
  const bool wholeSelected = seam::FocusedControl(dialog) == edit && seam::WholeTextSelected(edit);
  seam::SetControlText(edit, text);
  if (wholeSelected) {
    seam::SelectAll(edit);
  }
}

void FocusAndSelectAll(HWND control) {
  seam::Focus(control);
  seam::SelectAll(control);
}

namespace {
// The warning box of a window system without one of its own: the text above an OK button. Its
// dialog units widen to the text as every dialog's do.
// clang-format off
constexpr std::array<res::ControlTemplate, 2> kWarningControls{{
    // id         kind                                 text  x,  y,  cx,  cy   style
    {IDC_STATIC, res::ControlKind::StaticText,        "",   {10, 10, 160, 24}, res::kNoPrefix,               0, {}},
    {IDOK,       res::ControlKind::DefaultPushButton, "OK", {65, 40,  50, 14}, res::kGroup | res::kTabStop, 0, {}},
}};
constexpr res::DialogTemplate kWarningBox{
    0, res::kEnglishUnitedStates, "", {0, 0, 180, 62}, {"MS Sans Serif", 8},
    res::kPopup | res::kCaption | res::kSystemMenu | res::kModalFrame | res::kSetFont, 0,
    kWarningControls};
// clang-format on
}  // namespace

void ShowWarningBox(HWND owner, std::string_view caption, std::string_view text) {
  if (!seam::ShowWarning(owner, caption, text)) {
    auto controls = kWarningControls;
    controls[0].text = text;
    res::DialogTemplate box = kWarningBox;
    box.caption = caption;
    box.controls = controls;
    CDialog(box, owner).DoModal();
  }
  if (owner != nullptr) {
    seam::ActivateWindow(owner);  // as after a dialog it owned
  }
}

seam::Point OpeningPlace(const seam::PlacementQuery& query) {
  const int width = query.frame.Width();
  const int height = query.frame.Height();
  seam::Point place{query.frame.left, query.frame.top};
  if (query.ownerFrame) {
    const seam::Rect& owner = *query.ownerFrame;
    place = {owner.left + (owner.Width() - width) / 2, owner.top + (owner.Height() - height) / 2};
  }
  const seam::Rect& area = query.workArea;
  place.x = std::max(area.left, std::min(place.x, area.right - width));
  place.y = std::max(area.top, std::min(place.y, area.bottom - height));
  return place;
}

// ---- Windows

std::intptr_t CWnd::Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageA(message, wParam, lParam);
}

seam::Point CWnd::Place(const seam::PlacementQuery& query) {
  return OpeningPlace(query);
}

seam::BaseUnits CWnd::Units(const res::DialogTemplate& dialog, const seam::TextMeasure& measure) {
  return FitBaseUnits(dialog, measure);
}

const IconObject* CWnd::Icon(int resourceId) {
  return LoadIconA(AfxGetResourceHandle(), resourceId);
}

LRESULT CWnd::SendMessageA(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto outer = m_current;
  m_current = CurrentMessage{message, wParam, lParam};
  LRESULT result = 0;
  if (!DispatchMessage(message, wParam, lParam, result)) {
    result = DefWindowProc(message, wParam, lParam);
  }
  m_current = outer;
  return result;
}

LRESULT CWnd::Default() {
  if (!m_current) {
    return 0;
  }
  return DefWindowProc(m_current->message, m_current->wParam, m_current->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    // F1: the standard help command, which goes the way of every command.
    return SendMessageA(WM_COMMAND, seam::CommandParameter(ID_HELP, 0));
  }
  if (message == WM_COMMAND) {
    // Commands no window handles go on to the application.
    LRESULT result = 0;
    if (CWinApp* app = AfxGetApp();
        app != nullptr && app->DispatchMessage(message, wParam, lParam, result)) {
      return result;
    }
  }
  if (m_hWnd == nullptr) {
    return 0;
  }
  if (const seam::DefaultProcedure system = seam::NativeDialogManager()) {
    return system(m_hWnd, message, wParam, lParam);
  }
  switch (message) {
    case WM_SYSCOMMAND:
      // The close system command, from the system menu, Alt+F4 or the caption, is a close.
      return (wParam & SC_COMMAND_MASK) == SC_CLOSE ? SendMessageA(WM_CLOSE) : 0;
    case WM_SETICON: {
      // The window keeps the icon and answers with the one it replaces.
      HICON& slot = m_icons[wParam == ICON_BIG ? 1 : 0];
      const HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      seam::ShowIcons(m_hWnd, m_icons[1], m_icons[0]);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ICONERASEBKGND:
      seam::EraseBackground(m_hWnd, reinterpret_cast<HDC>(wParam));
      return 1;
    default:
      return 0;  // painting and the rest are the backend's own
  }
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  DoDataExchange(&exchange);
  return exchange.Failed() ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

HWND CWnd::GetDlgItem(int nID) const {
  return m_hWnd != nullptr ? seam::Control(m_hWnd, nID) : nullptr;
}

BOOL CWnd::IsIconic() const {
  return m_hWnd != nullptr && seam::IsMinimised(m_hWnd) ? TRUE : FALSE;
}

void CWnd::GetClientRect(CRect* rect) const {
  *rect = CRect{};
  if (m_hWnd != nullptr) {
    const seam::Size size = seam::ClientSize(m_hWnd);
    rect->right = size.cx;
    rect->bottom = size.cy;
  }
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessageA(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HMENU CWnd::GetSystemMenu(BOOL) const {
  return m_hWnd != nullptr ? seam::SystemMenu(m_hWnd) : nullptr;
}

// ---- Dialogs

namespace {
const MessageMapEntry kDialogEntries[] = {
    OnCommand(BN_CLICKED, IDOK, Bind<&CDialog::OnOK>),
    OnCommand(BN_CLICKED, IDCANCEL, Bind<&CDialog::OnCancel>),
};
}  // namespace
const MessageMap CDialog::messageMap{&CCmdTarget::messageMap, kDialogEntries};

const MessageMap* CDialog::GetMessageMap() const {
  return &messageMap;
}

CDialog::CDialog(int nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(const res::DialogTemplate& dialog, HWND owner)
    : m_nIDTemplate(dialog.id), m_pParentWnd(nullptr), m_ownTemplate(&dialog), m_hOwner(owner) {}

CDialog::~CDialog() {
  Destroy();
}

void CDialog::BuildAndInitialise() {
  Destroy();
  m_result.reset();
  HINSTANCE module = AfxGetResourceHandle();
  const res::DialogTemplate& dialog = m_ownTemplate != nullptr
                                          ? *m_ownTemplate
                                          : RequireResource(module, &res::ResourceModule::dialogs,
                                                            m_nIDTemplate, "dialog template");
  if (m_ownTemplate == nullptr) {
    // A dialog made without a parent is owned by the main window, unless it is the main window.
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd != this) {
      owner = AfxGetApp()->m_pMainWnd;
    }
    m_hOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  }
  m_hWnd = seam::CreateDialogWindow(*module, dialog, m_hOwner, Sink());
  if (OwnDialogManager()) {
    m_manager.emplace(*this, m_hWnd, dialog);
    if ((dialog.style & res::kSystemMenu) != 0) {
      if (HMENU menu = seam::SystemMenu(m_hWnd)) {
        seam::AppendItem(menu, SC_CLOSE, "&Close\tAlt+F4");
      }
    }
  }
  // True from OnInitDialog asks for the focus on the first tab stop.
  if (OnInitDialog()) {
    if (HWND first = FirstTabStop(m_hWnd, dialog)) {
      FocusAndSelectAll(first);
    }
  }
}

void CDialog::Destroy() {
  m_manager.reset();
  if (m_hWnd != nullptr) {
    seam::DestroyDialogWindow(m_hWnd);
    m_hWnd = nullptr;
  }
}

BOOL CDialog::Create() {
  BuildAndInitialise();
  if (!m_result) {
    seam::ShowDialogWindow(m_hWnd);
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  BuildAndInitialise();
  // OnInitDialog may have ended the dialog already; then there is no loop to run, and starting
  // one would wait for an end that has come.
  if (!m_result) {
    seam::RunModalLoop(m_hWnd);
  }
  HWND owner = m_hOwner;
  Destroy();
  if (owner != nullptr) {
    seam::ActivateWindow(owner);  // the owner takes the keyboard back, as it had it before
  }
  return m_result.value_or(IDCANCEL);
}

void CDialog::EndDialog(int nResult) {
  m_result = nResult;
  if (m_hWnd != nullptr) {
    seam::EndModalLoop(m_hWnd);
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) {
    return;
  }
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_manager) {
    if (const std::optional<LRESULT> handled = m_manager->Handle(message, wParam, lParam)) {
      return *handled;
    }
  }
  if (message == WM_CLOSE) {
    // Closing a dialog is its Cancel.
    return SendMessageA(WM_COMMAND, seam::CommandParameter(IDCANCEL, BN_CLICKED));
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
