// The authored base skins and default coloured skins, and building seats' bodies from them.
#include <gtest/gtest.h>

#include <set>

#include "shared/party/BodyTemplate.h"
#include "shared/skins/SkinBodies.h"
#include "shared/skins/SkinsContent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/progress/ResourcesConfigData.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"
#include "skins/SkinSpawn.h"
#include "skins/SkinView.h"
#include "skins/SkinsTest.h"

using skins_test::SkinsTest;

namespace {

// Checks the authored skin content against the rules that spawning and the player seats rely on,
// then builds real bodies from it. SetUp loads the base skins first, because the coloured skins
// are resolved against them, and the fixture's tests share that pair. Tests that need
// SkinsController pass it raw pointers to the two objects, so the fixture remains their owner. The
// separate JSON test uses small inline texts, where faulty entries can be mixed with good ones.
class SkinsContentTest : public SkinsTest {
protected:
    void SetUp() override {
        SkinsTest::SetUp();
        skins_ = content::skins::LoadSkinsData();
        ASSERT_NE(skins_, nullptr);
        colored_ = content::skins::LoadColoredSkinsData(*skins_);
        ASSERT_NE(colored_, nullptr);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
    std::unique_ptr<SkinsData> skins_;
    std::unique_ptr<ColoredSkinsData> colored_;
};

// The names of the visible shapes of a body, which make its silhouette.
std::set<std::string> Shapes(SkinView* view) {
    // Passing false leaves out inactive children. The set ignores order, and two shapes with the
    // same name count once.
    std::set<std::string> names;
    for (auto* r : view->GetComponentsInChildren<engine::MeshRenderer>(false)) names.insert(r->gameObject()->name());
    return names;
}

TEST_F(SkinsContentTest, BaseSkinsHaveFewSlotsDistinctShapesAndMixedPrices) {
    ASSERT_GE(skins_->Skins.size(), 4u);
    std::set<std::string> names;
    std::vector<std::set<std::string>> silhouettes;
    // Each flag turns true once some skin fits it, and they are checked after the loop. Free means
    // a COIN price of 0, so a GEM skin priced 0 would count for none of the three.
    bool free = false, coins = false, gems = false;
    for (const auto& skin : skins_->Skins) {
        SCOPED_TRACE(skin.Name);
        EXPECT_TRUE(names.insert(skin.Name).second);
        const auto& slots = skin.Prefab.Colors();
        EXPECT_GE(slots.size(), 3u);
        EXPECT_LE(slots.size(), 5u);
        free |= skin.PriceType == PriceType::COIN && skin.PriceValue == 0;
        coins |= skin.PriceType == PriceType::COIN && skin.PriceValue > 0;
        gems |= skin.PriceType == PriceType::GEM && skin.PriceValue > 0;

        SkinView* view = skin.Prefab.Instantiate();
        ASSERT_NE(view, nullptr);
        // Has to be an assertion that stops the test, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(view->Colors().size(), slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const SkinColorData& slot = view->Colors()[i];
            EXPECT_EQ(slot.Name, slots[i].Name);
            EXPECT_EQ(slot.Color, slots[i].Color);
            // A slot without renderers could be recoloured with nothing changing on screen.
            EXPECT_FALSE(slot.Renderers.empty()) << slot.Name;
            for (const auto& target : slot.Renderers) {
                ASSERT_TRUE(target.Renderer) << slot.Name;
                EXPECT_TRUE(target.Renderer->gameObject()->activeInHierarchy()) << slot.Name;
                // The colour a slot declares must be the one its material really has. Otherwise
                // the colour list of a freshly built body would disagree with how it looks.
                EXPECT_EQ(target.Renderer->sharedMaterials()[0]->color(), slot.Color) << slot.Name;
            }
        }
        // Players need the animated figure inside the skin.
        EXPECT_NE(view->GetComponentInChildren<Ragdoll>(true), nullptr);
        // Compares with each skin before it, so across the loop every pair is covered. Different
        // colours alone are not enough: at least one visible shape name has to differ.
        for (const auto& other : silhouettes) EXPECT_NE(Shapes(view), other);
        silhouettes.push_back(Shapes(view));
    }
    EXPECT_TRUE(free);
    EXPECT_TRUE(coins);
    EXPECT_TRUE(gems);
}

TEST_F(SkinsContentTest, DefaultColouredSkinsAreNamedReadOnlyAndCoverTheirBaseSkinsSlots) {
    std::set<int> ids;
    std::set<std::string> names;
    for (const auto& c : colored_->Skins) {
        SCOPED_TRACE(c->Id);
        EXPECT_TRUE(ids.insert(c->Id).second);
        EXPECT_TRUE(names.insert(c->Name).second);
        EXPECT_FALSE(c->Name.empty());
        // Keeps the default skins clear of ids from 101 up, which the save fixtures use for the
        // player's own skins.
        EXPECT_LE(c->Id, 100);
        EXPECT_TRUE(c->IsReadOnly);
        // Stays null when no base skin carries the name, which the assertion after the search
        // turns into a failure.
        const SkinData* base = nullptr;
        for (const auto& s : skins_->Skins)
            if (s.Name == c->SkinName) base = &s;
        ASSERT_NE(base, nullptr) << c->SkinName;
        ASSERT_EQ(c->Colors.size(), base->Prefab.Colors().size());
        // Names must match position by position, not just as a set, because colours and slots are
        // paired by index, as in TwoClonesOfOneBodyTakeTheirOwnColours.
        for (std::size_t i = 0; i < c->Colors.size(); ++i) EXPECT_EQ(c->Colors[i].Name, base->Prefab.Colors()[i].Name);
    }
    // Ids 1 to 8 have to exist, while further ones are allowed. PlayersGetTheirSeatsColouredSkin
    // uses 1, 3 and 5 of them.
    for (int id = 1; id <= 8; ++id) EXPECT_TRUE(ids.count(id)) << id;

    // Every seat starts on a default coloured skin.
    auto resources = ResourcesConfigData::LoadDefault();
    ASSERT_NE(resources, nullptr);
    // A seat's choice is stored as a resource under the seat's name, with a coloured skin's id as
    // its value.
    for (const char* seat : {"player1", "player2", "player3", "player4"}) {
        const ResourceConfig* r = resources->Find(seat);
        ASSERT_NE(r, nullptr) << seat;
        EXPECT_TRUE(ids.count(r->DefaultValue)) << seat;
    }
}

TEST(SkinsContentJson, BadEntriesAreLeftOutAndSlotsKeepTheirOrder) {
    // Two of the five entries survive. The second A repeats a name, "dragon" is no known body and
    // "DIAMONDS" no known price type, so each is dropped without losing its neighbours. D shows
    // that the price type may also be given as a number.
    auto skins = content::skins::SkinsDataFromJson(R"({"Skins": [
        {"Name": "A", "Body": "buddy", "PriceType": "GEM", "PriceValue": 3},
        {"Name": "A", "Body": "cat"},
        {"Name": "B", "Body": "dragon"},
        {"Name": "C", "Body": "cat", "PriceType": "DIAMONDS"},
        {"Name": "D", "Body": "robot", "PriceType": 2, "PriceValue": 40}]})");
    ASSERT_NE(skins, nullptr);
    ASSERT_EQ(skins->Skins.size(), 2u);
    EXPECT_EQ(skins->Skins[0].PriceType, PriceType::GEM);
    EXPECT_EQ(static_cast<int>(skins->Skins[1].PriceType), 2);

    // Only x is kept: "again" repeats id 1, and "orphan" names a base skin that does not exist.
    // The colours of x are out of order, differ in case and include Wings, a slot its body lacks.
    auto colored = content::skins::ColoredSkinsDataFromJson(R"({"Skins": [
        {"Id": 1, "Name": "x", "SkinName": "A", "Colors": [{"Name": "cap", "Color": "#FF0000"}, {"Name": "Wings", "Color": "#00FF00"},
                                                          {"Name": "Body", "Color": [0, 0, 1]}]},
        {"Id": 1, "Name": "again", "SkinName": "A"},
        {"Id": 2, "Name": "orphan", "SkinName": "Nobody"}]})",
                                                            *skins);
    ASSERT_NE(colored, nullptr);
    ASSERT_EQ(colored->Skins.size(), 1u);
    const auto& colors = colored->Skins[0]->Colors;
    // The result follows the base skin, not the JSON: one colour for each base slot, in base
    // order. Body therefore comes first although it was written last, and Wings is gone.
    ASSERT_EQ(colors.size(), skins->Skins[0].Prefab.Colors().size());
    EXPECT_EQ(colors[0].Name, "Body");
    // A colour may be hex text or an array; [0, 0, 1] has no alpha, which becomes 1.
    EXPECT_EQ(colors[0].Color, engine::Color(0, 0, 1, 1));
    // This slot was not mentioned in the JSON, so it takes the base skin's colour.
    EXPECT_EQ(colors[1].Color, skins->Skins[0].Prefab.Colors()[1].Color);
    // The JSON said "cap"; the match ignores case, and the base skin's spelling is the one kept.
    EXPECT_EQ(colors.back().Name, "Cap");
    EXPECT_EQ(colors.back().Color, engine::Color(1, 0, 0, 1));

    // Valid JSON with an array at the top, where an object is expected, gives null and not an
    // empty catalogue.
    EXPECT_EQ(content::skins::SkinsDataFromJson("[1, 2]"), nullptr);
}

