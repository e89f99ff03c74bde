// The web backend's page: the page font's measures, which the program fits the dialog units to; a
// window laid out in those units, scaled down to fit the viewport, placed and shown.
mergeInto(LibraryManager.library, {
  $QMLayout__deps: ['$QM'],
  $QMLayout__postset: 'Object.assign(QM, QMLayout);',
  $QMLayout: {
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
