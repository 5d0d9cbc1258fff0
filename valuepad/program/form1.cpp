/*
 * Builds the main window in code: title and icon, position from design coordinates, a Close button
 * wired to Button1Click and a label with the licence notice. It also makes a calculator pad set to
 * the normal layout and value 0, which main runs before the window is shown.
 */
#include "program/form1.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "dialog/value_pad.h"
#include "window/calc_glyphs.h"
#include "window/screen_metrics.h"

namespace valuepad {

namespace {

constexpr const char* LicenceNotice =
    "valuepad - a calculator that hands the value you accept to the program that started it.\r\n"
    "Copyright (C) 2026 the Orvek extensions developers.\r\n"
    "This program is free software: you can redistribute it and/or modify it under the terms of\r\n"
    "the GNU General Public License as published by the Free Software Foundation, either\r\n"
    "version 3 of the License, or (at your option) any later version. It comes WITHOUT ANY\r\n"
    "WARRANTY; see the GNU General Public License for more details.";

}  // namespace

TForm1::TForm1() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("qebodialogs - calculator"));
  RegisterCalcGlyphs();
  setWindowIcon(QIcon(CalcGlyph(QStringLiteral("btncalcplus"))));
  setGeometry(DesignRect(412, 258, 684, 205));

  Button1 = new QPushButton(tr("&Close"), this);
  Button1->setGeometry(DesignRect(568, 23, 104, 33));
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  StaticText1 = new QLabel(QString::fromLatin1(LicenceNotice), this);
  StaticText1->setGeometry(DesignRect(8, 80, 664, 112));
  StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTabOrder(Button1, StaticText1);

  // main calls Execute and Value on ValuePad1 right after construction, so the pad is made here.
  ValuePad1 = new TValuePad(this);
  ValuePad1->SetCalculatorLayout(clNormal);
  ValuePad1->SetValue(0);
}

// Besides the button, main queues this call so that the window closes on the first pass of the
// event loop.
void TForm1::Button1Click() { close(); }

}  // namespace valuepad
