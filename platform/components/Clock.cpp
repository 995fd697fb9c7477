// The calendar clock, read through the application's system seam.
#include "Clock.h"

#include "Exception.h"
#include "TApplication.h"

std::int64_t CalendarSeconds() {
    if (!Application) throw Exception("Keine Uhr ohne Anwendungsobjekt");
    return Application->Sys().CalendarSeconds();
}
