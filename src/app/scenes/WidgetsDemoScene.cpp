// The effect widgets side by side, for developers: a small 2D playground whose bodies can be
// dragged, a camera keeping the two round "ragdolls" in view, parallax hills, a coin counter
// and a clock, a health bar, falling coins, "+N" texts, flashes and distance-faded knocks.
// Reached from the debug console; BACK returns to the main menu.
#include "app/scenes/BuildScenes.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsServer2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/sound/SoundsController.h"
#include "framework/widgets/AnimatedCounter.h"
#include "framework/widgets/Cameras2D.h"
#include "framework/widgets/DragRigidbody2D.h"
#include "framework/widgets/HealthBar.h"
#include "framework/widgets/ParallaxBkg.h"
#include "framework/widgets/ShortLived.h"
#include "framework/widgets/SoundDistance.h"
#include "menus/resources/ResourceSprites.h"
#include "shared/scenes/SceneKit.h"
#include "shared/ui/UiStyle.h"

using namespace engine;
namespace fw = org::quorvel::framework;
namespace wd = org::quorvel::framework::widgets;

namespace {

// Top of the ground. Ground centres a box 12 high at GROUND_Y - 6, so its upper face lies at -10 +
// 6 = -4. Hills centres its spheres on the same height, which leaves their lower halves hidden
// behind the ground.
constexpr float GROUND_Y = -4.0f;

// A knock whose loudness falls off with its distance from the camera.
class KnockOnHit : public Component {
public:
    // Body sets both pointers. Without a sound a hit is silent; without a listener targetPosition
    // stays as it was.
    wd::SoundDistance* sound = nullptr;
    Transform* listener = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Hits slower than 2 units a second are dropped, so a body settling on the ground doesn't
        // rattle, and a hit that comes while the sound isn't free is skipped rather than queued.
        if (!sound || c.relativeVelocity.magnitude() < 2.0f || !sound->IsFree()) return;
        // The camera moves during play, so its position is taken afresh at each hit, before Play.
        if (listener) sound->targetPosition = listener->position();
        sound->Play();
    }
};

// The demo's buttons and its ticking parts.
class WidgetsDemo : public Component {
public:
    // Coins and Kick use this without a check, so it has to be set before either button can be
    // pressed.
    ui::RectTransform* effects = nullptr;  // where coins and texts appear
    wd::AnimatedCounter* coins = nullptr;
    wd::AnimatedCounter* clock = nullptr;
    wd::HealthBar* health = nullptr;
    std::vector<Rigidbody2D*> bodies;
    // Sum of all coins gained so far. The counter is sent to this sum, not to the latest gain.
    int total = 0;

    void Start() override {
        if (clock) clock->SetValue(0.0f, 75.0f, 75.0f, {});  // counts to 01:15 in real time
        // From a full bar the ticks show 0.85, 0.70, 0.55, 0.40 and 0.25. The next would be 0.10,
        // which is under 0.2, so the bar goes back to 1.0. The test runs before the refresh, so a
        // value under 0.2 is never passed to the bar.
        InvokeRepeating("Drain", 1.0f, 1.0f, [this] {
            if (!health) return;
            health->needFilled -= 0.15f;
            if (health->needFilled < 0.2f) health->needFilled = 1.0f;  // refills before it would leave
            health->RefreshHealthBar(health->needFilled);
        });
    }

