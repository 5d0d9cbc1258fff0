/*
 * Keeps one process-wide application title for message boxes, falling back to the application name
 * while it is empty, and shows errors in a critical message box. RunReportingErrors turns a
 * std::exception thrown from a handler into such a box.
 */
#include "window/application_error.h"

#include <QApplication>
#include <QMessageBox>

namespace valuepad {

namespace {

QString& TitleStorage() {
  static QString Title;
  return Title;
}

}  // namespace

void SetApplicationTitle(const QString& Title) { TitleStorage() = Title; }

QString ApplicationTitle() {
  return TitleStorage().isEmpty() ? QCoreApplication::applicationName() : TitleStorage();
}

void ReportApplicationError(const QString& Message) {
  QMessageBox::critical(QApplication::activeWindow(), ApplicationTitle(), Message);
}

void ReportApplicationError(const std::exception& Failure) {
  ReportApplicationError(QString::fromLocal8Bit(Failure.what()));
}

void RunReportingErrors(const std::function<void()>& Handler) {
  try {
    Handler();
  } catch (const std::exception& Failure) {
    ReportApplicationError(Failure);
  }
}

}  // namespace valuepad
