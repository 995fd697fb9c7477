// Starts a program and sends it SIGTERM a given number of milliseconds after
// the start, timed from the fork (a shell's `sleep` costs a fork and an exec
// of its own); prints how it ended: "exit N" or "signal N", and the
// milliseconds from the start to the end.
//   kf_signal_probe MS PROGRAM [ARGUMENTS...]
// MS of -1 sends nothing and only waits (for a program that ends by itself).
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kf_signal_probe MS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const long ms = std::strtol(argv[1], nullptr, 10);
    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    if (ms >= 0) {
        const timespec wait{ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&wait, nullptr);
        kill(child, SIGTERM);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 2;
    const double took = NowMs() - start;
    if (WIFSIGNALED(status))
        std::printf("signal %d %.1f\n", WTERMSIG(status), took);
    else
        std::printf("exit %d %.1f\n", WEXITSTATUS(status), took);
    return 0;
}
