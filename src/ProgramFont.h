#pragma once

#include <QFont>

// The font of every window and message box. The windows have fixed sizes in logical pixels,
// so their text must not grow with the desktop's default font: a size in pixels scales with
// the geometry under high-DPI scaling and with nothing else.
QFont programFont();
