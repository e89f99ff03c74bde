// The web backend's page: the system menu, as the program fills it. Opened by a key, its first
// entry is highlighted; a chosen entry reaches the window as a system command.
mergeInto(LibraryManager.library, {
  $QMMenu__deps: ['$QM'],
  $QMMenu__postset: 'Object.assign(QM, QMMenu);',
  $QMMenu: {
    openMenu: function(win, x, y, byKey) {
      if (win.menu.length === 0) return;
      QM.closeMenu();
      var menu = document.createElement('div');
      menu.className = 'qm-menu';
      menu.setAttribute('role', 'menu');
      menu.setAttribute('aria-label', 'Window menu');
      if (win.frame.classList.contains('qm-narrow')) menu.classList.add('qm-narrow-menu');
      var items = [];
      win.menu.forEach(function(entry) {
        if (entry.separator) {
          var line = document.createElement('div');
          line.className = 'qm-separator';
          line.setAttribute('role', 'separator');
          menu.append(line);
          return;
        }
        var item = document.createElement('div');
        item.className = 'qm-item';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        // One text, its mnemonic underlined inside it, so that it reads as one word.
        var label = document.createElement('span');
        label.className = 'qm-label';
        QM.mnemonicText(label, entry.before, entry.after.split('\t')[0], entry.marked);
        item.append(label);
        var keys = entry.after.split('\t')[1];
        if (keys && QM.kTakenKeys.indexOf(keys) < 0) {
          var accel = document.createElement('span');
          accel.className = 'qm-accel';
          accel.setAttribute('aria-hidden', 'true');
          accel.textContent = keys;
          item.append(accel);
        }
        item.mnemonic = entry.letter;
        item.dataset.command = entry.id;
        item.addEventListener('click', function() { QM.choose(win, entry.id); });
        item.addEventListener('mousemove', function() { item.focus(); });
        items.push(item);
        menu.append(item);
      });
      menu.addEventListener('keydown', function(event) {
        event.stopPropagation();
        var at = items.indexOf(document.activeElement);
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          event.preventDefault();
          var step = event.key === 'ArrowDown' ? 1 : items.length - 1;
          items[at < 0 ? 0 : (at + step) % items.length].focus();
        } else if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          if (at >= 0) items[at].click();
        } else if (event.key === 'Escape' || event.key === 'Tab' || event.key === 'Alt') {
          event.preventDefault();
          QM.closeMenu(true);
        } else if (event.key.length === 1) {
          var hit = items.filter(function(i) { return i.mnemonic === event.key.toLowerCase(); })[0];
          if (hit) { event.preventDefault(); hit.click(); }
        }
      });
      QM.desktop.append(menu);  // inside the page's main landmark, shown above it
      var width = menu.offsetWidth, height = menu.offsetHeight;
      menu.style.left = Math.max(0, Math.min(x, document.documentElement.clientWidth - width)) + 'px';
      menu.style.top = Math.max(0, Math.min(y, window.innerHeight - height)) + 'px';
      QM.menu = {element: menu, win: win, returnFocus: document.activeElement};
      menu.tabIndex = -1;
      if (byKey) items[0].focus(); else menu.focus();
      setTimeout(function() {
        document.addEventListener('mousedown', QM.outsideMenu, true);
      });
    },

    // Keys that a browser or the window manager under it takes before the page sees them: the
    // page handles them when they come, but shows them in no menu.
    kTakenKeys: ['Alt+F4'],

    openMenuByKey: function(win) {
      var r = win.client.getBoundingClientRect();
      QM.openMenu(win, r.left, r.top, true);
    },

    outsideMenu: function(event) {
      if (QM.menu && !QM.menu.element.contains(event.target)) QM.closeMenu(true);
    },

    closeMenu: function(restore) {
      if (!QM.menu) return;
      document.removeEventListener('mousedown', QM.outsideMenu, true);
      var menu = QM.menu;
      QM.menu = null;
      menu.element.remove();
      if (restore && menu.returnFocus && document.contains(menu.returnFocus)) {
        menu.returnFocus.focus();
      }
    },

    choose: function(win, id) {
      QM.closeMenu(true);
      QM.post(win.id, QM.kSysCommand, id);
    },
  },

  qm_open_system_menu__deps: ['$QM'],
  qm_open_system_menu: function(windowId) {
    var win = QM.windows[windowId];
    if (win && !QM.menu) QM.openMenuByKey(win);
  },

  qm_append_menu_item__deps: ['$QM'],
  qm_append_menu_item: function(windowId, id, textPtr, textLen, mnemonicAt, letter) {
    var win = QM.windows[windowId];
    if (textPtr === 0) {
      win.menu.push({separator: true});
      return;
    }
    var entry = QM.markedText(textPtr, textLen, mnemonicAt);
    entry.id = id;
    entry.letter = letter ? String.fromCharCode(letter) : '';
    win.menu.push(entry);
  },
});
