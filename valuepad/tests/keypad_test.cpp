/*
 * Qt Test suite for the calculator window and its keypad panel. It checks each key's place,
 * caption, glyph pixels and tag against the tables below, then the memory indicator, the window's
 * size and position, and how typed characters and mouse clicks reach the display. Panel-only tests
 * build a TCalculatorPanel with no parent and call it directly. Tests that send key or mouse
 * events first show a TCalculatorForm and wait until it is exposed, and the error test arms a
 * timer that answers the modal message box so the run does not block.
 */
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <map>
#include <set>
#include <vector>

#include "calculator_test_support.h"
#include "engine/number_settings.h"
#include "window/calculator_form.h"
#include "window/screen_metrics.h"

using namespace valuepad;
using valuepad::testing::ButtonOfKind;
using valuepad::testing::Click;
using valuepad::testing::DismissNextMessageBox;

namespace {

// One row of the expected keypad: position and width in design units, with the height of 22
// supplied by the test. Exactly one of Caption and Glyph is used, and TagChar is looked up in
// ButtonChars to give the expected tag.
struct Key {
  TCalcBtnKind Kind;
  int Left, Top, Width;
  const char* Caption;  // nullptr: the key shows a glyph
  const char* Glyph;
  int TagChar;  // -1: no tag
};

// Twenty-eight rows, one per expected direct child button; the first test compares this count with
// the panel's buttons, so a key added to the panel needs a row here.
const std::vector<Key>& KeypadTable() {
  static const std::vector<Key> Table = {
      {cbOk, 47, 6, 36, nullptr, "btncalcok", -1},
      {cbCancel, 85, 6, 36, nullptr, "btncalccancel", -1},
      {cbBck, 145, 6, 44, "<-", nullptr, '\b'},
      {cbClr, 191, 6, 44, "C", nullptr, 'C'},
      {cbMC, 5, 32, 36, "MC", nullptr, -1},
      {cbNum7, 47, 32, 36, "7", nullptr, '7'},
      {cbNum8, 85, 32, 36, "8", nullptr, '8'},
      {cbNum9, 123, 32, 36, "9", nullptr, '9'},
      {cbDiv, 161, 32, 36, "/", nullptr, '/'},
      {cbSqr, 199, 32, 36, "sqrt", nullptr, 'Q'},
      {cbMR, 5, 56, 36, "MR", nullptr, -1},
      {cbNum4, 47, 56, 36, "4", nullptr, '4'},
      {cbNum5, 85, 56, 36, "5", nullptr, '5'},
      {cbNum6, 123, 56, 36, "6", nullptr, '6'},
      {cbMul, 161, 56, 36, nullptr, "btncalcmul", '*'},
      {cbPcnt, 199, 56, 36, "%", nullptr, '%'},
      {cbMS, 5, 80, 36, "MS", nullptr, -1},
      {cbNum1, 47, 80, 36, "1", nullptr, '1'},
      {cbNum2, 85, 80, 36, "2", nullptr, '2'},
      {cbNum3, 123, 80, 36, "3", nullptr, '3'},
      {cbSub, 161, 80, 36, nullptr, "btncalcmin", '-'},
      {cbRev, 199, 80, 36, "1/x", nullptr, 'R'},
      {cbMP, 5, 104, 36, "MP", nullptr, -1},
      {cbNum0, 47, 104, 36, "0", nullptr, '0'},
      {cbSgn, 85, 104, 36, nullptr, "btncalcpmin", '_'},
      {cbDcm, 123, 104, 36, "", nullptr, '.'},  // caption: the locale's separator
      {cbAdd, 161, 104, 36, nullptr, "btncalcplus", '+'},
      {cbEql, 199, 104, 36, "=", nullptr, '='},
  };
  return Table;
}

// Black pixels of each glyph as (row, first column, last column), from 1.
struct Span {
  int Row, First, Last;
};
struct GlyphShape {
  int Width;
  std::vector<Span> Spans;
};

// Builds one span per listed row, each covering columns First to Last; for example Rows({6, 7}, 2,
// 9) gives two spans of eight pixels.
std::vector<Span> Rows(std::initializer_list<int> RowList, int First, int Last) {
  std::vector<Span> Spans;
  for (int Row : RowList) Spans.push_back({Row, First, Last});
  return Spans;
}

// Concatenates span lists in order; overlaps are harmless because the pixel test only asks whether
// any span covers a pixel.
std::vector<Span> Join(std::initializer_list<std::vector<Span>> Parts) {
  std::vector<Span> All;
  for (const auto& Part : Parts) All.insert(All.end(), Part.begin(), Part.end());
  return All;
}

// Expected glyph images keyed by the Glyph names in KeypadTable; every image is 13 rows high and
// Width columns wide.
const std::map<QString, GlyphShape>& GlyphTable() {
  static const std::map<QString, GlyphShape> Table = {
      {"btncalcok", {13, {{3, 11, 12}, {4, 10, 12}, {5, 9, 11}, {6, 8, 10}, {7, 2, 3}, {7, 7, 9},
                          {8, 2, 4}, {8, 6, 8}, {9, 3, 7}, {10, 4, 6}, {11, 5, 5}}}},
      {"btncalccancel", {11, {{3, 2, 3}, {3, 9, 10}, {4, 2, 4}, {4, 8, 10}, {5, 3, 5}, {5, 7, 9},
                              {6, 4, 8}, {7, 5, 7}, {8, 4, 8}, {9, 3, 5}, {9, 7, 9},
                              {10, 2, 4}, {10, 8, 10}, {11, 2, 3}, {11, 9, 10}}}},
      {"btncalcplus", {10, Join({Rows({6, 7}, 2, 9), Rows({3, 4, 5, 8, 9, 10}, 5, 6)})}},
      {"btncalcmin", {10, Rows({6, 7}, 2, 9)}},
      {"btncalcmul", {9, {{4, 2, 3}, {4, 7, 8}, {5, 2, 4}, {5, 6, 8}, {6, 3, 7}, {7, 4, 6},
                          {8, 3, 7}, {9, 2, 4}, {9, 6, 8}, {10, 2, 3}, {10, 7, 8}}}},
      {"btncalcpmin", {10, Join({Rows({2, 3, 4, 7, 8, 9}, 5, 6), Rows({5, 6, 11, 12}, 2, 9)})}},
  };
  return Table;
}

QString DisplayOf(const TCalculatorForm& Form) { return Form.FDisplayLabel->text(); }

}  // namespace

