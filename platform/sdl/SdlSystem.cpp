// The real program's seam over SDL: its entries here (the clocks, the
// screen, the fonts, SDL's start), its windows in SdlWindows.cpp, their
// pixels in SdlPixels.cpp, its events in SdlEvents.cpp. Thin by design: the
// widget layer does all the bookkeeping.
#include "SdlSystem.h"

#include "Exception.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "SdlSeam.h"
#include "SdlSignals.h"
#include "SdlX11.h"
#include "MatchFontFile.h"
#include "SystemTypeface.h"

// The error box's face, built into the program (CMakeLists.txt).
std::span<const std::uint8_t> MessageFaceBytes();

// Whether `bytes` of address space can still be had. Xlib and xcb do not
// survive every failed allocation (an assertion ends the program), so X is
// not asked to start or to open a window where that little is left.
bool AddressSpaceFree(std::size_t bytes) {
    void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, bytes);
    return true;
}

namespace {

// What a player can do about a display that will not open, in words that
// fit wherever the program was started from (its own name as it was called).
std::string DisplayAdvice() {
    return "\nKistenflitz braucht eine grafische Anzeige (X11 oder Wayland): starten Sie es in einer "
           "Desktop-Sitzung oder in einer virtuellen Anzeige, etwa mit „xvfb-run -a " +
           std::string(program_invocation_name) + "“.";
}

// The display the environment names, as the player set it.
std::string NamedDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool wayland = driver && std::string_view(driver) == "wayland";
    const char* x11 = std::getenv("DISPLAY");
    const char* native = std::getenv("WAYLAND_DISPLAY");
    if (!wayland && x11 && *x11) return x11;
    if (native && *native) return native;
    return x11 && *x11 ? x11 : "";
}

// True when the process cannot open a few more descriptors: a display
// connection needs one, SDL's video system a few more.
bool DescriptorsExhausted() {
    int opened[4] = {-1, -1, -1, -1};
    bool exhausted = false;
    for (int& descriptor : opened) {
        descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            exhausted = errno == EMFILE || errno == ENFILE;
            break;
        }
    }
    for (const int descriptor : opened)
        if (descriptor >= 0) close(descriptor);
    return exhausted;
}

// What SDL's start on X takes beside the libraries, with room to spare.
constexpr std::size_t kVideoHeadroom = 3u << 19;
// What fontconfig's start (its configuration, its caches mapped) takes:
// it is not started where less is left, since it does not survive every
// failed allocation of its start either.
constexpr std::size_t kFontconfigHeadroom = 5u << 19;

// True when a modest allocation fails right after the display would not
// open: the address space (ulimit -v) or the machine's memory is spent.
bool MemoryExhausted() {
    constexpr std::size_t kProbe = 4u << 20;
    void* probe = std::malloc(kProbe);
    if (!probe) return true;
    std::free(probe);
    const char* error = SDL_GetError();
    return error && std::string_view(error).find("Out of memory") != std::string_view::npos;
}

// Says why no window can be opened: too few descriptors (ENoDisplay, so
// that the program ends with 1), no memory (std::bad_alloc, reported as
// every other lack of memory is), or the display itself.
[[noreturn]] void ThrowStartFailure(const std::string& displayProblem) {
    if (DescriptorsExhausted()) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        throw ENoDisplay("Zu wenige Dateideskriptoren: mit höchstens " + std::to_string(limit.rlim_cur) +
                         " offenen Dateien lässt sich die Anzeige nicht öffnen (ulimit -n).");
    }
    if (MemoryExhausted()) throw std::bad_alloc();
    throw ENoDisplay(displayProblem + DisplayAdvice());
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadProgramPath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        const auto size = static_cast<std::size_t>(length);
        if (size < buffer.size()) return std::string(buffer.data(), size);
        buffer.resize(buffer.size() * 2);
    }
}

