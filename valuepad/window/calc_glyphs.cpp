/*
 * Holds the keypad's glyphs as XPM arrays compiled into the program and decodes them once into a
 * process-wide hash of images keyed by name. It hands them out as pixmaps on request.
 * RegisterCalcGlyphs must run before CalcGlyph can find anything; its static initializer makes
 * later calls do nothing, and C++ runs that first initialization only once even across threads.
 * CalcGlyph builds a new pixmap from the stored image on every call.
 */
#include "window/calc_glyphs.h"

#include <QHash>
#include <QImage>

namespace valuepad {

namespace {

// Black on transparent, 13 pixels high, drawn pixel by pixel.
const char* const btncalcok[] = {
    "13 13 2 1", "  c None", ". c #000000",
    "             ",
    "             ",
    "          .. ",
    "         ... ",
    "        ...  ",
    "       ...   ",
    " ..   ...    ",
    " ... ...     ",
    "  .....      ",
    "   ...       ",
    "    .        ",
    "             ",
    "             ",
};
// Each XPM header gives width, height, colour count and characters per pixel; the glyphs differ in
// width but all have 13 rows.
const char* const btncalccancel[] = {
    "11 13 2 1", "  c None", ". c #000000",
    "           ",
    "           ",
    " ..     .. ",
    " ...   ... ",
    "  ... ...  ",
    "   .....   ",
    "    ...    ",
    "   .....   ",
    "  ... ...  ",
    " ...   ... ",
    " ..     .. ",
    "           ",
    "           ",
};
const char* const btncalcplus[] = {
    "10 13 2 1", "  c None", ". c #000000",
    "          ",
    "          ",
    "    ..    ",
    "    ..    ",
    "    ..    ",
    " ........ ",
    " ........ ",
    "    ..    ",
    "    ..    ",
    "    ..    ",
    "          ",
    "          ",
    "          ",
};
const char* const btncalcmin[] = {
    "10 13 2 1", "  c None", ". c #000000",
    "          ",
    "          ",
    "          ",
    "          ",
    "          ",
    " ........ ",
    " ........ ",
    "          ",
    "          ",
    "          ",
    "          ",
    "          ",
    "          ",
};
const char* const btncalcmul[] = {
    "9 13 2 1", "  c None", ". c #000000",
    "         ",
    "         ",
    "         ",
    " ..   .. ",
    " ... ... ",
    "  .....  ",
    "   ...   ",
    "  .....  ",
    " ... ... ",
    " ..   .. ",
    "         ",
    "         ",
    "         ",
};
const char* const btncalcpmin[] = {
    "10 13 2 1", "  c None", ". c #000000",
    "          ",
    "    ..    ",
    "    ..    ",
    "    ..    ",
    " ........ ",
    " ........ ",
    "    ..    ",
    "    ..    ",
    "    ..    ",
    "          ",
    " ........ ",
    " ........ ",
    "          ",
};

// Pairs a glyph's lookup name with its XPM data.
struct NamedXpm {
  const char* Name;
  const char* const* Data;
};

// These names are the keys that CalcGlyph looks up; a glyph missing here can only ever come back
// as a null pixmap.
constexpr NamedXpm GlyphSources[] = {
    {"btncalcok", btncalcok},     {"btncalccancel", btncalccancel}, {"btncalcplus", btncalcplus},
    {"btncalcmin", btncalcmin},   {"btncalcmul", btncalcmul},       {"btncalcpmin", btncalcpmin},
};

// Images rather than pixmaps: they may outlive the application object.
QHash<QString, QImage>& GlyphList() {
  // A function-local static is built on first use, so it exists whichever of RegisterCalcGlyphs
  // and CalcGlyph runs first.
  static QHash<QString, QImage> List;
  return List;
}

}  // namespace

void RegisterCalcGlyphs() {
  // The lambda runs only at the first call; QImage decodes each XPM array as it is inserted.
  static const bool Registered = [] {
    for (const NamedXpm& Source : GlyphSources)
      GlyphList().insert(QString::fromLatin1(Source.Name), QImage(Source.Data));
    return true;
  }();
  (void)Registered;
}

// For an unknown name QHash::value returns a null QImage, which becomes a null pixmap.
QPixmap CalcGlyph(const QString& Name) { return QPixmap::fromImage(GlyphList().value(Name)); }

}  // namespace valuepad
