// Measures one windowed program from the outside, as a player's machine sees it:
//   start-up   from just before the process is started to its "first frame presented"
//              line on stdout;
//   idle CPU   CPU seconds (every thread) used during --idle seconds of a still view,
//              beginning --settle seconds after the first frame;
//   peak RSS   the process's maximum resident set, from wait4 once it has been ended.
//
// Usage: window_bench [--settle S] [--idle S] -- PROGRAM ARGS...
// Prints one line: start-up in ms, peak RSS in KiB, idle CPU in ms (tab-separated).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double Now(clockid_t clock = CLOCK_MONOTONIC) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Reads the child's output until `until` (monotonic seconds) or the end of the stream,
// or until a line holds `wanted`. Returns true when the wanted line was seen.
struct Output {
    int fd;
    std::string pending;
    bool ended = false;

    bool ReadUntil(double until, const char* wanted) {
        while (!ended) {
            const double left = until - Now();
            if (left <= 0.0) return false;
            pollfd p{fd, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(left * 1000.0) + 1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                ended = true;
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const bool found =
                    wanted && std::string_view(pending.data(), end).find(wanted) != std::string_view::npos;
                pending.erase(0, end + 1);
                if (found) return true;
            }
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    double settle = 1.0;
    double idle = 5.0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if ((arg == "--settle" || arg == "--idle") && first + 1 < argc) {
            (arg == "--settle" ? settle : idle) = std::atof(argv[++first]);
            continue;
        }
        std::fprintf(stderr, "usage: window_bench [--settle S] [--idle S] -- PROGRAM ARGS...\n");
        return 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "window_bench: no program given\n");
        return 2;
    }

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("window_bench: pipe");
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);

    const double started = Now();
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failure != 0) {
        std::fprintf(stderr, "window_bench: cannot start %s: %s\n", argv[first], std::strerror(failure));
        return 1;
    }
    Output output{pipeFds[0], {}};

    int status = 0;
    auto fail = [&](const char* what) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        std::fprintf(stderr, "window_bench: %s: %s\n", argv[first], what);
        return 1;
    };
    if (!output.ReadUntil(started + 60.0, "first frame presented"))
        return fail(output.ended ? "ended before presenting a frame" : "no frame within 60 s");
    const double presented = Now();

    clockid_t cpuClock;
    if (clock_getcpuclockid(pid, &cpuClock) != 0) return fail("cannot read its CPU clock");
    output.ReadUntil(presented + settle, nullptr);
    const double cpuBefore = Now(cpuClock);
    output.ReadUntil(presented + settle + idle, nullptr);
    const double cpuAfter = Now(cpuClock);
    if (output.ended) return fail("ended during the measurement");

    kill(pid, SIGTERM);
    rusage usage{};
    output.ReadUntil(Now() + 10.0, nullptr);
    if (!output.ended) kill(pid, SIGKILL);
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("window_bench: wait4");
        return 1;
    }
    std::printf("%.1f\t%ld\t%.1f\n", (presented - started) * 1000.0, usage.ru_maxrss, (cpuAfter - cpuBefore) * 1000.0);
    return 0;
}
