// One run of a dialog's field exchange, in one direction, over the texts of its edits. The rows,
// the text forms and the rule that a reading stops at the first failing field are the core's
// (ExchangeRun); this adds what a window does at a failure: the message, then the failing edit
// focused with its text selected.
#pragma once

#include <string>
#include <string_view>

#include "core/field_exchange.h"
#include "platform/types.h"

class CWnd;

class CDataExchange final : public FieldTexts {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  std::string ReadText(int controlId) override;
  void WriteText(int controlId, std::string_view text) override;
  void ReportFailure(const ParseFailure& failure) override;

  ExchangeRun& Run() { return m_run; }
  bool Failed() const { return m_run.Failure().has_value(); }

  CWnd* m_pDlgWnd;

 private:
  ExchangeRun m_run;
};

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
