#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/number_settings.h"

namespace valuepad {

enum TCalcState : std::uint8_t { csFirst, csValid, csError };

enum TCalcBtnKind : std::uint8_t {
  cbNone, cbNum0, cbNum1, cbNum2, cbNum3, cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9,
  cbSgn, cbDcm, cbDiv, cbMul, cbSub, cbAdd, cbSqr, cbPcnt, cbRev, cbEql, cbBck, cbClr,
  cbMP, cbMS, cbMR, cbMC, cbOk, cbCancel
};

constexpr int DefCalcPrecision = 15;

class TCalculatorEngine;

// Events are bound to a receiver by the one who sets them and are skipped
// while unset; the engine passes itself as the sender.
using TNotifyEvent = std::function<void(TCalculatorEngine& Sender)>;
using TKeyPressEvent = std::function<void(TCalculatorEngine& Sender, char& Key)>;
// A control that shows a text: the display and the memory indicator.
using TCaptionOutlet = std::function<void(const std::string& Caption)>;
using TBeepOutlet = std::function<void()>;
// The clipboard's text, put by the copy key and taken by the paste key.
using TClipboardPutOutlet = std::function<void(const std::string& Text)>;
using TClipboardGetOutlet = std::function<std::string()>;

// The calculator's key-by-key arithmetic without any window: key characters
// in, display text and events out. The window's keypad panel wraps it and
// fills the outlets. The fields are public because the dialog reads and
// writes memory, precision, beep setting, state and operator directly.
class TCalculatorEngine {
 public:
  static constexpr const char* ErrorText = "Error";

  explicit TCalculatorEngine(const NumberSettings& Settings = ProcessNumberSettings());
  virtual ~TCalculatorEngine() = default;

  void CalcKey(char Key);
  void BtnClick(TCalcBtnKind Kind);
  void Clear();
  void CheckFirst();
  void SetCalcText(const std::string& Text);
  virtual void TextChange();
  void SetDisplay(double Value);
  double GetDisplay() const;
  void Error();
  void ErrorBeep();
  void UpdateMemoryLabel();
  int WorkingPrecision() const;
  // The copy key puts the display text on the clipboard as shown; the paste
  // key replaces the display with the clipboard's number, as if typed, or
  // rejects a text that is no number and leaves the display alone. Without
  // a clipboard outlet they do nothing.
  void Copy();
  void Paste();

  const std::string& Text() const { return FText; }
  const NumberSettings& Settings() const { return FSettings; }

  TCalcState FStatus = csFirst;
  char FOperator = '\0';
  double FOperand = 0;
  double FMemory = 0;
  std::uint8_t FPrecision = DefCalcPrecision;
  bool FBeepOnError = true;

  TNotifyEvent FOnError;
  TNotifyEvent FOnOk;
  TNotifyEvent FOnCancel;
  TNotifyEvent FOnResult;
  TNotifyEvent FOnTextChange;
  TKeyPressEvent FOnCalcKey;
  TNotifyEvent FOnDisplayChange;

  TCaptionOutlet FControl;
  TCaptionOutlet FMemoryLabel;
  // Called by ErrorBeep when beeping is on. The calculator is silent by
  // design, so the window leaves it unset; tests use it to see a rejection.
  TBeepOutlet FBeep;
  TClipboardPutOutlet FClipboardPut;
  TClipboardGetOutlet FClipboardGet;

 private:
  void DecimalKey();
  void DigitKey(char Digit);
  void BackspaceKey();
  void OperatorKey(char Key);
  void SquareRoot();
  void Reciprocal();
  void SignChange();
  void Fire(const TNotifyEvent& Event);

  NumberSettings FSettings;
  std::string FText = "0";
};

}  // namespace valuepad
