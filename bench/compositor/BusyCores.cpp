#include "compositor/BusyCores.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace compositor {

namespace {

// Spins; the volatile store is the loop's side effect.
[[noreturn]] void spin() {
    volatile unsigned turns = 0;
    for (;;) turns = turns + 1;
}

}  // namespace

BusyCores::BusyCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    int ready[2];
    if (pipe(ready) != 0) return;
    leader_ = fork();
    if (leader_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setsid();
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &allowed)) continue;
            if (fork() != 0) continue;
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            spin();
        }
        // Every spinner is in the group now: the group can be stopped as a whole.
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(ready[1], &byte, 1);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    if (leader_ > 0 && read(ready[0], &byte, 1) != 1) stop();
    close(ready[0]);
}

void BusyCores::stop() {
    if (leader_ <= 0) return;
    kill(-leader_, SIGKILL);
    waitpid(leader_, nullptr, 0);
    leader_ = -1;
}

}  // namespace compositor
