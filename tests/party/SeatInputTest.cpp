/*
 * Drives the seat controls from injected keys, gamepads, a test phone and direct pointer calls,
 * then compares what came out with short event strings. The fixture instantiates the seat blocks
 * and hooks their three callbacks so that block i writes into events[i]. A case pairs blocks with
 * a control type, injects input and steps a frame, and only then reads its list; lists grow until
 * a case clears them. The last test uses no blocks and steps an AutoplayDriver by hand under fixed
 * random seeds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "PartyTestSupport.h"
#include "framework/assets/AssetPaths.h"
#include "support/TestPhone.h"
#include "shared/party/SeatControls.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "party/GameplayPlayerData.h"
#include "party/controls/AutoplayDriver.h"
#include "party/controls/GamepadSeats.h"
#include "party/controls/Joystick.h"
#include "party/controls/PhoneSeats.h"
#include "party/controls/SeatInput.h"
#include "party/controls/UserControl.h"

using namespace party_test;

namespace {

std::string Dir(Vector2 d) {
    char buf[48];
    // Whole-number formatting makes a diagonal of about 0.71,0.71 read "dir 1,1", so the strings
    // show the direction's sign, not its length. Adding 0.0f turns a negative zero into plain
    // zero, which would otherwise print as "-0" and fail the comparison.
    std::snprintf(buf, sizeof buf, "dir %.0f,%.0f", d.x + 0.0f, d.y + 0.0f);
    return buf;
}

// The four authored seat blocks, each paired with the control type a case asks for.
struct SeatInputTest : PartyFixture {
    std::filesystem::path dir;
    std::string savedPath;
    ResourcesConfigData config;
    // Index is the seat: blocks[0] belongs to player1, and events uses the same index.
    std::vector<UserControl*> blocks;
    std::vector<std::vector<std::string>> events;  // per seat

    void SetUp() override {
        PartyFixture::SetUp();
        Input::Reset();
        GamepadSeats::Reset();
        Screen::SetResolution(1920, 1080);
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("cp_party_seatinput_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        savedPath = Application::persistentDataPath();
        Application::setPersistentDataPath(dir.string());
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, &Seats(), &config);
        GameObject* root = content::party::SeatControlsTemplate().Instantiate();
        Run(1);
        blocks = root->GetComponentsInChildren<UserControl>(true);
        // Some cases call SetUp again in their body, so the lists are emptied here, before the new
        // blocks are hooked up.
        events.assign(4, {});
        for (int i = 0; i < 4; ++i) {
            // The index is captured by value because the callbacks run long after the loop
            // variable is gone.
            blocks[i]->OnDown.Add([this, i] { events[i].push_back("down"); });
            blocks[i]->OnUp.Add([this, i] { events[i].push_back("up"); });
            blocks[i]->OnChangeDirection.Add([this, i](Vector2 d) { events[i].push_back(Dir(d)); });
        }
    }
    void TearDown() override {
        PartyFixture::TearDown();
        Input::Reset();
        GamepadSeats::Reset();
        UserDataController::ResetInstance();
        Application::setPersistentDataPath(savedPath);
        std::filesystem::remove_all(dir);
    }
    void Pair(int seat, UserControlType type) {
        MiniGameData g;
        blocks[seat]->Init(type, std::make_shared<GameplayPlayerData>(g), g);
    }
    // Pairs the first count seats and leaves the rest without a control, which is how a case sets
    // up a match with empty seats.
    void PairAll(UserControlType type, int count = 4) {
        for (int i = 0; i < count; ++i) Pair(i, type);
    }
    // Input injected before it lands at the next frame's start.
    void Frame() {
        Input::BeginFrame();
        Run(1);
    }
    // Presses and releases land together in one frame. A key stays held over later calls until it
    // is passed in up.
    void Keys(std::initializer_list<Key> down, std::initializer_list<Key> up = {}) {
        for (Key k : down) Input::InjectKeyDown(k);
        for (Key k : up) Input::InjectKeyUp(k);
        Frame();
    }
};

TEST_F(SeatInputTest, EachKeyClusterMovesItsOwnSeatInScreenOrientation) {
    struct Case {
        const char* name;
        int seat;
        std::vector<Key> keys;
        std::vector<std::string> whileHeld;
    } cases[] = {
        {"seat 1 W is up", 0, {Key::W}, {"down", "dir 0,1"}},
        {"seat 1 D and W reach the diagonal", 0, {Key::D, Key::W}, {"down", "dir 1,1"}},
        {"seat 1 opposite keys cancel", 0, {Key::A, Key::D}, {}},
        {"seat 2 arrows", 1, {Key::LeftArrow}, {"down", "dir -1,0"}},
        {"seat 3, turned to the far edge: K is still the screen's down", 2, {Key::K}, {"down", "dir 0,-1"}},
        {"seat 4 H is right", 3, {Key::H}, {"down", "dir 1,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows must not inherit held keys or events, so each one builds its own blocks and tears
        // them down at the end.
        SetUp();
        PairAll(UserControlType::JOYSTICK);
        for (Key k : c.keys) Input::InjectKeyDown(k);
        Frame();
        Frame();  // held: nothing new
        EXPECT_EQ(events[c.seat], c.whileHeld);
        for (int other = 0; other < 4; ++other)
            if (other != c.seat) {
                EXPECT_TRUE(events[other].empty()) << "seat " << other + 1;
            }
        events[c.seat].clear();
        for (Key k : c.keys) Input::InjectKeyUp(k);
        Frame();
        // Letting go reports the return to centre before the "up". Keys that cancelled out never
        // produced a "down", so releasing them must stay silent too. Both keys of the diagonal go
        // up in the same frame, hence a single "dir 0,0" with no step through 0,1 or 1,0.
        const std::vector<std::string> released = c.whileHeld.empty() ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{"dir 0,0", "up"};
        EXPECT_EQ(events[c.seat], released);
        TearDown();
    }
}

TEST_F(SeatInputTest, APhoneDrivesItsSeatInTheFrameItsMessageIsRead) {
    org::quorvel::framework::phones::PhoneServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.pageFolder = org::quorvel::framework::AssetPath("phones");
    config.pairingCode = "CODE2345";
    std::string error;
    ASSERT_TRUE(PhoneSeats::Start(config, error)) << error;
    PairAll(UserControlType::JOYSTICK, 2);
    {
        // The phone is built on the running server, so the inner scope ends its life before
        // PhoneSeats::Stop.
        test_phone::TestPhone phone(PhoneSeats::Instance()->Server());
        ASSERT_EQ(phone.Connect("CODE2345"), 101);
        ASSERT_EQ(phone.Claim("player2").size(), 24u);
        ASSERT_TRUE(phone.Write(R"({"t":"in","x":1,"y":0,"p":false})"));
        Frame();
        EXPECT_EQ(events[1], (std::vector<std::string>{"down", "dir 1,0"}));
        EXPECT_TRUE(events[0].empty());
        events[1].clear();
        // Its network drops: the seat lets go at once.
        phone.Drop();
        // The drop may take a few frames to be noticed, so up to five are allowed. The loop stops
        // at the first event, which means "dir 0,0" and "up" must arrive in the same frame.
        for (int i = 0; i < 5 && events[1].empty(); ++i) Frame();
        EXPECT_EQ(events[1], (std::vector<std::string>{"dir 0,0", "up"}));
    }
    PhoneSeats::Stop();
}

TEST_F(SeatInputTest, TheKnobShowsTheKeysInTheBlocksOwnOrientation) {
    PairAll(UserControlType::JOYSTICK);
    Joystick* far = blocks[2]->_joystick;
    Keys({Key::K});
    const Vector3 knob = far->_centerRt->localPosition();
    EXPECT_NEAR(knob.x, 0.0f, 1e-3f);
    EXPECT_NEAR(knob.y, far->Radius(), 1e-3f) << "turned 180: the block's up is the screen's down";
    // World position settles what the player sees: the knob sits at plus Radius in the block's own
    // space, yet lower on the screen than the joystick's centre.
    EXPECT_LT(far->_centerRt->position().y, far->transform()->position().y);
    Keys({}, {Key::K});
    EXPECT_EQ(far->_centerRt->localPosition(), Vector3(0, 0, 0));
}

TEST_F(SeatInputTest, TapKeysTapAndAFingerOnTheWidgetWins) {
    PairAll(UserControlType::TAP_BUTTON);
    Keys({Key::Space, Key::W});  // W is no tap
    Keys({}, {Key::Space});
    EXPECT_EQ(events[0], (std::vector<std::string>{"down", "up"}));
    // U is not released, so seat 3 is expected to hold just the "down".
    Keys({Key::U});
    EXPECT_EQ(events[2], (std::vector<std::string>{"down"}));

    // A finger already on seat 2's button: its key is ignored until the finger lifts.
    PointerEventData finger;
    finger.pointerId = 4;
    // Called on the widget itself, without a frame, so the "down" is recorded before the key is
    // injected.
    blocks[1]->_tapButton->OnPointerDown(finger);
    Keys({Key::RightControl});
    Keys({}, {Key::RightControl});
    // Still one entry: neither the key's press nor its release got through while the finger held
    // the button.
    EXPECT_EQ(events[1], (std::vector<std::string>{"down"}));
    blocks[1]->_tapButton->OnPointerUp(finger);
    EXPECT_EQ(events[1], (std::vector<std::string>{"down", "up"}));
}

TEST_F(SeatInputTest, UnpairedOrHiddenSeatsIgnoreTheirKeys) {
    Pair(0, UserControlType::JOYSTICK);
    blocks[1]->gameObject()->SetActive(false);
    Keys({Key::W, Key::UpArrow, Key::I});
    EXPECT_EQ(events[0], (std::vector<std::string>{"down", "dir 0,1"}));
    EXPECT_TRUE(events[1].empty()) << "hidden";
    EXPECT_TRUE(events[2].empty()) << "not paired";
}

TEST_F(SeatInputTest, AGamepadClaimsTheNextFreeSeatWithAButton) {
    PairAll(UserControlType::JOYSTICK, 3);  // seat 4 is empty in this match
    int pads[4];
    for (int& p : pads) p = Input::InjectGamepadConnected();
    Frame();
    // This stick stays pushed from here on, so the pad is already steering when it claims a seat
    // later.
    Input::InjectGamepadAxis(pads[0], GamepadAxis::LeftX, 1.0f);
    Frame();
    EXPECT_EQ(GamepadSeats::SeatOf(pads[0]), "") << "moving the stick claims nothing";

    Input::InjectGamepadButton(pads[2], GamepadButton::A, true);
    Frame();
    Input::InjectGamepadButton(pads[0], GamepadButton::Start, true);
    Frame();
    // Seats go out in the order of the presses, not of connection: the third pad pressed first and
    // gets player1.
    EXPECT_EQ(GamepadSeats::SeatOf(pads[2]), "player1");
    EXPECT_EQ(GamepadSeats::SeatOf(pads[0]), "player2");
    EXPECT_EQ(events[1], (std::vector<std::string>{"down", "dir 1,0"})) << "the held stick counts at once";

    // Two pads press in the same frame with one paired seat left. The pad connected earlier gets
    // player3 and the other gets nothing, since seat 4 was never paired.
    Input::InjectGamepadButton(pads[1], GamepadButton::B, true);
    Input::InjectGamepadButton(pads[3], GamepadButton::X, true);
    Frame();
    EXPECT_EQ(GamepadSeats::SeatOf(pads[1]), "player3");
    EXPECT_EQ(GamepadSeats::SeatOf(pads[3]), "") << "no free seat left";

    // Unplugged: its seat is free for the next pad that presses.
    Input::InjectGamepadDisconnected(pads[2]);
    Frame();
    EXPECT_EQ(GamepadSeats::SeatOf(pads[2]), "");
    // X has been held since the refused claim, so it is let go for a frame before the pad presses
    // afresh.
    Input::InjectGamepadButton(pads[3], GamepadButton::X, false);
    Frame();
    Input::InjectGamepadButton(pads[3], GamepadButton::Y, true);
    Input::InjectGamepadButton(pads[3], GamepadButton::DpadLeft, true);
    Frame();
    EXPECT_EQ(GamepadSeats::SeatOf(pads[3]), "player1");
    // The list holds only the d-pad's events because the first owner of player1 never steered, and
    // a face button alone moves no joystick.
    EXPECT_EQ(events[0], (std::vector<std::string>{"down", "dir -1,0"})) << "d-pad steers";

    // The next match has two seats: the pad on seat 3 keeps it until it presses, then moves over.
    Input::InjectGamepadButton(pads[0], GamepadButton::Start, false);
    Input::InjectGamepadButton(pads[1], GamepadButton::B, false);
    Frame();
    blocks[2]->gameObject()->SetActive(false);
    // Frees player2 while player1 stays with pads[3]. With seat 3 hidden, player2 is then the one
    // seat pads[1] can move to.
    GamepadSeats::Release(pads[0]);
    EXPECT_EQ(GamepadSeats::SeatOf(pads[1]), "player3");
    Input::InjectGamepadButton(pads[1], GamepadButton::B, true);
    Frame();
    EXPECT_EQ(GamepadSeats::SeatOf(pads[1]), "player2");
}

TEST_F(SeatInputTest, AClaimedPadTapsWithItsFaceButtonsAndAStickBelowTheDeadZoneIsStill) {
    PairAll(UserControlType::TAP_BUTTON);
    const int pad = Input::InjectGamepadConnected();
    Input::InjectGamepadButton(pad, GamepadButton::A, true);
    Frame();
    EXPECT_EQ(GamepadSeats::SeatOf(pad), "player1");
    Input::InjectGamepadButton(pad, GamepadButton::A, false);
    Frame();
    // The press that claims the seat also counts as its first tap.
    EXPECT_EQ(events[0], (std::vector<std::string>{"down", "up"}));

    GamepadSeats::Reset();
    TearDown();
    SetUp();
    PairAll(UserControlType::JOYSTICK);
    const int p2 = Input::InjectGamepadConnected();
    Input::InjectGamepadButton(p2, GamepadButton::A, true);
    Input::InjectGamepadAxis(p2, GamepadAxis::LeftY, 0.2f);
    Frame();
    // A claims the seat but is no steering input, and 0.2 on the stick lies inside the dead zone,
    // so nothing is reported.
    EXPECT_TRUE(events[0].empty());
    Input::InjectGamepadAxis(p2, GamepadAxis::LeftY, -1.0f);
    Frame();
    // Stops the test here if the list is short, so that events[0][1] below is never read out of
    // range.
    ASSERT_EQ(events[0].size(), 2u);
    EXPECT_EQ(events[0][1], "dir 0,-1");
}

TEST(AutoplayDriverTest, TurnsAndTapsAtRandomIntervalsThatASeedRepeats) {
    struct Case {
        UserControlType type;
        float minGap, maxGap;
    } cases[] = {{UserControlType::JOYSTICK, 0.5f, 1.5f}, {UserControlType::TAP_BUTTON, 0.2f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        // Plays 30 seconds at 60 frames a second from the given seed and returns the times at
        // which the direction changed or a new press began. A press held over several frames
        // counts once, through the pressed flag.
        auto changes = [&](std::uint32_t seed) {
            Random::InitState(seed);
            AutoplayDriver driver;
            std::vector<float> at;
            Vector2 dir;
            bool pressed = false;
            const float dt = 1.0f / 60.0f;
            for (int f = 0; f < 60 * 30; ++f) {
                driver.Step(c.type, dt);
                if (c.type == UserControlType::JOYSTICK) {
                    EXPECT_NEAR(driver.Direction().magnitude(), 1.0f, 1e-4f);
                    if (driver.Direction() != dir) at.push_back(f * dt);
                    dir = driver.Direction();
                } else {
                    if (driver.Pressed() && !pressed) at.push_back(f * dt);
                    pressed = driver.Pressed();
                }
            }
            return at;
        };
        const auto a = changes(7);
        // With gaps of at most 1.5 s, 30 s must hold about 20 changes, so more than 10 leaves
        // ample room. It also guarantees that front() has an element.
        ASSERT_GT(a.size(), 10u);
        EXPECT_EQ(a.front(), 0.0f) << "starts at once";
        for (std::size_t i = 1; i < a.size(); ++i) {
            // Changes are seen only on frame boundaries, so a gap can look off by about a frame.
            // The margin of 1.5 frames is 0.025 s, which makes the joystick's accepted range 0.475
            // to 1.525 s.
            EXPECT_GE(a[i] - a[i - 1], c.minGap - 1.5f / 60);
            EXPECT_LE(a[i] - a[i - 1], c.maxGap + 1.5f / 60);
        }
        EXPECT_EQ(changes(7), a) << "same seed, same input";
        EXPECT_NE(changes(8), a);
    }
}

}  // namespace
