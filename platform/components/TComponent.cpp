// Ownership bookkeeping of the component tree.
#include "TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    // Later components may refer to earlier ones, so the last goes first.
    while (!owned_.empty()) {
        TComponent* last = owned_.back();
        owned_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) {
        auto& siblings = owner_->owned_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* c : owned_)
        if (!c->Name.empty() && c->Name == name) return c;
    return nullptr;
}
