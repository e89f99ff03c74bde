// The calculator dialog: holds the eight values, exchanges them with its fields through the
// exchange table, and routes its buttons and window messages through its command table. The
// arithmetic and the command sequences are the core's; the window is the layer's.
#pragma once

#include "core/poison.h"
#include "platform/framework.h"
#include "res/resource.h"

class CQuelmireDlg : public CDialog {
 public:
  explicit CQuelmireDlg(CWnd* pParent = nullptr);

  static const MessageMap messageMap;

 protected:
  static const MessageMapEntry messageEntries[];

  const MessageMap* GetMessageMap() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnEvaluateDamages();
  void OnEvaluateParameters();
  void OnHelpButton();

  EffectValues m_values;
  HICON m_hIcon;
};
