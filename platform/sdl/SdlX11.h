// What the window manager needs to hear about our windows on X11 that SDL
// does not tell it, the wait for events and the X error policy. On another
// video driver (Wayland, SDL's dummy drivers) the hints are left out and the
// wait is SDL's. No SDL types here.
#pragma once

#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

// A fixed border that still offers maximise: for a window SDL created
// resizable, the window manager offers move, minimise, maximise and close,
// but no dragging of the edges. Call before the window is first shown;
// X11AskAheadForFixedBorder, called when the window is made, lets the
// answer to what this asks the server come with other replies meanwhile.
void X11AskAheadForFixedBorder(SDL_Window* window);
void X11SetFixedBorderWithMaximise(SDL_Window* window);
// Call once the window is shown: its size hints keep it at least at its
// size under every window manager; where the window manager offers no
// maximise to a window it may not resize (openbox), they let it resize,
// but in steps larger than any screen, so that no drag of an edge and no
// other client's request changes its size, while a maximised window is
// not held to the steps. Leaves windows that SDL did not
// create resizable alone. True when the frame's functions changed.
bool X11KeepMaximiseOffered(SDL_Window* window);

// The name of the window's taskbar entry (WM_ICON_NAME, _NET_WM_ICON_NAME),
// while the title bar keeps the window's caption.
void X11SetIconName(SDL_Window* window, const std::string& name);

// Makes `dialog` a dialog box for the window manager: of the dialog type,
// by its Motif hints offering only move and close, and when `owner` is not
// null transient for it and in the modal state. openbox keeps a minimise
// button on every dialog whatever the hints say (and iconifies the box
// with its owner); icewm offers close alone. Call after creating `dialog`
// hidden, before showing it.
void X11MarkAsDialog(SDL_Window* dialog, SDL_Window* owner);

// SDL_WaitEventTimeout for the program's one thread. While SDL's own wait
// blocks, the first event it queues (a close request, say) sends a wake-up
// message to SDL's newest window over a second X connection. The server may
// take that window's destruction, requested next on the first connection,
// before the message, which then fails with BadWindow. This wait blocks on
// the X connection itself (any of our windows names it), so no wake-up is
// ever sent. It reads the connection once per wake-up, not at every look.
// Returns 1 with an event, 0 when `timeoutMs` (-1: none) passed or an X
// event or a signal came that made no event.
int X11WaitEventTimeout(SDL_Window* window, SDL_Event* event, int timeoutMs);

// The X resource Xft.dpi as a desktop's settings daemon or xrdb set it, read
// from the window's connection (SDL's); none without the resource, or where
// the window is not on X11.
std::optional<double> X11XftDpi(SDL_Window* window);

// Call before SDL_Init: X errors that arrive long after the request that
// caused them (a request on a window the server has already destroyed)
// are reported on stderr and otherwise ignored, instead of ending the
// program as Xlib does; losing the display ends it at once with exit code 0.
// SDL keeps the handlers it finds, and puts them back when it quits.
void X11InstallErrorHandlers();