class KeypadTest : public QObject {
  Q_OBJECT

 private slots:
  // Looks each key up by kind rather than by creation order, and the QVERIFY2 messages carry the
  // kind's number to name a missing or wrong key.
  void EveryKeyAtItsPlaceWithCaptionGlyphAndTag() {
    TCalculatorPanel Panel(nullptr, clNormal);
    const auto Buttons = Panel.findChildren<TCalcButton*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(Buttons.size(), qsizetype(KeypadTable().size()));
    const QString Separator(QChar::fromLatin1(ProcessNumberSettings().DecimalSeparator));
    for (const Key& Expected : KeypadTable()) {
      TCalcButton* Button = ButtonOfKind(Panel, Expected.Kind);
      const QByteArray Name = QByteArray::number(Expected.Kind);
      QVERIFY2(Button, Name);
      QCOMPARE(Button->geometry(), DesignRect(Expected.Left, Expected.Top, Expected.Width, 22));
      // A key's tag is the index of its TagChar in ButtonChars, for example the position of '7' in
      // that string for the 7 key, and -1 when the row has no tag.
      const int ExpectedTag =
          Expected.TagChar < 0 ? -1 : int(std::string_view(ButtonChars).find(char(Expected.TagChar)));
      QCOMPARE(Button->Tag(), ExpectedTag);
      QCOMPARE(Button->focusPolicy(), Qt::NoFocus);
      // The decimal key's caption is the process's own separator, so its table caption is empty
      // and the expected text comes from ProcessNumberSettings.
      if (Expected.Caption) {
        QCOMPARE(Button->text(),
                 Expected.Kind == cbDcm ? Separator : QString::fromUtf8(Expected.Caption));
        QVERIFY2(Button->icon().isNull(), Name);
      } else {
        QCOMPARE(Button->text(), QString());
        const GlyphShape& Shape = GlyphTable().at(QString::fromLatin1(Expected.Glyph));
        // The icon is drawn at the button's icon size and must come out exactly Width by 13 pixels
        // for the pixel loop below to line up with the spans.
        const QImage Image = Button->icon().pixmap(Button->iconSize()).toImage();
        QCOMPARE(Image.size(), QSize(Shape.Width, 13));
        for (int Row = 1; Row <= 13; ++Row) {
          for (int Column = 1; Column <= Shape.Width; ++Column) {
            bool Black = false;
            for (const Span& S : Shape.Spans)
              Black = Black || (S.Row == Row && Column >= S.First && Column <= S.Last);
            const QColor Pixel = Image.pixelColor(Column - 1, Row - 1);
            const QByteArray Where = QByteArray(Expected.Glyph) + " row " +
                                     QByteArray::number(Row) + " column " +
                                     QByteArray::number(Column);
            // Covered pixels must be pure black and all others fully transparent, so any grey edge
            // or coloured fill fails, with the glyph, row and column in the message.
            QVERIFY2(Black ? Pixel == QColor(Qt::black) : Pixel.alpha() == 0, Where);
          }
        }
      }
    }
  }

