#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace valuepad {

class TValuePad;

// The program's main window: a close button and the licence notice. It is
// shown only for a moment after the calculator closed.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  TForm1();

  void Button1Click();

  QPushButton* Button1 = nullptr;
  QLabel* StaticText1 = nullptr;
  TValuePad* ValuePad1 = nullptr;
};

}  // namespace valuepad
