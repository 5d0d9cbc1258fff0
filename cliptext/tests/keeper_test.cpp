// The clipboard's text outlives the script that wrote it on a display
// without a clipboard manager: the module hands it to the keeper program as
// it is unloaded.  Scripts run in the real runner; xclip is the program that
// pastes later.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <thread>

#include "desktop.h"

namespace {

using namespace clipboard_test;
namespace fs = std::filesystem;

Output run_script(const std::string& argument, const std::string& environment = "") {
  return run(environment + " " RUNNER " " SCRIPT_DIR "/write_and_end.lua '" + argument + "'");
}

std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct ProcessPlace {
  long group = -1, session = -1, terminal = -1;
};

// Fields 5 to 7 of /proc/PID/stat, after the parenthesised program name.
ProcessPlace place_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ProcessPlace p;
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string state;
  long parent;
  fields >> state >> parent >> p.group >> p.session >> p.terminal;
  return p;
}

class Keeper : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    ASSERT_EQ(end_keepers(std::chrono::milliseconds(0)), 0u) << "a keeper was left by an earlier test";
  }
  void TearDown() override {
    take_clipboard_and_let_go();
    EXPECT_EQ(end_keepers(), 0u) << "a keeper went on after losing the clipboard";
  }
};

TEST_F(Keeper, SentenceIsPastedLongAfterTheScriptEnded) {
  ASSERT_EQ(run_script("sentence").status, 0);
  const std::string utf8 = "¿Qué tal, España? ¡Olá, Él Ñandú!";
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(xclip_get().text, utf8) << "one second later";
  std::this_thread::sleep_for(std::chrono::seconds(5));
  EXPECT_EQ(xclip_get().text, utf8) << "six seconds later";
  EXPECT_EQ(xclip_get("STRING").text, "\xbfQu\xe9 tal, Espa\xf1\x61? \xa1Ol\xe1, \xc9l \xd1\x61nd\xfa!")
      << "the keeper serves Latin-1 too";
  const std::string targets = xclip_get("TARGETS").text;
  for (const char* t : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING", "TEXT"})
    EXPECT_NE(targets.find(t), std::string::npos) << t << " missing from\n" << targets;
  const std::vector<pid_t> keepers = keepers_of_this_display();
  ASSERT_EQ(keepers.size(), 1u);
  const ProcessPlace keeper = place_of(keepers[0]);
  EXPECT_NE(keeper.session, getsid(0)) << "the keeper stayed in the script's session";
  EXPECT_NE(keeper.group, getpgrp()) << "the keeper stayed in the script's process group";
  EXPECT_EQ(keeper.terminal, 0) << "the keeper holds a terminal";

  xclip_set("otro texto");
  EXPECT_EQ(end_keepers(), 0u) << "the keeper went on after xclip took the clipboard";
  EXPECT_EQ(xclip_get().text, "otro texto");
}

TEST_F(Keeper, FourMegabytesOutliveTheScript) {
  ASSERT_EQ(run_script("4MB").status, 0);
  const Output pasted = xclip_get();
  EXPECT_EQ(pasted.status, 0);
  EXPECT_TRUE(pasted.text == repeated("ñandú ¿qué? abc\n", 262144))
      << "pasted " << pasted.text.size() << " bytes";
}

// However long the keeper takes to convert a large text (the sanitizer build
// is slow at it), the script waits for it rather than dropping the text.
TEST_F(Keeper, FiftyMegabytesOutliveTheScript) {
  ASSERT_EQ(run_script("50MB").status, 0);
  const Output pasted = xclip_get();
  EXPECT_EQ(pasted.status, 0);
  EXPECT_TRUE(pasted.text == repeated("ñandú ¿qué? abc\n", 50 * 65536))
      << "pasted " << pasted.text.size() << " bytes";
}

TEST_F(Keeper, ScriptsInARowLeaveOneKeeperWithTheLastText) {
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(run_script("texto " + std::to_string(i)).status, 0) << "script " << i;
  // An older keeper ends once it sees the newer one take the clipboard.
  for (int i = 0; i < 500 && keepers_of_this_display().size() > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(keepers_of_this_display().size(), 1u);
  EXPECT_EQ(xclip_get().text, "texto 20");
}

TEST_F(Keeper, EndsWhenTheXServerGoesAway) {
  std::string display;
  const pid_t xvfb = start_private_xvfb(display);
  ASSERT_GT(xvfb, 0) << "no private Xvfb";
  const std::string shared_display = std::getenv("DISPLAY");
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(run_script("hasta luego").status, 0);
  EXPECT_EQ(keepers_of_this_display().size(), 1u);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  EXPECT_EQ(end_keepers(), 0u) << "the keeper went on without its X server";
  setenv("DISPLAY", shared_display.c_str(), 1);
}

// Installed, the modules are in <libdir>/orvek/modules/ and the keeper in
// <libdir>/orvek/.
TEST_F(Keeper, IsFoundBesideAnInstalledModule) {
  const fs::path root = fs::temp_directory_path() / ("orvek-installed-" + std::to_string(getpid()));
  const fs::path orvek_dir = root / "lib" / "orvek";
  fs::create_directories(orvek_dir / "modules");
  fs::copy_file(MODULE_FILE, orvek_dir / "modules" / fs::path(MODULE_FILE).filename(),
                fs::copy_options::overwrite_existing);
  fs::copy_file(KEEPER_FILE, orvek_dir / "orvek-clipboard-keeper", fs::copy_options::overwrite_existing);
  ASSERT_EQ(run_script("instalado", "ORVEK_MODULE_PATH=" + (orvek_dir / "modules").string()).status, 0);
  const std::vector<pid_t> keepers = keepers_of_this_display();
  ASSERT_EQ(keepers.size(), 1u);
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(keepers[0]) + "/exe"), orvek_dir / "orvek-clipboard-keeper");
  EXPECT_EQ(xclip_get().text, "instalado");
  take_clipboard_and_let_go();
  EXPECT_EQ(end_keepers(), 0u);
  fs::remove_all(root);
}

// The shutdown goes on as before the keeper existed: the text is lost,
// nothing is printed, and no keeper is left.
TEST_F(Keeper, WithoutKeeperOrDisplayTheScriptEndsAsBefore) {
  // The module alone in a folder of its own: no keeper beside it.
  const fs::path root = fs::temp_directory_path() / ("orvek-no-keeper-" + std::to_string(getpid()));
  fs::create_directories(root / "modules");
  fs::copy_file(MODULE_FILE, root / "modules" / fs::path(MODULE_FILE).filename(),
                fs::copy_options::overwrite_existing);
  struct Case {
    const char* name;
    std::string environment;
  } cases[] = {
      {"keeper missing", "ORVEK_MODULE_PATH=" + (root / "modules").string()},
      {"no display", "DISPLAY=:54321 ORVEK_CLIPBOARD="},
  };
  for (const Case& c : cases) {
    const Output out = run_script("perdido", c.environment);
    EXPECT_EQ(out.status, 0) << c.name;
    EXPECT_EQ(out.text, "") << c.name << ": printed to standard output";
    EXPECT_TRUE(keepers_of_this_display().empty()) << c.name;
    EXPECT_NE(xclip_get().text, "perdido") << c.name;
  }
  fs::remove_all(root);
}

}  // namespace
