// The signals by which the system ends the program. No SDL types here.
#pragma once

#include <signal.h>

// From the call on, SIGTERM, SIGINT and SIGHUP (the terminal closed, the
// session ended) are requests to end the program: each is only recorded,
// and the seam's next look at its events reports it as the quit, so the
// clean-up runs and the program ends with 0. Call first thing, before SDL
// starts (SDL then leaves these signals to us). A signal that was ignored
// when the program started (nohup, a shell's background job) stays ignored.
void CatchEndSignals();
// True once one of those signals came.
bool EndSignalled();
// SIGTERM, SIGINT and SIGHUP as a set, for the masks that keep them to the
// main thread's wait.
sigset_t EndSignalSet();
