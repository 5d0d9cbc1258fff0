#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace valuepad {

// The application's title, shown on its message boxes.
void SetApplicationTitle(const QString& Title);
QString ApplicationTitle();

// The application-wide error report: a modal message box with the error's
// message. The calculator stays open behind it.
void ReportApplicationError(const QString& Message);
// The same report for a caught exception, whose message is in the locale's
// encoding.
void ReportApplicationError(const std::exception& Failure);

// Runs one piece of event handling; an exception that escapes it is reported
// and goes no further, since Qt's event loop cannot carry exceptions.
void RunReportingErrors(const std::function<void()>& Handler);

}  // namespace valuepad
