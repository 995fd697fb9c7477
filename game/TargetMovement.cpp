// The jumping targets: every tick draws all three places from a generator
// seeded from the clock's second, so a target stands still within a second
// and jumps when the second changes.
#include "GameState.h"
#include "Random.h"
#include "TForm1.h"

namespace {
struct PlaceBounds {
    std::int32_t x;
    std::int32_t y;
};
// Fixed numbers, not derived from the window: a target may reach a little
// past the right and bottom edges.
constexpr PlaceBounds kKerzeBounds{520, 360};
constexpr PlaceBounds kKerzeaBounds{500, 340};
constexpr PlaceBounds kKerzebBounds{510, 350};

// The clock is the form's: read afresh before every place.
void MoveTarget(const TForm& form, TImage& target, TargetPlace (&table)[kPlacesPerTable], PlaceBounds bounds) {
    for (TargetPlace& entry : table) {
        ReseedFromClock(form.CalendarSeconds());
        entry.x = RandomBelow(bounds.x);
        entry.y = RandomBelow(bounds.y);
        target.SetLeft(entry.x);
        target.SetTop(entry.y);
    }
}
}  // namespace

void TForm1::ZufallTimer(TObject* /*Sender*/) {
    MoveTarget(*this, *Kerze, PosKerze, kKerzeBounds);
    MoveTarget(*this, *Kerzea, PosKerzea, kKerzeaBounds);
    MoveTarget(*this, *Kerzeb, PosKerzeb, kKerzebBounds);
}
