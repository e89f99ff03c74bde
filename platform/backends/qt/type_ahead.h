// Keys typed ahead of a modal box belong to that box. On X11 a key already queued when a command
// opens a modal box (Alt+H then Esc, typed together) names the window that had the focus then,
// the box's owner, and Qt drops it there as blocked by the box. The filter here lets keys through
// one at a time, holds those that would reach a blocked window, and, once the box has the focus,
// sends them to it in the order they were typed. Other window systems assign keys when they are
// read and need nothing. Private to the Qt backend.
#pragma once

// Installs the filter once, when the application runs on X11; does nothing elsewhere.
void HoldTypeAheadForModalBoxes();
