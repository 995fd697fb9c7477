// The bare baseline for bench/compare.sh: the least a program of the game's
// size can do with SDL2, SDL2_ttf and fontconfig. A 565 x 381 software window
// surface, a 100-ms tick through SDL_WaitEventTimeout, the instructions drawn
// once at start; a click starts the "round", in which a 50 x 37 rectangle
// jumps once a second (old and new place pushed in one update). With a scale
// S as its argument every size is S times as large: the game's window at the
// same device scale; X and Y after it place the window (the top left
// otherwise). A stand-alone comparison program: it includes SDL
// directly and shares no code with the game.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int kWidth = 565;
int kHeight = 381;
constexpr Uint32 kTickMs = 100;
constexpr const char* kInstructions =
    "    Das Einkaufen ist ganz einfach:                                                  versuche innerhalb 30 "
    "Sekunden soviele Päckchen wie möglich zufangen (Maus-Klick)";

std::string FontFile(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

Uint32 Rgb(const SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(surface->format, r, g, b); }

}  // namespace

int main(int argc, char** argv) {
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * (scale > 0 ? scale : 1.0))); };
    kWidth = scaled(565);
    kHeight = scaled(381);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0 || !FcInit()) {
        std::fprintf(stderr, "kf_bare_baseline: %s\n", SDL_GetError());
        return 1;
    }
    // At the top left by default, clear of the centred game that runs beside it.
    const int x = argc > 3 ? std::atoi(argv[2]) : 0;
    const int y = argc > 3 ? std::atoi(argv[3]) : 0;
    SDL_Window* window = SDL_CreateWindow("kf-bare-baseline", x, y, kWidth, kHeight, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    const std::string file = FontFile("Comic Sans MS");
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), scaled(32));
    if (!surface || !font) {
        std::fprintf(stderr, "kf_bare_baseline: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 green = Rgb(surface, 0, 128, 0);
    const Uint32 parcel = Rgb(surface, 0, 115, 0);
    SDL_FillRect(surface, nullptr, green);
    if (SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, kInstructions, SDL_Color{0, 0, 0, 255}, kWidth)) {
        SDL_Rect at{(kWidth - text->w) / 2, 0, text->w, text->h};
        SDL_BlitSurface(text, nullptr, surface, &at);
        SDL_FreeSurface(text);
    }
    SDL_UpdateWindowSurface(window);

    bool round = false;
    SDL_Rect target{scaled(268), scaled(296), scaled(50), scaled(37)};
    Uint64 nextTick = SDL_GetTicks64() + kTickMs;
    int ticks = 0;
    std::uint32_t random = 1;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, now >= nextTick ? 0 : static_cast<int>(nextTick - now))) {
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
                break;
            if (event.type == SDL_MOUSEBUTTONUP) round = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                SDL_UpdateWindowSurface(window);
            continue;
        }
        nextTick += kTickMs;
        if (!round || ++ticks % 10 != 0) continue;
        // The jump: the old place back to green, the rectangle at a new one,
        // both pushed in one update.
        SDL_Rect areas[2] = {target, target};
        SDL_FillRect(surface, &areas[0], green);
        random = random * 1103515245u + 12345u;
        target.x = static_cast<int>((random >> 16) % (kWidth - target.w));
        target.y = static_cast<int>((random >> 8) % (kHeight - target.h));
        areas[1] = target;
        SDL_FillRect(surface, &target, parcel);
        SDL_UpdateWindowSurfaceRects(window, areas, 2);
    }
    TTF_CloseFont(font);
    SDL_DestroyWindow(window);
    TTF_Quit();
    FcFini();
    SDL_Quit();
    return 0;
}
