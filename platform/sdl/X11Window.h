// What SDL does not do for us on X11: the wait on the X connection and the X
// error policy. No SDL types here.
#pragma once

struct SDL_Window;
union SDL_Event;

// SDL_WaitEventTimeout for the program's one thread. SDL's own wait, while
// it blocks, has every event it queues send a wake-up message to `window`
// over a second X connection; the server may take the window's destruction
// on the first connection before that message, which then fails. This wait
// blocks on the X connection itself, so no wake-up is ever sent. Returns 1
// with an event, 0 when `timeoutMs` (-1: none) passed or an X event or a
// signal came that made no event. On another video driver, SDL's own wait.
int X11WaitEventTimeout(SDL_Window* window, SDL_Event* event, int timeoutMs);

// Call before SDL_Init: X errors that arrive long after the request that
// caused them (a request on a window the server has already destroyed)
// are reported on stderr and otherwise ignored, instead of ending the
// program as Xlib does; losing the display ends it at once with exit code 0.
// SDL keeps the handlers it finds, and puts them back when it quits.
void X11InstallErrorHandlers();