    void Coins() {
        const int gained = Random::Range(1, 10);
        total += gained;
        if (coins) coins->SetValue(0.0f, 0.6f, static_cast<float>(total), {});
        // Six coins fall however many were gained; they are decoration. They hang from the top
        // edge at random offsets, so they don't come down as one row.
        for (int i = 0; i < 6; ++i) {
            auto* coin = uistyle::MakeIcon("DropCoin", effects, ResourceSprites::Coin(), {0.5f, 1.0f},
                                            {Random::Range(-500.0f, 500.0f), Random::Range(0.0f, 200.0f)}, {72, 72});
            coin->gameObject()->AddComponent<wd::DropCoin>();
        }
        // The label is made empty and handed to the view first, because SetVaue comes last and
        // supplies the gained amount.
        auto* plus = uistyle::MakeRect("PlusCoins", effects, {0.5f, 0.5f}, {0, 120}, {400, 100});
        auto* text = uistyle::MakeLabel("Text", plus, "", uistyle::TITLE_SIZE, uistyle::COIN);
        auto* view = plus->gameObject()->AddComponent<wd::PlusCoinsInGame>();
        view->textCoins = text;
        view->SetVaue(gained);
    }

    // Throws every body upwards, with a sideways push that may go either way, and covers the view
    // with a translucent white flash. The impulse is drawn separately for each body, so they
    // scatter instead of rising together.
    void Kick() {
        for (Rigidbody2D* b : bodies)
            if (b) b->AddForce({Random::Range(-6.0f, 6.0f), Random::Range(8.0f, 14.0f)}, ForceMode2D::Impulse);
        auto* flash = uistyle::MakePanel("MuzzleFlash", effects, Color(1, 1, 1, 0.35f), {0.5f, 0.5f}, {0, 0},
                                          {2400, 2400}, 0.0f);
        flash->gameObject()->AddComponent<wd::MuzzleFlash>();
    }
};

// Builds one draggable body: a unit-sized mesh, a matching collider and the knock chain from
// KnockOnHit through SoundDistance to the AudioSource. The knock clip may be null. The returned
// pointer belongs to the game object, not to the caller.
Rigidbody2D* Body(const char* name, Transform* parent, bool round, Vector2 size, Color color, Vector2 at,
                  const std::shared_ptr<AudioClip>& knock, Transform* listener) {
    const auto mesh = round ? Mesh::Sphere(0.5f) : Mesh::RoundedBox({1, 1, 1}, 0.12f);
    GameObject* go = scenekit::Visual(name, parent, mesh, color, {at.x, at.y, 0}, false);
    // Depth reuses the width, so a round body of size 1.6 by 1.6 is a true sphere and not a
    // flattened one.
    go->transform()->setLocalScale({size.x, size.y, size.x});
    auto* rb = go->AddComponent<Rigidbody2D>();
    // Collider sizes are in the mesh's own units and grow with the transform's scale: radius 0.5
    // at scale 1.6 gives 0.8, the drawn radius. Putting the world size here would apply the scale
    // twice.
    if (round)
        go->AddComponent<CircleCollider2D>()->setRadius(0.5f);
    else
        go->AddComponent<BoxCollider2D>()->setSize({1, 1});
    auto* source = go->AddComponent<AudioSource>();
    auto* sound = go->AddComponent<wd::SoundDistance>();
    sound->audioSource = source;
    sound->clip = knock;
    auto* hit = go->AddComponent<KnockOnHit>();
    hit->sound = sound;
    hit->listener = listener;
    return rb;
}

void Ground(Transform* parent, float x, float width) {
    GameObject* go = scenekit::Visual("Ground", parent, Mesh::Box({1, 1, 1}), scenekit::Hex("#4E9A5B"),
                                      {x, GROUND_Y - 6.0f, 0}, false);
    go->transform()->setLocalScale({width, 12, 3});
    // Static, so bodies land on it while it stays put under gravity and impacts.
    go->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
    go->AddComponent<BoxCollider2D>()->setSize({1, 1});
}

