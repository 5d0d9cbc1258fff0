#include "model_check.h"

#include <fcntl.h>
#include <poll.h>
#include <pocketsphinx.h>
#include <signal.h>
#include <sphinxbase/err.h>
#include <sphinxbase/ngram_model.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "engine_log.h"
#include "mdef_check.h"
#include "recognizer.h"

namespace orvek::speech {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The en-US model is read in a few seconds even on a loaded machine with the
// sanitizers; a child that takes this long is stuck, not slow. (A child
// forked while another thread of a sanitizer build allocates can be stuck on
// the sanitizer's allocator lock; glibc's malloc is made safe across fork.)
constexpr auto kTrialTimeout = std::chrono::seconds(60);

// The child's last line when it read every file. Its exit status alone is not
// enough: a host that ignores SIGCHLD never sees it.
constexpr const char* kReadMark = "orvek-speech: model read";

// Exit statuses of the child besides the sanitizers' own and the signals.
constexpr int kRefused = 2;  // the library refused a file
constexpr int kExited = 3;   // the library called exit

void exit_quietly() { ::_exit(kExited); }

// In the child: reads the model with the recogniser's own settings, the
// library's log going to `log_fd`. Never returns.
[[noreturn]] void read_in_child(const SpeechModel& model, int log_fd) {
    // Registered last, so run first: the host's exit handlers (stream flushes,
    // display and sound connections it shares with this copy) must not run here.
    std::atexit(exit_quietly);
    // The sanitizers' reports of what the library does wrong stay out of the host's streams.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    FILE* log = ::fdopen(log_fd, "w");
    if (log == nullptr) ::_exit(kRefused);
    std::setvbuf(log, nullptr, _IONBF, 0);  // a crash must not lose the last lines
    cmd_ln_t* config = recognizer_config(model);
    if (config == nullptr) ::_exit(kRefused);
    // The recogniser's settings quieten the library's log; here it is the
    // only way to learn which file the library could not read.
    err_set_callback(err_logfp_cb, nullptr);
    err_set_logfp(log);
    // The recogniser's settings name no vocabulary (it is loaded afterwards),
    // so the language model is read alone: building a search from it takes
    // twice as long as reading all the files.
    ps_decoder_t* decoder = ps_init(config);
    if (decoder == nullptr) ::_exit(kRefused);
    if (!model.language_model.empty() &&
        ngram_model_read(config, model.language_model.c_str(), NGRAM_AUTO, ps_get_logmath(decoder)) == nullptr) {
        ::_exit(kRefused);
    }
    std::fprintf(log, "\n%s\n", kReadMark);
    ::_exit(0);
}

struct Trial {
    std::string log;
    bool timed_out = false;
    int status = 0;
    bool status_known = false;
};

Trial run_trial(const SpeechModel& model) {
    Trial trial;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        trial.log = std::string("ERROR: cannot start the check: ") + std::strerror(errno);
        return trial;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        read_in_child(model, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    if (child < 0) {
        ::close(pipe_fds[0]);
        trial.log = std::string("ERROR: cannot start the check: ") + std::strerror(errno);
        return trial;
    }
    const auto deadline = Clock::now() + kTrialTimeout;
    char buffer[4096];
    bool ended = false;  // the child's end of the pipe is closed: it has exited
    while (!ended) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            trial.timed_out = true;
            break;
        }
        pollfd readable{pipe_fds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (got > 0) trial.log.append(buffer, static_cast<size_t>(got));
        else if (got == 0) ended = true;
        else if (errno != EINTR) break;
    }
    ::close(pipe_fds[0]);
    if (!ended) ::kill(child, SIGKILL);
    pid_t waited;
    while ((waited = ::waitpid(child, &trial.status, 0)) < 0 && errno == EINTR) {
    }
    trial.status_known = waited == child;
    return trial;
}

std::vector<std::string> log_lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The library names a file as the folder it was given, "/", and the file's name.
std::vector<std::string> model_files(const SpeechModel& model) {
    std::vector<std::string> files = {model.language_model, model.dictionary};
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(model.acoustic_model, error)) {
        files.push_back(model.acoustic_model + "/" + entry.path().filename().string());
    }
    return files;
}

