// SIGHUP passed on as SIGTERM, which SDL already answers with a quit.
#include "Signals.h"

#include <signal.h>

namespace {

// raise is async-signal-safe; SDL's own SIGTERM handler only sets a flag
// that its next look at the event queue turns into the quit.
void PassOnAsTerminate(int) { raise(SIGTERM); }

}  // namespace

void InstallHangupAsTerminate() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction hangup {};
    hangup.sa_handler = PassOnAsTerminate;
    sigemptyset(&hangup.sa_mask);
    sigaction(SIGHUP, &hangup, nullptr);
}
