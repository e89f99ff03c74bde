// The web backend's page: the end of the program.
mergeInto(LibraryManager.library, {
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
