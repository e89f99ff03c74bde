// The web backend's page: windows and their controls as DOM elements, their texts, focus and
// selection, the default button's look, and the mnemonics as the program read them.
mergeInto(LibraryManager.library, {
  $QMWindows__deps: ['$QM'],
  $QMWindows__postset: 'Object.assign(QM, QMWindows);',
  $QMWindows: {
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
        // pasted and dropped text is not typed, and goes in as it is. An input method's text
        // that the browser will not hold back goes in as the browser puts it.
        element.addEventListener('beforeinput', function(event) {
          if ((event.inputType === 'insertText' || event.inputType === 'insertCompositionText') &&
              event.data && !readOnly && event.cancelable) {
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
});
