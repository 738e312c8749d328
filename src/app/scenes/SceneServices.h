#pragma once
// Connects the match core to the scene loader: mini-games hear their table through SceneParams
// and change scenes through SceneLoader. Installed once at start-up (and by tests that need it).
void InstallSceneServices();
