// The floor for bench/web-startup.js: a page built as the calculator's is (the same toolchain,
// flags, shell page and ASYNCIFY wait for the page's next message) that shows one label, one edit
// and one button, focuses the edit, marks itself ready and shown as the calculator does, and
// waits.
#include <emscripten.h>

extern "C" void qm_next_message();

EM_JS(void, show_bare_dialog, (), {
  var label = document.createElement('label');
  label.textContent = 'Param : ';
  var edit = document.createElement('input');
  edit.id = 'bare-edit';
  label.htmlFor = edit.id;
  var button = document.createElement('button');
  button.textContent = 'OK';
  var desktop = document.getElementById('qm-desktop');
  desktop.append(label, edit, button);
  edit.focus();
  performance.mark('quelmire-ready');
  document.documentElement.dataset.ready = 'true';
  requestAnimationFrame(
      function() { setTimeout(function() { performance.mark('quelmire-shown'); }); });
});

int main() {
  show_bare_dialog();
  qm_next_message();
  return 0;
}
