// Command tables: one static table per class, rows of (message, notification code, control
// identifier range, handler), chained to the base class's table. A handler is bound by its member
// pointer; the binding checks its signature at compile time and adapts the message's parameters,
// so no handler sees raw message parameters it did not ask for.
#pragma once

#include <span>
#include <type_traits>

#include "platform/types.h"

class CCmdTarget;

using MessageHandler = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
  UINT message;
  UINT code;     // notification code, for WM_COMMAND
  UINT idFirst;  // control identifier range, for WM_COMMAND
  UINT idLast;
  MessageHandler handler;
};

struct MessageMap {
  const MessageMap* base;
  std::span<const MessageMapEntry> entries;
};

namespace message_binding {

template <class C, class R, class... A>
C ClassOf(R (C::*)(A...));

template <auto Method>
LRESULT Invoke(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
  using Class = decltype(ClassOf(Method));
  auto& self = static_cast<Class&>(target);
  auto call = [&]() -> decltype(auto) {
    if constexpr (std::is_invocable_v<decltype(Method), Class&>) {
      return (self.*Method)();
    } else {
      static_assert(std::is_invocable_v<decltype(Method), Class&, UINT, LPARAM>,
                    "a handler takes no parameters or (UINT, LPARAM)");
      return (self.*Method)(static_cast<UINT>(wParam), lParam);
    }
  };
  using Result = decltype(call());
  if constexpr (std::is_void_v<Result>) {
    call();
    return 0;
  } else if constexpr (std::is_pointer_v<Result>) {
    return reinterpret_cast<LRESULT>(call());
  } else {
    return static_cast<LRESULT>(call());
  }
}

}  // namespace message_binding

// The handler of a table row: Bind<&CMyDialog::OnPaint>.
template <auto Method>
inline constexpr MessageHandler Bind = &message_binding::Invoke<Method>;

// Row builders for the common kinds of row.
constexpr MessageMapEntry OnMessage(UINT message, MessageHandler handler) {
  return {message, 0, 0, 0, handler};
}
constexpr MessageMapEntry OnCommand(UINT code, UINT id, MessageHandler handler) {
  return {WM_COMMAND, code, id, id, handler};
}
