// Font resolution through the system seam.
#include "TFont.h"

#include "System.h"

const Typeface& TFont::Resolve(System& system) const {
    const FontRequest request = Request();
    if (!resolved_ || !(resolvedFor_ == request)) {
        resolved_ = system.OpenTypeface(request);
        resolvedFor_ = request;
    }
    return *resolved_;
}
