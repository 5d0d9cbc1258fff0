/*
 * Converts the 96 pixels-per-inch design coordinates to the primary screen's logical resolution,
 * centres windows, and applies the calculator font and text colour.
 */
#include "window/screen_metrics.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace valuepad {

int ScreenPixelsPerInch() {
  const QScreen* Screen = QGuiApplication::primaryScreen();
  // With no primary screen, the design resolution is assumed and lengths stay unscaled.
  return Screen ? static_cast<int>(std::lround(Screen->logicalDotsPerInch())) : DesignPixelsPerInch;
}

int ScaleToScreen(int DesignPixels) {
  const int PixelsPerInch = ScreenPixelsPerInch();
  // Rounds halves away from zero: at 120 pixels per inch, 22 gives 27.5 and then 28.
  if (PixelsPerInch == DesignPixelsPerInch) return DesignPixels;
  return static_cast<int>(std::lround(static_cast<double>(DesignPixels) * PixelsPerInch /
                                      DesignPixelsPerInch));
}

QRect DesignRect(int Left, int Top, int Width, int Height) {
  // Each value is rounded on its own, so the right edge can differ by one from scaling Left plus
  // Width.
  return QRect(ScaleToScreen(Left), ScaleToScreen(Top), ScaleToScreen(Width),
               ScaleToScreen(Height));
}

void CentreOnScreen(QWidget& Window) {
  const QScreen* Screen = QGuiApplication::primaryScreen();
  if (!Screen) return;
  const QSize ScreenSize = Screen->size();
  Window.move(ScreenSize.width() / 2 - Window.width() / 2,
              ScreenSize.height() / 2 - Window.height() / 2);
}

void SetDefaultFont(QWidget& Control) {
  QFont Font(QStringLiteral("MS Sans Serif"));
  // Debian has no such face; the hint lets fontconfig pick its sans serif.
  Font.setStyleHint(QFont::SansSerif);
  Font.setPointSize(8);
  Font.setBold(true);
  Control.setFont(Font);

  QPalette Palette = Control.palette();
  const QColor WindowText = QApplication::palette().color(QPalette::WindowText);
  // Button captions get the same colour as labels.
  Palette.setColor(QPalette::WindowText, WindowText);
  Palette.setColor(QPalette::ButtonText, WindowText);
  Control.setPalette(Palette);
}

}  // namespace valuepad