TEST_F(SkinsContentTest, TwoClonesOfOneBodyTakeTheirOwnColours) {
    SkinsController::Instance().Init(skins_.get(), colored_.get());
    const auto* red = SkinsController::Instance().GetColoredSkinData(1).get();
    const auto* green = SkinsController::Instance().GetColoredSkinData(3).get();
    // Both must use the same base skin. With two different bodies, the check for shared materials
    // would pass without proving anything.
    ASSERT_EQ(red->SkinName, green->SkinName);

    SkinView* a = SpawnColoredSkin(*red, nullptr);
    SkinView* b = SpawnColoredSkin(*green, nullptr);
    ASSERT_TRUE(a && b);
    // The set keeps distinct materials while slotsSeen counts each target, so one repeated pointer
    // makes the set smaller than the count. A renderer listed under two slots would break the
    // match as well.
    std::set<const engine::Material*> materials;
    std::size_t slotsSeen = 0;
    for (auto [view, skin] : {std::pair{a, red}, std::pair{b, green}}) {
        for (std::size_t i = 0; i < view->Colors().size(); ++i) {
            const SkinColorData& slot = view->Colors()[i];
            EXPECT_EQ(slot.Color, skin->Colors[i].Color);
            for (const auto& target : slot.Renderers) {
                const auto& m = target.Renderer->sharedMaterials()[0];
                EXPECT_EQ(m->color(), skin->Colors[i].Color) << slot.Name << " on " << target.Renderer->gameObject()->name();
                materials.insert(m.get());
                ++slotsSeen;
            }
        }
    }
    EXPECT_EQ(materials.size(), slotsSeen);  // no renderer shares a material with any other
    // The template's materials keep the base colours for the next clone.
    SkinView* c = SkinsController::Instance().GetSkinData(red->SkinName)->Prefab.Instantiate();
    EXPECT_EQ(c->Colors()[0].Renderers[0].Renderer->sharedMaterials()[0]->color(),
              SkinsController::Instance().GetSkinData(red->SkinName)->Prefab.Colors()[0].Color);
}

