// The font files in memory: one copy of each, the descriptor closed as soon
// as the bytes are read.
#include "FontFileBytes.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <deque>
#include <map>

#include "Exception.h"

namespace {

// Files kept in memory although no face uses them at the moment: a program
// asks for a handful of files, at a few sizes each.
constexpr std::size_t kKeptFiles = 8;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why a file could not be read, in the program's language.
std::string Reason(int error) {
    switch (error) {
        case EMFILE:
        case ENFILE: return "zu viele offene Dateien";
        case ENOENT: return "Datei nicht gefunden";
        case EACCES:
        case EPERM: return "keine Berechtigung";
        case ENOMEM: return "nicht genügend Arbeitsspeicher";
        default: return "Fehler " + std::to_string(error);
    }
}

std::shared_ptr<const FontFileBytes> ReadWhole(const std::string& path) {
    auto fail = [&path](int error) {
        return Exception("Schriftdatei „" + path + "“ kann nicht gelesen werden: " + Reason(error));
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw fail(errno);
    auto data = std::make_shared<FontFileBytes>();
    data->path = path;
    unsigned char chunk[1 << 16];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get()))
        data->bytes.insert(data->bytes.end(), chunk, chunk + got);
    if (std::ferror(file.get())) throw fail(errno);
    return data;
}

}  // namespace

std::shared_ptr<const FontFileBytes> ReadFontFile(const std::string& path) {
    static std::map<std::string, std::weak_ptr<const FontFileBytes>> inMemory;
    static std::deque<std::shared_ptr<const FontFileBytes>> kept;

    if (const auto found = inMemory.find(path); found != inMemory.end()) {
        if (auto data = found->second.lock()) return data;
    }
    auto data = ReadWhole(path);
    std::erase_if(inMemory, [](const auto& entry) { return entry.second.expired(); });
    inMemory[path] = data;
    kept.push_back(data);
    if (kept.size() > kKeptFiles) kept.pop_front();
    return data;
}
