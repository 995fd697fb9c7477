// Font resolution through the system seam.
#include "TFont.h"

#include "System.h"

const Font& TFont::Resolve(System& system) const {
    const FontRequest request = Request();
    if (!resolved_ || !(resolvedFor_ == request)) {
        resolved_ = system.OpenFont(request);
        resolvedFor_ = request;
    }
    return *resolved_;
}
