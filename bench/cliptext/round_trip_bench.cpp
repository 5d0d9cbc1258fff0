// A write-then-read round trip of a text through libmod_cliptext, on the
// memory and on the X11 clipboard, against the same round trip made by
// xclip (`xclip -i` then `xclip -o`) in the same run.  The ratios (xclip's
// time over the module's) are printed after Google Benchmark's table.
//
// The backend is chosen once per copy of the module, at its first call, so
// each backend gets a copy of its own loaded from a file of its own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "module_descriptor.h"
#include "runtime_services.h"

namespace {

struct Module {
  ScriptFunction read = nullptr;
  ScriptFunction write = nullptr;
};

std::map<std::string, Module> g_modules;

bool load_copy(const std::string& backend) {
  const std::string copy = std::filesystem::temp_directory_path() /
                           ("libmod_cliptext_" + backend + "_" + std::to_string(getpid()) + ".so");
  std::error_code ec;
  std::filesystem::copy_file(CLIPTEXT_MODULE, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::filesystem::remove(copy, ec);
  if (!handle) return false;
  auto* table = static_cast<FunctionEntry*>(dlsym(handle, "mod_cliptext_functions_exports"));
  if (!table) return false;
  Module m;
  for (FunctionEntry* row = table; row->name; ++row) {
    if (std::string(row->name) == "CLIPBOARD_READ") m.read = row->entry;
    if (std::string(row->name) == "CLIPBOARD_WRITE") m.write = row->entry;
  }
  setenv("ORVEK_CLIPBOARD", backend.c_str(), 1);
  string_discard(m.read(nullptr, nullptr));  // fixes this copy's backend
  unsetenv("ORVEK_CLIPBOARD");
  g_modules[backend] = m;
  return true;
}

// Two texts of the size asked for, in code page 850 with the Spanish letters,
// used in turn so that a read can tell this round's text from the last one's.
std::vector<std::string> texts(std::size_t size) {
  const std::string pattern = "\168Qu\130 tal, se\164or N\163\164ez? \173Ad\161os! ";
  std::vector<std::string> out;
  for (char tag : {'A', 'B'}) {
    std::string s(1, tag);
    while (s.size() < size) s += pattern;
    s.resize(size);
    out.push_back(s);
  }
  return out;
}

void module_round_trip(benchmark::State& state, std::string backend) {
  const Module& m = g_modules.at(backend);
  const std::vector<std::string> text = texts(static_cast<std::size_t>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& t = text[i++ % 2];
    int32_t id = string_new(t.c_str());
    string_use(id);
    if (m.write(nullptr, &id) != 1) {
      state.SkipWithError("CLIPBOARD_WRITE failed");
      break;
    }
    const int32_t back = m.read(nullptr, nullptr);
    const bool same = string_get(back) == t;  // the DOS bytes come back as written
    string_discard(back);
    if (!same) {
      state.SkipWithError("CLIPBOARD_READ gave another text");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// xclip's first process can exit before its background process owns the
// clipboard: reading again until the new text shows keeps the round honest.
void xclip_round_trip(benchmark::State& state) {
  std::vector<std::string> text;
  for (const std::string& t : texts(static_cast<std::size_t>(state.range(0)))) {
    std::string utf8;  // what xclip is given: the same sentence in UTF-8
    for (unsigned char c : t) {
      static const std::map<unsigned char, const char*> letters = {
          {168, "¿"}, {130, "é"}, {164, "ñ"}, {163, "ú"}, {173, "¡"}, {161, "í"}};
      auto it = letters.find(c);
      utf8 += it != letters.end() ? it->second : std::string(1, static_cast<char>(c));
    }
    text.push_back(utf8);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& t = text[i++ % 2];
    FILE* in = popen("xclip -selection clipboard -i >/dev/null 2>&1", "w");
    if (!in) {
      state.SkipWithError("xclip cannot be started");
      break;
    }
    std::fwrite(t.data(), 1, t.size(), in);
    if (pclose(in) != 0) {
      state.SkipWithError("xclip -i failed");
      break;
    }
    std::string out;
    for (int attempt = 0; attempt < 1000 && out != t; ++attempt) {
      out.clear();
      FILE* p = popen("xclip -selection clipboard -o 2>/dev/null", "r");
      char buf[65536];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    if (out != t) {
      state.SkipWithError("xclip -o never gave the text back");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred) {
        std::string name = r.benchmark_name();
        const std::string suffix = "/real_time";
        if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
        micros[name] = r.GetAdjustedRealTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> micros;  // per round trip
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const bool have_display = std::getenv("DISPLAY") && load_copy("x11");
  if (!load_copy("memory")) {
    std::fprintf(stderr, "cannot load %s\n", CLIPTEXT_MODULE);
    return 1;
  }
  const std::vector<int64_t> sizes = {64, 1 << 20};
  std::vector<std::string> backends = {"memory"};
  if (have_display) backends.push_back("x11");
  for (const std::string& b : backends)
    benchmark::RegisterBenchmark(("module/" + b).c_str(), module_round_trip, b)->ArgsProduct({sizes})->UseRealTime()->Unit(benchmark::kMicrosecond);
  const bool have_xclip = have_display && std::system("command -v xclip >/dev/null") == 0;
  if (have_xclip)
    benchmark::RegisterBenchmark("xclip", xclip_round_trip)->ArgsProduct({sizes})->UseRealTime()->Unit(benchmark::kMicrosecond);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!have_xclip) {
    std::printf("\nno display or no xclip: no reference, no ratio\n");
    return 0;
  }
  std::printf("\nround trip (write, then read), xclip's time / the module's time:\n");
  for (const std::string& b : backends) {
    for (int64_t size : sizes) {
      const std::string name = "module/" + b + "/" + std::to_string(size);
      const std::string ref = "xclip/" + std::to_string(size);
      if (!reporter.micros.count(name) || !reporter.micros.count(ref)) continue;
      std::printf("  %-8s %8lld bytes: module %10.1f us, xclip %10.1f us, ratio %8.1f\n", b.c_str(),
                  static_cast<long long>(size), reporter.micros[name], reporter.micros[ref],
                  reporter.micros[ref] / reporter.micros[name]);
    }
  }
  return 0;
}
