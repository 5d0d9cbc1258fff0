/*
 * Builds keypad keys that take no focus and show text only, each tagged with its position in
 * ButtonChars.
 */
#include "window/calc_button.h"

namespace valuepad {

namespace {

int TagOf(TCalcBtnKind Kind) {
  // cbNum0 (1) gives 0 and cbClr gives 21, the index of "C"; other kinds get -1.
  return Kind >= cbNum0 && Kind <= cbClr ? static_cast<int>(Kind) - 1 : -1;
}

}  // namespace

TCalcButton::TCalcButton(QWidget* Owner, TCalcBtnKind Kind)
    : QToolButton(Owner), FKind(Kind), FTag(TagOf(Kind)) {
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
}

}  // namespace valuepad
