#include "platform/backends/qt/type_ahead.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace {

// Marks the keys the filter sends back to the program, in a padding byte of the event that the X
// server passes on as it was given.
constexpr std::uint8_t kSentBack = 0x51;

// Qt reads a batch of X events, filters each as it is read, and only then delivers them. A key
// let through is therefore judged by the windows as they were before the keys ahead of it in the
// batch took effect: Alt+H and Esc read together both pass while no box is open, Alt+H then opens
// the About box, and Esc, delivered after it to the blocked calculator, is dropped. So after a key
// that may change where the keys go (a command: Enter, Esc, Tab, a mnemonic, a key on a button),
// later keys wait in a queue until it has been delivered; the queue is then sent back to the
// window that has the focus, once that window is not blocked and still shown, and judged again as
// it returns, in order. A key that can only type a character into the focused edit changes
// nothing of that, so a run of typed digits passes straight through, as it would without the
// filter. Which keys type is learnt from Qt's own translation of each key pressed.
class TypeAheadFilter final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit TypeAheadFilter(xcb_connection_t* connection) : m_connection(connection) {}

  xcb_connection_t* Connection() const { return m_connection; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto kind = static_cast<std::uint8_t>(event->response_type & 0x7F);
    if (kind == XCB_MAPPING_NOTIFY) {
      m_typingKeys.clear();  // the keyboard's map changed: keys may type other things now
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) {
      SendHeldIfDue();  // a focus change, for one, may have made the window ready
      return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if ((event->response_type & 0x80) != 0 && key->pad0 == kSentBack && m_sentBack > 0) {
      // The first of the held keys on their way back.
      --m_sentBack;
      const auto back = std::find_if(m_held.begin(), m_held.end(),
                                     [](const HeldKey& held) { return held.sentBack; });
      back->sentBack = false;
      if (back == m_held.begin() && !m_commandUndelivered && !Misdirected(key->event)) {
        m_held.pop_front();
        LetThrough(*key);
        return false;
      }
      SendHeldIfDue();
      return true;  // it waits in its place for the next round
    }
    if (!m_held.empty() || m_commandUndelivered || Misdirected(key->event)) {
      m_held.push_back({*key, false});
      SendHeldIfDue();
      return true;
    }
    LetThrough(*key);
    return false;
  }

  // Learns from each key pressed whether it types a character.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && event->spontaneous()) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      m_typingKeys[Identity(key->nativeScanCode(), key->nativeModifiers())] = TypesACharacter(key);
    }
    return false;
  }

  void SendHeldIfDue() {
    if (m_held.empty() || m_sentBack > 0 || m_commandUndelivered) {
      return;
    }
    QWindow* target = QGuiApplication::focusWindow();
    if (target == nullptr) {
      return;
    }
    const auto window = static_cast<xcb_window_t>(target->winId());
    if (Misdirected(window)) {
      return;
    }
    for (HeldKey& held : m_held) {
      xcb_key_press_event_t key = held.key;
      key.event = window;
      key.child = XCB_NONE;
      key.pad0 = kSentBack;
      // To the window's own client (us), with the modifiers of the time in its state.
      xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&key));
      held.sentBack = true;
    }
    m_sentBack = m_held.size();
    xcb_flush(m_connection);
  }

 private:
  struct HeldKey {
    xcb_key_press_event_t key;
    bool sentBack;  // on its way back to us
  };

  static std::uint32_t Identity(std::uint32_t keycode, std::uint32_t state) {
    return (keycode & 0xFF) << 16 | (state & 0xFFFF);
  }

  // A key that types (or is refused as typing) a character, with no Ctrl, Alt or Meta, which
  // shortcuts and mnemonics need.
  static bool TypesACharacter(const QKeyEvent* key) {
    const QString text = key->text();
    return !text.isEmpty() && text.front().category() != QChar::Other_Control &&
           (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
  }

  // Whether the key, delivered to where the keys go now, can only type into the focused edit (or
  // be refused there): a key seen to type a character, or a release.
  bool OnlyTypes(const xcb_key_press_event_t& key) const {
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr ||
        QApplication::activePopupWidget() != nullptr) {
      return false;
    }
    if ((key.response_type & 0x7F) == XCB_KEY_RELEASE) {
      return true;
    }
    const auto learnt = m_typingKeys.find(Identity(key.detail, key.state));
    return learnt != m_typingKeys.end() && learnt->second;
  }

  // The key goes on to Qt. After a command the next key waits until Qt has delivered it, which
  // it does before it handles the events posted meanwhile (in a box's own loop, if the key opened
  // one).
  void LetThrough(const xcb_key_press_event_t& key) {
    if (OnlyTypes(key)) {
      return;
    }
    m_commandUndelivered = true;
    QTimer::singleShot(0, this, [this] {
      m_commandUndelivered = false;
      SendHeldIfDue();
    });
  }

  // Whether Qt would drop a key for `source` or give it to another window than the one meant to
  // have it: no popup menu takes the keys, and the source is no window of ours on screen, or the
  // focus is with a window no longer shown (it is on its way elsewhere), or a modal box is open
  // and the window with the focus (or the source, when none has it) is not the box or in it.
  static bool Misdirected(xcb_window_t source) {
    if (QApplication::activePopupWidget() != nullptr) {
      return false;
    }
    QWindow* sourceWindow = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->handle() != nullptr && static_cast<xcb_window_t>(window->winId()) == source) {
        sourceWindow = window;
      }
    }
    QWindow* focus = QGuiApplication::focusWindow();
    if (sourceWindow == nullptr || !sourceWindow->isVisible() ||
        (focus != nullptr && !focus->isVisible())) {
      return true;
    }
    QWindow* target = focus != nullptr ? focus : sourceWindow;
    QWindow* modal = QGuiApplication::modalWindow();
    return modal != nullptr && target != modal && !modal->isAncestorOf(target);
  }

  xcb_connection_t* m_connection;
  std::deque<HeldKey> m_held;         // keys waiting, in the order typed
  std::size_t m_sentBack = 0;         // how many of them are on their way back
  bool m_commandUndelivered = false;  // a command let through is not delivered yet
  // Key code and modifier state to whether the key typed a character when last pressed.
  std::unordered_map<std::uint32_t, bool> m_typingKeys;
};

TypeAheadFilter* g_filter = nullptr;

}  // namespace

void HoldTypeAheadForModalBoxes() {
  if (g_filter != nullptr) {
    return;
  }
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return;
  }
  g_filter = new TypeAheadFilter(x11->connection());
  qApp->installNativeEventFilter(g_filter);
  qApp->installEventFilter(g_filter);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, g_filter,
                   [] { g_filter->SendHeldIfDue(); });
}

void HandKeyboardBackToOwner(QWidget* box) {
  if (g_filter == nullptr || !box->isVisible()) {
    return;
  }
  QWidget* owner = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
  QWindow* focus = QGuiApplication::focusWindow();
  if (owner == nullptr || !owner->isVisible() ||
      (focus != nullptr && focus != box->windowHandle())) {
    return;  // no owner to take the keys, or the keyboard is not with the box
  }
  xcb_set_input_focus(g_filter->Connection(), XCB_INPUT_FOCUS_PARENT,
                      static_cast<xcb_window_t>(owner->winId()), XCB_CURRENT_TIME);
  xcb_flush(g_filter->Connection());
}