  void TagsAreTheButtonsIndexInButtonChars() {
    TCalculatorPanel Panel(nullptr, clNormal);
    std::set<int> Tags;
    // This search includes all descendants, and buttons with a negative tag are skipped; every
    // remaining tag must equal the kind's number minus one, and the set size confirms
    // ButtonCharCount distinct tags.
    for (TCalcButton* Button : Panel.findChildren<TCalcButton*>()) {
      if (Button->Tag() < 0) continue;
      QCOMPARE(Button->Tag(), int(Button->Kind()) - 1);
      Tags.insert(Button->Tag());
    }
    QCOMPARE(Tags.size(), std::size_t(ButtonCharCount));
  }

  void MemoryIndicatorShowsTheMemory() {
    TCalculatorPanel Panel(nullptr, clNormal);
    QCOMPARE(Panel.FMemoryPanel->geometry(), DesignRect(6, 7, 34, 20));
    QCOMPARE(Panel.FMemoryLabel->geometry(), DesignRect(3, 3, 26, 14));
    QVERIFY(!Panel.FMemoryLabel->font().bold());
    QCOMPARE(Panel.FMemoryLabel->text(), QString());
    // Storing 5 with MS shows "M" in the indicator; MC then empties it again.
    ButtonOfKind(Panel, cbNum5)->click();
    ButtonOfKind(Panel, cbMS)->click();
    QCOMPARE(Panel.FMemoryLabel->text(), QString("M"));
    ButtonOfKind(Panel, cbMC)->click();
    QCOMPARE(Panel.FMemoryLabel->text(), QString());
  }

  void WindowHasItsSizeFontAndDisplay() {
    TCalculatorForm Form(nullptr);
    // The window's minimum and maximum sizes are expected equal, so it has one fixed size.
    QCOMPARE(Form.size(), QSize(ScaleToScreen(242), ScaleToScreen(159)));
    QCOMPARE(Form.minimumSize(), Form.maximumSize());
    QCOMPARE(Form.windowTitle(), QString("Calculator"));
    QVERIFY(Form.font().bold());
    QCOMPARE(Form.font().pointSize(), 8);
    QCOMPARE(Form.FDisplayPanel->geometry(), DesignRect(6, 6, 230, 23));
    QCOMPARE(Form.FDisplayLabel->geometry(), DesignRect(5, 2, 217, 15));
    QCOMPARE(DisplayOf(Form), QString("0"));
    const QSize Screen = QGuiApplication::primaryScreen()->size();
    // The window is expected centred on the primary screen, using integer halves of both sizes.
    QCOMPARE(Form.pos(), QPoint(Screen.width() / 2 - Form.width() / 2,
                                Screen.height() / 2 - Form.height() / 2));
    // The keypad sits at the bottom of the main panel at its own height.
    const QRect Keypad = Form.FCalcPanel->geometry();
    QCOMPARE(Keypad.height(), ScaleToScreen(129));
    // bottom() is top plus height minus one, so adding the frame width puts the keypad's last row
    // right on the main panel's inner frame edge.
    QCOMPARE(Keypad.bottom() + Form.FMainPanel->frameWidth(), Form.FMainPanel->height() - 1);
  }

  void FindButtonMapsTypedCharacters_data() {
    QTest::addColumn<int>("Typed");
    QTest::addColumn<int>("Kind");  // cbNone: no button
    // Both cases of q reach the square root, Enter and Escape map to = and C, comma and point both
    // map to the decimal key whatever the locale, and letters such as x or E and the control
    // characters have no button.
    const std::vector<std::pair<const char*, std::pair<char, TCalcBtnKind>>> Rows = {
        {"q", {'q', cbSqr}},        {"Q", {'Q', cbSqr}},   {"r", {'r', cbRev}},
        {"c", {'c', cbClr}},        {"Enter", {'\r', cbEql}}, {"Escape", {'\x1b', cbClr}},
        {"backspace", {'\b', cbBck}}, {"comma", {',', cbDcm}}, {"point", {'.', cbDcm}},
        {"underscore", {'_', cbSgn}}, {"percent", {'%', cbPcnt}}, {"digit", {'7', cbNum7}},
        {"other letter", {'x', cbNone}}, {"E", {'E', cbNone}}, {"copy", {'\x03', cbNone}},
        {"paste", {'\x16', cbNone}}, {"NUL", {'\0', cbNone}},
    };
    for (const auto& [Name, Row] : Rows) QTest::newRow(Name) << int(Row.first) << int(Row.second);
  }