// Sets what SDL and Xlib read from the environment when the video system
// starts. A variable already as wanted is not written again: fontconfig may
// be reading the environment on its own thread meanwhile, and a write
// beside a read can crash the reader.
void SetVideoEnvironment(const std::string& className) {
    const auto set = [](const char* variable, const char* value) {
        const char* current = std::getenv(variable);
        if (!current || std::string_view(current) != value) setenv(variable, value, 1);
    };
    // SDL reads the class from the environment when the video system
    // starts (on Wayland too, as the application's id); its hint of
    // the same name is not consulted on X11.
    if (!className.empty()) set("SDL_VIDEO_X11_WMCLASS", className.c_str());
    // The windows take no text, only the keys of their buttons: the X
    // input method need not parse the locale's Compose table, which
    // would cost a third of the start-up's processor time.
    // (Only for X11: on Wayland xkbcommon reads the same variable, and
    // cannot map /dev/null.)
    const char* driverAsked = std::getenv("SDL_VIDEODRIVER");
    if (IsSet("DISPLAY") && !(driverAsked && std::string_view(driverAsked) == "wayland"))
        set("XCOMPOSEFILE", "/dev/null");
}

}  // namespace

SdlSeam::SdlSeam()
    : messageFace_(std::make_shared<const FontFileBytes>("(built-in message face)", MessageFaceBytes())),
      // Opened now, while there is memory: the box that reports a lack
      // of it later finds its face ready at the usual size.
      heldMessageTypeface_(OpenHeldTypeface(messageFace_, MessageFont())) {
    updated_.reserve(16);
}

SdlSeam::~SdlSeam() {
    while (!windows_.empty()) DisposeWindow(windows_.back().handle);
    if (videoStarted_) SDL_Quit();
}

std::uint64_t SdlSeam::NowMs() {
    // SDL_Quit restarts SDL's tick count; the seam's clock must not go back.
    const std::uint64_t now = SDL_GetTicks64() + tickOffset_;
    if (now < lastNow_) {
        tickOffset_ += lastNow_ - now;
        return lastNow_;
    }
    lastNow_ = now;
    return now;
}

std::int64_t SdlSeam::CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string SdlSeam::ProgramPath() { return ReadProgramPath(); }

// X11 reports a physical DPI computed from the monitor size the server
// believes in (Xvfb and many drivers make it up); the system the layout
// was made for works at 96 unless told otherwise, and so do we.
int SdlSeam::PixelsPerInch() { return 96; }

Size SdlSeam::ScreenSize() {
    StartVideo(BaseName(ReadProgramPath()));
    SDL_Window* main = windows_.empty() ? nullptr : windows_.front().window;
    const int display = main ? std::max(SDL_GetWindowDisplayIndex(main), 0) : 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return Size{};
    return Size{bounds.w, bounds.h};
}

// X11 has no system-wide setting for these; the values are the ones
// the program's players know from the system it was made for.
DoubleClickRule SdlSeam::DoubleClick() { return DoubleClickRule{500, 4, 4}; }

void SdlSeam::RequestScale(double scale) { requestedScale_ = scale; }

std::unique_ptr<Typeface> SdlSeam::OpenTypeface(const FontRequest& request) {
    if (request.name == kMessageFamily) return OpenHeldTypeface(messageFace_, request);
    if (!fontconfigStarted_ && !AddressSpaceFree(kFontconfigHeadroom)) throw std::bad_alloc();
    fontconfigStarted_ = true;
    return OpenSystemTypeface(request);
}

// The box's own face (DejaVu Sans, Debian's sans-serif), at the size a
// message box has on the system the program was made for.
FontRequest SdlSeam::MessageFont() { return FontRequest{kMessageFamily, -12}; }

