#pragma once
// Leaving an activity screen (animations, e-book, games): back to the progress schedule when
// the activity was opened from it, else to the unit hub, which reopens the same unit.
namespace zuvo {

void ReturnFromActivity();

} // namespace zuvo
