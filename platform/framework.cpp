#include "framework.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <algorithm>
#include <map>

#include "dialog_window.h"
#include "resource_format.h"

// ---- Command tables

const MessageMap CCmdTarget::messageMap{nullptr, {}};

const MessageMap* CCmdTarget::GetMessageMap() const {
  return &messageMap;
}

bool CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (const MessageMapEntry& row : map->entries) {
      const bool matches =
          row.message == message &&
          (message != WM_COMMAND || (row.code == code && row.idFirst <= id && id <= row.idLast));
      if (matches) {
        result = row.handler(*this, wParam, lParam);
        return true;
      }
    }
  }
  return false;
}

// ---- Windows

CWnd::~CWnd() = default;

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
  switch (message) {
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? m_bigIcon : m_smallIcon;
      const HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      if (m_window != nullptr) {
        QIcon icon;
        for (HICON h : {m_bigIcon, m_smallIcon}) {
          if (h != nullptr) {
            for (const QSize& size : h->icon.availableSizes()) {
              icon.addPixmap(h->icon.pixmap(size));
            }
          }
        }
        m_window->setWindowIcon(icon);
      }
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ICONERASEBKGND: {
      CRect client;
      GetClientRect(&client);
      reinterpret_cast<HDC>(wParam)->EraseBackground(client);
      return 1;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessageA(WM_CLOSE);
      }
      return 0;
    case WM_COMMAND: {
      // Commands no window handles go on to the application.
      LRESULT result = 0;
      if (CWinApp* app = AfxGetApp()) {
        app->DispatchMessage(message, wParam, lParam, result);
      }
      return result;
    }
    default:
      return 0;  // painting and the rest need nothing beyond what Qt does itself
  }
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  DoDataExchange(&exchange);
  return exchange.Failed() ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

HWND CWnd::GetSafeHwnd() const {
  return m_window;
}

HWND CWnd::GetDlgItem(int nID) const {
  return m_window != nullptr ? m_window->Control(nID) : nullptr;
}

BOOL CWnd::IsIconic() const {
  return m_window != nullptr && m_window->isMinimized();
}

