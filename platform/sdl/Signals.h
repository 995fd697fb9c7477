// The signals by which the system ends the program. No SDL types here.
#pragma once

// SIGHUP (the terminal closed, the session ended) ends the program the way
// SIGTERM does: SDL turns SIGTERM into a quit, the loop ends, the clean-up
// runs, exit code 0. Call after SDL_Init, which installs SDL's SIGTERM
// handler. A SIGHUP that was ignored when the program started (nohup) stays
// ignored.
void InstallHangupAsTerminate();
