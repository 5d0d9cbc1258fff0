// Whole-process start-up of valuepad: from starting the program to its
// calculator window being mapped on the X server, and the process's peak
// memory, against a minimal Qt dialog with the same number of buttons
// started in the same run. Each window is then closed with the window's
// close command, so both programs end normally.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x11_close_request.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each program is timed this many times after one untimed warm-up start; times are reported as
// medians, memory as the largest peak.
constexpr int Runs = 10;
// Median valuepad time over median dialog time must be at most this, e.g. 300 ms / 250 ms = 1.2 is
// met.
constexpr double TimeRatioTarget = 1.5;
constexpr double PeakMemoryTargetMiB = 40;

struct Sample {
  double Milliseconds;
  double PeakMiB;
};

// Both programs title their window "Calculator", so either one's window matches; a window without
// a name never does.
bool IsCalculatorWindow(Display* Connection, Window Candidate) {
  char* Name = nullptr;
  if (!XFetchName(Connection, Candidate, &Name) || !Name) return false;
  const bool Match = std::strcmp(Name, "Calculator") == 0;
  XFree(Name);
  return Match;
}


// Waits up to 30 s for the calculator window to be mapped.
Window WaitForCalculator(Display* Connection) {
  // Returns 0 when the deadline passes, which RunOnce takes as no window shown.
  const auto Deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < Deadline) {
    while (XPending(Connection)) {
      XEvent Event;
      XNextEvent(Connection, &Event);
      if (Event.type == MapNotify && IsCalculatorWindow(Connection, Event.xmap.window))
        return Event.xmap.window;
    }
    // Sleeps on the connection's socket for at most 100 ms, so the loop does not spin while no
    // event is queued, and the deadline is checked at least every 100 ms.
    pollfd Wait{ConnectionNumber(Connection), POLLIN, 0};
    poll(&Wait, 1, 100);
  }
  return 0;
}

bool RunOnce(Display* Connection, const char* Program, const char* Folder, Sample& Result) {
  // Discarding the queue means a MapNotify left over from an earlier run's window cannot be taken
  // for this run's window.
  XSync(Connection, True);  // forget the events of earlier runs
  // Taken before the fork, so the time includes fork and exec.
  const auto Start = Clock::now();
  const pid_t Child = fork();
  if (Child == 0) {
    // The child runs in the temporary folder, so any file the program writes lands there; exit
    // code 127 makes RunOnce report failure.
    if (chdir(Folder) != 0) _exit(127);
    // Forces Qt onto the X server whose root window is being watched for the map.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    execl(Program, Program, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (Child < 0) return false;
  const Window Shown = WaitForCalculator(Connection);
  const auto Mapped = Clock::now();
  if (Shown) orvek::testing::send_close_request(Connection, Shown);
  else kill(Child, SIGKILL);
  int ExitStatus = 0;
  rusage Usage{};
  // wait4 reaps the child and fills in its resource use; ru_maxrss is the child's peak resident
  // size.
  wait4(Child, &ExitStatus, 0, &Usage);
  Result.Milliseconds = std::chrono::duration<double, std::milli>(Mapped - Start).count();
  Result.PeakMiB = static_cast<double>(Usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
  // A killed child never counts as a success, and neither does any nonzero exit.
  return Shown && WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0;
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t Middle = Values.size() / 2;
  // With an even count, the two middle values are averaged, e.g. {1, 2, 3, 4} gives 2.5.
  return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

}  // namespace

int main() {
  Display* Connection = XOpenDisplay(nullptr);
  if (!Connection) {
    std::fprintf(stderr, "startup bench: no X display\n");
    return 1;
  }
  // Top-level windows are children of the root, so their MapNotify events arrive through this
  // mask.
  XSelectInput(Connection, DefaultRootWindow(Connection), SubstructureNotifyMask);
  char Folder[] = "/tmp/valuepad-bench-XXXXXX";
  if (!mkdtemp(Folder)) return 1;

  const char* Programs[2] = {VALUEPAD_PROGRAM, MINIMAL_DIALOG_PROGRAM};
  std::vector<double> Times[2], Peaks[2];
  Sample Warm;
  // The warm-up start's sample and success are ignored.
  for (const char* Program : Programs) RunOnce(Connection, Program, Folder, Warm);
  for (int Run = 0; Run < Runs; ++Run) {
    // The two programs alternate within each round, so both see the machine in much the same
    // state.
    for (int Which = 0; Which < 2; ++Which) {
      Sample Result;
      if (!RunOnce(Connection, Programs[Which], Folder, Result)) {
        std::fprintf(stderr, "startup bench: %s did not show its window and end normally\n",
                     Programs[Which]);
        return 1;
      }
      Times[Which].push_back(Result.Milliseconds);
      Peaks[Which].push_back(Result.PeakMiB);
    }
  }
  // Removes the file valuepad leaves in its working folder, so that rmdir finds the folder empty.
  std::remove((std::string(Folder) + "/qebodlgs-valuepad-output.do").c_str());
  rmdir(Folder);
  XCloseDisplay(Connection);

  const double ValuepadTime = Median(Times[0]), ReferenceTime = Median(Times[1]);
  const double ValuepadPeak = *std::max_element(Peaks[0].begin(), Peaks[0].end());
  const double ReferencePeak = *std::max_element(Peaks[1].begin(), Peaks[1].end());
  const double Ratio = ValuepadTime / ReferenceTime;
  std::printf("start to calculator shown, median of %d runs:\n", Runs);
  std::printf("  valuepad        %8.1f ms   peak memory %6.1f MiB\n", ValuepadTime, ValuepadPeak);
  std::printf("  minimal dialog  %8.1f ms   peak memory %6.1f MiB\n", ReferenceTime, ReferencePeak);
  std::printf("  time ratio valuepad / minimal dialog: %.2f (target <= %.1f) %s\n", Ratio,
              TimeRatioTarget, Ratio <= TimeRatioTarget ? "met" : "MISSED");
  std::printf("  valuepad peak memory %.1f MiB (target < %.0f MiB) %s\n", ValuepadPeak,
              PeakMemoryTargetMiB, ValuepadPeak < PeakMemoryTargetMiB ? "met" : "MISSED");
  // Exits 0 even when a target is missed; the verdict is only in the printed "met" or "MISSED".
  return 0;
}
