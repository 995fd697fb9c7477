// Font lookup through fontconfig: the family's nearest match, including the
// alias rules the font packages install (e.g. a metric-compatible stand-in).
#include "MatchFontFile.h"

#include <fontconfig/fontconfig.h>
#include <locale.h>
#include <pthread.h>

#include "Exception.h"

namespace {

const FcChar8* AsFcString(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Owns a pattern so that every early exit releases it.
struct PatternHolder {
    FcPattern* pattern;
    explicit PatternHolder(FcPattern* owned) : pattern(owned) {}
    PatternHolder(const PatternHolder&) = delete;
    PatternHolder& operator=(const PatternHolder&) = delete;
    ~PatternHolder() {
        if (pattern) FcPatternDestroy(pattern);
    }
};

// Once fontconfig has failed (out of memory, as a rule) it is not asked
// again: after a failed allocation of its own its next substitution can
// crash the program. Every later look-up fails as the first did.
bool fontconfigFailed = false;

// fontconfig's configuration, loaded once: ahead, on a thread of its own,
// or by the first look-up. It is never released: other libraries of the
// process (a window decoration plugin, say) may still hold fontconfig's
// caches at exit, and FcFini would then abort the program.
class ConfigLoad {
public:
    static ConfigLoad& Instance() {
        static ConfigLoad load;
        return load;
    }
    ~ConfigLoad() {
        // The program may end before its first text (a display that will
        // not open): the load is let finish, as a thread must be.
        Join();
    }

    bool StartAhead() {
        if (done_ || started_) return true;
        // A plain POSIX thread: nothing of it is left to destroy when it ends.
        started_ = pthread_create(&ahead_, nullptr, &ConfigLoad::LoadAhead, this) == 0;
        return started_;  // without a thread the first look-up loads it
    }

    // Waits for the load ahead, or loads now; true when it succeeded.
    bool Ready() {
        Join();
        if (!done_) Load();
        return loaded_;
    }

private:
    static void* LoadAhead(void* load) {
        // The thread reads numbers in the C locale of its own: SDL's start
        // switches the process's locale to the player's and back meanwhile,
        // and fontconfig's reading of "1.5" must not see a decimal comma.
        const locale_t own = newlocale(LC_ALL_MASK, "C", nullptr);
        if (own) uselocale(own);
        static_cast<ConfigLoad*>(load)->Load();
        if (own) {
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(own);
        }
        return nullptr;
    }
    void Load() {
        loaded_ = FcInit();
        done_ = true;
    }
    void Join() {
        if (started_) pthread_join(ahead_, nullptr);
        started_ = false;
    }

    pthread_t ahead_{};
    bool started_ = false;
    // Written by the thread, read only after joining it.
    bool done_ = false;
    bool loaded_ = false;
};

void EnsureFontConfig() {
    if (ConfigLoad::Instance().Ready()) return;
    fontconfigFailed = true;
    throw Exception("Schriftkonfiguration kann nicht gelesen werden");
}

}  // namespace

// For the sanitizer builds' leak checker: what fontconfig holds at exit is
// its configuration, kept on purpose for the whole process (see above).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

bool LoadFontConfigAhead() { return ConfigLoad::Instance().StartAhead(); }

std::string LookupFamilyName(std::string_view family) {
    constexpr int kLongestFamily = 31;
    int characters = 0;
    for (std::size_t i = 0; i < family.size(); ++i) {
        // A character starts at every byte but UTF-8's continuation bytes.
        if ((static_cast<unsigned char>(family[i]) & 0xC0) != 0x80 && ++characters > kLongestFamily)
            return std::string(family.substr(0, i));
    }
    return std::string(family);
}

FontFile MatchFontFile(const std::string& family, bool bold, bool italic) {
    if (fontconfigFailed) throw Exception("Die Schriftsuche ist ausgefallen (zu wenig Arbeitsspeicher)");
    EnsureFontConfig();
    PatternHolder request(FcPatternCreate());
    if (!request.pattern) {
        fontconfigFailed = true;
        throw Exception("Nicht genügend Arbeitsspeicher für die Schriftsuche");
    }
    const std::string name = LookupFamilyName(family);
    if (!name.empty()) FcPatternAddString(request.pattern, FC_FAMILY, AsFcString(name));
    FcPatternAddInteger(request.pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Outlines scale to any size; a bitmap face would come out at the wrong one.
    FcPatternAddBool(request.pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, request.pattern, FcMatchPattern);
    FcDefaultSubstitute(request.pattern);

    FcResult result = FcResultNoMatch;
    PatternHolder match(FcFontMatch(nullptr, request.pattern, &result));
    FcChar8* path = nullptr;
    if (!match.pattern) {
        // No match at all, where the machine's fallbacks always give one:
        // fontconfig could not work (no configuration, or no memory).
        fontconfigFailed = true;
        throw Exception("Es ist keine Schrift installiert, die für „" + name + "“ einspringen könnte");
    }
    if (FcPatternGetString(match.pattern, FC_FILE, 0, &path) != FcResultMatch || !path) {
        throw Exception("Es ist keine Schrift installiert, die für „" + name + "“ einspringen könnte");
    }

    FontFile file;
    file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match.pattern, FC_INDEX, 0, &file.index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.pattern, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.pattern, FC_SLANT, 0, &slant);
    file.isBold = weight >= FC_WEIGHT_DEMIBOLD;
    file.isItalic = slant != FC_SLANT_ROMAN;
    return file;
}
