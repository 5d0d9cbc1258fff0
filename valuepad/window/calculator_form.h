#pragma once

#include <QDialog>

#include "window/calc_display.h"
#include "window/calculator_panel.h"

namespace valuepad {

// Results of the window's modal run.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// The calculator window: a fixed-size dialog with the display field above
// the keypad. Every typed character goes to the keypad, so Enter and Escape
// are calculator keys here, not the dialog's accept and reject.
class TCalculatorForm : public QDialog {
  Q_OBJECT

 public:
  // The owner receives the key and display events when it is a TValuePad.
  explicit TCalculatorForm(QObject* Owner);

  virtual void InitForm(TCalculatorLayout Layout);

  void FormKeyPress(QObject* Sender, char& Key);
  void OKClick();
  void CancelClick();
  void CalcKey(char& Key);
  void DisplayChange();

  void SetHelpContext(int HelpContext) { FHelpContext = HelpContext; }
  int HelpContext() const { return FHelpContext; }

  QFrame* FMainPanel = nullptr;
  TCalculatorPanel* FCalcPanel = nullptr;
  QFrame* FDisplayPanel = nullptr;
  TCalcDisplay* FDisplayLabel = nullptr;

 public slots:
  // The window's close command and any other rejection count as Cancel.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  QObject* FOwner;
  int FHelpContext = 0;
};

// A calculator window with the normal keypad, whatever the layout asked for.
TCalculatorForm* CreateCalculatorForm(QObject* Owner, TCalculatorLayout Layout, int HelpContext);

}  // namespace valuepad
