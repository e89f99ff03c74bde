#include "platform/backends/qt/type_ahead.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <deque>

namespace {

// Qt reads a batch of X events, filters each as it is read, and only then delivers them. A key
// let through is therefore judged by the windows as they were before the keys ahead of it in the
// batch took effect: Alt+H and Esc read together both pass while no box is open, Alt+H then opens
// the About box, and Esc, delivered after it to the blocked calculator, is dropped. So one key at
// a time goes through: while a key let through has not been delivered, later keys wait in a
// queue, and the queue's head is sent back to the window that has the focus once the previous
// key has been delivered and that window is not blocked (the box, once it has the focus). The
// keys sent back are marked as sent; the head passes when it returns.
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
      SendHeadIfDue();  // a focus change, for one, may have made the box ready
      return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const bool sentBack = (event->response_type & 0x80) != 0 && m_headSent;
    if (sentBack) {
      m_headSent = false;
      if (m_undelivered || Blocked(key->event)) {
        SendHeadIfDue();
        return true;  // the head stays first in the queue
      }
      m_queue.pop_front();
      LetThrough();
      return false;
    }
    if (m_undelivered || !m_queue.empty() || Blocked(key->event)) {
      m_queue.push_back(*key);
      SendHeadIfDue();
      return true;
    }
    LetThrough();
    return false;
  }

  void SendHeadIfDue() {
    if (m_queue.empty() || m_headSent || m_undelivered) {
      return;
    }
    QWindow* target = QGuiApplication::focusWindow();
    if (target == nullptr || Blocked(static_cast<xcb_window_t>(target->winId()))) {
      return;
    }
    xcb_key_press_event_t key = m_queue.front();
    key.event = static_cast<xcb_window_t>(target->winId());
    key.child = XCB_NONE;
    // To the window's own client (us), with the modifiers of the time in its state.
    xcb_send_event(m_connection, 0, key.event, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(m_connection);
    m_headSent = true;
  }

 private:
  // The key goes on to Qt; the next may follow once Qt has delivered it, which it does before it
  // handles the events posted meanwhile (in a box's own loop, if the key opened one).
  void LetThrough() {
    m_undelivered = true;
    QTimer::singleShot(0, qApp, [this] {
      m_undelivered = false;
      SendHeadIfDue();
    });
  }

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
  std::deque<xcb_key_press_event_t> m_queue;  // keys waiting, in the order typed
  bool m_headSent = false;                    // the queue's head is on its way back to us
  bool m_undelivered = false;                 // a key let through is not delivered yet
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
                   [] { filter->SendHeadIfDue(); });
}
