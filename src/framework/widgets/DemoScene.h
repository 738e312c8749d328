#pragma once
// The scene that shows every widget at work, for developers: the debug console opens it by this
// name, the game's build list registers it.
namespace org::quorvel::framework::widgets {
inline constexpr const char* DEMO_SCENE_NAME = "WidgetsDemo";
}
