/*
 * Runs the registered build scenes from index 0 and checks that the start scene leads through the
 * loader to the menu. Scene indices, the loader's request and the build list are global, so the
 * test resets them on both sides of the run.
 */
#include <gtest/gtest.h>

#include "app/scenes/BuildScenes.h"
#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "framework/boot/AppStart.h"
#include "framework/extensions/StringExtensions.h"
#include "framework/scenes/SceneLoader.h"

using org::quorvel::framework::extensions::StringExtensions;
using org::quorvel::framework::scenes::SceneLoader;

TEST(BuildList, FixedPositionsAndTheStartSceneEndsInTheMenu) {
    engine::Engine::Get().Reset();
    engine::tween::KillAll();
    SceneLoader::ResetRequest();
    RegisterBuildScenes();
    ASSERT_GE(engine::SceneManager::buildCount(), 4);
    // Scenes are loaded by index, so a scene inserted before these four would shift what each
    // number opens.
    const char* expected[] = {"Start", "Loader", "Main", "MenuInGame"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(StringExtensions::GetSceneName(i), expected[i]);

    engine::SceneManager::LoadScene(0);
    engine::Engine::Get().RunFrames(1);
    ASSERT_NE(engine::GameObject::Find("AppStart"), nullptr);
    EXPECT_NE(engine::GameObject::Find("AppStart")->GetComponent<org::quorvel::framework::AppStart>(), nullptr);
    // The splash plays its logo, then the loader brings up the menu scene.
    for (int i = 0; i < 600 && (SceneLoader::IsLoading() || engine::SceneManager::GetSceneByName("Loader") ||
                                !engine::SceneManager::GetSceneByName("Main"));
         ++i)
        engine::Engine::Get().Frame(1.0f / 60.0f);
    // The loop above also ends after 600 frames, ten seconds of game time, so a start that hangs
    // fails here.
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Main");
    // Start and Loader must both be unloaded by now.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    // The boot object outlives the start scene.
    EXPECT_NE(engine::GameObject::Find("AppStart"), nullptr);
    engine::Engine::Get().Reset();
    SceneLoader::ResetRequest();
    // Emptied so that later tests in the same program register their own list.
    engine::SceneManager::ClearBuild();
}
