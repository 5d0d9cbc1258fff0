#pragma once

#include <QToolButton>

#include "engine/calculator_engine.h"

namespace valuepad {

// A keypad key: a flat push button that never takes the keyboard focus, so
// that every typed character reaches the calculator window. Its tag is its
// index in ButtonChars, or -1 for the keys without a character.
class TCalcButton : public QToolButton {
  Q_OBJECT

 public:
  TCalcButton(QWidget* Owner, TCalcBtnKind Kind);

  TCalcBtnKind Kind() const { return FKind; }
  int Tag() const { return FTag; }

 private:
  const TCalcBtnKind FKind;
  const int FTag;
};

// The character each tag stands for: "0" to "9", "_", ".", "/", "*", "-",
// "+", "Q", "%", "R", "=", backspace, "C".
inline constexpr char ButtonChars[] = "0123456789_./*-+Q%R=\bC";
inline constexpr int ButtonCharCount = sizeof(ButtonChars) - 1;

}  // namespace valuepad
