/*
 * Gives a screen reader's name and optional description for each keypad key kind from one
 * constexpr table indexed by kind, plus fixed texts for the display and the memory indicator.
 * Every text in the table is marked with QT_TRANSLATE_NOOP under one context so that translation
 * tools collect it. Each is then translated at call time with QCoreApplication::translate under
 * that same context. A compile-time check keeps the table in step with the kind enumeration, so a
 * lookup indexes the table directly instead of searching it.
 */
#include "window/accessible_texts.h"

#include <QCoreApplication>
#include <iterator>

namespace valuepad {

namespace {

// Must equal the context written in every QT_TRANSLATE_NOOP in the table; if it differs, translate
// finds no entry and returns the untranslated text.
constexpr const char* Context = "valuepad::AccessibleTexts";

// One row per key kind: the spoken name and an optional longer description.
struct KeyTexts {
  TCalcBtnKind Kind;
  const char* Name;
  const char* Description;  // nullptr: none
};

// In kind order.
constexpr KeyTexts KeyTable[] = {
    {cbNone, "", nullptr},
    {cbNum0, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "0"), nullptr},
    {cbNum1, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "1"), nullptr},
    {cbNum2, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "2"), nullptr},
    {cbNum3, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "3"), nullptr},
    {cbNum4, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "4"), nullptr},
    {cbNum5, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "5"), nullptr},
    {cbNum6, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "6"), nullptr},
    {cbNum7, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "7"), nullptr},
    {cbNum8, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "8"), nullptr},
    {cbNum9, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "9"), nullptr},
    {cbSgn, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Change sign"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Changes the sign of the value shown")},
    {cbDcm, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Decimal separator"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Starts the decimals of the entry")},
    {cbDiv, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Divide"), nullptr},
    {cbMul, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Multiply"), nullptr},
    {cbSub, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Minus"), nullptr},
    {cbAdd, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Plus"), nullptr},
    {cbSqr, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Square root (sqrt)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Square root of the value shown; key Q")},
    {cbPcnt, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Percent"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts",
                       "Takes the entry as a percentage of the pending operation")},
    {cbRev, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Reciprocal (1/x)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "One divided by the value shown; key R")},
    {cbEql, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Equals"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Completes the calculation; key Enter")},
    {cbBck, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Backspace (<-)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Removes the last character of the entry")},
    {cbClr, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Clear (C)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Sets the display to 0; keys C and Escape")},
    {cbMP, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Memory plus (MP)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Adds the value shown to the memory")},
    {cbMS, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Memory store (MS)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Stores the value shown in the memory")},
    {cbMR, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Memory recall (MR)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Shows the value in the memory")},
    {cbMC, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Memory clear (MC)"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Sets the memory to 0")},
    {cbOk, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "OK"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Accepts the value shown")},
    {cbCancel, QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Cancel"),
     QT_TRANSLATE_NOOP("valuepad::AccessibleTexts", "Closes the calculator without a value")},
};

// Each row's index must equal its Kind, and the last row must be cbCancel. A row left out before
// cbNum0 would put cbNum0 in row 0 and fail the build, instead of making every later key speak its
// neighbour's text.
constexpr bool RowsInKindOrder() {
  for (std::size_t Row = 0; Row < std::size(KeyTable); ++Row)
    if (KeyTable[Row].Kind != Row) return false;
  return std::size(KeyTable) == cbCancel + 1;
}
static_assert(RowsInKindOrder(), "one row per key kind, in kind order");

// A row without a description gives an empty QString without calling translate.
QString Translated(const char* Text) {
  return Text ? QCoreApplication::translate(Context, Text) : QString();
}

}  // namespace

// Kind indexes the table directly with no range check, so it must be one of the enumerators cbNone
// to cbCancel.
QString KeyAccessibleName(TCalcBtnKind Kind) { return Translated(KeyTable[Kind].Name); }

QString KeyAccessibleDescription(TCalcBtnKind Kind) {
  return Translated(KeyTable[Kind].Description);
}

// These texts are not in the table; they go straight to translate under the same context.
QString DisplayAccessibleDescription() {
  return QCoreApplication::translate(Context, "The calculator's value");
}

// The wording depends only on ValueStored; the stored value itself is never spoken.
QString MemoryIndicatorAccessibleName(bool ValueStored) {
  return ValueStored ? QCoreApplication::translate(Context, "Memory holds a value")
                     : QCoreApplication::translate(Context, "Memory empty");
}

}  // namespace valuepad
