#include "ui/quelmire_dlg.h"

#include "core/field_exchange.h"
#include "ui/about_dlg.h"
#include "ui/centring.h"

const MessageMapEntry CQuelmireDlg::messageEntries[] = {
    OnMessage(WM_SYSCOMMAND, Bind<&CQuelmireDlg::OnSysCommand>),
    OnMessage(WM_PAINT, Bind<&CQuelmireDlg::OnPaint>),
    OnMessage(WM_QUERYDRAGICON, Bind<&CQuelmireDlg::OnQueryDragIcon>),
    OnCommand(BN_CLICKED, IDC_EVALUATE_DAMAGES, Bind<&CQuelmireDlg::OnEvaluateDamages>),
    OnCommand(BN_CLICKED, IDC_EVALUATE_PARAMETERS, Bind<&CQuelmireDlg::OnEvaluateParameters>),
    OnCommand(BN_CLICKED, IDC_HELP_BUTTON, Bind<&CQuelmireDlg::OnHelpButton>),
};
const MessageMap CQuelmireDlg::messageMap{&CDialog::messageMap, messageEntries};

const MessageMap* CQuelmireDlg::GetMessageMap() const {
  return &messageMap;
}

CQuelmireDlg::CQuelmireDlg(CWnd* pParent)
    : CDialog(IDD_QUELMIRE_DIALOG, pParent),
      m_values{},
      m_hIcon(LoadIconA(AfxFindResourceHandle(IDR_MAINFRAME, RT_GROUP_ICON), IDR_MAINFRAME)) {}

void CQuelmireDlg::DoDataExchange(CDataExchange* pDX) {
  ForEachField(m_values, [pDX](int nIDC, auto& value) { DDX_Text(pDX, nIDC, value); });
}

BOOL CQuelmireDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  if (CMenu* pSysMenu = CMenu::FromHandle(GetSystemMenu(FALSE))) {
    CString strAboutMenu;
    strAboutMenu.LoadStringA(IDS_ABOUTBOX);
    if (!strAboutMenu.IsEmpty()) {
      pSysMenu->AppendMenuA(MF_SEPARATOR);
      pSysMenu->AppendMenuA(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
    }
  }

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;
}

void CQuelmireDlg::OnSysCommand(UINT nID, LPARAM) {
  if ((nID & SC_COMMAND_MASK) == IDM_ABOUTBOX) {
    ShowAboutBox();
  } else {
    Default();
  }
}

// Minimised, the window shows the program icon centred in its client area.
void CQuelmireDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  SendMessageA(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int cxIcon = GetSystemMetrics(SM_CXICON);
  const int cyIcon = GetSystemMetrics(SM_CYICON);
  CRect rect;
  GetClientRect(&rect);
  const int x = CenteredOrigin(rect.Width(), cxIcon);
  const int y = CenteredOrigin(rect.Height(), cyIcon);
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CQuelmireDlg::OnQueryDragIcon() {
  return m_hIcon;
}

void CQuelmireDlg::OnEvaluateDamages() {
  RunCommand(m_values, EvaluateDamages, [this](ExchangeDirection d) {
    return UpdateData(d == ExchangeDirection::FromFields);
  });
}

void CQuelmireDlg::OnEvaluateParameters() {
  RunCommand(m_values, EvaluateParameters, [this](ExchangeDirection d) {
    return UpdateData(d == ExchangeDirection::FromFields);
  });
}

void CQuelmireDlg::OnHelpButton() {
  ShowAboutBox();
}
