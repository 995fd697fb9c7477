// The faces opened lately, least recently used out first.
#include "FaceCache.h"

std::shared_ptr<SizedFace> FaceCache::Find(const FaceKey& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator stored in index_ stays valid.
    faces_.splice(faces_.begin(), faces_, found->second);
    return found->second->second;
}

void FaceCache::Keep(const FaceKey& key, std::shared_ptr<SizedFace> face) {
    // A key keeps a single node; evicting a stale duplicate would erase the newer one's index
    // entry.
    if (const auto found = index_.find(key); found != index_.end()) {
        faces_.erase(found->second);
        index_.erase(found);
    }
    faces_.emplace_front(key, std::move(face));
    index_[key] = faces_.begin();
    while (faces_.size() > kKeptFaces) {
        // Index first: the key is read from the node about to go.
        index_.erase(faces_.back().first);
        faces_.pop_back();
    }
}
