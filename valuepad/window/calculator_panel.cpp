/*
 * Builds the calculator keypad around a TCalculatorEngine. The constructor places each key from a
 * design-time table, gives it a caption or glyph, and wires its click to the engine's BtnClick. It
 * then hands the engine callbacks for the memory label and the clipboard. Typed characters go
 * through CalcKeyPress, which clicks the matching key so typing and clicking share one path, and
 * falls back to the engine's CalcKey when no key matches.
 */
#include "window/calculator_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "window/accessible_texts.h"
#include "window/application_error.h"
#include "window/calc_glyphs.h"
#include "window/screen_metrics.h"

namespace valuepad {

namespace {

// One key of the layout: its kind, its top-left corner in design pixels, and the glyph name it
// shows instead of a caption.
struct KeyPlace {
  TCalcBtnKind Kind;
  int Left;
  int Top;
  const char* Glyph;  // nullptr for a key with a caption
};

// The normal keypad at 96 pixels per inch, in kind order.
constexpr KeyPlace NormalKeypad[] = {
    {cbNum0, 47, 104, nullptr},  {cbNum1, 47, 80, nullptr},   {cbNum2, 85, 80, nullptr},
    {cbNum3, 123, 80, nullptr},  {cbNum4, 47, 56, nullptr},   {cbNum5, 85, 56, nullptr},
    {cbNum6, 123, 56, nullptr},  {cbNum7, 47, 32, nullptr},   {cbNum8, 85, 32, nullptr},
    {cbNum9, 123, 32, nullptr},  {cbSgn, 85, 104, "btncalcpmin"}, {cbDcm, 123, 104, nullptr},
    {cbDiv, 161, 32, nullptr},   {cbMul, 161, 56, "btncalcmul"}, {cbSub, 161, 80, "btncalcmin"},
    {cbAdd, 161, 104, "btncalcplus"}, {cbSqr, 199, 32, nullptr}, {cbPcnt, 199, 56, nullptr},
    {cbRev, 199, 80, nullptr},   {cbEql, 199, 104, nullptr},  {cbBck, 145, 6, nullptr},
    {cbClr, 191, 6, nullptr},    {cbMP, 5, 104, nullptr},     {cbMS, 5, 80, nullptr},
    {cbMR, 5, 56, nullptr},      {cbMC, 5, 32, nullptr},      {cbOk, 47, 6, "btncalcok"},
    {cbCancel, 85, 6, "btncalccancel"},
};

constexpr int KeyWidth = 36;
constexpr int WideKeyWidth = 44;
constexpr int KeyHeight = 22;
constexpr int KeypadWidth = 140;
constexpr int KeypadHeight = 129;

// Captions of cbSgn to cbMC in kind order; the decimal key shows the
// locale's separator instead of its entry.
constexpr const char* CaptionTable[] = {"±", ",", "/", "*", "-", "+", "sqrt", "%",
                                        "1/x", "=", "<-", "C", "MP", "MS", "MR", "MC"};

// Relies on the kinds being contiguous in the table's order: cbNum7 gives "7", and cbMul, 3 past
// cbSgn, gives "*". cbDcm is caught before the table, so its entry there is never shown. cbOk and
// cbCancel get an empty caption.
QString CaptionOf(TCalcBtnKind Kind, char DecimalSeparator) {
  if (Kind >= cbNum0 && Kind <= cbNum9) return QString::number(Kind - cbNum0);
  if (Kind == cbDcm) return QString::fromLatin1(&DecimalSeparator, 1);
  if (Kind >= cbSgn && Kind <= cbMC) return QString::fromUtf8(CaptionTable[Kind - cbSgn]);
  return {};
}

// The calculator's texts are single-byte: a character beyond Latin-1 cannot
// be part of a number, except the blanks some documents group digits with.
std::string SingleByteText(const QString& Text) {
  std::string Bytes;
  Bytes.reserve(Text.size());
  for (const QChar Character : Text) {
    if (Character.unicode() <= 0xFF) Bytes += static_cast<char>(Character.unicode());
    else Bytes += Character.isSpace() ? ' ' : '?';
  }
  return Bytes;
}

}  // namespace

TCalculatorPanel::TCalculatorPanel(QWidget* Owner, TCalculatorLayout /*Layout*/)
    : QFrame(Owner) {
  RegisterCalcGlyphs();
  resize(ScaleToScreen(KeypadWidth), ScaleToScreen(KeypadHeight));
  SetDefaultFont(*this);
  setFrameShape(QFrame::NoFrame);

  for (const KeyPlace& Place : NormalKeypad) {
    TCalcButton* Button = CreateCalcBtn(Place.Kind);
    // Only cbBck and cbClr are 44 design pixels wide; at 144 pixels per inch a 36-wide key becomes
    // 54.
    const int Width = Place.Kind == cbBck || Place.Kind == cbClr ? WideKeyWidth : KeyWidth;
    Button->setGeometry(DesignRect(Place.Left, Place.Top, Width, KeyHeight));
    if (Place.Glyph) {
      // A glyph key drops the caption that CreateCalcBtn set and shows only the icon, at the
      // pixmap's size.
      Button->setText(QString());
      const QPixmap Glyph = CalcGlyph(QString::fromLatin1(Place.Glyph));
      Button->setIcon(Glyph);
      Button->setIconSize(Glyph.size());
      Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
  }
  // The label must exist before the callback below can dereference FMemoryLabel.
  CreateMemoryIndicator();

  FEngine.FMemoryLabel = [this](const std::string& Caption) {
    FMemoryLabel->setText(QString::fromLatin1(Caption));
    FMemoryLabel->setAccessibleName(MemoryIndicatorAccessibleName(!Caption.empty()));
  };
  FEngine.FClipboardPut = [](const std::string& Text) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(Text));
  };
  // Clipboard text reaches the engine as single bytes.
  FEngine.FClipboardGet = [] { return SingleByteText(QGuiApplication::clipboard()->text()); };
}

