// The page side of the web backend: dialogs as DOM elements placed in the dialog units the program
// fits to the page font's measures, the system menu, modal boxes, the favicon and the page title.
// What the user does becomes a message in one queue, which the program takes one at a time through
// qm_next_message, its one asynchronous import: nothing here calls into the program. The dialog
// manager's keys, typed characters and focus changes go to the program as they come; what they do
// (the focus moved, a button pressed, a character typed or refused) is the program's.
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

    // The page font's measures, for the program to fit the dialog units to.
    measure: function(win, text) {
      var context = QM.canvas || (QM.canvas = document.createElement('canvas').getContext('2d'));
      context.font = win.font;
      return context.measureText(text);
    },

    // Places every control, sizes the client area and scales the framed dialog down to fit the
    // viewport.
    layout: function(win, units) {
      var X = function(u) { return Math.round(u * units.x / 4); };
      var Y = function(u) { return Math.round(u * units.y / 8); };
      win.controls.forEach(function(c) {
        var style = c.element.style;
        style.left = X(c.x) + 'px';
        style.top = Y(c.y) + 'px';
        if (c.kind === 4) return;  // a static icon takes the icon's size
        style.width = (X(c.x + c.cx) - X(c.x)) + 'px';
        style.height = (Y(c.y + c.cy) - Y(c.y)) + 'px';
      });
      win.client.style.width = X(win.cx) + 'px';
      win.client.style.height = Y(win.cy) + 'px';
      win.caption.style.height = Math.round(units.y * 1.6) + 'px';
      QM.scale(win);
    },
    kMargin: 8,
    area: function() {
      return [QM.kMargin, QM.kMargin, document.documentElement.clientWidth - QM.kMargin,
              window.innerHeight - QM.kMargin];
    },
    // Scales the frame down to fit the viewport, phones included; its framed size in pixels.
    scale: function(win) {
      var frame = win.frame;
      frame.style.transform = '';
      var width = frame.offsetWidth, height = frame.offsetHeight;
      var area = QM.area();
      var scale = Math.min(1, (area[2] - area[0]) / width, (area[3] - area[1]) / height);
      frame.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      win.size = [Math.round(width * scale), Math.round(height * scale)];
      return win.size;
    },
    move: function(win, x, y) {
      win.frame.style.left = x + 'px';
      win.frame.style.top = y + 'px';
    },
    // After the viewport changes: each window scaled again and kept inside it.
    refit: function(win) {
      QM.scale(win);
      var area = QM.area();
      var left = parseFloat(win.frame.style.left) || 0, top = parseFloat(win.frame.style.top) || 0;
      QM.move(win, Math.round(Math.max(area[0], Math.min(left, area[2] - win.size[0]))),
              Math.round(Math.max(area[1], Math.min(top, area[3] - win.size[1]))));
    },

    // A window: a frame with a caption (its icon, which opens the system menu, its title and a
    // close control) and a client area in which the controls are placed.
    makeWindow: function(caption, cx, cy, pointSize, ownerId, hasMenu, onClose) {
      var id = QM.nextId++;
      var frame = document.createElement('div');
      frame.className = 'qm-window';
      frame.hidden = true;
      frame.setAttribute('role', 'dialog');
      frame.setAttribute('aria-modal', 'true');  // every window of the program runs modally
      frame.id = 'qm-' + id;
      var bar = document.createElement('div');
      bar.className = 'qm-caption';
      var menuButton = document.createElement('button');
      menuButton.className = 'qm-menu-button';
      menuButton.tabIndex = -1;
      menuButton.setAttribute('aria-label', 'Window menu');
      menuButton.setAttribute('aria-haspopup', 'menu');
      menuButton.hidden = !hasMenu;
      var title = document.createElement('span');
      title.className = 'qm-title';
      title.id = 'qm-title-' + id;
      title.textContent = caption;
      var close = document.createElement('button');
      close.className = 'qm-close';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      bar.append(menuButton, title, close);
      var client = document.createElement('div');
      client.className = 'qm-client';
      frame.append(bar, client);
      frame.setAttribute('aria-labelledby', title.id);
      if (ownerId) frame.dataset.owner = 'qm-' + ownerId;
      var rootPx = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
      // The template's size in points, grown with the page's font where that is larger than the
      // usual 10 points.
      var px = pointSize * 4 / 3 * Math.max(1, rootPx / (40 / 3));
      var win = {
        id: id, frame: frame, caption: bar, client: client, title: caption, cx: cx, cy: cy,
        owner: ownerId, controls: [], menu: [], shown: false, lastFocus: null, font: '',
        menuButton: menuButton
      };
      win.font = px.toFixed(2) + 'px ' + getComputedStyle(document.body).fontFamily;
      frame.style.font = win.font;
      QM.windows[id] = win;
      close.addEventListener('click', function() { onClose(win); });
      QM.wire(win, menuButton);
      return win;
    },

    wire: function(win, menuButton) {
      menuButton.addEventListener('click', function(event) {
        QM.openMenu(win, menuButton.getBoundingClientRect().left,
                    menuButton.getBoundingClientRect().bottom, event.detail === 0);
      });
      win.frame.addEventListener('focusin', function(event) {
        if (!win.client.contains(event.target)) return;
        win.lastFocus = event.target;
        if (event.target.qmControl) QM.post(win.id, QM.kSetFocus, 0, event.target.qmControl.elementId);
      });
      win.frame.addEventListener('contextmenu', function(event) {
        // On the background, static texts and frames included; edits keep their own menu and
        // buttons take no menu from the mouse.
        var on = event.target.closest('input, button');
        if (on && win.client.contains(on)) {
          if (on.tagName === 'BUTTON') event.preventDefault();
          return;
        }
        event.preventDefault();
        QM.openMenu(win, event.clientX, event.clientY, false);
      });
      win.frame.addEventListener('keydown', function(event) { QM.key(win, event); });
    },

    // The keys the dialog manager acts on, as the seam names them (virtual-key numbers), or 0.
    managerKey: function(event) {
      var named = {Tab: 0x09, Enter: 0x0D, Escape: 0x1B, F1: 0x70, F4: 0x73}[event.key];
      if (named) return named;
      var code = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code || '');
      return code && event.altKey && !event.ctrlKey && !event.metaKey
                 ? (code[1] || code[2]).charCodeAt(0) : 0;
    },

    // A key in a window: the dialog manager's go to the program, the menu keys open the menu.
    key: function(win, event) {
      if (win.box) return QM.boxKey(win, event);
      var inEdit = event.target.tagName === 'INPUT';
      var key = event.key;
      if (event.altKey && !event.ctrlKey && (key === ' ' || event.code === 'Space')) {
        event.preventDefault();
        QM.openMenuByKey(win);
        return;
      }
      var menuKey = key === 'ContextMenu' || (key === 'F10' && event.shiftKey);
      if (menuKey && !inEdit) {
        event.preventDefault();
        QM.openMenuByKey(win);
        return;
      }
      var managed = QM.managerKey(event);
      if (managed) {
        event.preventDefault();
        QM.post(win.id, QM.kKeyDown, managed,
                (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0));
      }
    },

    // The system menu: Close first, the program's entries after it. Opened by a key, its first
    // entry is highlighted; a chosen entry reaches the window as a system command.
    openMenu: function(win, x, y, byKey) {
      if (win.menu.length === 0) return;
      QM.closeMenu();
      var menu = document.createElement('div');
      menu.className = 'qm-menu';
      menu.setAttribute('role', 'menu');
      menu.setAttribute('aria-label', 'Window menu');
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
        QM.mnemonicText(item, entry.before, entry.after.split('\t')[0], entry.marked);
        if (entry.after.indexOf('\t') >= 0) {
          var accel = document.createElement('span');
          accel.className = 'qm-accel';
          accel.setAttribute('aria-hidden', 'true');
          accel.textContent = entry.after.split('\t')[1];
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
      document.body.append(menu);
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

    // A text as the program read its marks: what comes before the mnemonic, and from it on; the
    // mnemonic's character underlined where there is one.
    mnemonicText: function(element, before, after, marked) {
      if (!marked) {
        element.append(before + after);
        return;
      }
      var first = String.fromCodePoint(after.codePointAt(0));
      var u = document.createElement('u');
      u.textContent = first;
      element.append(before, u, after.slice(first.length));
    },
    // A marked text from the program: its bytes, and where its mnemonic starts (-1 for none).
    markedText: function(ptr, len, at) {
      var marked = at >= 0;
      var split = marked ? at : len;
      return {before: QM.text(ptr, split), after: QM.text(ptr + split, len - split), marked: marked};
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

    // Each edit's label is the nearest static text to its left on its row, as the eye reads the
    // form; the template's accessible name, where it has one, names it more exactly.
    labelEdits: function(win) {
      win.controls.forEach(function(edit) {
        if (edit.kind !== 2) return;
        var label = null;
        win.controls.forEach(function(other) {
          if (other.kind === 3 && other.y < edit.y + edit.cy && other.y + other.cy > edit.y &&
              other.x < edit.x && (!label || other.x > label.x)) {
            label = other;
          }
        });
        if (label && !label.element.htmlFor) label.element.htmlFor = edit.element.id;
      });
    },

    // Lays a window out unseen, for the program to say where it opens.
    prepare: function(win) {
      if (!win.labelled) {
        QM.labelEdits(win);
        win.labelled = true;
      }
      win.frame.style.visibility = 'hidden';
      win.frame.hidden = false;
      if (!win.frame.isConnected) QM.desktop.append(win.frame);  // built apart, added at once
      if (win.box) QM.scale(win); else QM.layout(win, win.units);
    },
    show: function(win, x, y) {
      QM.move(win, x, y);
      win.frame.style.visibility = '';
      win.shown = true;
      var owner = win.owner && QM.windows[win.owner];
      if (owner) owner.frame.inert = true;
      if (!win.owner) document.title = win.title;
      var focus = win.pendingFocus || win.lastFocus;
      win.pendingFocus = null;
      if (focus) {
        focus.focus();
      } else {
        win.frame.tabIndex = -1;
        win.frame.focus();
      }
      if (!win.owner && !document.documentElement.dataset.ready) {
        QM.markReady();
      }
    },
    // The calculator shown and focused ("quelmire-ready"), and on the screen after the next
    // frame ("quelmire-shown"), for the tests and the start-up benchmark.
    markReady: function() {
      performance.mark('quelmire-ready');
      document.documentElement.dataset.ready = 'true';
      requestAnimationFrame(function() {
        setTimeout(function() { performance.mark('quelmire-shown'); });
      });
    },
    windowOf: function(element) {
      return QM.windows[element.closest('.qm-window').id.slice(3)];
    },
    destroy: function(win) {
      if (QM.menu && QM.menu.win === win) QM.closeMenu(false);
      var owner = win.owner && QM.windows[win.owner];
      win.frame.remove();
      win.controls.forEach(function(c) { delete QM.elements[c.elementId]; });
      delete QM.windows[win.id];
      if (owner) owner.frame.inert = false;
    },

    // An icon's image for a size: the drawn one of that size, else the other.
    iconCanvas: function(images, size) {
      return images[size] || images[32] || images[16] || null;
    },
    // A copy to show in a window.
    iconElement: function(images, size) {
      var source = QM.iconCanvas(images, size);
      var copy = document.createElement('canvas');
      copy.className = 'qm-icon';
      copy.width = copy.height = size;
      copy.setAttribute('aria-hidden', 'true');
      if (source) copy.getContext('2d').drawImage(source, 0, 0, size, size);
      return copy;
    },
    iconURL: function(images, size) {
      var source = QM.iconCanvas(images, size);
      if (!source) return '';
      if (!source.url) source.url = source.toDataURL('image/png');
      return source.url;
    },

    refitAll: function() {
      Object.keys(QM.windows).forEach(function(id) {
        if (QM.windows[id].shown) QM.refit(QM.windows[id]);
      });
    },
  },

  qm_start__deps: ['$QM'],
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

  qm_create_dialog__deps: ['$QM'],
  qm_create_dialog: function(captionPtr, captionLen, cx, cy, pointSize, ownerId, hasMenu) {
    return QM.makeWindow(QM.text(captionPtr, captionLen), cx, cy, pointSize, ownerId, hasMenu,
                         function(win) { QM.post(win.id, QM.kSysCommand, QM.kSystemClose); }).id;
  },

  // Adds a control from its template: kind 0 push button, 1 default push button, 2 edit, 3 static
  // text, 4 static icon, 5 black rectangle, 6 group box.
  qm_add_control__deps: ['$QM'],
  qm_add_control: function(windowId, id, kind, textPtr, textLen, mnemonicAt, x, y, cx, cy, flags,
                           namePtr, nameLen, iconId) {
    var win = QM.windows[windowId];
    var shown = QM.markedText(textPtr, textLen, mnemonicAt);
    var text = shown.before + shown.after;
    var tabStop = (flags & 1) !== 0, number = (flags & 2) !== 0, readOnly = (flags & 4) !== 0;
    var noPrefix = (flags & 8) !== 0, centred = (flags & 16) !== 0, border = (flags & 32) !== 0;
    var element;
    var elementId = QM.nextId++;
    var c = {id: id, kind: kind, text: text, x: x, y: y, cx: cx, cy: cy, tabStop: tabStop,
             elementId: elementId};
    switch (kind) {
      case 0:
      case 1:
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'qm-button';
        QM.mnemonicText(element, shown.before, shown.after, shown.marked);
        element.addEventListener('click', function() { QM.command(win, id); });
        break;
      case 2:
        element = document.createElement('input');
        element.type = 'text';
        element.className = border ? 'qm-edit' : 'qm-edit qm-flat';
        element.autocomplete = 'off';
        element.spellcheck = false;
        if (readOnly) element.readOnly = true;
        if (number) element.inputMode = 'numeric';
        // Typed characters go to the program, which types those the dialog manager lets in;
        // pasted and dropped text is not typed, and goes in as it is.
        element.addEventListener('beforeinput', function(event) {
          if ((event.inputType === 'insertText' || event.inputType === 'insertCompositionText') &&
              event.data && !readOnly) {
            event.preventDefault();
            for (var ch of event.data) QM.post(win.id, QM.kChar, ch.codePointAt(0), elementId);
          }
        });
        element.addEventListener('keydown', function(event) {
          if ((event.altKey && !event.ctrlKey) || event.metaKey) {
            if (event.key.length === 1) event.preventDefault();
          }
        });
        var name = QM.text(namePtr, nameLen);
        if (name) element.setAttribute('aria-label', name);
        break;
      case 3:
        element = document.createElement('label');
        element.className = centred ? 'qm-static qm-centred' : 'qm-static';
        QM.mnemonicText(element, shown.before, shown.after, shown.marked);
        break;
      case 4:
        element = QM.iconElement(QM.icons[iconId] || {}, 32);
        break;
      case 5:
        element = document.createElement('div');
        element.className = 'qm-black';
        break;
      default:
        element = document.createElement('div');
        element.className = 'qm-group';
        element.setAttribute('role', 'group');
        var legend = document.createElement('span');
        legend.className = 'qm-legend';
        legend.textContent = text;
        element.append(legend);
        break;
    }
    element.id = 'qm-' + elementId;
    if (id >= 0) element.dataset.controlId = id;
    if (kind === 0 || kind === 1 || kind === 2) {
      element.tabIndex = tabStop ? 0 : -1;
    }
    c.element = element;
    element.qmControl = c;
    // Group boxes frame controls made before them, so they go beneath everything.
    if (kind === 6) win.client.prepend(element); else win.client.append(element);
    win.controls.push(c);
    QM.elements[elementId] = element;
    return elementId;
  },

  // Lays the window out unseen and writes where the system would open it: its frame (left, top,
  // right, bottom) centred in the viewport, whether it has an owner on show, the owner's frame
  // and the viewport's free area.
  qm_prepare_window__deps: ['$QM'],
  qm_prepare_window: function(windowId, baseX, baseY, out) {
    var win = QM.windows[windowId];
    win.units = {x: baseX, y: baseY};
    QM.prepare(win);
    var area = QM.area();
    var left = Math.round((area[0] + area[2] - win.size[0]) / 2);
    var top = Math.round((area[1] + area[3] - win.size[1]) / 2);
    var owner = win.owner && QM.windows[win.owner];
    var r = owner && owner.shown ? owner.frame.getBoundingClientRect() : null;
    var values = [left, top, left + win.size[0], top + win.size[1], r ? 1 : 0,
                  r ? Math.round(r.left) : 0, r ? Math.round(r.top) : 0,
                  r ? Math.round(r.right) : 0, r ? Math.round(r.bottom) : 0].concat(area);
    for (var i = 0; i < values.length; ++i) HEAP32[(out >> 2) + i] = values[i];
  },
  qm_show_window__deps: ['$QM'],
  qm_show_window: function(windowId, x, y) { QM.show(QM.windows[windowId], x, y); },
  qm_destroy_window__deps: ['$QM'],
  qm_destroy_window: function(windowId) {
    if (QM.windows[windowId]) QM.destroy(QM.windows[windowId]);
  },
  qm_activate_window__deps: ['$QM'],
  qm_activate_window: function(windowId) {
    var win = QM.windows[windowId];
    if (!win) return;
    if (win.lastFocus && document.contains(win.lastFocus)) win.lastFocus.focus();
  },

  qm_control_text_length__deps: ['$QM'],
  qm_control_text_length: function(elementId) {
    var e = QM.elements[elementId];
    return e && e.tagName === 'INPUT' ? lengthBytesUTF8(e.value) : 0;
  },
  qm_control_text__deps: ['$QM'],
  qm_control_text: function(elementId, buffer, size) {
    var e = QM.elements[elementId];
    stringToUTF8(e && e.tagName === 'INPUT' ? e.value : '', buffer, size);
  },
  qm_set_control_text__deps: ['$QM'],
  qm_set_control_text: function(elementId, textPtr, textLen) {
    var e = QM.elements[elementId];
    if (e && e.tagName === 'INPUT') e.value = QM.text(textPtr, textLen);
  },
  // The control of the window that has the focus, or 0.
  qm_focused_control__deps: ['$QM'],
  qm_focused_control: function(windowId) {
    var win = QM.windows[windowId];
    var e = document.activeElement;
    if (!win || !e || !e.qmControl || !win.client.contains(e)) return 0;
    return e.qmControl.elementId;
  },
  qm_focus__deps: ['$QM'],
  qm_focus: function(elementId) {
    var e = QM.elements[elementId];
    if (!e) return;
    var win = QM.windowOf(e);
    // An element of a window not shown yet cannot take the focus: it is given at the showing.
    if (win && !win.shown) win.pendingFocus = e; else e.focus();
  },
  qm_whole_text_selected__deps: ['$QM'],
  qm_whole_text_selected: function(elementId) {
    var e = QM.elements[elementId];
    return e && e.tagName === 'INPUT' && e.selectionStart === 0 &&
           e.selectionEnd === e.value.length ? 1 : 0;
  },
  qm_select_all__deps: ['$QM'],
  qm_select_all: function(elementId) {
    var e = QM.elements[elementId];
    if (e && e.tagName === 'INPUT') e.select();
  },
  // Typed text that the dialog manager let in, over the edit's selection.
  qm_insert_text__deps: ['$QM'],
  qm_insert_text: function(elementId, textPtr, textLen) {
    var e = QM.elements[elementId];
    if (!e || e.tagName !== 'INPUT') return;
    e.setRangeText(QM.text(textPtr, textLen), e.selectionStart, e.selectionEnd, 'end');
    e.dispatchEvent(new Event('input', {bubbles: true}));
  },
  qm_show_as_default__deps: ['$QM'],
  qm_show_as_default: function(elementId, isDefault) {
    var e = QM.elements[elementId];
    if (e) e.classList.toggle('qm-default', isDefault !== 0);
  },
  // The page font's measures: a text's width, and the font's height, in CSS pixels.
  qm_text_width__deps: ['$QM'],
  qm_text_width: function(windowId, textPtr, textLen) {
    return QM.measure(QM.windows[windowId], QM.text(textPtr, textLen)).width;
  },
  qm_font_height__deps: ['$QM'],
  qm_font_height: function(windowId) {
    var m = QM.measure(QM.windows[windowId], 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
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

  // An icon from its XPM images (width, height and the XPM's lines), each drawn once into a canvas.
  qm_load_icon__deps: ['$QM'],
  qm_load_icon: function(count, widths, lines) {
    var images = {};
    for (var i = 0; i < count; ++i) {
      var linesPtr = HEAP32[(lines >> 2) + i];
      var header = UTF8ToString(HEAP32[linesPtr >> 2]).trim().split(/\s+/).map(Number);
      var w = header[0], h = header[1], colours = header[2], perPixel = header[3];
      var palette = {};  // key -> [r, g, b, a]; the colours are #RRGGBB or None
      for (var k = 0; k < colours; ++k) {
        var line = UTF8ToString(HEAP32[(linesPtr >> 2) + 1 + k]);
        var m = /\sc\s+#([0-9a-fA-F]{6})/.exec(line.slice(perPixel));
        var rgb = m ? parseInt(m[1], 16) : 0;
        palette[line.slice(0, perPixel)] = m ? [rgb >> 16, (rgb >> 8) & 255, rgb & 255, 255]
                                             : [0, 0, 0, 0];
      }
      var canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      var context = canvas.getContext('2d');
      var pixels = context.createImageData(w, h);
      for (var y = 0; y < h; ++y) {
        var row = UTF8ToString(HEAP32[(linesPtr >> 2) + 1 + colours + y]);
        for (var x = 0; x < w; ++x) {
          var colour = palette[row.substr(x * perPixel, perPixel)] || [0, 0, 0, 0];
          pixels.data.set(colour, (y * w + x) * 4);
        }
      }
      context.putImageData(pixels, 0, 0);
      images[HEAP32[(widths >> 2) + i]] = canvas;
    }
    var id = QM.nextId++;
    QM.icons[id] = images;
    return id;
  },
  // A window's icon: the big one in the page's favicon (both sizes), the small one in its caption.
  qm_set_window_icon__deps: ['$QM'],
  qm_set_window_icon: function(windowId, big, iconId) {
    var win = QM.windows[windowId];
    var images = QM.icons[iconId] || {};
    if (big && !win.owner && iconId) {
      // The PNGs are made once the calculator has shown: nothing waits for the tab's icon.
      setTimeout(function() {
        document.querySelectorAll('link[rel="icon"][type="image/png"]').forEach(function(link) {
          link.href = QM.iconURL(images, Number(link.sizes.value.split('x')[0]));
        });
      });
    }
    if (!big) {
      win.menuButton.replaceChildren(QM.iconElement(images, 16));
    }
  },

  // The warning box, built unseen: its icon, text and OK, modal over its owner once shown; any way
  // of closing it posts kBoxEnded.
  qm_show_warning__deps: ['$QM'],
  qm_show_warning: function(ownerId, captionPtr, captionLen, textPtr, textLen) {
    var owner = QM.windows[ownerId];
    var win = QM.makeWindow(QM.text(captionPtr, captionLen), 0, 0, 8, ownerId || 0, false,
                            function(box) { QM.post(box.id, QM.kBoxEnded, 0); });
    win.box = true;
    win.frame.setAttribute('role', 'alertdialog');
    var body = document.createElement('div');
    body.className = 'qm-box';
    var icon = document.createElement('span');
    icon.className = 'qm-warning-icon';
    icon.setAttribute('aria-hidden', 'true');
    icon.textContent = '!';
    var message = document.createElement('p');
    message.id = 'qm-text-' + win.id;
    message.textContent = QM.text(textPtr, textLen);
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'qm-button qm-default';
    ok.textContent = 'OK';
    ok.addEventListener('click', function() { QM.post(win.id, QM.kBoxEnded, 0); });
    win.frame.setAttribute('aria-describedby', message.id);
    win.client.className = 'qm-client qm-box-client';
    body.append(icon, message);
    win.client.append(body, ok);
    win.frame.style.font = owner ? owner.font : win.font;
    win.caption.style.height = owner ? owner.caption.style.height : '';
    win.pendingFocus = ok;
    return win.id;
  },

  // The program has ended: the page says so and offers to start it again.
  qm_program_ended__deps: ['$QM'],
  qm_program_ended: function() {
    QM.ended = true;
    var line = document.getElementById('qm-ended');
    if (line) {
      line.hidden = false;
      var again = line.querySelector('button');
      if (again) again.focus();
    }
    document.documentElement.dataset.ended = 'true';
  },
});
