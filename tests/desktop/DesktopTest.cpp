// What a desktop player expects between sessions and around the game: the window opens as it was
// left, the log stays small, gamepads plugged in mid-match get their seat back.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "framework/platform/WindowSettings.h"
#include "party/controls/GamepadSeats.h"

namespace fs = std::filesystem;
using org::quorvel::framework::WindowSettings;

namespace {

class TempFolder {
public:
    TempFolder() : path_(fs::temp_directory_path() / ("cp_desktop_" + std::to_string(::getpid()) + "_" + std::to_string(next_++))) {
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name, std::ios::binary) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    fs::path path_;
    static inline int next_ = 0;
};

}  // namespace

TEST(WindowSettingsTest, RoundTripsAndFallsBackOnAnythingElse) {
    {
        TempFolder dir;
        const WindowSettings none = WindowSettings::Load(dir.path().string());
        EXPECT_EQ(none.width, 1280);
        EXPECT_EQ(none.height, 720);
        EXPECT_FALSE(none.fullscreen);

        WindowSettings left;
        left.width = 1500;
        left.height = 900;
        left.fullscreen = true;
        ASSERT_TRUE(left.Save(dir.path().string()));
        const WindowSettings back = WindowSettings::Load(dir.path().string());
        EXPECT_EQ(back.width, 1500);
        EXPECT_EQ(back.height, 900);
        EXPECT_TRUE(back.fullscreen);

        // A window dragged tiny opens at the smallest usable size rather than being refused.
        left.width = 10;
        ASSERT_TRUE(left.Save(dir.path().string()));
        EXPECT_EQ(WindowSettings::Load(dir.path().string()).width, WindowSettings::MIN_SIZE);
    }
    const char* damaged[] = {
        "not json at all",
        "[1280, 720]",
        R"({"width": "1280", "height": 720, "fullscreen": false})",
        R"({"width": 1280, "height": 720})",
        R"({"width": 1280.5, "height": 720, "fullscreen": false})",
        R"({"width": 99999999999, "height": 720, "fullscreen": false})",
        R"({"width": -5, "height": 720, "fullscreen": true})",
        R"({"width": 1280, "height": 720, "fullscreen": 1})",
        "",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        TempFolder dir;
        dir.Write(WindowSettings::FILE_NAME, text);
        const WindowSettings read = WindowSettings::Load(dir.path().string());
        EXPECT_EQ(read.width, 1280);
        EXPECT_EQ(read.height, 720);
        EXPECT_FALSE(read.fullscreen);
        // Kept aside for the player, never read again as if it were fine.
        EXPECT_FALSE(fs::exists(dir.path() / WindowSettings::FILE_NAME));
        EXPECT_EQ(dir.Read(std::string(WindowSettings::FILE_NAME) + ".damaged"), text);
    }
}

TEST(LogFileTest, KeepsEveryLineAndRotatesPastItsSize) {
    TempFolder dir;
    const std::string path = (dir.path() / "game.log").string();
    engine::Debug::setQuiet(true);
    engine::Debug::SetLogFile(path, 400);
    for (int i = 0; i < 40; ++i) engine::Debug::Log("line " + std::to_string(i));
    engine::Debug::LogError("the last one");
    engine::Debug::SetLogFile({});
    engine::Debug::Log("after the file was closed");
    engine::Debug::setQuiet(false);

    ASSERT_TRUE(fs::exists(path + ".1"));
    EXPECT_LE(fs::file_size(path), 400u + 64u);
    EXPECT_LE(fs::file_size(path + ".1"), 400u + 64u);
    const std::string now = dir.Read("game.log");
    EXPECT_NE(now.find("the last one"), std::string::npos);
    EXPECT_EQ(now.find("after the file"), std::string::npos);
    // Every line carries its time.
    EXPECT_NE(now.find(" line "), std::string::npos);
    EXPECT_EQ(now.find("line 0\n"), std::string::npos) << "old lines went to the rotated file";
}

// A pad plugged in during a match, through the platform's event queue (SDL's virtual joystick).
class GamepadHotPlugTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::isOpen()) {
            engine::Screen::SetResolution(640, 360);
            engine::WindowOptions o;
            o.width = 640;
            o.height = 360;
            engine::Window::Open(engine::WindowMode::Headless, o);
            engine::RenderServer::Install(engine::Window::mode());
        }
        engine::InputServer::Install();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "no platform video, no event queue";
        // The hidden headless window never has focus, and pads only talk to a focused one.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Frame();
        GamepadSeats::Reset();
    }
    void TearDown() override {
        for (auto& pad : pads_) Unplug(pad);
        Frame();
        Frame();
        GamepadSeats::Reset();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    }
    static void Frame() { engine::Engine::Get().Frame(1.0f / 60.0f); }

    struct Pad {
        int device = -1;
        SDL_Joystick* joy = nullptr;
    };
    Pad PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "test pad";
        Pad pad;
        pad.device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(pad.device, 0) << SDL_GetError();
        pad.joy = SDL_JoystickOpen(pad.device);
        Frame();
        return pad;
    }
    static void Unplug(Pad& pad) {
        if (!pad.joy) return;
        SDL_JoystickClose(pad.joy);
        SDL_JoystickDetachVirtual(pad.device);
        pad.joy = nullptr;
    }
    // Presses A on the pad and lets the seats claim, as a match does each frame.
    static void Press(const Pad& pad, const std::vector<std::string>& seats) {
        SDL_JoystickSetVirtualButton(pad.joy, SDL_CONTROLLER_BUTTON_A, 1);
        Frame();
        GamepadSeats::ClaimOnPress(seats);
        SDL_JoystickSetVirtualButton(pad.joy, SDL_CONTROLLER_BUTTON_A, 0);
        Frame();
    }
    std::vector<Pad> pads_;
};

TEST_F(GamepadHotPlugTest, APadPluggedBackInTakesTheSeatItHadWhenStillFree) {
    const std::vector<std::string> seats = {"player1", "player2", "player3"};
    pads_.push_back(PlugIn());
    pads_.push_back(PlugIn());
    ASSERT_EQ(engine::Input::gamepadCount(), 2);
    Press(pads_[0], seats);
    Press(pads_[1], seats);
    EXPECT_EQ(GamepadSeats::SeatOf(0), "player1");
    EXPECT_EQ(GamepadSeats::SeatOf(1), "player2");

    // The first pad drops out mid-match: its seat is free, and a lower seat than the second
    // pad's opens up for whoever presses next.
    Unplug(pads_[0]);
    Frame();
    EXPECT_EQ(engine::Input::gamepadCount(), 1);
    EXPECT_TRUE(GamepadSeats::PadsOf("player1").empty());

    // The second pad keeps its seat; plugged back in, the first pad is player 1 again.
    pads_[0] = PlugIn();
    Press(pads_[0], seats);
    EXPECT_EQ(GamepadSeats::SeatOf(0), "player1");
    EXPECT_EQ(GamepadSeats::SeatOf(1), "player2");

    // A new pad in a match with a free seat takes the first free one.
    pads_.push_back(PlugIn());
    Press(pads_[2], seats);
    EXPECT_EQ(GamepadSeats::SeatOf(2), "player3");
}
