// The web backend's page: the page font's measures, which the program fits the dialog units to; a
// window laid out in those units, its group boxes holding their controls, scaled down to fit the
// viewport or, on a screen too narrow for the template, laid out in one column at the page's font
// size; placed and shown.
mergeInto(LibraryManager.library, {
  $QMLayout__deps: ['$QM'],
  $QMLayout__postset: 'Object.assign(QM, QMLayout);',
  $QMLayout: {
    // The page font's measures, for the program to fit the dialog units to; the canvas's font is
    // set (which has the browser parse and resolve it) only when it changes.
    measure: function(win, text) {
      var context = QM.canvas || (QM.canvas = document.createElement('canvas').getContext('2d'));
      if (QM.canvasFont !== win.font) context.font = QM.canvasFont = win.font;
      return context.measureText(text);
    },

    // Places every control, sizes the client area and fits the framed dialog to the viewport:
    // where the template fits the viewport's width at a readable size, at its place in dialog
    // units of the page font, scaled down as far as needed; below that width, in the narrow
    // layout.
    layout: function(win, units) {
      var X = function(u) { return Math.round(u * units.x / 4); };
      var Y = function(u) { return Math.round(u * units.y / 8); };
      win.frame.classList.remove('qm-narrow');
      win.frame.style.font = win.font;
      win.frame.style.width = '';
      win.controls.forEach(function(c) {
        // A control in a group box is placed in the group's frame.
        var left = c.group ? X(c.group.x) : 0, top = c.group ? Y(c.group.y) : 0;
        var style = c.element.style;
        style.left = (X(c.x) - left) + 'px';
        style.top = (Y(c.y) - top) + 'px';
        if (c.kind === 4) return;  // a static icon takes the icon's size
        style.width = (X(c.x + c.cx) - X(c.x)) + 'px';
        style.height = (Y(c.y + c.cy) - Y(c.y)) + 'px';
      });
      win.client.style.width = X(win.cx) + 'px';
      win.client.style.height = Y(win.cy) + 'px';
      win.caption.style.height = Math.round(units.y * 1.6) + 'px';
      // Readable: scaled to the viewport's width, its text stays at least kReadablePx.
      var area = QM.area();
      var fit = (area[2] - area[0]) / win.frame.offsetWidth;
      if (fit < 1 && fit * parseFloat(win.font) < QM.kReadablePx) QM.layoutNarrow(win, area);
      QM.scale(win);
    },

    kReadablePx: 12,

    // The narrow layout: one column at the page's font size, so that text grows with the user's
    // font setting and zoom; each group box and the button column one under another, each row of
    // a group (a label with its fields) a line that wraps. The same controls, texts and tab order.
    layoutNarrow: function(win, area) {
      win.frame.classList.add('qm-narrow');
      win.frame.style.font = QM.narrowFont();
      win.controls.forEach(function(c) {
        ['left', 'top', 'width', 'height'].forEach(function(p) { c.element.style[p] = ''; });
      });
      win.client.style.width = win.client.style.height = '';
      win.caption.style.height = '';
      win.frame.style.width = (area[2] - area[0]) + 'px';
    },

    narrowFont: function() {
      return '1rem ' + getComputedStyle(document.body).fontFamily;
    },

    // Group boxes hold the controls inside their frames, and every control stands in a row (the
    // controls whose heights overlap, left to right; a column of buttons is one row): the
    // accessibility tree then names each group by its caption and holds its controls in it, and
    // the narrow layout flows the rows. Done once, before the first layout.
    arrange: function(win) {
      var groups = win.controls.filter(function(c) { return c.kind === 6; });
      var inside = function(c, g) {
        var x = c.x + c.cx / 2, y = c.y + c.cy / 2;
        return x > g.x && x < g.x + g.cx && y > g.y && y < g.y + g.cy;
      };
      var rows = function(members, container) {
        members.sort(function(a, b) { return a.y - b.y || a.x - b.x; });
        var lines = [];
        members.forEach(function(c) {
          var line = lines[lines.length - 1];
          var button = c.kind === 0 || c.kind === 1;
          if (line && c.y < line.bottom && c.y + c.cy > line.top) {
            line.items.push(c);
            line.bottom = Math.max(line.bottom, c.y + c.cy);
            line.buttons = false;
          } else if (line && line.buttons && button && line.items[0].x === c.x) {
            line.items.push(c);  // the next button of a column
            line.bottom = c.y + c.cy;
          } else {
            lines.push({top: c.y, bottom: c.y + c.cy, items: [c], buttons: button});
          }
        });
        lines.forEach(function(line) {
          var row = document.createElement('div');
          row.className = line.buttons ? 'qm-row qm-buttons' : 'qm-row';
          if (!line.buttons) line.items.sort(function(a, b) { return a.x - b.x; });
          line.items.forEach(function(c) { row.append(c.element); });
          container.append(row);
        });
      };
      groups.forEach(function(g) {
        var members = win.controls.filter(function(c) {
          return c.kind !== 6 && !c.group && inside(c, g);
        });
        members.forEach(function(c) { c.group = g; });
        win.client.append(g.element);  // in template order
        rows(members, g.element);
      });
      rows(win.controls.filter(function(c) { return c.kind !== 6 && !c.group; }), win.client);
    },

    kMargin: 8,

    area: function() {
      return [QM.kMargin, QM.kMargin, document.documentElement.clientWidth - QM.kMargin,
              window.innerHeight - QM.kMargin];
    },

    // Scales the frame down to fit the viewport, where it has the template's layout; its framed
    // size in pixels. A box takes its owner's layout, and the narrow one where it is too wide. In
    // the narrow layout the desktop scrolls instead.
    scale: function(win) {
      var frame = win.frame;
      frame.style.transform = '';
      var area = QM.area();
      var owner = win.owner && QM.windows[win.owner];
      if (win.box) {
        var narrow = owner ? owner.frame.classList.contains('qm-narrow')
                           : frame.offsetWidth > area[2] - area[0];
        frame.classList.toggle('qm-narrow', narrow);
        frame.style.font = narrow ? QM.narrowFont() : owner ? owner.font : win.font;
        frame.style.maxWidth = narrow ? (area[2] - area[0]) + 'px' : '';
      }
      var width = frame.offsetWidth, height = frame.offsetHeight;
      var scale = frame.classList.contains('qm-narrow') ? 1 :
          Math.min(1, (area[2] - area[0]) / width, (area[3] - area[1]) / height);
      frame.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      win.size = [Math.round(width * scale), Math.round(height * scale)];
      return win.size;
    },

    move: function(win, x, y) {
      win.frame.style.left = x + 'px';
      win.frame.style.top = y + 'px';
    },

    // A window taller than the viewport starts at its top, for the desktop to scroll; in the
    // narrow layout a box centred over an owner taller than the view is moved into the part of
    // the desktop in view.
    keepTop: function(win) {
      var area = QM.area();
      var frame = win.frame;
      var y = parseFloat(frame.style.top) - QM.desktop.scrollTop;
      var inView = y >= 0 && y + frame.offsetHeight <= window.innerHeight;
      if (win.owner && frame.classList.contains('qm-narrow') && !inView) {
        var top = QM.desktop.scrollTop + Math.max(0, (window.innerHeight - frame.offsetHeight) / 2);
        QM.move(win, area[0], Math.round(Math.max(QM.desktop.scrollTop + area[1], top)));
      }
      if (parseFloat(frame.style.top) < area[1]) frame.style.top = area[1] + 'px';
      if (parseFloat(frame.style.left) < area[0]) frame.style.left = area[0] + 'px';
    },

    // After the viewport changes: each window laid out again and kept inside it.
    refit: function(win) {
      if (win.box) QM.scale(win); else QM.layout(win, win.units);
      var area = QM.area();
      var left = parseFloat(win.frame.style.left) || 0, top = parseFloat(win.frame.style.top) || 0;
      QM.move(win, Math.round(Math.max(area[0], Math.min(left, area[2] - win.size[0]))),
              Math.round(Math.max(area[1], Math.min(top, area[3] - win.size[1]))));
      QM.keepTop(win);
    },

    // Lays a window out unseen, for the program to say where it opens.
    prepare: function(win) {
      if (!win.labelled) {
        QM.labelEdits(win);
        if (!win.box) QM.arrange(win);
        win.labelled = true;
      }
      win.frame.style.visibility = 'hidden';
      win.frame.hidden = false;
      if (!win.frame.isConnected) QM.desktop.append(win.frame);  // built apart, added at once
      if (win.box) QM.scale(win); else QM.layout(win, win.units);
    },

    show: function(win, x, y) {
      QM.move(win, x, y);
      QM.keepTop(win);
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

    // A press anywhere but on a control of the active window (the background, a caption and its
    // buttons, a window disabled under a box) leaves the focus where it is, in the active window,
    // as on the desktop; the menu's own presses are the menu's.
    keepFocus: function(event) {
      if (QM.menu && QM.menu.element.contains(event.target)) return;
      var active = QM.activeWindow();
      if (!active) return;
      var control = event.target.closest && event.target.closest('input, button');
      if (control && active.client.contains(control)) return;
      event.preventDefault();
      if (!active.frame.contains(document.activeElement)) QM.focusWindow(active);
    },

    // The window that takes input: the last shown that no box disables.
    activeWindow: function() {
      var shown = Object.keys(QM.windows).map(function(id) { return QM.windows[id]; })
                      .filter(function(w) { return w.shown && !w.frame.inert; });
      return shown[shown.length - 1] || null;
    },

    focusWindow: function(win) {
      var focus = win.lastFocus && document.contains(win.lastFocus) ? win.lastFocus : null;
      if (focus) {
        focus.focus();
      } else {
        win.frame.tabIndex = -1;
        win.frame.focus();
      }
    },

    refitAll: function() {
      Object.keys(QM.windows).forEach(function(id) {
        if (QM.windows[id].shown) QM.refit(QM.windows[id]);
      });
    },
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
});
