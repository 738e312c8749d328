#pragma once
// The game's own script commands (see engine/automation/ScriptRunner.h):
//   check-layout        fails, listing each fault, when the screen's layout is broken
//                       (engine/ui/LayoutCheck.h)
//   show-menu NAME      shows the menu of that class through the scene's menu controller, for
//                       screens no tap reaches in a short script (the rate prompt, a question)
//   safe-area L B R T   insets the screen's safe area by that many pixels from each edge, as a
//                       phone's notch and rounded corners do
void AddGameScriptCommands();
