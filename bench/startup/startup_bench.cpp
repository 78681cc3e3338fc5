// Cold start to the first frame: dravik-finance next to an empty Qt Quick window built the
// same way. Each run spawns a fresh process with an empty HOME (so the app opens a new store
// and takes its sign-in path), offscreen, with DRAVIK_EXIT_AFTER_FIRST_FRAME=1; the process
// prints "first-frame-ms <ms>" once its first frame is swapped and quits. The first frame is
// the splash; bench_startup_probe (the same application) also times the first frame that
// shows the entry screen behind it. The programs take turns, after one untimed round so that
// none pays for a cold file cache.
//
//   bench_startup
//
// Counters (medians over the runs): app_ms and empty_ms from spawn to the first-frame line,
// ratio = app_ms / empty_ms; entry_ms from spawn to the entry screen's frame and
// entry_ratio = entry_ms / empty_ms; *_exit_ms from spawn to exit; *_main_ms as the process
// itself measured it, from main() to the swap. The label names what those frames showed.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace dravik {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 60000;
constexpr const char* kFirstFrame = "first-frame-ms ";
constexpr const char* kEntryFrame = "entry-frame-ms ";

struct Run {
    double frameMs = 0; // spawn to the marked line on the pipe
    double exitMs = 0; // spawn to the exit
    double mainMs = 0; // as printed: main() to the swap
    std::string output; // everything the program printed
};

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::vector<std::string> childEnvironment(const std::string& home)
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv(*e);
        const auto eq = kv.find('=');
        if (eq != std::string::npos)
            env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // Never the user's own documents, settings or caches.
    env["HOME"] = home;
    env["XDG_CONFIG_HOME"] = home + "/.config";
    env["XDG_DATA_HOME"] = home + "/.local/share";
    env["XDG_CACHE_HOME"] = home + "/.cache";
    env["XDG_STATE_HOME"] = home + "/.local/state";
    env["XDG_RUNTIME_DIR"] = home + "/runtime";
    env["QT_QPA_PLATFORM"] = "offscreen";
    if (env.find("QT_QUICK_BACKEND") == env.end())
        env["QT_QUICK_BACKEND"] = "software";
    env["DRAVIK_EXIT_AFTER_FIRST_FRAME"] = "1";
    std::vector<std::string> out;
    for (const auto& [k, v] : env)
        out.push_back(k + "=" + v);
    return out;
}

// Runs `exe` once and times the line starting with `marker`.
std::optional<Run> launch(const char* exe, const char* marker, std::string& error)
{
    char pattern[] = "/tmp/dravik-startup-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "mkdtemp failed";
        return std::nullopt;
    }
    const std::string home = pattern;
    std::filesystem::create_directories(home + "/runtime");
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    struct Cleanup {
        std::string dir;
        ~Cleanup()
        {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{home};

    std::vector<std::string> envStrings = childEnvironment(home);
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exeCopy = exe;
    char* argv[] = {exeCopy.data(), nullptr};

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return std::nullopt;
    }
    const std::string logPath = home + "/stderr.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(
        &actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t pid = 0;
    const Clock::time_point t0 = Clock::now();
    const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        error = std::string("cannot start ") + exe + ": " + std::strerror(spawned);
        return std::nullopt;
    }

    Run run;
    std::string& output = run.output;
    bool marked = false;
    bool timedOut = false;
    for (;;) {
        const int left = kTimeoutMs - int(msSince(t0));
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, left) <= 0)
            continue;
        char buf[512];
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0)
            break; // the child closed its output: it is exiting
        output.append(buf, std::size_t(n));
        if (!marked) {
            const auto at = output.find(marker);
            if (at != std::string::npos && output.find('\n', at) != std::string::npos) {
                run.frameMs = msSince(t0);
                run.mainMs = std::atof(output.c_str() + at + std::strlen(marker));
                marked = true;
            }
        }
    }
    close(pipeFds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitMs = msSince(t0);

    if (timedOut || !marked || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = std::string(exe) + (timedOut ? ": timed out" : ": no first frame or failed");
        return std::nullopt;
    }
    return run;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The words after the number on the line starting with `marker`.
std::string screensAfter(const std::string& output, const char* marker)
{
    const auto at = output.find(marker);
    if (at == std::string::npos)
        return "?";
    const auto from = output.find(' ', at + std::strlen(marker));
    const auto to = output.find('\n', at);
    return from == std::string::npos || from >= to ? "?" : output.substr(from + 1, to - from - 1);
}

struct Program {
    const char* exe;
    const char* marker;
    std::vector<Run> runs;
};

void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    Program programs[] = {
        {DRAVIK_APP_EXE, kFirstFrame, {}},
        {DRAVIK_EMPTY_EXE, kFirstFrame, {}},
        {DRAVIK_PROBE_EXE, kEntryFrame, {}},
    };
    Program& app = programs[0];
    Program& empty = programs[1];
    Program& probe = programs[2];
    std::string error;
    for (const Program& p : programs)
        if (!launch(p.exe, p.marker, error)) {
            state.SkipWithError(error.c_str());
            return;
        }

    int round = 0;
    for (auto _ : state) {
        // Each program goes first in turn.
        bool failed = false;
        for (int k = 0; k < 3 && !failed; ++k) {
            Program& p = programs[(round + k) % 3];
            std::optional<Run> run = launch(p.exe, p.marker, error);
            failed = !run;
            if (run)
                p.runs.push_back(std::move(*run));
        }
        ++round;
        if (failed) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(app.runs.back().frameMs / 1000);
    }
    if (app.runs.empty() || empty.runs.empty() || probe.runs.empty())
        return;

    auto pick = [](const Program& p, double Run::*field) {
        std::vector<double> v;
        for (const Run& r : p.runs)
            v.push_back(r.*field);
        return median(v);
    };
    const double appMs = pick(app, &Run::frameMs);
    const double emptyMs = pick(empty, &Run::frameMs);
    const double entryMs = pick(probe, &Run::frameMs);
    state.counters["app_ms"] = appMs;
    state.counters["empty_ms"] = emptyMs;
    state.counters["ratio"] = appMs / emptyMs;
    state.counters["entry_ms"] = entryMs;
    state.counters["entry_ratio"] = entryMs / emptyMs;
    state.counters["app_exit_ms"] = pick(app, &Run::exitMs);
    state.counters["empty_exit_ms"] = pick(empty, &Run::exitMs);
    state.counters["app_main_ms"] = pick(app, &Run::mainMs);
    state.counters["empty_main_ms"] = pick(empty, &Run::mainMs);
    state.counters["entry_main_ms"] = pick(probe, &Run::mainMs);
    const std::string& out = probe.runs.back().output;
    state.SetLabel("first frame: " + screensAfter(out, kFirstFrame)
        + ", entry frame: " + screensAfter(out, kEntryFrame));
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dravik

BENCHMARK_MAIN();
