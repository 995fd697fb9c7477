// The list of the component classes a description may hold.
#include "ComponentClasses.h"

#include "TButton.h"
#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"

namespace {
constexpr const PublishedClass* kClasses[] = {&kLabelClass, &kImageClass, &kButtonClass, &kTimerClass};
}  // namespace

const PublishedClass* FindComponentClass(std::string_view className) {
    for (const PublishedClass* published : kClasses)
        if (published->className == className) return published;
    return nullptr;
}
