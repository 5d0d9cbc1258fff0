#include "window/calculator_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <memory>

#include "dialog/value_pad.h"
#include "window/application_error.h"
#include "window/calc_display.h"
#include "window/screen_metrics.h"

namespace valuepad {

namespace {

constexpr int ClientWidth = 242;
constexpr int ClientHeight = 159;

// The platform's copy and paste shortcuts (Ctrl+C, Ctrl+Insert, the Copy
// key...) reach the keypad as the control characters Ctrl+C and Ctrl+V type,
// so that they take the same way as every other key.
char ClipboardKeyOf(const QKeyEvent& Event) {
  if (Event.matches(QKeySequence::Copy)) return '\x03';
  if (Event.matches(QKeySequence::Paste)) return '\x16';
  return '\0';
}

}  // namespace

TCalculatorForm::TCalculatorForm(QObject* Owner) : QDialog(nullptr), FOwner(Owner) {
  setUpdatesEnabled(false);
  InitForm(clNormal);
  setUpdatesEnabled(true);
}

void TCalculatorForm::InitForm(TCalculatorLayout Layout) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Calculator"));
  setFixedSize(ScaleToScreen(ClientWidth), ScaleToScreen(ClientHeight));
  SetDefaultFont(*this);
  CentreOnScreen(*this);

  FMainPanel = new QFrame(this);
  FMainPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FMainPanel->setLineWidth(1);
  FMainPanel->setGeometry(rect());

  FDisplayPanel = new QFrame(FMainPanel);
  FDisplayPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FDisplayPanel->setLineWidth(1);
  FDisplayPanel->setGeometry(DesignRect(6, 6, 230, 23));
  FDisplayPanel->setAutoFillBackground(true);
  QPalette White = FDisplayPanel->palette();
  White.setColor(QPalette::Window, Qt::white);
  FDisplayPanel->setPalette(White);

  FDisplayLabel = new TCalcDisplay(FDisplayPanel);
  FDisplayLabel->setGeometry(DesignRect(5, 2, 217, 15));
  FDisplayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette Black = FDisplayLabel->palette();
  Black.setColor(QPalette::WindowText, Qt::black);
  FDisplayLabel->setPalette(Black);
  // Screen readers speak the changes of the control that has the focus. The
  // display ignores every key, so typed keys still reach the window's key
  // handler, and its focus policy keeps Tab and clicks from moving it.
  FDisplayLabel->setFocus();

  // Bottom of the main panel, inside its bevel, at the keypad's own height.
  FCalcPanel = new TCalculatorPanel(FMainPanel, Layout);
  const int Bevel = FMainPanel->frameWidth();
  const int KeypadHeight = FCalcPanel->height();
  FCalcPanel->setGeometry(Bevel, FMainPanel->height() - Bevel - KeypadHeight,
                          FMainPanel->width() - 2 * Bevel, KeypadHeight);

  TCalculatorEngine& Engine = FCalcPanel->Engine();
  Engine.FOnOk = [this](TCalculatorEngine&) { OKClick(); };
  Engine.FOnCancel = [this](TCalculatorEngine&) { CancelClick(); };
  Engine.FOnCalcKey = [this](TCalculatorEngine&, char& Key) { CalcKey(Key); };
  Engine.FOnDisplayChange = [this](TCalculatorEngine&) { DisplayChange(); };
  Engine.FControl = [this](const std::string& Text) { FDisplayLabel->ShowText(Text); };
}

void TCalculatorForm::keyPressEvent(QKeyEvent* Event) {
  if (char Key = ClipboardKeyOf(*Event)) {
    RunReportingErrors([this, &Key] { FormKeyPress(this, Key); });
    Event->accept();
    return;
  }
  const QString Text = Event->text();
  if (Text.isEmpty()) {
    QDialog::keyPressEvent(Event);
    return;
  }
  for (const QChar Character : Text) {
    // Texts are single-byte; a character beyond Latin-1 has no key.
    if (Character.unicode() > 0xFF) continue;
    char Key = static_cast<char>(Character.unicode());
    RunReportingErrors([this, &Key] { FormKeyPress(this, Key); });
  }
  Event->accept();
}

void TCalculatorForm::FormKeyPress(QObject* Sender, char& Key) {
  FCalcPanel->CalcKeyPress(Sender, Key);
}

void TCalculatorForm::OKClick() { done(mrOk); }

void TCalculatorForm::CancelClick() { done(mrCancel); }

void TCalculatorForm::reject() { done(mrCancel); }

void TCalculatorForm::CalcKey(char& Key) {
  if (auto* Pad = qobject_cast<TValuePad*>(FOwner)) Pad->CalcKey(Key);
}

void TCalculatorForm::DisplayChange() {
  if (auto* Pad = qobject_cast<TValuePad*>(FOwner)) Pad->DisplayChange();
}

TCalculatorForm* CreateCalculatorForm(QObject* Owner, TCalculatorLayout /*Layout*/,
                                      int HelpContext) {
  auto Form = std::make_unique<TCalculatorForm>(Owner);
  Form->SetHelpContext(HelpContext);
  if (ScreenPixelsPerInch() != DesignPixelsPerInch) {
    SetDefaultFont(*Form);
    CentreOnScreen(*Form);
  }
  return Form.release();
}

}  // namespace valuepad
