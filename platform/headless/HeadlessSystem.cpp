// The tests' seam (HeadlessSeam.h): its clocks and its fonts; the windows it records are in
// HeadlessWindows.cpp, the scripted input and the wait in HeadlessEvents.cpp.
#include "HeadlessSeam.h"

#include "Exception.h"
#include "SystemTypeface.h"

HeadlessSeam::HeadlessSeam()
    : calendar_([](std::uint64_t nowMs) { return std::int64_t{1'700'000'000} + static_cast<std::int64_t>(nowMs / 1000); }) {
    // Room for all of them from the start, so that the program's repaints
    // are not charged with the record's growth.
    presented.reserve(2 * kKeptAreas);
}

std::unique_ptr<Typeface> HeadlessSeam::OpenTypeface(const FontRequest& request) {
    if (!unavailableFamily.empty() && request.name == unavailableFamily)
        throw Exception("Schriftdatei für „" + request.name + "“ kann nicht gelesen werden: zu viele offene Dateien");
    return OpenSystemTypeface(request);
}
