/*
 * Tests TValuePad, the dialog that opens a calculator window and returns its value. Each test sets
 * up a pad, then RunDialog queues steps that act on the shown TCalculatorForm with typed keys and
 * button clicks while Execute runs. Afterwards the test checks Execute's result, Value, the
 * OnChange, OnCalcKey and OnDisplayChange callbacks, and what a later run still shows, such as the
 * memory. The window's parts are read directly through its public members.
 */
#include <QLabel>
#include <QTest>
#include <functional>

#include "calculator_test_support.h"
#include "dialog/value_pad.h"
#include "engine/number_settings.h"
#include "window/calculator_form.h"
#include "window/screen_metrics.h"

using namespace valuepad;
using valuepad::testing::Click;

namespace {

// Runs Execute while Steps act on the open window like a user. A window the
// steps leave open is cancelled, so that a faulty test cannot hang.
bool RunDialog(TValuePad& Pad, const std::function<void(TCalculatorForm&)>& Steps,
               QString* ShownAtStart = nullptr) {
  // Set inside the timer when the steps did not close the form, and reported only after Execute
  // has returned.
  bool LeftOpen = false;
  // A zero-delay timer fires from the first event loop that runs, which here is Execute's modal
  // run, so the steps act while the window is shown.
  QTimer::singleShot(0, [&] {
    TCalculatorForm* Form = Pad.Calculator();
    // Aborts the whole run rather than letting the steps touch a missing form.
    if (!Form || !Form->isVisible()) qFatal("Execute shows no calculator");
    // Read before any step, so a test can check the text Execute put on the display from the pad's
    // value.
    if (ShownAtStart) *ShownAtStart = Form->FDisplayLabel->text();
    Steps(*Form);
    if (Form->isVisible()) {
      LeftOpen = true;
      // The form maps reject to Cancel, which ends the modal run, so a careless test still
      // returns.
      Form->reject();
    }
  });
  const bool Result = Pad.Execute();
  if (LeftOpen) qWarning("the steps left the calculator open");
  return Result;
}

// Each character arrives as a key press at the form, whose key handler passes it on to the keypad.
void Type(TCalculatorForm& Form, const char* Text) { QTest::keyClicks(&Form, Text); }

}  // namespace

class ValuePadTest : public QObject {
  Q_OBJECT

 private slots:
  // Outside Execute a pad has no calculator window.
  void NewDialogHasItsDefaults() {
    TValuePad Pad;
    QCOMPARE(Pad.BeepOnError(), true);
    QCOMPARE(Pad.HelpContext(), 0);
    QCOMPARE(Pad.CalculatorLayout(), clNormal);
    QCOMPARE(int(Pad.Precision()), 15);
    QCOMPARE(Pad.Title(), QString("Calculator"));
    QCOMPARE(Pad.Value(), 0.0);
    QVERIFY(!Pad.Calculator());
  }

  // The first SetTitle marks the title as stored, even with an empty string, and the window then
  // shows that empty title rather than "Calculator".
  void TitleIsStoredOnlyWhenItIsOwn() {
    TValuePad Pad;
    QVERIFY(!Pad.IsTitleStored());
    Pad.SetTitle("Sum");
    QVERIFY(Pad.IsTitleStored());
    Pad.SetTitle("");
    QVERIFY(Pad.IsTitleStored());
    QString Caption = "unset";
    RunDialog(Pad, [&](TCalculatorForm& Form) {
      Caption = Form.windowTitle();
      Click(Form, cbCancel);
    });
    QCOMPARE(Caption, QString(""));
  }

