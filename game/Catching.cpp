// A hit on the shown target: count it, show the count, pass the turn to the
// next view of the parcel, and leave trophy n where the caught target stood.
#include <string>

#include "GameState.h"
#include "TForm1.h"

namespace {
constexpr int kTrophies = 18;

// The count wraps as a 32-bit two's-complement number after 2147483647
// hits rather than overflowing; the turn is taken from its unsigned view so
// that it stays a remainder 0..2 and goes on in step across the wrap.
std::int32_t NextCount(std::int32_t count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}
int TurnOf(std::int32_t count) { return static_cast<int>(static_cast<std::uint32_t>(count) % 3u); }
}  // namespace

void TForm1::KerzeClick(TObject* /*Sender*/) {
    Treffer = NextCount(Treffer);
    const std::int32_t n = Treffer;
    Counter->SetCaption(std::to_string(n));

    const int turn = TurnOf(n);
    Kerze->SetVisible(turn == 0);
    Kerzea->SetVisible(turn == 1);
    Kerzeb->SetVisible(turn == 2);

    if (n < 1 || n > kTrophies) return;
    const TargetPlace* table = turn == 1 ? PosKerze : turn == 2 ? PosKerzea : PosKerzeb;
    const TargetPlace place = table[(n - 1) / 3];
    TImage* trophy = Trophy(n);
    trophy->SetLeft(place.x);
    trophy->SetTop(place.y);
    trophy->SetVisible(true);
}
