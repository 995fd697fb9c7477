// The faces opened lately, by file, pixel size and synthetic style. Every
// typeface in use holds its face; the cache keeps the most recently opened
// few besides, so that reopening a face is free, and lets the rest go.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "SizedFace.h"

struct FaceKey {
    std::string path;
    int index = 0;  // face within a collection file
    int em = 0;     // pixels
    SyntheticStyle style;
    auto operator<=>(const FaceKey&) const = default;
};

class FaceCache {
public:
    static constexpr std::size_t kKeptFaces = 16;

    // The face, moved to the front; null when it is not kept.
    std::shared_ptr<SizedFace> Find(const FaceKey& key);
    // Keeps `face` in front, letting the least recently used go past the bound.
    void Keep(const FaceKey& key, std::shared_ptr<SizedFace> face);
    std::size_t Size() const { return faces_.size(); }

private:
    using Entry = std::pair<FaceKey, std::shared_ptr<SizedFace>>;
    std::list<Entry> faces_;  // most recently used first
    std::map<FaceKey, std::list<Entry>::iterator> index_;
};
