// The web backend's page: icons drawn from the program's XPM images.
mergeInto(LibraryManager.library, {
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
});
