// The calendar clock, read through the running program's system seam.
#include "Clock.h"

#include "ComponentHost.h"
#include "Exception.h"

std::int64_t CalendarSeconds() {
    ComponentHost* host = ComponentHost::Running();
    if (!host) throw Exception("Keine Uhr ohne Anwendungsobjekt");
    return host->System().CalendarSeconds();
}
