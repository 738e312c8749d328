#include "menus/ingame/PreGameTimer.h"

void PreGameTimer::Awake() { BindOperation("EndAnimation", [this] { EndAnimation(); }); }
