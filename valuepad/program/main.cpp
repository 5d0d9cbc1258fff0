#include <QApplication>
#include <QMetaObject>
#include <optional>
#include <string>

#include "dialog/value_pad.h"
#include "engine/format_general.h"
#include "engine/number_settings.h"
#include "program/display_start.h"
#include "program/form1.h"
#include "program/save_text_file.h"
#include "window/application_error.h"

namespace {

constexpr const char* ResultFileName = "qebodlgs-valuepad-output.do";
constexpr int ResultPrecision = 15;
constexpr int ExitInOutError = 217;

}  // namespace

int main(int argc, char* argv[]) {
  // Qt sets the process locale from the environment when the application
  // object is made; the separators are taken from the user's locale before.
  valuepad::ProcessNumberSettings();
  std::optional<valuepad::TDisplayStartWatch> DisplayStart(std::in_place, ExitInOutError);
  QApplication Application(argc, argv);
  DisplayStart.reset();
  valuepad::SetApplicationTitle(QStringLiteral("qebodialogs - calculator"));

  valuepad::TForm1 Form1;

  std::string OutputString;
  if (Form1.ValuePad1->Execute())
    OutputString = valuepad::FormatGeneral(Form1.ValuePad1->Value(), ResultPrecision);

  try {
    valuepad::SaveTextFile(ResultFileName, OutputString);
  } catch (const valuepad::InOutError& Failure) {
    valuepad::ReportApplicationError(Failure);
    return ExitInOutError;
  }

  // Closing the main window ends the run: it is shown for the one pass of
  // the event loop that handles the close.
  Form1.show();
  QMetaObject::invokeMethod(&Form1, &valuepad::TForm1::Button1Click, Qt::QueuedConnection);
  return Application.exec();
}
