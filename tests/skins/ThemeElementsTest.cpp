// Theme elements: what a view does on its first frame for each type, and which change events
// refresh it.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/RenderSettings.h"
#include "skins/SkinsTest.h"
#include "skins/theme/SkinsElements.h"

using namespace engine;
using namespace Skins;
using skins_test::SkinsTest;

namespace {

// Fog is a global setting, so it is reset before and after each test to keep one test's fog from
// reaching the next.
class ThemeElementsTest : public SkinsTest {
protected:
    void SetUp() override {
        SkinsTest::SetUp();
        Engine::Get().Reset();
        RenderSettings::Reset();
    }
    void TearDown() override {
        RenderSettings::Reset();
        SkinsTest::TearDown();
    }
    static SkinElement* Element(SkinElementType type, const std::string& id = "Title") {
        auto* e = GameObject::Create("Element")->AddComponent<SkinElement>();
        // Type and id are set after the component is added but before any frame runs, so the first
        // frame already sees them.
        e->_type = type;
        e->_id = id;
        return e;
    }
    static void Frame() { Engine::Get().Frame(1.0f / 60.0f); }
};

TEST_F(ThemeElementsTest, OnItsFirstFrameAViewReportsWhatItCannotApplyAndFogSwitchesFogOn) {
    struct Case {
        SkinElementType type;
        // GradientFog is the odd row: it logs the same error as the other unsupported types and
        // still switches fog on. Unknown and Color log nothing.
        const char* logged;  // null: nothing logged
        bool fog;
    } const cases[] = {
        {SkinElementType::Unknown, nullptr, false},
        {SkinElementType::Color, nullptr, false},
        {SkinElementType::Sprite, "Not supported type = Sprite", false},
        {SkinElementType::Font, "Not supported type = Font", false},
        {SkinElementType::Gradient, "Not supported type = Gradient", false},
        {SkinElementType::GradientFog, "Not supported type = GradientFog", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SkinElementTypeName(c.type)));
        // Fog and errors outlast a row, so both are cleared to let this element alone account for
        // the result.
        RenderSettings::fog = false;
        errors_.clear();
        Element(c.type);
        Frame();
        if (c.logged) {
            EXPECT_TRUE(ErrorLogged(c.logged));
        } else {
            EXPECT_TRUE(errors_.empty());
        }
        EXPECT_EQ(RenderSettings::fog, c.fog);
    }
}

TEST_F(ThemeElementsTest, ChangesOfItsTypeAndIdRefreshAViewAndOthersDoNot) {
    auto* service = GameObject::Create("Theme")->AddComponent<SkinsElementsService>();
    ASSERT_EQ(SkinsElementsService::Instance(), service);
    Element(SkinElementType::GradientFog, "Sky");
    // The first frame turns fog on by itself. It has to be over before the loop, or that could
    // pass for a refresh caused by an event.
    Frame();
    ASSERT_TRUE(RenderSettings::fog);

    SkinElementData other;
    other.Type = SkinElementType::GradientFog;
    other.Id = "Sea";
    SkinElementData same = other;
    same.Id = "Sky";
    SkinElementData wrongType;
    wrongType.Type = SkinElementType::Color;
    // The id matches the element here but the type doesn't, which shows that the id alone is not
    // enough for a refresh.
    wrongType.Id = "Sky";
    SkinElementData anyId;
    anyId.Type = SkinElementType::GradientFog;
    anyId.Id = "";
    struct Case {
        SkinElementData* data;
        bool refreshes;
    } const cases[] = {{&other, false}, {&wrongType, false}, {&same, true}, {&anyId, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data->Id + "/" + std::string(SkinElementTypeName(c.data->Type)));
        RenderSettings::fog = false;
        // No frame runs between this call and the check, so the refresh has to happen during
        // Invoke. Fog was switched off just before and works as the sign of a refresh.
        service->OnChange.Invoke(*c.data);
        EXPECT_EQ(RenderSettings::fog, c.refreshes);
    }
}

TEST_F(ThemeElementsTest, TheDataAssetAddsDefaultElementsAndRemovesThem) {
    SkinsElementsData data;
    SkinElementData& added = data.AddedElement();
    EXPECT_TRUE(added.Expanded);
    EXPECT_EQ(added.Type, SkinElementType::Unknown);
    EXPECT_EQ(added.Id, "Unknown");
    EXPECT_EQ(added.Color, Color::white());
    EXPECT_EQ(added.Gradient.Evaluate(0.5f), Color::white());
    int changes = 0;
    added.OnChange.Add([&] { ++changes; });
    // Announces the change through the element's own OnChange, so only listeners of that element
    // are counted here.
    data.ChangeElement(added);
    EXPECT_EQ(changes, 1);
    // The element is picked by its address and not by its id. The reference added is not used
    // after this.
    data.RemoveElement(&added);
    EXPECT_TRUE(data.Elements.empty());
}

TEST_F(ThemeElementsTest, ThePackagedAssetLoadsAndOtherTextIsRefused) {
    auto packaged = SkinsElementsData::LoadDefault();
    ASSERT_NE(packaged, nullptr);
    EXPECT_FALSE(packaged->Elements.empty());
    // Must come before the text below is parsed, since that logs an error on purpose.
    EXPECT_TRUE(errors_.empty());
    auto data = SkinsElementsData::FromJson(
        R"({"Elements": [{"Type": "Color", "Id": "Ink", "Color": "#102030"},
                         {"Type": "Shiny", "Id": "Odd"},
                         {"Type": "Gradient", "Id": "Sky", "Gradient": ["#000000", "#FFFFFF"]}]})");
    ASSERT_NE(data, nullptr);
    // The element with the unknown type is kept as Unknown and logged, not dropped, so the list
    // still has three entries and the later indexes hold.
    ASSERT_EQ(data->Elements.size(), 3u);
    EXPECT_EQ(data->Elements[0]->Color, *Color::FromHex("#102030"));
    EXPECT_EQ(data->Elements[1]->Type, SkinElementType::Unknown);
    EXPECT_TRUE(ErrorLogged(R"("Type" names no element type ("Shiny"))"));
    // Halfway between black and white, each channel is 0.5.
    EXPECT_NEAR(data->Elements[2]->Gradient.Evaluate(0.5f).r, 0.5f, 1e-3f);
    // This is valid JSON, but its top level is an array and not an object, so the result is null.
    EXPECT_EQ(SkinsElementsData::FromJson("[1, 2]"), nullptr);
}

}  // namespace
