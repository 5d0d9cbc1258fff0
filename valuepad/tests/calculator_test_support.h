#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "window/calc_button.h"
#include "window/calculator_form.h"
#include "window/calculator_panel.h"

namespace valuepad::testing {

inline TCalcButton* ButtonOfKind(const TCalculatorPanel& Panel, TCalcBtnKind Kind) {
  for (TCalcButton* Button : Panel.findChildren<TCalcButton*>(Qt::FindDirectChildrenOnly))
    if (Button->Kind() == Kind) return Button;
  return nullptr;
}

// Clicks the window's key of that kind with the mouse.
inline void Click(TCalculatorForm& Form, TCalcBtnKind Kind) {
  QTest::mouseClick(ButtonOfKind(*Form.FCalcPanel, Kind), Qt::LeftButton);
}

// Answers the next message box, wherever it is opened from, and hands back
// its text through Text.
inline void DismissNextMessageBox(QString& Text) {
  QTimer::singleShot(0, [&Text] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box) {
      DismissNextMessageBox(Text);
      return;
    }
    Text = Box->text();
    Box->accept();
  });
}

}  // namespace valuepad::testing
