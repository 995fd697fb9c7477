// The dirty areas' one rule: covered areas add nothing, areas covered go,
// and one too many merges them all.
#include "DirtyAreas.h"

#include <algorithm>

void DirtyAreas::Mark(const Rect& area) {
    if (area.IsEmpty()) return;
    for (const Rect& marked : areas_)
        if (Intersect(marked, area) == area) return;  // already covered
    // Areas the new one covers would only be painted and pushed twice.
    std::erase_if(areas_, [&](const Rect& marked) { return Intersect(marked, area) == marked; });
    if (areas_.size() == kMostAreas) {
        Rect all = area;
        for (const Rect& marked : areas_) all = Union(all, marked);
        areas_.clear();
        areas_.push_back(all);
        return;
    }
    areas_.push_back(area);
}