bool names_language_model(const std::string& line) {
    // Its reader names the format it tries, not the file.
    return line.find("ngram_model") != std::string::npos || line.find("lm_trie") != std::string::npos;
}

bool is_error_line(const std::string& line) { return line.starts_with("ERROR: ") || line.starts_with("FATAL: "); }

// `FATAL: "mdef.c", line 537: Version error` -> `Version error`, in printable ASCII.
std::string error_text(const std::string& line) {
    const std::string text = without_source_position(line);
    std::string printable;
    for (const char c : text) {
        if (c >= 0x20 && c < 0x7F) printable += c;  // a damaged file's bytes end up in the text
        if (printable.size() >= 200) break;
    }
    return printable;
}

std::string describe_failure(const SpeechModel& model, const Trial& trial) {
    const std::vector<std::string> lines = log_lines(trial.log);
    const std::vector<std::string> files = model_files(model);
    std::string file;
    size_t named_at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The settings it prints name every file whatever it is reading.
        if (lines[i].starts_with("-") || lines[i].starts_with("[")) continue;
        size_t longest = 0;
        for (const std::string& candidate : files) {
            if (candidate.size() > longest && lines[i].find(candidate) != std::string::npos) {
                file = candidate;
                longest = candidate.size();
                named_at = i;
            }
        }
        if (longest == 0 && names_language_model(lines[i])) {
            file = model.language_model;
            named_at = i;
        }
    }
    std::string why;
    for (size_t i = named_at; i < lines.size() && why.empty(); ++i) {
        if (is_error_line(lines[i])) why = error_text(lines[i]);
    }
    if (trial.timed_out) {
        why = "the speech library did not finish reading it";
    } else if (trial.status_known && WIFSIGNALED(trial.status)) {
        why = "the speech library crashed reading it (signal " + std::to_string(WTERMSIG(trial.status)) + ")";
    } else if (trial.status_known && WIFEXITED(trial.status) && WEXITSTATUS(trial.status) != kRefused &&
               WEXITSTATUS(trial.status) != kExited) {
        why = "the speech library crashed reading it";  // a sanitizer ended the child
    } else if (why.empty()) {
        why = "the speech library refused it";
    }
    if (file.empty()) file = model.acoustic_model;  // failed before it named any file
    return fs::path(file).lexically_normal().string() + ": " + why;
}

// The model's files as they are now: a file replaced or changed since a
// trial gives another identity.
std::string identity(const SpeechModel& model) {
    std::string text;
    for (const std::string& file : model_files(model)) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) continue;
        text += file + '\0' + std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' +
                std::to_string(info.st_size) + ':' + std::to_string(info.st_mtim.tv_sec) + '.' +
                std::to_string(info.st_mtim.tv_nsec) + '\n';
    }
    return text;
}

// Models whose files a child read: a process that sets speech up again (a
// module unloaded and loaded) does not pay for the check again.
std::mutex loaded_mutex;
std::set<std::string> loaded_models;

}  // namespace

std::optional<std::string> model_load_failure(const SpeechModel& model) {
    const std::string files = identity(model);
    {
        std::lock_guard lock(loaded_mutex);
        if (loaded_models.contains(files)) return std::nullopt;
    }
    const std::string mdef = model.acoustic_model + "/mdef";
    if (const std::optional<std::string> problem = binary_mdef_problem(mdef)) {
        return fs::path(mdef).lexically_normal().string() + ": " + *problem;
    }
    const Trial trial = run_trial(model);
    if (trial.log.find(kReadMark) == std::string::npos) return describe_failure(model, trial);
    std::lock_guard lock(loaded_mutex);
    loaded_models.insert(files);
    return std::nullopt;
}

}  // namespace orvek::speech
