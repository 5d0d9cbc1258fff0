// The X11 backend against other programs on a real display: xclip, and a
// small clipboard manager of the test's own.  Needs DISPLAY (scripts/test
// starts Xvfb) and runs alone: the clipboard is the whole display's.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "platform/text/cp1252.h"
#include "desktop.h"
#include "platform/clipboard/clipboard.h"
#include "support.h"

// Last: Xlib's macros (None, Bool, Status) clash with GoogleTest's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace orvek::platform;
using namespace clipboard_test;

// Some Windows-1252 text of every byte but NUL, `size` bytes long.
std::string big_cp1252(std::size_t size) {
  // Each byte is 1 + (i*7919) % 255, which lies in 1..255, so no byte is NUL. For example, i=0
  // gives 1 and i=1 gives 15.
  std::string s(size, ' ');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(1 + (i * 7919) % 255);
  return s;
}

class X11Clipboard : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  }
  void TearDown() override {
    // Taking the clipboard ends any xclip or keeper left serving it.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    // end_keepers waits up to its default 10 seconds before killing what is left.
    EXPECT_EQ(end_keepers(), 0u) << "a keeper went on after losing the clipboard";
  }
};

TEST_F(X11Clipboard, WrittenTextIsPastedByOtherPrograms) {
  ASSERT_TRUE(write_text("Canci\xf3n \xbfqu\xe9? \x80 \xd1 \x81"));
  // With no target given, xclip is expected to paste the UTF-8 form of our Windows-1252 text.
  Output utf8 = xclip_get();
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.text, "Canción ¿qué? € Ñ \u0081");
  // STRING is Latin-1, which lacks the euro sign.
  EXPECT_EQ(xclip_get("STRING").text, "Canci\xf3n \xbfqu\xe9? ? \xd1 \x81");
  EXPECT_EQ(xclip_get("TEXT").text, "Canción ¿qué? € Ñ \u0081") << "TEXT falls back to UTF-8";
  // The TARGETS output is searched by substring, so the order of the targets does not matter.
  const std::string targets = xclip_get("TARGETS").text;
  for (const char* t : {"TARGETS", "UTF8_STRING", "STRING", "TEXT", "TIMESTAMP"})
    EXPECT_NE(targets.find(t), std::string::npos) << t << " missing from\n" << targets;
  EXPECT_EQ(read_text(), "Canci\xf3n \xbfqu\xe9? \x80 \xd1 \x81") << "our own text is read back as set";
  EXPECT_EQ(formats(), std::vector<UINT>{CF_TEXT});
}

