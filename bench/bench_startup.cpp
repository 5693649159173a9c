#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// Start-up of the real program against a bare Qt window of the same size. Both are built with
// the probe that ends them once their window is shown, so each run measures the time from
// spawning until "shown" arrives and the peak resident memory up to then.
//
// time_ratio = program / bare window, and memory_ratio likewise: 1.0 means the program costs no
// more than any Qt 6 window; whatever is above 1.0 is the program's own share: its windows and
// widgets, and the font set-up that drawing any text needs, which the bare window never does.
// The ratios are what to compare across machines; the absolute figures depend on the machine.

namespace {

struct Run
{
    double seconds = 0;
    long peakKiB = 0;
    std::string error;
};

Run launch(const char *path)
{
    Run run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.error = "pipe2 failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // Qt's warnings would fill the report; run a program by hand to see them.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(path), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        run.error = std::string("cannot start ") + path;
        return run;
    }

    std::string output;
    char buffer[64];
    while (output.find('\n') == std::string::npos) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, std::size_t(n));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(pipeFds[0]);

    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    // The child's figure is at least this process's own peak, which it inherits at spawning;
    // this driver stays far below a Qt program, so the figure is the child's own.
    run.peakKiB = usage.ru_maxrss;
    if (output != "shown\n" || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.error = std::string(path) + " ended before its window was shown";
    return run;
}

void BM_StartupUntilShown(benchmark::State &state)
{
    const char *const zorvek = ZORVEK_STARTUP;
    const char *const empty = EMPTY_WINDOW;
    // Untimed first runs, so that the timed ones all find the libraries and caches warm.
    for (const char *path : {zorvek, empty}) {
        const Run run = launch(path);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
    }

    double zorvekSeconds = 0;
    double emptySeconds = 0;
    double zorvekKiB = 0;
    double emptyKiB = 0;
    bool zorvekFirst = true;
    for (auto _ : state) {
        // Both run in every iteration, taking turns at going first, so they meet the same machine.
        Run z;
        Run e;
        if (zorvekFirst) {
            z = launch(zorvek);
            e = launch(empty);
        } else {
            e = launch(empty);
            z = launch(zorvek);
        }
        zorvekFirst = !zorvekFirst;
        if (!z.error.empty() || !e.error.empty()) {
            state.SkipWithError((z.error.empty() ? e.error : z.error).c_str());
            break;
        }
        state.SetIterationTime(z.seconds + e.seconds);
        zorvekSeconds += z.seconds;
        emptySeconds += e.seconds;
        zorvekKiB += double(z.peakKiB);
        emptyKiB += double(e.peakKiB);
    }
    if (state.error_occurred())
        return;

    const double runs = double(state.iterations());
    state.counters["zorvek_ms"] = zorvekSeconds / runs * 1e3;
    state.counters["empty_ms"] = emptySeconds / runs * 1e3;
    state.counters["zorvek_KiB"] = zorvekKiB / runs;
    state.counters["empty_KiB"] = emptyKiB / runs;
    state.counters["time_ratio"] = zorvekSeconds / emptySeconds;
    state.counters["memory_ratio"] = zorvekKiB / emptyKiB;
}
// The reported time is that of one pair of runs, program and bare window.
BENCHMARK(BM_StartupUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
