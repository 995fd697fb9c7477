// The areas of a window to redraw at its next repaint: few, and none inside
// another, so that every pixel that changed is painted and handed to the
// system once. Past a handful of separate areas they merge into the one
// rectangle around them all: a repaint is cheap, bookkeeping of many small
// areas is not.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "Geometry.h"

class DirtyAreas {
public:
    static constexpr std::size_t kMostAreas = 16;

    DirtyAreas() { areas_.reserve(kMostAreas); }

    // Adds `area` unless a marked area covers it already; marked areas that
    // it covers go. An empty area adds nothing.
    void Mark(const Rect& area);
    std::span<const Rect> Areas() const { return areas_; }
    bool Empty() const { return areas_.empty(); }
    void Clear() { areas_.clear(); }

private:
    std::vector<Rect> areas_;
};
