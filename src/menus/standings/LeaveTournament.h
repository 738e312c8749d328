#pragma once
// Leaving a tournament loses its standings, so the way out asks first.
#include <functional>

// With a tournament running: asks whether to leave it; on yes drops it, then calls leave; on no
// nothing happens. Without one: calls leave at once.
void LeaveAskingAboutTournament(std::function<void()> leave);
