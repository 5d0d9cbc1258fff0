#pragma once

#include <QLabel>
#include <optional>
#include <string>

#include "engine/number_settings.h"

namespace valuepad {

// The calculator's display text. To assistive technologies it is the
// calculator's value: its name is the text shown, it offers the number
// through the value interface, and every change is announced.
class TCalcDisplay : public QLabel {
  Q_OBJECT

 public:
  explicit TCalcDisplay(QWidget* Parent,
                        const NumberSettings& Settings = ProcessNumberSettings());

  // Shows a text of the engine and announces it.
  void ShowText(const std::string& Text);

  // The number shown; nothing while the display shows none ("Error").
  std::optional<double> ShownValue() const;

 private:
  const NumberSettings FSettings;
};

}  // namespace valuepad
