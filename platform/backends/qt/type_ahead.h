// Keys typed ahead go, in the order typed, to the window meant to have them: a modal box that a
// key ahead of them opens, its owner once a key ahead of them closes it. On X11 a key names the
// window that had the X focus when the server took it, which lags behind the program (a window
// manager hands the focus to a box only some time after it is shown), and Qt drops a key that
// names a window a modal box blocks or that is gone. The filter here holds such keys and, once
// the window meant to have them has the focus, sends them to it in the order they were typed.
// Other window systems assign keys when they are read and need nothing. Private to the Qt
// backend.
#pragma once

class QWidget;

// Installs the filter once, when the application runs on X11; does nothing elsewhere.
void HoldTypeAheadForModalBoxes();

// Called as a modal box closes, before it is hidden: gives the X focus straight to its owner, so
// that keys typed on go to the owner rather than, while a window manager picks the next window
// to focus, to the manager or nowhere. Does nothing without the filter or an owner on screen.
void HandKeyboardBackToOwner(QWidget* box);
