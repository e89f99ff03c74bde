#include "platform/application.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/resource_lookup.h"
#include "platform/seam/seam.h"
#include "res/version.h"

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;

}  // namespace

// The base application has no rows: a program's own table routes the standard help command to
// OnHelp, as the calculator's does.
const MessageMap CWinApp::messageMap{&CCmdTarget::messageMap, {}};

const MessageMap* CWinApp::GetMessageMap() const {
  return &messageMap;
}

CWinApp::CWinApp(const char* lpszAppName)
    : m_pszAppName(lpszAppName != nullptr ? lpszAppName : QUELMIRE_NAME),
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
  return TRUE;  // every backend draws its controls in the desktop's own style
}

void CWinApp::OnHelp() {
  // The program has no help file: there is nothing to show.
}

int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  // Every window of the program runs modally, inside InitInstance: once it returns, none is left
  // for a message loop to run.
  if (app != nullptr) {
    app->InitInstance();
  }
  return 0;
}

CWinApp* AfxGetApp() {
  return g_app;
}

const char* AfxGetAppName() {
  return g_app != nullptr ? g_app->m_pszAppName : QUELMIRE_NAME;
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
  const res::IconGroup* group = hInstance != nullptr ? res::Find(hInstance->icons, nID) : nullptr;
  if (group == nullptr) {
    return nullptr;
  }
  // Each group is loaded once and shared, as the system shares a module's icons, and kept for the
  // process's life: the table is never destroyed, so its icons stay with it to the end.
  static auto& loaded = *new std::map<const res::IconGroup*, HICON>;
  const auto [it, added] = loaded.try_emplace(group, nullptr);
  if (added) {
    it->second = seam::LoadIconGroup(*group);
  }
  return it->second;
}

int GetSystemMetrics(int nIndex) {
  return seam::SystemMetric(nIndex);
}

void MissingResource(std::string_view kind, int id) {
  std::fprintf(stderr, "%s: the program's resources have no %.*s %d\n", AfxGetAppName(),
               static_cast<int>(kind.size()), kind.data(), id);
  std::exit(EXIT_FAILURE);
}