  void FindButtonMapsTypedCharacters() {
    QFETCH(int, Typed);
    QFETCH(int, Kind);
    TCalculatorPanel Panel(nullptr, clNormal);
    TCalcButton* Found = Panel.FindButton(char(Typed));
    if (Kind == cbNone) {
      QVERIFY(!Found);
    } else {
      QVERIFY(Found);
      QCOMPARE(int(Found->Kind()), Kind);
    }
  }

  void TypedKeysDriveTheDisplay_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Shown");
    QTest::newRow("sum with Enter") << "12+30\r" << "42";
    QTest::newRow("q is the square root") << "9q" << "3";
    QTest::newRow("r is the reciprocal") << "4r" << "0.25";
    QTest::newRow("c clears") << "45c" << "0";
    QTest::newRow("Escape clears") << "45\x1b" << "0";
    QTest::newRow("backspace") << "456\b" << "45";
    QTest::newRow("comma and point add one separator") << "1,.5" << "1.5";
    QTest::newRow("minus sign key") << "9_" << "-9";
  }

  void TypedKeysDriveTheDisplay() {
    QFETCH(QString, Typed);
    QFETCH(QString, Shown);
    // The expected texts use ".", and the "1,." case relies on the second separator being ignored,
    // so other locales skip.
    if (ProcessNumberSettings().DecimalSeparator != '.') QSKIP("needs the separator \".\"");
    TCalculatorForm Form(nullptr);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    for (const QChar Character : Typed) {
      const char Key = char(Character.unicode());
      if (Key == '\r') QTest::keyClick(&Form, Qt::Key_Return);
      else if (Key == '\x1b') QTest::keyClick(&Form, Qt::Key_Escape);
      else if (Key == '\b') QTest::keyClick(&Form, Qt::Key_Backspace);
      else QTest::keyClicks(&Form, QString(Character));
    }
    QCOMPARE(DisplayOf(Form), Shown);
    // Enter and Escape are calculator keys: the window stays open.
    QVERIFY(Form.isVisible());
    // result() still holding mrNone shows that neither Enter nor Escape ended the form.
    QCOMPARE(Form.result(), int(mrNone));
  }

  void CharactersWithoutAButtonReachCalcKey() {
    TCalculatorPanel Panel(nullptr, clNormal);
    std::string Seen;
    // The hook records every character the engine receives, so the test sees exactly what
    // CalcKeyPress passes on.
    Panel.Engine().FOnCalcKey = [&Seen](TCalculatorEngine&, char& Key) { Seen += Key; };
    // Characters go straight to CalcKeyPress without key events, so no window needs to be shown.
    for (char Key : std::string("x\x03\x16qE")) Panel.CalcKeyPress(&Panel, Key);
    // "q" went through the square-root button, which hands the engine "Q".
    QCOMPARE(QByteArray::fromStdString(Seen), QByteArray("x\x03\x16QE"));
  }

  void ClickedKeysWorkWithTheMouse() {
    TCalculatorForm Form(nullptr);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    // 7 times 6 gives 42 through real mouse clicks on the keys.
    for (TCalcBtnKind Kind : {cbNum7, cbMul, cbNum6, cbEql}) Click(Form, Kind);
    QCOMPARE(DisplayOf(Form), QString("42"));
  }

  void ConversionErrorIsReportedAndTheWindowStaysOpen() {
    TCalculatorForm Form(nullptr);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    TCalculatorEngine& Engine = Form.FCalcPanel->Engine();
    // Recall 1E20 from the memory and add a separator: no number any more.
    Engine.FMemory = 1e20;
    Click(Form, cbMR);
    QTest::keyClicks(&Form, ".");
    const QString Shown = DisplayOf(Form);
    QString Message;
    // Armed before the key that raises the error, since a modal box would otherwise wait with
    // nothing to answer it.
    DismissNextMessageBox(Message);
    QTest::keyClicks(&Form, "+");
    // The message quotes the display text exactly as it stood before the failing operator.
    QCOMPARE(Message, "\"" + Shown + "\" is an invalid float");
    QVERIFY(Form.isVisible());
    QTest::keyClicks(&Form, "5");
    // After the error the next digit starts a new entry, so the display shows only 5.
    QCOMPARE(DisplayOf(Form), QString("5"));
  }
};

QTEST_MAIN(KeypadTest)
#include "keypad_test.moc"