// Starts SDL's video system, first thing, while the most memory is
// free: a box can then still open later where the memory runs out.
void SdlSeam::StartVideo(const std::string& className) {
    if (videoStarted_) return;
    SetVideoEnvironment(className);
    // A software window surface: with acceleration SDL loads the whole
    // OpenGL stack (ten times the memory, dozens of threads) to blit.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the window is a request the program answers, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A button pressed inside hears its release outside the window.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // The click that activates a window counts too; SDL would drop a
    // press that comes within 10 ms of the window getting the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Before SDL_Init: SDL chains to the X error handlers it finds and
    // puts them back when it quits, when the last late errors come in.
    X11InstallErrorHandlers();
    const char* driverAsked = std::getenv("SDL_VIDEODRIVER");
    // Where only X can be meant, only X is tried: SDL would otherwise fall
    // back to drivers that take the console or show nothing.
    const bool x11Driver = !driverAsked || !*driverAsked || std::string_view(driverAsked) == "x11";
    const bool onlyX = IsSet("DISPLAY") && x11Driver && !IsSet("WAYLAND_DISPLAY");
    if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // A bare server (a kiosk under xinit, Xvfb without -noreset) resets
    // when its last client leaves and refuses connections while it does:
    // a program started right after the one before it left tries again
    // for a moment. Without descriptors or memory the next try fails the
    // same way. SDL's own connection then keeps the server company.
    constexpr std::uint64_t kServerResetPatienceMs = 1000;
    const std::uint64_t giveUp = SDL_GetTicks64() + kServerResetPatienceMs;
    int started = -1;
    for (;;) {
        if (!AddressSpaceFree(kVideoHeadroom)) throw std::bad_alloc();
        started = SDL_Init(SDL_INIT_VIDEO);
        if (started == 0 || !onlyX || DescriptorsExhausted() || MemoryExhausted() || SDL_GetTicks64() >= giveUp)
            break;
        SDL_Delay(20);
    }
    if (started != 0)
        ThrowStartFailure("Die Anzeige „" + NamedDisplay() + "“ lässt sich nicht öffnen.");
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // With no display SDL quietly falls back to drivers that show
    // nothing; the program must never run where nobody can see it.
    if ((name == "offscreen" || name == "dummy") && !IsSet("SDL_VIDEODRIVER")) {
        SDL_Quit();
        videoStarted_ = false;
        ThrowStartFailure("Die Anzeige „" + NamedDisplay() + "“ lässt sich nicht öffnen.");
    }
    // SDL's Wayland driver has no software window surface: without a
    // renderer behind it the window would get no pixels and never show.
    wayland_ = name == "wayland";
    if (wayland_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
}

namespace {

// What loading fontconfig beside the start takes at once: its own headroom,
// the thread's stack, and what SDL and the first window take meanwhile.
constexpr std::size_t kFontconfigAheadHeadroom = std::size_t{16} << 20;

// fontconfig's configuration loads on a thread of its own while SDL starts
// and the window opens; the first text measured waits for it. Where little
// memory is left it loads as before, when the first text needs it, after
// the window stands (and not at all where that is not left either).
void LoadFontConfigBeside() {
    if (!AddressSpaceFree(kFontconfigAheadHeadroom)) return;
    // With few descriptors the files fontconfig holds open while it loads
    // could be the ones the display's connections need: it waits its turn.
    constexpr rlim_t kDescriptorsAhead = 64;
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur < kDescriptorsAhead) return;
    // The ending signals go to the main thread's wait alone: one taken by
    // the loading thread would not wake it.
    const sigset_t ending = EndSignalSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    LoadFontConfigAhead();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

std::unique_ptr<SystemSeam> CreateSdlSeam() {
    // The first thing the program does: a SIGTERM in the first milliseconds
    // ends it as cleanly as one later on.
    CatchEndSignals();
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        throw ENoDisplay("Es ist keine Anzeige angegeben: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt." +
                         DisplayAdvice());
    }
    // The environment is complete before the loading thread reads it.
    const std::string className = BaseName(ReadProgramPath());
    SetVideoEnvironment(className);
    LoadFontConfigBeside();
    auto system = std::make_unique<SdlSeam>();
    system->StartVideo(className);
    return system;
}

std::unique_ptr<SystemSeam> CreateNativeSeam() { return CreateSdlSeam(); }
