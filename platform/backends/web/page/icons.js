// The web backend's page: a window's icons, in its caption and, for the program's window, as the
// page's favicon.
mergeInto(LibraryManager.library, {
  // An icon from its images, decoded by the program (width, height and RGBA pixels each), each
  // drawn once into a canvas, kept by its width.
  qm_load_icon__deps: ['$QM'],
  qm_load_icon: function(count, sizes, pixels) {
    var images = {};
    for (var i = 0; i < count; ++i) {
      var w = HEAP32[(sizes >> 2) + 2 * i], h = HEAP32[(sizes >> 2) + 2 * i + 1];
      var start = HEAP32[(pixels >> 2) + i];
      var canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      var context = canvas.getContext('2d');
      var data = context.createImageData(w, h);
      data.data.set(HEAPU8.subarray(start, start + w * h * 4));
      context.putImageData(data, 0, 0);
      images[w] = canvas;
    }
    var id = QM.nextId++;
    QM.icons[id] = images;
    return id;
  },

  $QMIcons__deps: ['$QM'],
  $QMIcons__postset: 'Object.assign(QM, QMIcons);',
  $QMIcons: {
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
});
