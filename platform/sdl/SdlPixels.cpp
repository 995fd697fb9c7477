// The SDL seam's pixels: the window's own lent to its form where they match
// the memory surface's layout, the areas presented otherwise by a blit, and
// on Wayland through a renderer at the output's density.
#include <SDL.h>

#include "SdlSeam.h"
#include "Surface.h"

bool SdlSeam::LendWindowPixels(WindowHandle handle, Surface& surface, int width, int height) {
    Window* record = Find(handle);
    if (!record || record->renderer) return false;
    record->lentPixels = nullptr;
    SDL_Surface* own = SDL_GetWindowSurface(record->window);
    // Only pixels that are ours exactly: 0x00RRGGBB words, rows without gaps.
    if (!own || own->w != width || own->h != height || own->format->format != SDL_PIXELFORMAT_RGB888 ||
        own->pitch != width * 4 || SDL_MUSTLOCK(own))
        return false;
    record->lentPixels = own->pixels;
    surface.Borrow(static_cast<std::uint32_t*>(own->pixels), width, height);
    return true;
}

void SdlSeam::Present(WindowHandle handle, const Surface& surface, std::span<const Rect> areas) {
    Window* record = Find(handle);
    if (!record || surface.Width() == 0 || surface.Height() == 0) return;
    if (!record->revealed) {
        record->firstFrame = &surface;
        return;
    }
    if (record->renderer) {
        PresentThroughRenderer(*record, surface, areas);
        return;
    }
    if (record->lentPixels && surface.Row(0) == record->lentPixels) {
        // Painted in place: only the telling is left. Not a fresh
        // SDL_GetWindowSurface: after a size change that would free the
        // pixels the form still holds until it hears of the change.
        updated_.clear();
        for (const Rect& area : areas) {
            const Rect r = Intersect(area, surface.Bounds());
            if (!r.IsEmpty()) updated_.push_back(SDL_Rect{r.left, r.top, r.Width(), r.Height()});
        }
        if (!updated_.empty()) {
            SDL_UpdateWindowSurfaceRects(record->window, updated_.data(), static_cast<int>(updated_.size()));
            record->presented = true;
        }
        return;
    }
    // Fetched on every call: after a size change SDL hands out a new
    // surface and the old one is gone.
    SDL_Surface* target = SDL_GetWindowSurface(record->window);
    if (!target) return;
    SDL_Surface* source = SourceFor(*record, surface);
    if (!source) return;
    const Rect window{0, 0, target->w, target->h};
    updated_.clear();
    for (const Rect& area : areas) {
        const Rect r = Intersect(Intersect(area, surface.Bounds()), window);
        if (r.IsEmpty()) continue;
        SDL_Rect from{r.left, r.top, r.Width(), r.Height()};
        SDL_Rect to = from;
        SDL_BlitSurface(source, &from, target, &to);
        updated_.push_back(from);
    }
    if (!updated_.empty()) {
        SDL_UpdateWindowSurfaceRects(record->window, updated_.data(), static_cast<int>(updated_.size()));
        record->presented = true;
    }
}

void SdlSeam::PresentThroughRenderer(Window& record, const Surface& surface, std::span<const Rect> areas) {
    int width = 0, height = 0;
    if (record.texture) SDL_QueryTexture(record.texture, nullptr, nullptr, &width, &height);
    const bool whole = !record.texture || width != surface.Width() || height != surface.Height();
    if (whole) {
        if (record.texture) SDL_DestroyTexture(record.texture);
        record.texture = SDL_CreateTexture(record.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                           surface.Width(), surface.Height());
        if (!record.texture) return;
    }
    const Rect all = surface.Bounds();
    const auto upload = [&](const Rect& area) {
        const Rect r = Intersect(area, all);
        if (r.IsEmpty()) return;
        const SDL_Rect to{r.left, r.top, r.Width(), r.Height()};
        SDL_UpdateTexture(record.texture, &to, surface.Row(r.top) + r.left, surface.Width() * 4);
    };
    if (whole)
        upload(all);
    else
        for (const Rect& area : areas) upload(area);
    // The renderer's buffer is whole each frame: the texture is copied whole.
    SDL_RenderCopy(record.renderer, record.texture, nullptr, nullptr);
    SDL_RenderPresent(record.renderer);
    record.presented = true;
}

SDL_Surface* SdlSeam::SourceFor(Window& record, const Surface& surface) {
    const void* pixels = surface.Row(0);
    if (record.source && record.sourcePixels == pixels && record.source->w == surface.Width() &&
        record.source->h == surface.Height())
        return record.source;
    if (record.source) SDL_FreeSurface(record.source);
    // Our pixels are 0x00RRGGBB: SDL's RGB888. The blit converts if the
    // window surface has another format, and only reads the source.
    record.source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), surface.Width(),
                                                       surface.Height(), 32, surface.Width() * 4,
                                                       SDL_PIXELFORMAT_RGB888);
    record.sourcePixels = record.source ? pixels : nullptr;
    return record.source;
}

// On Wayland the compositor may take a frame sent between its first and
// its second configure without showing it: the window's decoration
// (libdecor) swaps its buffers only with the next frame, which a still
// start screen never sends, and the window stayed black. So the whole
// frame is sent again whenever the compositor configures, shows,
// exposes or activates the window: it is complete in the window's
// surface, so nothing is repainted, only presented.
void SdlSeam::PresentAgainOnWayland(const SDL_WindowEvent& windowEvent) {
    switch (windowEvent.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
            break;
        default:
            return;
    }
    for (const Window& record : windows_) {
        if (record.handle != windowEvent.windowID || !record.presented) continue;
        if (record.renderer) {
            SDL_RenderCopy(record.renderer, record.texture, nullptr, nullptr);
            SDL_RenderPresent(record.renderer);
        } else {
            SDL_UpdateWindowSurface(record.window);
        }
    }
}
