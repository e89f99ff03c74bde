// Anything with a command table: finds the row for a message in its class's table chain and calls
// the row's handler. What a message no row takes gets is left to the caller.
#pragma once

#include "platform/message_map.h"
#include "platform/types.h"

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  virtual const MessageMap* GetMessageMap() const;

  // Calls the first matching row of this object's table chain. False when no row matches, so
  // that the caller gives the message its default processing.
  bool DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  static const MessageMap messageMap;
};
