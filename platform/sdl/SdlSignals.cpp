// SIGTERM, SIGINT and SIGHUP recorded for the loop from the program's start.
#include "SdlSignals.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t endSignalled = 0;

// Only the flag: the loop turns it into the quit at its next look.
void RecordEnd(int) { endSignalled = 1; }

}  // namespace

void CatchEndSignals() {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction end {};
        end.sa_handler = RecordEnd;
        sigemptyset(&end.sa_mask);
        sigaction(number, &end, nullptr);
    }
}

bool EndSignalled() { return endSignalled != 0; }

sigset_t EndSignalSet() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, number);
    return ending;
}