// A row of hills far behind, moving with the camera by a share of its motion.
void Hills(Transform* parent, Transform* cam, float z, float share, Color color) {
    GameObject* row = GameObject::Create("Hills", parent);
    row->transform()->setPosition({0, GROUND_Y, z});
    // Thirteen hills 9 apart, centred from -54 to 54. Each is 12 wide, so neighbours overlap by 3
    // and leave no gap at their bases.
    for (int i = -6; i <= 6; ++i) {
        GameObject* hill = scenekit::Visual("Hill", row->transform(), Mesh::Sphere(0.5f), color, {i * 9.0f, 0, 0}, false);
        // Heights repeat as 7, 10, 13. Adding 6 keeps the remainder from going negative for the
        // hills left of the middle.
        hill->transform()->setLocalScale({12.0f, 7.0f + 3.0f * ((i + 6) % 3), 2.0f});
    }
    auto* p = row->AddComponent<wd::ParallaxBkg>();
    p->cam = cam;
    p->parallaxSpeed = {share, share};
}

// Makes a button with a fixed caption instead of a localized one. The label is switched off before
// the text is written, so it can't put its own text back over the caption.
ui::Button* DemoButton(const char* name, Transform* parent, const char* text, Color face, Vector2 anchor, Vector2 pos) {
    ui::Button* b = uistyle::MakeButton(name, parent, "", face, anchor, pos, {300, 110}, uistyle::BUTTON_SIZE);
    if (auto* label = uistyle::ButtonLabel(b)) label->setEnabled(false);
    for (ui::Text* t : b->gameObject()->GetComponentsInChildren<ui::Text>(true)) t->setText(text);
    return b;
}

}  // namespace