  // OK with no input returns true and keeps 0; OnChange stays silent because the value did not
  // change, and the window is gone afterwards.
  void OkAtOnceKeepsZeroAndFiresNothing() {
    TValuePad Pad;
    int Changes = 0;
    Pad.OnChange = [&](TValuePad&) { ++Changes; };
    QString Shown;
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) { Click(Form, cbOk); }, &Shown));
    QCOMPARE(Shown, QString("0"));
    QCOMPARE(Pad.Value(), 0.0);
    QCOMPARE(Changes, 0);
    QVERIFY(!Pad.Calculator());
  }

  // The sign key turns "0" into "-0"; -0.0 compares equal to 0.0, so no change is reported.
  void NegativeZeroIsNoChange() {
    TValuePad Pad;
    int Changes = 0;
    Pad.OnChange = [&](TValuePad&) { ++Changes; };
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) {
      Click(Form, cbSgn);
      QCOMPARE(Form.FDisplayLabel->text(), QString("-0"));
      Click(Form, cbOk);
    }));
    QCOMPARE(Pad.Value(), 0.0);
    QCOMPARE(Changes, 0);
  }

  void StartingValueIsShownAndReplacedOrUsed() {
    // The expected display texts use ".".
    if (ProcessNumberSettings().DecimalSeparator != '.') QSKIP("needs the separator \".\"");
    TValuePad Pad;
    int Changes = 0;
    Pad.OnChange = [&](TValuePad&) { ++Changes; };
    Pad.SetValue(2.5);
    QString Shown;
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) {
      // The first typed digit replaces the starting value rather than extending it: "2.5" followed
      // by 7 shows "7".
      Type(Form, "7");
      QCOMPARE(Form.FDisplayLabel->text(), QString("7"));
      Click(Form, cbOk);
    }, &Shown));
    QCOMPARE(Shown, QString("2.5"));
    QCOMPARE(Pad.Value(), 7.0);
    QCOMPARE(Changes, 1);

    // Here "+1" takes 2.5 as its first operand and Return acts as the calculator's equals, not as
    // the dialog's accept: 2.5 + 1 = 3.5.
    Pad.SetValue(2.5);
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) {
      Type(Form, "+1");
      QTest::keyClick(&Form, Qt::Key_Return);  // computes, the window stays
      QVERIFY(Form.isVisible());
      Click(Form, cbOk);
    }));
    QCOMPARE(Pad.Value(), 3.5);
  }

  void CancelAndCloseKeepValueAndMemory_data() {
    QTest::addColumn<bool>("UseCloseCommand");
    QTest::newRow("Cancel key") << false;
    QTest::newRow("close command") << true;
  }

  // Both ways out drop the typed 9 and the memory set with MS: the value stays 3, OnChange stays
  // silent, and the next run shows an empty memory indicator.
  void CancelAndCloseKeepValueAndMemory() {
    QFETCH(bool, UseCloseCommand);
    TValuePad Pad;
    Pad.SetValue(3);
    int Changes = 0;
    Pad.OnChange = [&](TValuePad&) { ++Changes; };
    QVERIFY(!RunDialog(Pad, [&](TCalculatorForm& Form) {
      Type(Form, "9");
      Click(Form, cbMS);
      if (UseCloseCommand) Form.close();
      else Click(Form, cbCancel);
    }));
    QCOMPARE(Pad.Value(), 3.0);
    QCOMPARE(Changes, 0);
    QString Memory = "unset";
    RunDialog(Pad, [&](TCalculatorForm& Form) {
      Memory = Form.FCalcPanel->FMemoryLabel->text();
      Click(Form, cbCancel);
    });
    QCOMPARE(Memory, QString(""));
  }

  // After OK the memory outlives the window: 5 is stored, "c" clears the display, and the next run
  // shows "M" and recalls 5.
  void MemoryIsCarriedOverOnOk() {
    TValuePad Pad;
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) {
      Type(Form, "5");
      Click(Form, cbMS);
      Type(Form, "c");
      Click(Form, cbOk);
    }));
    QString Memory, Recalled;
    QVERIFY(RunDialog(Pad, [&](TCalculatorForm& Form) {
      Memory = Form.FCalcPanel->FMemoryLabel->text();
      Click(Form, cbMR);
      Recalled = Form.FDisplayLabel->text();
      Click(Form, cbOk);
    }));
    QCOMPARE(Memory, QString("M"));
    QCOMPARE(Recalled, QString("5"));
    QCOMPARE(Pad.Value(), 5.0);
  }

  // "1/0=" puts the calculator in its error state; OK then leaves the window open, so only Cancel
  // ends the run and Execute returns false.
  void OkInTheErrorStateKeepsTheWindowOpen() {
    TValuePad Pad;
    bool OpenAfterOk = false;
    QVERIFY(!RunDialog(Pad, [&](TCalculatorForm& Form) {
      Type(Form, "1/0=");
      QCOMPARE(Form.FDisplayLabel->text(), QString("Error"));
      Click(Form, cbOk);
      OpenAfterOk = Form.isVisible();
      Click(Form, cbCancel);
    }));
    QVERIFY(OpenAfterOk);
  }

  // The listener sees each key before the calculator does and may replace it, with '\0' dropping
  // it. Typed "1" becomes 2 and "9" is dropped, and the clicked 1 key passes through the listener
  // too, so the display ends at "22".
  void CalcKeyListenerSeesAndReplacesKeys() {
    TValuePad Pad;
    std::string Seen;
    Pad.OnCalcKey = [&](TValuePad&, char& Key) {
      Seen += Key;
      if (Key == '1') Key = '2';
      if (Key == '9') Key = '\0';
    };
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) {
      Type(Form, "1x9");
      Click(Form, cbNum1);
      Click(Form, cbOk);
    }));
    QCOMPARE(QByteArray::fromStdString(Seen), QByteArray("1x91"));
    QCOMPARE(Pad.Value(), 22.0);
  }

  void DisplayChangeReachesTheDialog() {
    TValuePad Pad;
    int DisplayChanges = 0;
    Pad.OnDisplayChange = [&](TValuePad&) { ++DisplayChanges; };
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) {
      Type(Form, "2+3=");
      Click(Form, cbOk);
    }));
    QCOMPARE(DisplayChanges, 1);  // the result "5"; typed entries are no display change
  }

  // A precision of 0 is raised to 2 digits, so the third digit of "123" is ignored and the value
  // is 12.
  void PrecisionBelowTwoGivesTwo() {
    TValuePad Pad;
    Pad.SetPrecision(0);
    QVERIFY(RunDialog(Pad, [](TCalculatorForm& Form) {
      Type(Form, "123");
      Click(Form, cbOk);
    }));
    QCOMPARE(Pad.Value(), 12.0);
  }

  // clSimple is kept and reported back, but the window gets the normal keypad: its key geometries
  // equal those of a standalone clNormal panel.
  void SimpleLayoutOpensTheNormalKeypad() {
    TValuePad Pad;
    Pad.SetCalculatorLayout(clSimple);
    QList<QRect> Places;
    RunDialog(Pad, [&](TCalculatorForm& Form) {
      for (TCalcButton* Button : Form.FCalcPanel->findChildren<TCalcButton*>())
        Places.append(Button->geometry());
      Click(Form, cbCancel);
    });
    QCOMPARE(Pad.CalculatorLayout(), clSimple);
    TCalculatorPanel Normal(nullptr, clNormal);
    QList<QRect> NormalPlaces;
    for (TCalcButton* Button : Normal.findChildren<TCalcButton*>())
      NormalPlaces.append(Button->geometry());
    QCOMPARE(Places, NormalPlaces);
  }
};

// Creates the application object the widgets need and runs each private slot as a test; the moc
// include provides the meta code for a Q_OBJECT class declared in a .cpp.
QTEST_MAIN(ValuePadTest)
#include "value_pad_test.moc"
