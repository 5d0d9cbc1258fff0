#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace valuepad {

// The window's positions and sizes are designed at 96 pixels per inch.
constexpr int DesignPixelsPerInch = 96;

// The logical resolution of the primary screen.
int ScreenPixelsPerInch();

// A design-time length in pixels at the screen's resolution.
int ScaleToScreen(int DesignPixels);

// A rectangle given at design resolution, at the screen's resolution.
QRect DesignRect(int Left, int Top, int Width, int Height);

// Places a window at the centre of the primary screen: left = screen width
// / 2 - window width / 2, top likewise, halves rounded toward zero.
void CentreOnScreen(QWidget& Window);

// The calculator look: the nearest face the system has to an 8-point bold
// "MS Sans Serif", in the system's window-text colour.
void SetDefaultFont(QWidget& Control);

}  // namespace valuepad
