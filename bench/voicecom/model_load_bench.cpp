// What the trial load of the recogniser's model in a child process adds to
// setting speech up: the bare load (PocketSphinx reading the model with the
// recogniser's settings, the reference) against the trial, first in a
// process and again for a model already proven; all in the same run.
#include <pocketsphinx.h>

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

// The median of `runs` timings of `step`, in seconds.
double median_seconds(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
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
    bool loaded = true;
    // First, as in a host: the child copies a small heap. Later trials find the model proven.
    const auto first_start = Clock::now();
    loaded = loaded && !orvek::speech::model_load_failure(*model);
    const double first = std::chrono::duration<double>(Clock::now() - first_start).count();
    const double again = median_seconds(kRuns, [&] { loaded = loaded && !orvek::speech::model_load_failure(*model); });
    const double bare = median_seconds(kRuns, [&] {
        cmd_ln_t* config = orvek::speech::recognizer_config(*model);
        ps_decoder_t* decoder = config != nullptr ? ps_init(config) : nullptr;
        loaded = loaded && decoder != nullptr;
        if (decoder != nullptr) ps_free(decoder);
        if (config != nullptr) cmd_ln_free_r(config);
    });
    if (!loaded) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    std::printf("model: %s\n", model->acoustic_model.c_str());
    std::printf("bare load (reference, median of %d): %.3f s\n", kRuns, bare);
    std::printf("trial load in a child, first in the process: %.3f s (ratio %.2f)\n", first, first / bare);
    std::printf("trial for a proven model (median of %d): %.6f s (ratio %.4f)\n", kRuns, again, again / bare);
    std::printf("first speech set-up with the trial against without: ratio %.2f\n", (first + bare) / bare);
    return 0;
}
