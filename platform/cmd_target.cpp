#include "platform/cmd_target.h"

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
