// The web backend's page: the keys. Those the dialog manager acts on go to the program, which says
// what they do, the system menu's keys included; a message box takes its own.
mergeInto(LibraryManager.library, {
  $QMKeys__deps: ['$QM'],
  $QMKeys__postset: 'Object.assign(QM, QMKeys);',
  $QMKeys: {
    // The keys the dialog manager acts on, as the seam names them (virtual-key numbers), or 0.
    managerKey: function(event) {
      var named = {Tab: 0x09, Enter: 0x0D, Escape: 0x1B, F1: 0x70, F4: 0x73, F10: 0x79,
                   ContextMenu: 0x5D}[event.key];
      if (named) return named;
      if (event.altKey && (event.key === ' ' || event.code === 'Space')) return 0x20;
      var code = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code || '');
      return code && event.altKey && !event.ctrlKey && !event.metaKey
                 ? (code[1] || code[2]).charCodeAt(0) : 0;
    },

    // A key in a window: the dialog manager's go to the program. The program answers later, so
    // the browser's own handling is held back as the key arrives, except for the context-menu keys
    // in an edit: the program leaves those to the edit, whose menu only the browser can open.
    key: function(win, event) {
      if (win.box) return QM.boxKey(win, event);
      var managed = QM.managerKey(event);
      if (managed) {
        var contextKey = managed === 0x5D || managed === 0x79;
        if (!(contextKey && event.target.tagName === 'INPUT')) event.preventDefault();
        QM.post(win.id, QM.kKeyDown, managed,
                (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0));
      }
    },

    // The modal boxes' keys: Enter, Space, Esc end them, Tab stays inside.
    boxKey: function(win, event) {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        QM.post(win.id, QM.kBoxEnded, 0);
      } else if (event.key === 'Tab') {
        event.preventDefault();
      }
    },
  },

});
