// What checking the recogniser's model costs at speech set-up: the bare load
// (PocketSphinx reading the model with the recogniser's settings, the
// reference) against the check (size checks, then the files read in a child
// process), each the first of a fresh process as in a host, in the same run;
// and the check of a model already proven in the process.
#include <pocketsphinx.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/speech/model_check.h"
#include "platform/speech/recognizer.h"
#include "platform/speech/speech_model.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median time of `runs` fresh processes doing `step`; false from the step
// fails the whole measurement.
double median_in_fresh_processes(int runs, const std::function<bool()>& step, bool& ok) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(seconds([&] {
            const pid_t child = ::fork();
            if (child == 0) ::_exit(step() ? 0 : 1);
            int status = 0;
            ::waitpid(child, &status, 0);
            ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    const auto model = orvek::speech::find_speech_model(orvek::speech::kDefaultModelFolder);
    if (!model) {
        std::fprintf(stderr, "no speech model in %s\n", orvek::speech::kDefaultModelFolder);
        return 1;
    }
    constexpr int kRuns = 5;
    bool ok = true;
    const double bare = median_in_fresh_processes(kRuns, [&] {
        cmd_ln_t* config = orvek::speech::recognizer_config(*model);
        return config != nullptr && ps_init(config) != nullptr;
    }, ok);
    const double check = median_in_fresh_processes(kRuns, [&] {
        return !orvek::speech::model_load_failure(*model);
    }, ok);
    ok = ok && !orvek::speech::model_load_failure(*model);
    std::vector<double> again;
    for (int i = 0; i < kRuns; ++i) {
        again.push_back(seconds([&] { ok = ok && !orvek::speech::model_load_failure(*model); }));
    }
    std::sort(again.begin(), again.end());
    if (!ok) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    std::printf("model: %s\n", model->acoustic_model.c_str());
    std::printf("bare load, first in a process (reference, median of %d): %.3f s\n", kRuns, bare);
    std::printf("check, first in a process (median of %d): %.3f s (ratio %.2f)\n", kRuns, check, check / bare);
    std::printf("check of a model proven in the process (median of %d): %.6f s\n", kRuns, again[kRuns / 2]);
    std::printf("first speech set-up with the check against without: ratio %.2f\n", (check + bare) / bare);
    return 0;
}
