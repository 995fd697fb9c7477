// Finds the installed font file that best matches a family and style, the
// way the system's font chooser would. No fontconfig types here.
#pragma once

#include <string>

struct FontFile {
    std::string path;
    int index = 0;        // face within a collection file
    bool isBold = false;  // the face itself is bold: no emboldening needed
    bool isItalic = false;
};

// Never fails for a missing family: the nearest installed face stands in.
// Throws Exception only when no scalable font is installed at all.
FontFile MatchFontFile(const std::string& family, bool bold, bool italic);
