/*
 * From the construction to the destruction of a TDisplayStartWatch, every Qt message goes to
 * WatchStartMessages. That handler keeps each non-fatal message, with its context, in
 * HeldMessages. It answers a fatal one with a line naming DISPLAY and an exit with the status the
 * constructor stored. The destructor puts the earlier handler back and replays the held messages.
 */
#include "program/display_start.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace valuepad {

namespace {

struct THeldMessage {
  QtMsgType Type;
  const char* Category;  // Qt's categories and source names are static
  const char* File;
  int Line;
  const char* Function;
  QString Text;
};

int WatchFailureStatus = 0;
QtMessageHandler PreviousHandler = nullptr;
std::vector<THeldMessage> HeldMessages;

void WatchStartMessages(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
  if (Type == QtFatalMsg) {
    // The lines Qt printed before are the same failure told in its terms.
    const char* Display = std::getenv("DISPLAY");
    if (Display != nullptr && *Display != '\0')
      std::fprintf(stderr, "valuepad: no display could be opened (DISPLAY=%s)\n", Display);
    else
      std::fprintf(stderr, "valuepad: no display could be opened (DISPLAY is not set)\n");
    // std::_Exit runs no destructors or exit handlers, so Qt's own abort is never reached.
    std::_Exit(WatchFailureStatus);
  }
  HeldMessages.push_back({Type, Context.category, Context.file, Context.line, Context.function, Text});
}

}  // namespace

TDisplayStartWatch::TDisplayStartWatch(int FailureStatus) {
  WatchFailureStatus = FailureStatus;
  PreviousHandler = qInstallMessageHandler(WatchStartMessages);
}

TDisplayStartWatch::~TDisplayStartWatch() {
  // The earlier handler goes back first, so the replayed messages reach it instead of landing in
  // HeldMessages again.
  qInstallMessageHandler(PreviousHandler);
  for (const THeldMessage& Message : HeldMessages) {
    const QMessageLogContext Context(Message.File, Message.Line, Message.Function, Message.Category);
    qt_message_output(Message.Type, Context, Message.Text);
  }
  HeldMessages.clear();
}

}  // namespace valuepad
