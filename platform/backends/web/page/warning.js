// The web backend's page: the warning box.
mergeInto(LibraryManager.library, {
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
});
