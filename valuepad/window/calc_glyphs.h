#pragma once

#include <QPixmap>
#include <QString>

namespace valuepad {

// The keypad's glyphs live in a process-wide list of named images, filled
// once from XPM data the first time a keypad is built and never emptied.
void RegisterCalcGlyphs();

// The registered image of that name ("btncalcok", "btncalcmul", ...); a null
// pixmap when no image of that name was registered.
QPixmap CalcGlyph(const QString& Name);

}  // namespace valuepad
