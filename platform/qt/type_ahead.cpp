#include "type_ahead.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <vector>

namespace {

class TypeAheadFilter final : public QAbstractNativeEventFilter {
 public:
  explicit TypeAheadFilter(xcb_connection_t* connection) : m_connection(connection) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto kind = static_cast<std::uint8_t>(event->response_type & 0x7F);
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) {
      SendHeldIfDue();  // a focus change, for one, may have made the box ready
      return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if ((event->response_type & 0x80) != 0 && m_inFlight > 0) {
      --m_inFlight;  // one of those sent back: it goes through
      SendHeldIfDue();
      return false;
    }
    // Held while sent ones are on their way too, so that none overtakes an earlier one.
    if (m_inFlight > 0 || !m_held.empty() || Blocked(key->event)) {
      m_held.push_back(*key);
      SendHeldIfDue();
      return true;
    }
    return false;
  }

  void SendHeldIfDue() {
    if (m_held.empty() || m_inFlight > 0) {
      return;
    }
    QWindow* target = QGuiApplication::focusWindow();
    if (target == nullptr || Blocked(static_cast<xcb_window_t>(target->winId()))) {
      return;
    }
    const auto destination = static_cast<xcb_window_t>(target->winId());
    for (xcb_key_press_event_t key : m_held) {
      key.event = destination;
      key.child = XCB_NONE;
      // To the window's own client (us), with the modifiers of the time in its state.
      xcb_send_event(m_connection, 0, destination, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&key));
    }
    m_inFlight = m_held.size();
    m_held.clear();
    xcb_flush(m_connection);
  }

 private:
  // Whether Qt would give a key for `source` to a window that a modal box blocks: the focus
  // window, or the source when there is none, is not the box, and no popup menu takes the keys.
  static bool Blocked(xcb_window_t source) {
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr || QApplication::activePopupWidget() != nullptr) {
      return false;
    }
    QWindow* target = QGuiApplication::focusWindow();
    if (target == nullptr) {
      for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr && static_cast<xcb_window_t>(window->winId()) == source) {
          target = window;
        }
      }
    }
    return target != nullptr && target != modal && !modal->isAncestorOf(target);
  }

  xcb_connection_t* m_connection;
  std::vector<xcb_key_press_event_t> m_held;
  std::size_t m_inFlight = 0;
};

}  // namespace

void HoldTypeAheadForModalBoxes() {
  static TypeAheadFilter* filter = nullptr;
  if (filter != nullptr) {
    return;
  }
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return;
  }
  filter = new TypeAheadFilter(x11->connection());
  qApp->installNativeEventFilter(filter);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                   [] { filter->SendHeldIfDue(); });
}
