// Rendered lines, least recently used out first.
#include "RenderedLines.h"

#include <cstring>

std::string RenderedLines::KeyOf(std::uint64_t face, std::string_view text) {
    // The face takes a fixed eight bytes ahead of the text, so different pairs never share a key.
    std::string key(sizeof face, '\0');
    std::memcpy(key.data(), &face, sizeof face);
    key.append(text);
    return key;
}

const RenderedLine* RenderedLines::Find(std::uint64_t face, std::string_view text) {
    const auto found = index_.find(KeyOf(face, text));
    if (found == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in index_ stays valid.
    lines_.splice(lines_.begin(), lines_, found->second);
    return &found->second->line;
}

const RenderedLine& RenderedLines::Keep(std::uint64_t face, std::string_view text, RenderedLine line) {
    // Taken before the move below empties coverage; eviction subtracts the same sum.
    const std::size_t size = line.coverage.size() + text.size();
    while (!lines_.empty() && bytes_ + size > kKeptBytes) {
        const Entry& oldest = lines_.back();
        bytes_ -= oldest.line.coverage.size() + oldest.text.size();
        // oldest refers into the list node, so its key must be built before pop_back destroys it.
        index_.erase(KeyOf(oldest.face, oldest.text));
        lines_.pop_back();
    }
    lines_.push_front(Entry{face, std::string(text), std::move(line)});
    index_[KeyOf(face, text)] = lines_.begin();
    bytes_ += size;
    return lines_.front().line;
}
