#include "window/screen_metrics.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace valuepad {

int ScreenPixelsPerInch() {
  const QScreen* Screen = QGuiApplication::primaryScreen();
  return Screen ? static_cast<int>(std::lround(Screen->logicalDotsPerInch())) : DesignPixelsPerInch;
}

int ScaleToScreen(int DesignPixels) {
  const int PixelsPerInch = ScreenPixelsPerInch();
  if (PixelsPerInch == DesignPixelsPerInch) return DesignPixels;
  return static_cast<int>(std::lround(static_cast<double>(DesignPixels) * PixelsPerInch /
                                      DesignPixelsPerInch));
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
  Palette.setColor(QPalette::WindowText, WindowText);
  Palette.setColor(QPalette::ButtonText, WindowText);
  Control.setPalette(Palette);
}

}  // namespace valuepad