TCalcButton* TCalculatorPanel::CreateCalcBtn(TCalcBtnKind Kind) {
  // Owned by the panel from the start, so a failure below cannot leak it.
  auto* Button = new TCalcButton(this, Kind);
  Button->setText(CaptionOf(Kind, FEngine.Settings().DecimalSeparator));
  Button->setAccessibleName(KeyAccessibleName(Kind));
  Button->setAccessibleDescription(KeyAccessibleDescription(Kind));
  // Kind is captured by value, so each button reports its own kind.
  connect(Button, &QAbstractButton::clicked, this,
          [this, Kind] { RunReportingErrors([this, Kind] { FEngine.BtnClick(Kind); }); });
  return Button;
}

void TCalculatorPanel::CreateMemoryIndicator() {
  FMemoryPanel = new QFrame(this);
  FMemoryPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FMemoryPanel->setLineWidth(1);
  FMemoryPanel->setGeometry(DesignRect(6, 7, 34, 20));

  FMemoryLabel = new QLabel(FMemoryPanel);
  FMemoryLabel->setGeometry(DesignRect(3, 3, 26, 14));
  FMemoryLabel->setAlignment(Qt::AlignCenter);
  // SetDefaultFont made the panel's font bold; the label takes that font with bold cleared.
  QFont Regular = font();
  Regular.setBold(false);
  FMemoryLabel->setFont(Regular);
  FMemoryLabel->setAccessibleName(MemoryIndicatorAccessibleName(false));
}

TCalcButton* TCalculatorPanel::FindButton(char Key) const {
  // ',', '.' and the locale separator all map to '.', Enter maps to '=' and Escape to 'C'. Letters
  // are then upper-cased, so either case matches.
  if (Key == ',' || Key == '.' || Key == FEngine.Settings().DecimalSeparator) Key = '.';
  else if (Key == '\r') Key = '=';
  else if (Key == '\x1b') Key = 'C';
  if (Key >= 'a' && Key <= 'z') Key = static_cast<char>(Key - 'a' + 'A');

  // The character's position in ButtonChars is compared with each button's Tag. A '\0' key finds
  // nothing even if ButtonChars holds one.
  const std::string_view Chars(ButtonChars, ButtonCharCount);
  const auto Tag = Chars.find(Key);
  if (Key == '\0' || Tag == std::string_view::npos) return nullptr;
  // Non-button children fail the cast and are skipped; the first match wins.
  for (QObject* Child : children()) {
    auto* Button = qobject_cast<TCalcButton*>(Child);
    if (Button && Button->Tag() == static_cast<int>(Tag)) return Button;
  }
  return nullptr;
}

void TCalculatorPanel::CalcKeyPress(QObject* /*Sender*/, char& Key) {
  if (TCalcButton* Button = FindButton(Key)) {
    Button->click();
  } else {
    FEngine.CalcKey(Key);
  }
}

}  // namespace valuepad
