// Where an icon goes when it is centred in a window's client area: half the spare room, rounded
// up, by signed division that truncates toward zero. Negative when the icon is larger than the
// area: a 32-pixel icon in a 0-pixel area starts at -15.
#pragma once

constexpr int CenteredOrigin(int clientExtent, int iconExtent) {
  return (clientExtent - iconExtent + 1) / 2;
}
