// The tests' seam: the windows it was asked to open, as records, and what
// was presented in them.
#include "HeadlessSeam.h"

#include "DeviceScale.h"

WindowHandle HeadlessSeam::OpenWindow(const WindowSettings& settings) {
    if (onOpen) onOpen(settings);
    HeadlessWindow record;
    record.handle = static_cast<WindowHandle>(windows.size() + 1);
    record.settings = settings;
    record.settings.icon = nullptr;
    record.scale = DeviceScale(scale).Factor();
    record.deviceWidth = DeviceScale(scale).Length(settings.clientWidth);
    record.deviceHeight = DeviceScale(scale).Length(settings.clientHeight);
    windows.push_back(record);
    return record.handle;
}

HeadlessWindow* HeadlessSeam::FindMutable(WindowHandle handle) {
    for (HeadlessWindow& record : windows)
        if (record.handle == handle && !record.disposed) return &record;
    return nullptr;
}

const HeadlessWindow* HeadlessSeam::Find(WindowHandle handle) const {
    for (const HeadlessWindow& record : windows)
        if (record.handle == handle) return &record;
    return nullptr;
}

FrameExtents HeadlessSeam::RevealWindow(WindowHandle handle) {
    HeadlessWindow* record = FindMutable(handle);
    if (!record) return {};
    record->shown = true;
    focused_ = handle;
    if (onReveal) onReveal(handle);
    return frame;
}

void HeadlessSeam::PlaceWindow(WindowHandle handle, int left, int top) {
    HeadlessWindow* record = FindMutable(handle);
    if (!record) return;
    record->outerLeft = left;
    record->outerTop = top;
    ++record->placings;
}

Rect HeadlessSeam::WindowBounds(WindowHandle handle) {
    const HeadlessWindow* record = Find(handle);
    if (!record) return {};
    return Rect::FromSize(record->outerLeft, record->outerTop, record->deviceWidth + frame.left + frame.right,
                          record->deviceHeight + frame.top + frame.bottom);
}

double HeadlessSeam::WindowScale(WindowHandle handle) {
    const HeadlessWindow* record = Find(handle);
    return record ? record->scale : 1.0;
}

void HeadlessSeam::DisposeWindow(WindowHandle handle) {
    HeadlessWindow* record = FindMutable(handle);
    if (!record) return;
    record->disposed = true;
    record->shown = false;
    if (focused_ == handle) focused_ = 0;
}

void HeadlessSeam::Present(WindowHandle handle, const Surface&, std::span<const Rect> areas) {
    if (handle != MainHandle()) return;
    ++presentCount;
    if (presented.size() + areas.size() > 2 * kKeptAreas)
        presented.erase(presented.begin(), presented.end() - static_cast<std::ptrdiff_t>(kKeptAreas));
    presented.insert(presented.end(), areas.begin(), areas.end());
    for (const Rect& area : areas) {
        ++presentedAreas;
        presentedPixels += static_cast<std::uint64_t>(area.Width()) * static_cast<std::uint64_t>(area.Height());
    }
}
