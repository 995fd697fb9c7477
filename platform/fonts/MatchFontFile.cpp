// Font lookup through fontconfig: the family's nearest match, including the
// alias rules the font packages install (e.g. a metric-compatible stand-in).
#include "MatchFontFile.h"

#include <fontconfig/fontconfig.h>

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

// fontconfig's configuration for the whole process, released at exit so
// that leak checkers see a clean end.
class FontConfigSession {
public:
    static void Ensure() { static FontConfigSession session; }
    FontConfigSession(const FontConfigSession&) = delete;
    FontConfigSession& operator=(const FontConfigSession&) = delete;

private:
    FontConfigSession() {
        if (!FcInit()) throw Exception("Schriftkonfiguration kann nicht gelesen werden");
    }
    ~FontConfigSession() { FcFini(); }
};

}  // namespace

FontFile MatchFontFile(const std::string& family, bool bold, bool italic) {
    FontConfigSession::Ensure();
    PatternHolder request(FcPatternCreate());
    if (!request.pattern) throw Exception("Nicht genügend Arbeitsspeicher für die Schriftsuche");
    if (!family.empty()) FcPatternAddString(request.pattern, FC_FAMILY, AsFcString(family));
    FcPatternAddInteger(request.pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // SDL_ttf scales outlines; a bitmap face would come out at the wrong size.
    FcPatternAddBool(request.pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, request.pattern, FcMatchPattern);
    FcDefaultSubstitute(request.pattern);

    FcResult result = FcResultNoMatch;
    PatternHolder match(FcFontMatch(nullptr, request.pattern, &result));
    FcChar8* path = nullptr;
    if (!match.pattern || FcPatternGetString(match.pattern, FC_FILE, 0, &path) != FcResultMatch ||
        !path) {
        throw Exception("Es ist keine Schrift installiert, die für „" + family + "“ einspringen könnte");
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