void BuildWidgetsDemoScene(Scene&) {
    // Goes ahead of everything that creates bodies or colliders.
    PhysicsServer2D::Install();
    Camera* cam = scenekit::MakeCamera("Main Camera", scenekit::Hex("#8FD3F4"));
    cam->orthographic = true;
    cam->orthographicSize = 7.0f;
    // Everything that collides lies at z 0 and the hills at 6 and 12, all in front of a camera at
    // -20. An orthographic size of 7 shows heights from -7 to 7, so the ground's top at -4 is in
    // view from the start.
    cam->transform()->setPosition({0, 0, -20});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform()->setEulerAngles({40, 30, 0});

    GameObject* world = GameObject::Create("World");
    // The farther row takes the larger share of the camera's motion. When the camera moves 10
    // units this row moves 8 and slips back by only 2 on screen, while the nearer one moves 5 and
    // slips by 5.
    Hills(world->transform(), cam->transform(), 12.0f, 0.8f, scenekit::Hex("#B7E4C7"));
    Hills(world->transform(), cam->transform(), 6.0f, 0.5f, scenekit::Hex("#74C69D"));
    Ground(world->transform(), 0.0f, 80.0f);

    // Both the controller and the sound may be absent. The clip is then null and the scene is
    // still built in full.
    const fw::services::SoundsController* sounds = fw::services::SoundsController::Instance();
    const fw::services::SoundData* knockData = sounds ? sounds->Find("ballBounce") : nullptr;
    const std::shared_ptr<AudioClip> knock = knockData ? knockData->Clip : nullptr;

    std::vector<Rigidbody2D*> bodies;
    Rigidbody2D* left = Body("Ragdoll1", world->transform(), true, {1.6f, 1.6f}, scenekit::SEAT_COLORS[0], {-6, 1}, knock, cam->transform());
    Rigidbody2D* right = Body("Ragdoll2", world->transform(), true, {1.6f, 1.6f}, scenekit::SEAT_COLORS[1], {6, 1}, knock, cam->transform());
    bodies = {left, right};
    // Six smaller bodies, of which numbers 2 and 5 are round. They start 1.3 apart and each one
    // unit higher than the last, so they land one after another.
    for (int i = 0; i < 6; ++i)
        bodies.push_back(Body("Crate", world->transform(), i % 3 == 2, {1.2f, 1.2f},
                              scenekit::SEAT_COLORS[2 + i % 2], {-3.0f + i * 1.3f, 3.0f + i}, knock, cam->transform()));

    auto* follow = cam->gameObject()->AddComponent<wd::CameraBetween2Ragdolls>();
    follow->ragdoll1 = left->transform();
    follow->ragdoll2 = right->transform();
    // The same as the camera's starting size, so the follow script never zooms in closer than the
    // opening view.
    follow->_minOrthographicSize = 7.0f;
    follow->_maxOrthographicSize = 14.0f;
    cam->gameObject()->AddComponent<wd::DragRigidbody2D>();

    // The overlay.
    ui::Canvas* canvas = scenekit::MakeCanvas("WidgetsCanvas", 5);
    Transform* root = canvas->transform();
    auto* title = uistyle::MakeRect("Title", root, {0.5f, 1.0f}, {0, -80}, {900, 120});
    uistyle::MakeLabel("Text", title, "", uistyle::TITLE_SIZE)->setText("WIDGETS");

    auto* demo = canvas->gameObject()->AddComponent<WidgetsDemo>();
    demo->bodies = bodies;
    demo->effects = uistyle::MakeStretched("Effects", root);

    auto* coinsPanel = uistyle::MakePanel("Coins", root, uistyle::PILL, {0.5f, 1.0f}, {-220, -200}, {380, 100});
    uistyle::MakeIcon("Icon", coinsPanel->transform(), ResourceSprites::Coin(), {0.0f, 0.5f}, {55, 0}, {72, 72});
    auto* coinsText = uistyle::MakeLabel("Value", coinsPanel->transform(), "", uistyle::BUTTON_SIZE);
    demo->coins = coinsPanel->gameObject()->AddComponent<wd::AnimatedCounter>();
    demo->coins->textValue = coinsText;
    demo->coins->SetValue(0);

    auto* clockPanel = uistyle::MakePanel("Clock", root, uistyle::PILL, {0.5f, 1.0f}, {220, -200}, {380, 100});
    auto* clockText = uistyle::MakeLabel("Value", clockPanel->transform(), "", uistyle::BUTTON_SIZE);
    demo->clock = clockPanel->gameObject()->AddComponent<wd::AnimatedCounter>();
    // Set before the first SetValue, so that the opening zero is already shown as a time.
    demo->clock->_type = wd::AnimatedCounterType::Time;
    demo->clock->textValue = clockText;
    demo->clock->SetValue(0);

    auto* barBack = uistyle::MakeRect("HealthBar", root, {0.5f, 1.0f}, {0, -300}, {820, 44});
    barBack->gameObject()->AddComponent<ui::Image>()->setColor(Color(0, 0, 0, 0.45f));
    ui::Image* fill = ui::UIFactory::CreateImage("Fill", barBack, uistyle::SEATS[0], 0.0f);
    fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    uistyle::SetInsets(fill->rectTransform(), 10, 8, 10, 8);
    // A filled image is cut off along its width rather than resized, so the bar drains without
    // changing its insets.
    fill->setType(ui::Image::Type::Filled);
    fill->setFillMethod(ui::Image::FillMethod::Horizontal);
    demo->health = barBack->gameObject()->AddComponent<wd::HealthBar>();
    demo->health->imageHealth = fill;

    // Buttons 300 wide at -340, 0 and 340 leave gaps of 40. The handlers keep a raw pointer to
    // demo, which sits on the same canvas as the buttons, so the canvas has to own both.
    DemoButton("CoinsBtn", root, "COINS", uistyle::COIN, {0.5f, 0.0f}, {-340, 110})->onClick.Add([demo] { demo->Coins(); });
    DemoButton("KickBtn", root, "KICK", uistyle::SEATS[2], {0.5f, 0.0f}, {0, 110})->onClick.Add([demo] { demo->Kick(); });
    DemoButton("BackBtn", root, "BACK", uistyle::SEATS[1], {0.5f, 0.0f}, {340, 110})->onClick.Add([] {
        fw::scenes::SceneLoader::LoadScene(MAIN_SCENE_NAME);
    });
}
