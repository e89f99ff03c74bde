// The web backend's page: the program's queue. What the user does becomes a message in one queue,
// which the program takes one at a time through qm_next_message, its one asynchronous import:
// nothing in the page calls into the program. $QM holds the page's state; each other file of this
// folder adds its part's functions to it (an object of its own, merged into $QM once loaded).
mergeInto(LibraryManager.library, {
  $QM: {
    queue: [],
    waiter: null,  // the program's wake-up while it waits for a message
    windows: {},   // id -> window record
    elements: {},  // id -> control element
    icons: {},     // id -> {16: url, 32: url}
    nextId: 1,
    desktop: null,
    ended: false,

    // The numbers of the messages and commands the page posts, given by qm_start from the seam's
    // vocabulary (kBoxEnded is the backend's own).
    kCommand: 0,
    kSysCommand: 0,
    kSystemClose: 0,
    kBoxEnded: 0,
    kKeyDown: 0,
    kChar: 0,
    kSetFocus: 0,

    post: function(windowId, message, wParam, lParam) {
      var entry = [windowId, message, wParam, lParam || 0];
      var wake = QM.waiter;
      if (wake) {
        QM.waiter = null;
        QM.pending = entry;
        wake(1);
      } else {
        QM.queue.push(entry);
      }
    },

    command: function(win, id) {
      QM.post(win.id, QM.kCommand, id & 0xFFFF, 0);
    },

    text: function(ptr, len) {
      return len > 0 ? UTF8ToString(ptr, len) : '';
    },
  },

  qm_start__deps: ['$QM', '$QMWindows', '$QMLayout', '$QMKeys', '$QMMenu', '$QMAccess', '$QMIcons'],
  qm_start: function(command, sysCommand, systemClose, boxEnded, keyDown, character, setFocus) {
    QM.kCommand = command;
    QM.kSysCommand = sysCommand;
    QM.kSystemClose = systemClose;
    QM.kBoxEnded = boxEnded;
    QM.kKeyDown = keyDown;
    QM.kChar = character;
    QM.kSetFocus = setFocus;
    QM.desktop = document.getElementById('qm-desktop') || document.body;
    window.addEventListener('resize', QM.refitAll);
    // A system command or a command to the program's main window, as the window system sends
    // one (scripts and tests); it goes through the queue as every other input does.
    var toMain = function(message, wParam) {
      var main = Object.keys(QM.windows).map(function(id) { return QM.windows[id]; })
                     .filter(function(w) { return !w.owner && w.shown; })[0];
      if (main) QM.post(main.id, message, wParam);
    };
    window.quelmirePage = {
      systemCommand: function(command) { toMain(QM.kSysCommand, command); },
      command: function(id) { toMain(QM.kCommand, id & 0xFFFF); },
    };
  },

  qm_next_message__deps: ['$QM'],
  qm_next_message: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var entry = QM.queue.shift();
      if (entry) {
        QM.pending = entry;
        wakeUp(1);
        return;
      }
      QM.waiter = wakeUp;
    });
  },

  // The message qm_next_message took, into four ints.
  qm_take_message__deps: ['$QM'],
  qm_take_message: function(out) {
    var entry = QM.pending;
    QM.pending = null;
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = entry ? entry[i] : 0;
  },
});
