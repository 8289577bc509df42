// How far the peak memory rises while a piece of code runs. It runs in a child process, whose peak
// starts from what it holds at the fork, so an earlier test's peak cannot hide the rise.
#pragma once

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mervanto::test {

// The rise in KB, or -1 when the child could not run.
inline long PeakRiseKb(const std::function<void()>& run) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        run();
        ::getrusage(RUSAGE_SELF, &after);
        const long rise = after.ru_maxrss - before.ru_maxrss;
        (void)!::write(pipe[1], &rise, sizeof rise);
        ::_exit(0);
    }
    ::close(pipe[1]);
    long rise = -1;
    if (child < 0 || ::read(pipe[0], &rise, sizeof rise) != sizeof rise) rise = -1;
    ::close(pipe[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return rise;
}

} // namespace mervanto::test
