#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "engine/calculator_engine.h"
#include "window/calculator_panel.h"

namespace valuepad {

class TCalculatorForm;
class TValuePad;

using TDialogNotifyEvent = std::function<void(TValuePad& Sender)>;
using TDialogKeyEvent = std::function<void(TValuePad& Sender, char& Key)>;

// The dialog component through which a program asks for a number: Execute
// shows a calculator window starting from Value and, on OK, takes its value
// and memory back. The memory is carried from one Execute to the next.
class TValuePad : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* DefaultTitle = "Calculator";

  explicit TValuePad(QObject* Owner = nullptr);
  ~TValuePad() override;

  // True when the user pressed OK.
  virtual bool Execute();

  virtual void Change();
  virtual void CalcKey(char& Key);
  virtual void DisplayChange();

  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool Value) { FBeepOnError = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  TCalculatorLayout CalculatorLayout() const { return FLayout; }
  void SetCalculatorLayout(TCalculatorLayout Value) { FLayout = Value; }
  std::uint8_t Precision() const { return FPrecision; }
  void SetPrecision(std::uint8_t Value) { FPrecision = Value; }
  QString Title() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }
  // Whether the title belongs in the form data: only a title of its own.
  bool IsTitleStored() const { return FTitle != QLatin1String(DefaultTitle); }
  double Value() const { return FValue; }
  void SetValue(double Value) { FValue = Value; }

  // The window while Execute runs, else nullptr.
  TCalculatorForm* Calculator() const { return FCalc; }

  TDialogKeyEvent OnCalcKey;
  TDialogNotifyEvent OnChange;
  TDialogNotifyEvent OnDisplayChange;

 private:
  void Fire(const TDialogNotifyEvent& Event);

  TCalculatorLayout FLayout = clNormal;
  double FValue = 0;
  double FMemory = 0;
  QString FTitle;
  std::uint8_t FPrecision = DefCalcPrecision;
  bool FBeepOnError = true;
  int FHelpContext = 0;
  TCalculatorForm* FCalc = nullptr;
};

}  // namespace valuepad
