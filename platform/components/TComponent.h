// The root of the component tree: a named object that owns the components
// created with it as owner and destroys them with itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// The notify-event form of every handler: takes the object that raised the
// event, returns nothing.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(owned_.size()); }
    TComponent* Components(int index) const { return owned_[static_cast<std::size_t>(index)]; }
    TComponent* FindComponent(std::string_view name) const;

private:
    TComponent* owner_;
    std::vector<TComponent*> owned_;  // creation order; destroyed in reverse
};
