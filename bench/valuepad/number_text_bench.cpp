// Cost of one FormatGeneral and one ParseDecimal call, each against the C
// library's nearest equivalent timed in the same run: snprintf("%.15g") and
// strtod. The ratios are printed after Google Benchmark's own table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/format_general.h"
#include "engine/parse_decimal.h"

namespace {

using valuepad::NumberSettings;

constexpr NumberSettings Point{'.', ','};

struct ValueSet {
  const char* Name;
  std::vector<double> Values;
  std::vector<std::string> Texts;  // FormatGeneral of each value: what a display holds
};

// What the calculator shows day to day: entries, quotients, roots, money.
ValueSet Typical() {
  ValueSet Set{"typical", {0, 7, 42, -2.5, 12.75, 1.0 / 3, 2.0 / 3, std::sqrt(2.0), 0.1,
                           123456789.123456789, 999999999999999.0, 1e15, 1e20, -0.0000099,
                           0.0000123, 3.14159265358979, 1234.5, -987654.321},
               {}};
  for (const double Value : Set.Values) Set.Texts.push_back(valuepad::FormatGeneral(Value, 15, Point));
  return Set;
}

// The ends of the double range, where exact conversion has the most digits.
ValueSet Extreme() {
  ValueSet Set{"extreme", {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(), 1e-300, 1.5e-310, 1e300,
                           -7.25e-200},
               {}};
  for (const double Value : Set.Values) Set.Texts.push_back(valuepad::FormatGeneral(Value, 15, Point));
  return Set;
}

void FormatGeneralCalls(benchmark::State& State, const ValueSet* Set) {
  for (auto _ : State)
    for (const double Value : Set->Values) benchmark::DoNotOptimize(valuepad::FormatGeneral(Value, 15, Point));
  State.SetItemsProcessed(State.iterations() * static_cast<long>(Set->Values.size()));
}

void SnprintfCalls(benchmark::State& State, const ValueSet* Set) {
  char Buffer[64];
  for (auto _ : State)
    for (const double Value : Set->Values) {
      // The std::string matches what FormatGeneral hands back.
      std::snprintf(Buffer, sizeof Buffer, "%.15g", Value);
      benchmark::DoNotOptimize(std::string(Buffer));
    }
  State.SetItemsProcessed(State.iterations() * static_cast<long>(Set->Values.size()));
}

void ParseDecimalCalls(benchmark::State& State, const ValueSet* Set) {
  for (auto _ : State)
    for (const std::string& Text : Set->Texts) benchmark::DoNotOptimize(valuepad::ParseDecimal(Text, Point));
  State.SetItemsProcessed(State.iterations() * static_cast<long>(Set->Texts.size()));
}

void StrtodCalls(benchmark::State& State, const ValueSet* Set) {
  for (auto _ : State)
    for (const std::string& Text : Set->Texts) benchmark::DoNotOptimize(std::strtod(Text.c_str(), nullptr));
  State.SetItemsProcessed(State.iterations() * static_cast<long>(Set->Texts.size()));
}

// Keeps the time per call of every run, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so that logs of scripts/bench stay readable.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      const auto Items = R.counters.find("items_per_second");
      if (R.error_occurred || Items == R.counters.end()) continue;
      NanosecondsPerCall[R.benchmark_name()] = 1e9 / Items->second.value;
    }
  }
  std::map<std::string, double> NanosecondsPerCall;
};

}  // namespace

int main(int argc, char** argv) {
  static const ValueSet Sets[] = {Typical(), Extreme()};
  for (const ValueSet& Set : Sets) {
    const std::string Suffix = std::string("/") + Set.Name;
    benchmark::RegisterBenchmark(("FormatGeneral" + Suffix).c_str(), FormatGeneralCalls, &Set);
    benchmark::RegisterBenchmark(("snprintf_15g" + Suffix).c_str(), SnprintfCalls, &Set);
    benchmark::RegisterBenchmark(("ParseDecimal" + Suffix).c_str(), ParseDecimalCalls, &Set);
    benchmark::RegisterBenchmark(("strtod" + Suffix).c_str(), StrtodCalls, &Set);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();

  std::printf("\nPer call (ns) and ratio against the C library in this run:\n");
  for (const ValueSet& Set : Sets) {
    const std::string Suffix = std::string("/") + Set.Name;
    for (const auto& [Ours, Reference] : {std::pair{"FormatGeneral", "snprintf_15g"},
                                          std::pair{"ParseDecimal", "strtod"}}) {
      const auto Mine = Reporter.NanosecondsPerCall.find(Ours + Suffix);
      const auto Theirs = Reporter.NanosecondsPerCall.find(Reference + Suffix);
      if (Mine == Reporter.NanosecondsPerCall.end() || Theirs == Reporter.NanosecondsPerCall.end())
        continue;
      std::printf("  %-8s %-14s %8.1f ns  %-13s %8.1f ns  ratio %.2f\n", Set.Name, Ours,
                  Mine->second, Reference, Theirs->second, Mine->second / Theirs->second);
    }
  }
  return 0;
}
