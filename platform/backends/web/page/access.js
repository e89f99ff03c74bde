// The web backend's page: what a screen reader needs beyond the elements' own roles.
mergeInto(LibraryManager.library, {
  $QMAccess__deps: ['$QM'],
  $QMAccess__postset: 'Object.assign(QM, QMAccess);',
  $QMAccess: {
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
  },

});
