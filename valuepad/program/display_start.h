// Qt ends the process with abort() when its platform plugin can open no
// display, after several lines of its own. The program instead prints one
// line and ends with its failure status, as for the other failures that no
// message box can show.
#pragma once

namespace valuepad {

// Watches Qt's messages while it exists, which is while the application
// object is made. Qt's fatal message ends the process with `FailureStatus`
// after one line on standard error; the other messages are held back and
// passed on when the watch ends, as Qt would have printed them.
class TDisplayStartWatch {
public:
  explicit TDisplayStartWatch(int FailureStatus);
  ~TDisplayStartWatch();
  TDisplayStartWatch(const TDisplayStartWatch&) = delete;
  TDisplayStartWatch& operator=(const TDisplayStartWatch&) = delete;
};

}  // namespace valuepad
