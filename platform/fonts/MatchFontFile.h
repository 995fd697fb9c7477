// Finds the installed font file that best matches a family and style, the
// way the system's font chooser would. No fontconfig types here.
#pragma once

#include <string>
#include <string_view>

struct FontFile {
    std::string path;
    int index = 0;        // face within a collection file
    bool isBold = false;  // the face itself is bold: no emboldening needed
    bool isItalic = false;
};

// The family name as it is looked up: its first 31 characters, the longest
// face name the system keeps. A longer name would only cost time in the
// matching (each character is compared with every installed family).
std::string LookupFamilyName(std::string_view family);

// Starts loading fontconfig's configuration on a thread of its own, which
// takes as long as the rest of a window's start together: it then runs
// beside it, and the first look-up waits for it. Call from the thread that
// looks fonts up, before the first look-up; the caller decides which
// signals the new thread may receive (it inherits the caller's mask).
// False when no thread could be started: the first look-up loads it then.
bool LoadFontConfigAhead();

// Never fails for a missing family: the nearest installed face stands in.
// Throws Exception only when no scalable font is installed at all.
FontFile MatchFontFile(const std::string& family, bool bold, bool italic);
