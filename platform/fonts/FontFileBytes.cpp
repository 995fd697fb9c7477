// The font files in memory: each mapped once, the descriptor closed as soon
// as the mapping stands. A font package replaces its files by renaming new
// ones over them, so a mapped file keeps its contents while it is in use.
#include "FontFileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <deque>
#include <map>

#include "Exception.h"

namespace {

// Files kept in memory although no face uses them at the moment: a program
// asks for a handful of files, at a few sizes each.
constexpr std::size_t kKeptFiles = 8;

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

Exception CannotRead(const std::string& path, int error) {
    return Exception("Schriftdatei „" + path + "“ kann nicht gelesen werden: " + Reason(error));
}

struct DescriptorCloser {
    int descriptor;
    ~DescriptorCloser() { close(descriptor); }
};

}  // namespace

FontFileBytes::FontFileBytes(std::string path, std::span<const unsigned char> builtIn)
    : path_(std::move(path)), bytes_(builtIn) {}

FontFileBytes::FontFileBytes(Mapping, std::string path, const void* address, std::size_t size)
    : path_(std::move(path)), bytes_(static_cast<const unsigned char*>(address), size), mapped_(address) {}

FontFileBytes::~FontFileBytes() {
    if (mapped_) munmap(const_cast<void*>(mapped_), bytes_.size());
}

std::shared_ptr<const FontFileBytes> FontFileBytes::Map(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw CannotRead(path, errno);
    const DescriptorCloser closer{descriptor};
    struct stat status {};
    if (fstat(descriptor, &status) != 0) throw CannotRead(path, errno);
    if (!S_ISREG(status.st_mode)) throw CannotRead(path, EINVAL);
    const auto size = static_cast<std::size_t>(status.st_size);
    // An empty file maps to nothing; FreeType refuses it as no font.
    if (size == 0) return std::make_shared<const FontFileBytes>(path, std::span<const unsigned char>{});
    void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (address == MAP_FAILED) throw CannotRead(path, errno);
    return std::make_shared<const FontFileBytes>(Mapping{}, path, address, size);
}

std::shared_ptr<const FontFileBytes> ReadFontFile(const std::string& path) {
    static std::map<std::string, std::weak_ptr<const FontFileBytes>> inMemory;
    static std::deque<std::shared_ptr<const FontFileBytes>> kept;

    if (const auto found = inMemory.find(path); found != inMemory.end()) {
        if (auto data = found->second.lock()) return data;
    }
    auto data = FontFileBytes::Map(path);
    std::erase_if(inMemory, [](const auto& entry) { return entry.second.expired(); });
    inMemory[path] = data;
    kept.push_back(data);
    if (kept.size() > kKeptFiles) kept.pop_front();
    return data;
}