TEST_F(X11Clipboard, EmptiedClipboardOffersNoText) {
  ASSERT_TRUE(write_text("something"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  // Once emptied, nothing is offered, so xclip exits non-zero instead of pasting an empty string.
  EXPECT_NE(xclip_get().status, 0);
  EXPECT_TRUE(formats().empty());
  ASSERT_TRUE(write_text(""));
  EXPECT_EQ(xclip_get().status, 0) << "an empty text is a text";
  EXPECT_EQ(read_text(), "");
}

TEST_F(X11Clipboard, OtherProgramsTextIsReadAsWindows1252AndLeftAlone) {
  const std::string utf8 = "Espa\u00f1a \u00bfqu\u00e9? \u00c9 \u20ac \u65e5\u672c";
  // xclip_set returns only once xclip owns the clipboard, so the reads below see its text and not
  // ours.
  xclip_set(utf8);
  EXPECT_EQ(formats().front(), CF_TEXT);
  // The two characters at the end have no Windows-1252 byte and come back as '?'.
  EXPECT_EQ(read_text(), "Espa\xf1\x61 \xbfqu\xe9? \xc9 \x80 ??");
  EXPECT_EQ(read_text(), "Espa\xf1\x61 \xbfqu\xe9? \xc9 \x80 ??") << "a second read finds the same";
  // Reading converts only our own copy. The owner keeps its UTF-8 text for everyone else.
  EXPECT_EQ(xclip_get().text, utf8) << "reading changed what other programs find";
}

TEST_F(X11Clipboard, StringOnlyOwnerIsReadAsLatin1) {
  xclip_set("Se\xf1or", "STRING");
  EXPECT_EQ(read_text(), "Se\xf1or");
}

TEST_F(X11Clipboard, OwnerWithoutTextHasNoCfText) {
  // The length is given explicitly because the bytes contain NULs.
  xclip_set(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image/png");
  const std::vector<UINT> listed = formats();
  ASSERT_EQ(listed.size(), 1u) << "the picture is listed as a format of its own";
  // Values from 0xC000 up are the range of registered formats, so the picture's type is not
  // mistaken for a standard format.
  EXPECT_GE(listed[0], 0xC000u);
  EXPECT_EQ(read_text(), std::nullopt);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

TEST_F(X11Clipboard, MegabyteTextsGoBothWays) {
  // 2^20 = 1048576 bytes go out. The text read back is 1048576 + 12345 = 1060921 bytes.
  const std::string ours = big_cp1252(std::size_t{1} << 20);
  ASSERT_TRUE(write_text(ours));
  Output pasted = xclip_get();
  EXPECT_EQ(pasted.status, 0);
  // Comparing with == inside EXPECT_TRUE keeps a failure message to the sizes instead of printing
  // megabytes of text.
  EXPECT_TRUE(pasted.text == cp1252_to_utf8(ours)) << "xclip got " << pasted.text.size() << " bytes";

  const std::string theirs = big_cp1252((std::size_t{1} << 20) + 12345);
  xclip_set(cp1252_to_utf8(theirs));
  const std::optional<std::string> read = read_text();
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(*read == theirs) << "read " << read->size() << " bytes";
}

TEST_F(X11Clipboard, OpenFailsWhileAnotherThreadHoldsIt) {
  ASSERT_TRUE(write_text("before"));
  bool held = false;
  with_clipboard_held_by_other_thread([&] {
    held = true;
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_FALSE(write_text("during"));
    // Another thread holding our clipboard open does not stop the X side from answering other
    // programs.
    EXPECT_EQ(xclip_get().text, "before") << "the busy clipboard still serves other programs";
  });
  ASSERT_TRUE(held) << "the other thread could not open the clipboard";
  EXPECT_EQ(read_text(), "before");
}

TEST_F(X11Clipboard, OwnerThatNeverAnswersGivesNoText) {
  // An owner that has hung: it holds the clipboard and never reads its events.
  Display* hung = XOpenDisplay(nullptr);
  // This connection never reads its events, so requests sent to it go unanswered.
  ASSERT_NE(hung, nullptr);
  const Window w = XCreateSimpleWindow(hung, DefaultRootWindow(hung), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(hung, XInternAtom(hung, "CLIPBOARD", False), w, CurrentTime);
  // XSync makes the ownership take effect before formats() asks for it.
  XSync(hung, False);
  // An empty list and nullopt show that reads give up on the silent owner instead of waiting
  // forever.
  EXPECT_TRUE(formats().empty());
  EXPECT_EQ(read_text(), std::nullopt);
  // Writing takes ownership away from the hung window without needing its consent.
  EXPECT_TRUE(write_text("taken back")) << "the clipboard can still be taken";
  EXPECT_EQ(xclip_get().text, "taken back");
  XCloseDisplay(hung);
}

// Runs in a child process of its own with a private Xvfb that it then stops.
// Xlib would end the process when the server goes; the clipboard must just
// stop working.
void lose_the_x_server() {
  std::string display;
  const pid_t xvfb = start_private_xvfb(display);
  // Each failing step exits with its own code from 11 to 15, because EXPECT_EXIT sees only the
  // exit status.
  if (xvfb < 0) _exit(11);
  setenv("DISPLAY", display.c_str(), 1);
  if (!write_text("antes")) _exit(12);
  if (read_text() != "antes") _exit(13);
  kill(xvfb, SIGTERM);
  // After waitpid the server is gone, so the backend's connection is now dead.
  waitpid(xvfb, nullptr, 0);
  // Reads must give nothing and writes must fail, while the process keeps running to reach
  // exit(0).
  if (read_text().has_value()) _exit(14);
  if (write_text("despu\xe9s")) _exit(15);
  // exit, not _exit: LeakSanitizer then checks that the lost connection was freed.
  exit(0);
}

TEST(X11ServerLoss, ClipboardStopsWorkingAndTheProcessGoesOn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  // The threadsafe style re-runs the test binary for the death test instead of forking a process
  // that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(lose_the_x_server(), testing::ExitedWithCode(0), "");
}

// Just enough of a clipboard manager: on SAVE_TARGETS it copies the owner's
// UTF8_STRING, takes the clipboard and serves that text.
class ClipboardManager {
 public:
  // If the display cannot be opened, the constructor returns early: no thread starts and ready()
  // stays false. The manager counts as ready only if the server confirms that our window owns
  // CLIPBOARD_MANAGER. The thread starts last, after every atom is set.
  ClipboardManager() {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) return;
    win_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
    manager_ = XInternAtom(dpy_, "CLIPBOARD_MANAGER", False);
    save_targets_ = XInternAtom(dpy_, "SAVE_TARGETS", False);
    utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
    targets_ = XInternAtom(dpy_, "TARGETS", False);
    data_ = XInternAtom(dpy_, "TEST_MANAGER_DATA", False);
    XSetSelectionOwner(dpy_, manager_, win_, CurrentTime);
    ready_ = XGetSelectionOwner(dpy_, manager_) == win_;
    thread_ = std::thread([this] { run(); });
  }
  ~ClipboardManager() {
    // The thread must be joined before the display is closed, since run() still uses dpy_.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool ready() const { return ready_; }
  int saves() const { return saves_; }

 private:
  // Between bursts of events the connection is polled with a 50 ms timeout, so stop_ is noticed
  // within about 50 ms.
  void run() {
    while (!stop_) {
      while (XPending(dpy_)) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        if (ev.type == SelectionRequest) answer(ev.xselectionrequest);
      }
      pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&fd, 1, 50);
    }
  }

  void answer(const XSelectionRequestEvent& req) {
    // property stays None unless a branch below handles the request, which tells the requestor
    // that its request was refused.
    XEvent reply{};
    reply.xselection = {SelectionNotify, 0, True, dpy_, req.requestor, req.selection, req.target, None, req.time};
    // For SAVE_TARGETS, the text is first fetched from the current owner. Only then is CLIPBOARD
    // taken and the save counted.
    if (req.selection == manager_ && req.target == save_targets_) {
      if (fetch_text()) {
        XSetSelectionOwner(dpy_, clipboard_, win_, CurrentTime);
        reply.xselection.property = req.property;
        ++saves_;
      }
    } else if (req.selection == clipboard_ && req.target == utf8_) {
      XChangeProperty(dpy_, req.requestor, req.property, utf8_, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
      reply.xselection.property = req.property;
    } else if (req.selection == clipboard_ && req.target == targets_) {
      const Atom list[] = {targets_, utf8_};
      XChangeProperty(dpy_, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list), 2);
      reply.xselection.property = req.property;
    }
    // The reply is sent even on refusal, so the requestor never waits for an answer that will not
    // come.
    XSendEvent(dpy_, req.requestor, False, NoEventMask, &reply);
    XFlush(dpy_);
  }

  // The exiting owner is still serving while it waits for our answer.
  bool fetch_text() {
    // The text is asked for as UTF8_STRING into a property of our own window. The answer is then
    // polled up to 100 times, 20 ms apart, about 2 seconds in all.
    XConvertSelection(dpy_, clipboard_, utf8_, data_, win_, CurrentTime);
    XEvent ev;
    for (int i = 0; i < 100; ++i) {
      if (XCheckTypedWindowEvent(dpy_, win_, SelectionNotify, &ev)) {
        if (ev.xselection.property == None) return false;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // With True, the property is deleted after reading. The length 1 << 20 counts 32-bit
        // units. For format 8, items is the byte count.
        XGetWindowProperty(dpy_, win_, data_, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &after,
                           &data);
        text_.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  Display* dpy_ = nullptr;
  Window win_ = None;
  // The atoms are set only when the display opened.
  Atom clipboard_, manager_, save_targets_, utf8_, targets_, data_;
  bool ready_ = false;
  // stop_ and saves_ are atomic because the run thread uses them while the test thread reads or
  // sets them.
  std::atomic<bool> stop_{false};
  std::atomic<int> saves_{0};
  // text_ holds the UTF-8 bytes that were saved. It is then served to any program asking CLIPBOARD
  // for UTF8_STRING.
  std::string text_;
  std::thread thread_;
};

TEST_F(X11Clipboard, TextOutlivesItsProcessThroughTheClipboardManagerOrTheKeeper) {
  {
    ClipboardManager manager;
    ASSERT_TRUE(manager.ready());
    // std::system returns once the writer has exited. By then its handover to the manager must
    // already be done.
    ASSERT_EQ(std::system(EXIT_WRITER " 'adi\xf3s'"), 0);
    // One save shows that the writer asked the manager before ending.
    EXPECT_EQ(manager.saves(), 1);
    EXPECT_TRUE(keepers_of_this_display().empty()) << "the manager took the text, yet a keeper was started";
    // The manager, not the exited writer, now serves the text.
    EXPECT_EQ(xclip_get().text, "adiós") << "the text went with its process";
  }
  // Without a manager our keeper takes the text over, and lets go of it as
  // soon as another program takes the clipboard.
  ASSERT_EQ(std::system(EXIT_WRITER " 'sigue aqu\xed'"), 0);
  // With the manager destroyed, exactly one keeper should have taken the text.
  EXPECT_EQ(keepers_of_this_display().size(), 1u);
  EXPECT_EQ(xclip_get().text, "sigue aquí") << "the text went with its process";
  // Once the keeper loses the clipboard it should exit on its own. Then no one owns the clipboard,
  // so xclip fails.
  take_clipboard_and_let_go();
  EXPECT_EQ(end_keepers(), 0u) << "the keeper went on after losing the clipboard";
  EXPECT_NE(xclip_get().status, 0);
}

}  // namespace
