#include "window/calc_display.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <limits>

#include "engine/parse_decimal.h"
#include "window/accessible_texts.h"

namespace valuepad {

namespace {

// A read-only value: screen readers read the number through the value
// interface and the text, as shown, through the name.
class TCalcDisplayAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TCalcDisplayAccessible(TCalcDisplay* Display)
      : QAccessibleWidget(Display, QAccessible::StaticText) {}

  QString text(QAccessible::Text Kind) const override {
    switch (Kind) {
      case QAccessible::Name:
      case QAccessible::Value:
        return Display()->text();
      case QAccessible::Description:
        return DisplayAccessibleDescription();
      default:
        return QAccessibleWidget::text(Kind);
    }
  }

  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
  }

  QVariant currentValue() const override {
    const std::optional<double> Value = Display()->ShownValue();
    return Value ? QVariant(*Value) : QVariant();
  }
  // The value changes through the keys only.
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return std::numeric_limits<double>::max(); }
  QVariant minimumValue() const override { return std::numeric_limits<double>::lowest(); }
  QVariant minimumStepSize() const override { return 0.0; }

 private:
  TCalcDisplay* Display() const { return static_cast<TCalcDisplay*>(widget()); }
};

// Qt asks the factories only once an assistive technology is listening, so
// the interface costs nothing at start.
QAccessibleInterface* CreateDisplayAccessible(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String(TCalcDisplay::staticMetaObject.className())) return nullptr;
  auto* Display = qobject_cast<TCalcDisplay*>(Object);
  return Display ? new TCalcDisplayAccessible(Display) : nullptr;
}

}  // namespace

TCalcDisplay::TCalcDisplay(QWidget* Parent, const NumberSettings& Settings)
    : QLabel(Parent), FSettings(Settings) {
  static const bool FactoryInstalled = (QAccessible::installFactory(CreateDisplayAccessible), true);
  (void)FactoryInstalled;
  // Qt makes an object's accessible interface at its first text change, and
  // keeps it: in QLabel's constructor that would be a plain label's.
  setText(QStringLiteral("0"));
}

void TCalcDisplay::ShowText(const std::string& Text) {
  setText(QString::fromLatin1(Text));
  if (!QAccessible::isActive()) return;
  QAccessibleEvent NameChange(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&NameChange);
  const std::optional<double> Value = ShownValue();
  QAccessibleValueChangeEvent ValueChange(this, Value ? QVariant(*Value) : QVariant());
  QAccessible::updateAccessibility(&ValueChange);
}

std::optional<double> TCalcDisplay::ShownValue() const {
  return TryParseDecimal(text().toLatin1().toStdString(), FSettings);
}

}  // namespace valuepad
