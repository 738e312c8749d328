/*
 * Boots AppStart from prefabs and checks what it leaves running: the Updater, the app record, and
 * advertising that waits on remote configuration. Further tests load the record from JSON and bind
 * injected fields by type. The engine, BaseGameConfig::AppData and the log callback are global, so
 * the fixture resets them around each test and gathers error lines in errors for the tests to
 * count.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/Engine.h"
#include "framework/boot/AppStart.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/core/InjectService.h"
#include "framework/log/Log.h"
#include "framework/updater/Updater.h"

using namespace engine;
using namespace org::quorvel::framework;

namespace {

struct BootTest : ::testing::Test {
    std::vector<std::string> errors;
    // Keeps error lines only, copying the text because the callback receives just a view of it.
    // The hook captures this, so it has to be unsubscribed before the fixture dies.
    Callback<void(std::string_view, std::string_view, LogKind)> hook{[this](std::string_view t, std::string_view, LogKind k) {
        if (k == LogKind::Error) errors.emplace_back(t);
    }};
    void SetUp() override {
        Engine::Get().Reset();
        BaseGameConfig::AppData.reset();
        Application::setIdentifier("org.quorvel.cornerparty");
        // Subscribed after the reset, so errors starts with nothing the reset may log; TearDown
        // unsubscribes before resetting for the same reason.
        Application::logMessageReceived += hook;
    }
    void TearDown() override {
        Application::logMessageReceived -= hook;
        Engine::Get().Reset();
        BaseGameConfig::AppData.reset();
    }
    // Instantiates a boot object whose record is set inside the prefab's builder, because start-up
    // has already used the record when Instantiate returns: the tests read its results without
    // running a frame.
    AppStart* Boot(std::shared_ptr<AppData> data, const char* name = "boot") {
        Prefab p(name, [data, name](Transform*) {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<AppStart>()->_currentAppData = data;
            return go;
        });
        return p.Instantiate()->GetComponent<AppStart>();
    }
};

TEST_F(BootTest, MissingAppDataLeavesOnlyTheDispatcher) {
    AppStart* start = Boot(nullptr);
    ASSERT_TRUE(start);
    EXPECT_NE(Updater::Instance(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "AppStart.Start Not find current app data for bundle = org.quorvel.cornerparty");
    EXPECT_EQ(BaseGameConfig::AppData, nullptr);
    EXPECT_FALSE(start->adsStarted());
}

TEST_F(BootTest, SecondBootObjectDisappearsAndServicesStartOnce) {
    auto data = std::make_shared<AppData>();
    AppStart* first = Boot(data, "first");
    Updater* updater = Updater::Instance();
    AppStart* second = Boot(data, "second");
    // A frame passes before the duplicate is looked up by name. Its pointer is not used after
    // this, since the object should be gone.
    Engine::Get().Frame(1.0f / 60);
    EXPECT_EQ(AppStart::Instance(), first);
    EXPECT_EQ(Updater::Instance(), updater);
    EXPECT_EQ(GameObject::Find("second"), nullptr);
    (void)second;
    // The boot object survives a scene change.
    SceneManager::AddToBuild("Other", [](Scene&) {});
    // The new scene's builder creates nothing, so "first" can be found afterwards only if it was
    // carried across.
    SceneManager::LoadScene("Other");
    Engine::Get().Frame(1.0f / 60);
    EXPECT_NE(GameObject::Find("first"), nullptr);
}

TEST_F(BootTest, AdsFollowTheSwitch) {
    auto data = std::make_shared<AppData>();
    // Builds its own prefab instead of calling Boot, because _ads must be off before start-up
    // reads it.
    Prefab p("boot", [data](Transform*) {
        GameObject* go = GameObject::Create("boot");
        auto* s = go->AddComponent<AppStart>();
        s->_currentAppData = data;
        s->_ads = false;
        return go;
    });
    AppStart* start = p.Instantiate()->GetComponent<AppStart>();
    // 90 frames of 1/60 s make 1.5 s, well past the one second after which advertising starts when
    // it is switched on.
    for (int frame = 0; frame < 90; ++frame) Engine::Get().Frame(1.0f / 60);
    EXPECT_FALSE(start->adsStarted()) << "not even after remote configuration answered";
}

TEST_F(BootTest, AdvertisingStartsOneSecondAfterBootWhenRemoteConfigurationCannotAnswer) {
    auto data = std::make_shared<AppData>();
    AppStart* start = Boot(data);
    // 57 frames are 0.95 s, just short of the second; the 4 more below make 61 frames, about 1.02
    // s, just past it.
    for (int frame = 0; frame < 57; ++frame) Engine::Get().Frame(1.0f / 60);
    EXPECT_FALSE(start->adsStarted()) << "advertising waits for remote configuration";
    for (int frame = 0; frame < 4; ++frame) Engine::Get().Frame(1.0f / 60);
    EXPECT_TRUE(start->adsStarted());
}

TEST_F(BootTest, VersionAndDebugComeFromTheRecord) {
    auto data = std::make_shared<AppData>();
    data->Version = "1.2";
    data->VersionCode = 7;
    data->IsDebug = true;
    Boot(data);
    // The text joins Version and VersionCode with a dot: "1.2" and 7 give "v. 1.2.7".
    EXPECT_EQ(BaseGameConfig::Version(), "v. 1.2.7");
    EXPECT_TRUE(BaseGameConfig::IsDebug());
    EXPECT_EQ(BaseGameConfig::GameData(), nullptr);
}

TEST_F(BootTest, AuthoredAppDataLoadsAndBadFilesAreLogged) {
    auto data = LoadAppData(CP_ASSETS_DIR "/data/app.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->AppBundle, "org.quorvel.cornerparty");
    ASSERT_TRUE(data->Data);
    EXPECT_EQ(data->Data->SceneLoadingColor, Color(0, 0, 0, 1));
    EXPECT_EQ(data->Ads.Insterstitial.Ads.size(), 1u);

    std::string bad = std::string(CP_BINARY_DIR) + "/bad_app.json";
    // The first text does not parse; the second is valid JSON but has an array at the root. Either
    // way the result is null with exactly one error.
    for (const char* content : {"{not json", "[1,2]"}) {
        std::ofstream(bad) << content;
        errors.clear();
        EXPECT_EQ(LoadAppData(bad), nullptr) << content;
        EXPECT_EQ(errors.size(), 1u) << content;
    }
    // A field of the wrong type costs that field only.
    std::ofstream(bad) << R"({"VersionCode": "seven", "Version": "2.0"})";
    errors.clear();
    auto partial = LoadAppData(bad);
    ASSERT_TRUE(partial);
    // The rejected field stays at 0 while Version from the same file is still read.
    EXPECT_EQ(partial->VersionCode, 0);
    EXPECT_EQ(partial->Version, "2.0");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(R"("VersionCode" must be a whole number in range, not "seven")"), std::string::npos) << errors[0];
    EXPECT_EQ(LoadAppData("/nonexistent/app.json"), nullptr);
}

struct Menus {};
struct Other {};
// Both fields are built with the target's own pointer; BindFields is handed only the target and
// still reaches them.
struct Target : InjectTarget {
    InjectField<Menus> menus{this};
    InjectField<Other> other{this};
    std::string InjectTargetName() const override { return "Target"; }
};

TEST_F(BootTest, InjectServiceBindsByTypeLastWinsAndLogsMissing) {
    InjectService::Clear();
    Menus a, b;
    InjectService::Bind(&a);
    InjectService::Bind(&b);
    EXPECT_EQ(InjectService::Get<Menus>(), &b);
    Target t;
    InjectService::BindFields(&t);
    EXPECT_EQ(t.menus.get(), &b);
    EXPECT_EQ(t.other.get(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Fail bind fields for component = Target in field = "), std::string::npos);
    EXPECT_NE(errors[0].find("Other"), std::string::npos);
    // The service holds pointers to the locals a and b, so it is emptied before they go out of
    // scope.
    InjectService::Clear();
}

}  // namespace