void CWnd::GetClientRect(CRect* rect) const {
  *rect = CRect{};
  if (m_window != nullptr) {
    rect->right = m_window->width();
    rect->bottom = m_window->height();
  }
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessageA(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  if (m_window == nullptr) {
    return nullptr;
  }
  if (bRevert) {
    m_window->ResetSystemMenu();
    return nullptr;
  }
  return CMenu::FromHandle(m_window->GetSystemMenu());
}

// ---- Dialogs

const MessageMapEntry kDialogEntries[] = {
    OnCommand(BN_CLICKED, IDOK, Bind<&CDialog::OnOK>),
    OnCommand(BN_CLICKED, IDCANCEL, Bind<&CDialog::OnCancel>),
};
const MessageMap CDialog::messageMap{&CCmdTarget::messageMap, kDialogEntries};

const MessageMap* CDialog::GetMessageMap() const {
  return &messageMap;
}

CDialog::CDialog(int nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  Destroy();
}

void CDialog::Build() {
  Destroy();
  m_result.reset();
  const res::DialogTemplate* dialog = FindDialogTemplate(AfxGetResourceHandle(), m_nIDTemplate);
  if (dialog == nullptr) {
    return;
  }
  // A dialog made without a parent is owned by the main window, unless it is the main window.
  CWnd* owner = m_pParentWnd;
  if (owner == nullptr && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd != this) {
    owner = AfxGetApp()->m_pMainWnd;
  }
  m_window = new DialogWindow(*this, *dialog, owner != nullptr ? owner->GetSafeHwnd() : nullptr);
}

void CDialog::Destroy() {
  delete m_window;
  m_window = nullptr;
}

bool CDialog::BuildAndInitialise() {
  Build();
  if (m_window == nullptr) {
    return false;
  }
  // True from OnInitDialog asks for the focus on the first tab stop.
  if (OnInitDialog() && m_window->FirstTabStop() != nullptr) {
    m_window->FirstTabStop()->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

BOOL CDialog::Create() {
  if (!BuildAndInitialise()) {
    return FALSE;
  }
  m_window->show();
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (!BuildAndInitialise()) {
    return -1;
  }
  if (!m_result) {
    m_window->exec();
  }
  QWidget* owner = m_window->parentWidget();
  Destroy();
  if (owner != nullptr) {
    owner->activateWindow();  // the owner takes the keyboard back, as it had it before
  }
  return m_result.value_or(IDCANCEL);
}

void CDialog::EndDialog(int nResult) {
  m_result = nResult;
  if (m_window != nullptr) {
    m_window->End(nResult);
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
  if (message == WM_CLOSE) {
    // Closing a dialog is its Cancel.
    return SendMessageA(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// ---- Field exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

ExchangeDirection CDataExchange::Direction() const {
  return m_bSaveAndValidate ? ExchangeDirection::FromFields : ExchangeDirection::ToFields;
}

std::string CDataExchange::ReadText(int controlId) {
  auto* edit = qobject_cast<QLineEdit*>(m_pDlgWnd->GetDlgItem(controlId));
  return edit != nullptr ? edit->text().toStdString() : std::string();
}

void CDataExchange::WriteText(int controlId, std::string_view text) {
  if (auto* edit = qobject_cast<QLineEdit*>(m_pDlgWnd->GetDlgItem(controlId))) {
    edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

void CDataExchange::Fail(const ParseFailure& failure) {
  m_failed = true;
  const std::string_view message = failure.Message();
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(AfxGetAppName()),
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok, m_pDlgWnd->GetSafeHwnd());
  box.exec();
  if (auto* edit = qobject_cast<QLineEdit*>(m_pDlgWnd->GetDlgItem(failure.controlId))) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  }
}

namespace {

template <typename Number>
void ExchangeText(CDataExchange* pDX, int nIDC, Number& value) {
  if (pDX->Failed()) {
    return;  // an earlier row failed: the exchange has ended
  }
  if (const auto failure = ExchangeField(nIDC, value, pDX->Direction(), *pDX)) {
    pDX->Fail(*failure);
  }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
  ExchangeText(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  ExchangeText(pDX, nIDC, value);
}

// ---- Strings and menus

BOOL CString::LoadStringA(UINT nID) {
  m_text.clear();
  HINSTANCE module = AfxGetResourceHandle();
  if (module == nullptr) {
    return FALSE;
  }
  for (const res::StringResource& s : module->strings) {
    if (s.id == static_cast<int>(nID)) {
      m_text = std::string(s.text);
    }
  }
  return m_text.empty() ? FALSE : TRUE;
}

BOOL CMenu::AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  if ((nFlags & MF_SEPARATOR) != 0) {
    AddSeparator();
  } else {
    AddItem(nIDNewItem, lpszNewItem != nullptr ? lpszNewItem : "");
  }
  return TRUE;
}

// ---- Painting

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
  if (m_painter == nullptr || hIcon == nullptr) {
    return FALSE;
  }
  const int size = GetSystemMetrics(SM_CXICON);
  m_painter->drawPixmap(
      x, y, hIcon->icon.pixmap(QSize(size, size), m_painter->device()->devicePixelRatioF()));
  return TRUE;
}

void CDC::EraseBackground(const CRect& rect) {
  if (m_painter != nullptr && m_widget != nullptr) {
    m_painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                        m_widget->palette().color(QPalette::Window));
  }
}

CPaintDC::CPaintDC(CWnd* pWnd) {
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
    m_widget = pWnd->GetSafeHwnd();
    m_painter = new QPainter(m_widget);
  }
}

CPaintDC::~CPaintDC() {
  delete m_painter;
}

// ---- Application

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;

std::string_view DefaultAppName() {
  for (const res::VersionString& s : res::ProgramResources().version->strings) {
    if (s.key == "InternalName") {
      return s.value;
    }
  }
  return "Quelmire";
}

}  // namespace

const MessageMapEntry kAppEntries[] = {
    OnCommand(0, ID_HELP, Bind<&CWinApp::OnHelp>),
};
const MessageMap CWinApp::messageMap{&CCmdTarget::messageMap, kAppEntries};

const MessageMap* CWinApp::GetMessageMap() const {
  return &messageMap;
}

CWinApp::CWinApp(const char* lpszAppName)
    : m_pszAppName(lpszAppName != nullptr ? lpszAppName : DefaultAppName().data()),
      m_hInstance(&res::ProgramResources()) {
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) {
    g_app = nullptr;
  }
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

BOOL CWinApp::Enable3dControls() {
  return TRUE;
}

void CWinApp::OnHelp() {
  // The program has no help file: there is nothing to show.
}

CWinApp* AfxGetApp() {
  return g_app;
}

const char* AfxGetAppName() {
  return g_app != nullptr ? g_app->m_pszAppName : "Quelmire";
}

HINSTANCE AfxGetResourceHandle() {
  if (g_resources != nullptr) {
    return g_resources;
  }
  return g_app != nullptr ? g_app->m_hInstance : &res::ProgramResources();
}

void AfxSetResourceHandle(HINSTANCE hInstance) {
  g_resources = hInstance;
}

HINSTANCE AfxFindResourceHandle(int, ResourceType) {
  return AfxGetResourceHandle();
}

HICON LoadIconA(HINSTANCE hInstance, int nID) {
  if (hInstance == nullptr) {
    return nullptr;
  }
  static std::map<std::pair<HINSTANCE, int>, IconObject> loaded;
  const auto key = std::make_pair(hInstance, nID);
  if (const auto it = loaded.find(key); it != loaded.end()) {
    return &it->second;
  }
  for (const res::IconGroup& group : hInstance->icons) {
    if (group.id != nID) {
      continue;
    }
    IconObject& icon = loaded[key];
    QPixmap large;
    for (const res::IconImage& image : group.images) {
      const QPixmap pixmap(image.xpm);
      icon.icon.addPixmap(pixmap);
      if (image.width == GetSystemMetrics(SM_CXICON)) {
        large = pixmap;
      }
    }
    // Where a desktop asks for larger icons (a scaled screen, a dock), whole multiples of the
    // large image, pixel for pixel, keep the drawing crisp.
    if (!large.isNull()) {
      const QImage source = large.toImage();
      for (int factor : {2, 3, 4}) {
        icon.icon.addPixmap(QPixmap::fromImage(
            source.scaled(source.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
      }
    }
    return &icon;
  }
  return nullptr;
}

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    default:
      return 0;
  }
}