TEST_F(SkinsContentTest, PlayersGetTheirSeatsColouredSkin) {
    SkinsController::Instance().Init(skins_.get(), colored_.get());
    auto resources = ResourcesConfigData::LoadDefault();
    UserDataController::Instance().Init(nullptr, nullptr, resources.get());
    UserDataController::Instance().SetResource("player2", 5);
    // A chosen skin that no longer exists (a deleted or lost user skin) shows the seat's default.
    UserDataController::Instance().SetResource("player3", 555);
    // Has to come before the players are initialised below, since Init is where each body receives
    // its skin.
    content::skins::InstallPlayerSkins();

    // Player1 was given no choice and keeps its default 1, player2 chose 5, and player3's 555
    // matches no skin, so its default 3 is expected.
    for (auto [seat, id] : {std::pair{"player1", 1}, std::pair{"player2", 5}, std::pair{"player3", 3}}) {
        SCOPED_TRACE(seat);
        PlayerData data;
        data.PlayerId = seat;
        engine::GameObject* body = content::party::BodyTemplate().Instantiate();
        auto* player = body->GetComponent<Player>();
        player->Init(&data, nullptr);
        ASSERT_NE(player->GetRagdoll(), nullptr);
        auto* view = player->GetRagdoll()->GetComponent<SkinView>();
        ASSERT_NE(view, nullptr);
        // The skin hangs directly under the player's body, so it moves and is destroyed with it.
        EXPECT_EQ(view->transform()->parent(), body->transform());
        const auto skin = SkinsController::Instance().GetColoredSkinData(id);
        // The spawned object is named after the base skin, not after the coloured skin's own name.
        EXPECT_EQ(view->gameObject()->name(), skin->SkinName);
        for (std::size_t i = 0; i < skin->Colors.size(); ++i) EXPECT_EQ(view->Colors()[i].Color, skin->Colors[i].Color);
    }
    // Falling back to the default is for display alone: the stored choice is not overwritten.
    EXPECT_EQ(UserDataController::Instance().GetResourceValue("player3"), 555);
    // The factory is held by the Player class, not by one player, so it would otherwise stay in
    // force for tests that run later in the same process.
    Player::SetSkinFactory(nullptr);
}

}  // namespace
