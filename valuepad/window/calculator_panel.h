#pragma once

#include <QFrame>

#include "engine/calculator_engine.h"
#include "window/calc_button.h"

class QLabel;

namespace valuepad {

enum TCalculatorLayout : std::uint8_t { clNormal, clSimple };

// The keypad: the calculator's keys and memory indicator around the engine,
// which does the arithmetic and owns the display text. The engine's events
// name the engine as their sender; Engine() leads back to the panel's one.
class TCalculatorPanel : public QFrame {
  Q_OBJECT

 public:
  // Builds the keypad of the normal layout; clSimple builds the same one.
  TCalculatorPanel(QWidget* Owner, TCalculatorLayout Layout);

  TCalculatorEngine& Engine() { return FEngine; }
  const TCalculatorEngine& Engine() const { return FEngine; }

  // The key a typed character stands for, or nullptr.
  TCalcButton* FindButton(char Key) const;
  // Keyboard entry point: clicks the key the character stands for, or hands
  // the character to the engine when no key does.
  void CalcKeyPress(QObject* Sender, char& Key);

  QFrame* FMemoryPanel = nullptr;
  QLabel* FMemoryLabel = nullptr;

 private:
  TCalcButton* CreateCalcBtn(TCalcBtnKind Kind);
  void CreateMemoryIndicator();

  TCalculatorEngine FEngine;
};

}  // namespace valuepad
