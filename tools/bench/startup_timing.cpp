// Start-up time of the game next to a bare SDL2 program: each command is started in turn (A B C,
// then C B A, ...), with first_present_probe preloaded, and timed from just before it is started
// to its first presented frame. Prints each command's median (min..max) time to first present,
// its CPU seconds over the whole run, its peak memory (largest resident set) by its first present
// and over the whole run, and the medians of the pair-by-pair ratios to the bare program of the
// time and of the peak by the first present. The peak by the first present is the start's
// memory: it leaves out whatever a run does after its first frame (a screenshot's read-back, a
// level).
// Run by hand, headless:
//
//   export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
//   build/tools/bench/startup_timing -n 15 -- build/hosts/desktop/curbside --headless
//       --overwrite --screenshot /tmp/shot.png --after 0          (one line)
//
// Options: -n RUNS (default 10), --baseline 'COMMAND' (default: bare_sdl_start next to this
// program), --also 'COMMAND' (another build of the game, say, timed in the same rounds; may be
// repeated). COMMAND strings are split at spaces.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
    double presentMs = 0;    // start to first present
    double cpuSeconds = 0;   // user + system, whole process
    double startPeakMb = 0;  // largest resident set by the first present
    double peakMb = 0;       // largest resident set over the whole run
};

struct Command {
    std::string label;
    std::vector<std::string> argv;
    std::vector<Run> runs;
};

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::vector<std::string> splitWords(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// One run; nullopt (with the reason printed) when the command never presented.
std::optional<Run> runOnce(const Command& c, const std::string& probe) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("startup_timing: pipe");
        return std::nullopt;
    }
    const long long start = monotonicNs();
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_timing: fork");
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        setenv("LD_PRELOAD", probe.c_str(), 1);
        setenv("CURBSIDE_PRESENT_FD", std::to_string(fds[1]).c_str(), 1);
        if (std::FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (text.empty()) {
        std::fprintf(stderr, "startup_timing: %s never presented a frame (exit status %d)\n",
                     c.label.c_str(), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return std::nullopt;
    }
    Run r;
    // "<clock ns> <peak kB>"
    long long presentNs = 0, startPeakKb = 0;
    if (std::sscanf(text.c_str(), "%lld %lld", &presentNs, &startPeakKb) < 1) {
        std::fprintf(stderr, "startup_timing: %s: the probe wrote \"%s\"\n", c.label.c_str(),
                     text.c_str());
        return std::nullopt;
    }
    r.presentMs = static_cast<double>(presentNs - start) / 1e6;
    r.startPeakMb = static_cast<double>(startPeakKb) / 1024.0;
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F>
std::vector<double> column(const Command& c, F f) {
    std::vector<double> out;
    for (const Run& r : c.runs) out.push_back(f(r));
    return out;
}

void usage() {
    std::fprintf(stderr,
                 "usage: startup_timing [-n RUNS] [--baseline 'COMMAND'] [--also 'COMMAND']... "
                 "-- GAME [ARG...]\n");
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    std::vector<Command> commands;
    std::vector<std::string> also;
    std::string baseline;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) return usage(), 2;
        if (a == "-n") {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--baseline") {
            baseline = argv[++i];
        } else if (a == "--also") {
            also.push_back(argv[++i]);
        } else {
            return usage(), 2;
        }
    }
    if (i >= argc) return usage(), 2;
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string probe = (here / "libfirst_present_probe.so").string();
    if (!std::filesystem::exists(probe)) {
        std::fprintf(stderr, "startup_timing: %s is missing\n", probe.c_str());
        return 1;
    }
    commands.push_back(
        {"bare SDL2",
         splitWords(baseline.empty() ? (here / "bare_sdl_start").string() : baseline),
         {}});
    Command game{"game", {}, {}};
    for (; i < argc; ++i) game.argv.push_back(argv[i]);
    commands.push_back(game);
    for (size_t k = 0; k < also.size(); ++k)
        commands.push_back({"also " + std::to_string(k + 1), splitWords(also[k]), {}});

    // One warm-up round (page cache, shader cache), then the counted rounds. Every other round
    // runs the commands in the opposite order: a program started right after another one starts
    // differently (the other's pages still warm, its exit still going on), and no command should
    // always be the one that follows the bare program.
    for (int round = -1; round < runs; ++round) {
        for (size_t k = 0; k < commands.size(); ++k) {
            Command& c = commands[round % 2 == 0 ? k : commands.size() - 1 - k];
            std::optional<Run> r = runOnce(c, probe);
            if (!r) return 1;
            if (round >= 0) c.runs.push_back(*r);
        }
    }

    std::printf("%d runs each, medians (min..max)\n", runs);
    std::printf("%-10s %26s %8s %10s %10s %8s %8s\n", "command", "first present ms", "cpu s",
                "start MB", "peak MB", "ratio", "MB ratio");
    for (Command& c : commands) {
        auto ms = column(c, [](const Run& r) { return r.presentMs; });
        std::vector<double> ratios, mbRatios;
        for (size_t k = 0; k < c.runs.size(); ++k) {
            const Run& bare = commands[0].runs[k];
            ratios.push_back(c.runs[k].presentMs / bare.presentMs);
            if (bare.startPeakMb > 0) mbRatios.push_back(c.runs[k].startPeakMb / bare.startPeakMb);
        }
        std::printf("%-10s %8.1f (%6.1f..%6.1f) %8.3f %10.1f %10.1f %7.2fx %7.2fx\n",
                    c.label.c_str(), median(ms), *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()),
                    median(column(c, [](const Run& r) { return r.cpuSeconds; })),
                    median(column(c, [](const Run& r) { return r.startPeakMb; })),
                    median(column(c, [](const Run& r) { return r.peakMb; })), median(ratios),
                    median(mbRatios));
    }
    for (Command& c : commands) {
        std::printf("  %s:", c.label.c_str());
        for (const std::string& a : c.argv) std::printf(" %s", a.c_str());
        std::printf("\n");
    }
    return 0;
}
