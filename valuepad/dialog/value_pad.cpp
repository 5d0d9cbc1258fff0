/*
 * Runs a calculator window as a modal dialog. Execute copies the saved memory, precision, beep
 * setting and start value into the form's keypad engine, and after OK copies memory and display
 * back, firing OnChange only when the value differs.
 */
#include "dialog/value_pad.h"

#include <memory>

#include "window/calculator_form.h"

namespace valuepad {

TValuePad::TValuePad(QObject* Owner) : QObject(Owner), FTitle(QLatin1String(DefaultTitle)) {}

TValuePad::~TValuePad() {
  OnChange = nullptr;
  OnDisplayChange = nullptr;
}

bool TValuePad::Execute() {
  std::unique_ptr<TCalculatorForm> Form(CreateCalculatorForm(this, FLayout, FHelpContext));
  // Cleared however the run ends, before the window goes.
  struct ClearCalc {
    // A reference to FCalc itself, so the destructor resets the member and not a copy.
    TCalculatorForm*& Calc;
    ~ClearCalc() { Calc = nullptr; }
  } Clear{FCalc};
  FCalc = Form.get();

  Form->setWindowTitle(FTitle);
  TCalculatorEngine& Keypad = Form->FCalcPanel->Engine();
  Keypad.FMemory = FMemory;
  Keypad.UpdateMemoryLabel();
  // Precisions 0 to 2 all become 2.
  Keypad.FPrecision = FPrecision > 2 ? FPrecision : 2;
  Keypad.FBeepOnError = FBeepOnError;
  // A nonzero value is shown as a finished result: csFirst with '=' pending, so the first digit
  // typed replaces it instead of appending.
  if (FValue != 0) {
    Keypad.SetDisplay(FValue);
    Keypad.FStatus = csFirst;
    Keypad.FOperator = '=';
  }

  const bool Accepted = Form->exec() == mrOk;
  // On cancel neither value nor memory changes.
  if (Accepted) {
    FMemory = Keypad.FMemory;
    const double Shown = Keypad.GetDisplay();
    if (Shown != FValue) {
      FValue = Shown;
      Change();
    }
  }
  return Accepted;
}

void TValuePad::Fire(const TDialogNotifyEvent& Event) {
  if (Event) Event(*this);
}

void TValuePad::Change() { Fire(OnChange); }

void TValuePad::CalcKey(char& Key) {
  if (OnCalcKey) OnCalcKey(*this, Key);
}

void TValuePad::DisplayChange() { Fire(OnDisplayChange); }

}  // namespace valuepad
