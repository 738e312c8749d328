// The skin screens driven by taps on their real layouts in the menu scene: giving seats skins,
// edit and delete, buying a base skin, colouring and saving a skin with its icon.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/services/save/ServiceSaveData.h"
#include "main_MenuSceneFixture.h"
#include "menus/customizeskin/ColorCell.h"
#include "menus/customizeskin/CustomizeSkinMenu.h"
#include "menus/customizeskin/CustomizeSkinMenuLayout.h"
#include "menus/customizeskin/ScrollColors.h"
#include "menus/main/MainMenu.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/popups/PopupYesNo.h"
#include "menus/selectskin/ScrollDefaultSkins.h"
#include "menus/selectskin/SelectSkinMenu.h"
#include "menus/shop/ShopMenu.h"
#include "menus/skins/ColoredSkinCell.h"
#include "menus/skins/ScrollSkins.h"
#include "menus/skins/SelectedSkinCell.h"
#include "menus/skins/SkinsMenu.h"
#include "party/data/PlayersData.h"
#include "skins/ServiceTexturesCache.h"
#include "skins/SkinSaveRecords.h"
#include "skins/SkinView.h"
#include "skins/preview/Object3DPreview.h"

namespace menus_test {

namespace fs = std::filesystem;

// Base for the skin screens. It finds objects by the path of their names in the running scene, so
// its helpers work only while the object they ask for is active.
class SkinsMenusTest : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        // The texture cache is one shared instance, so icons read by an earlier test would
        // otherwise be served to this one.
        ServiceTexturesCache::ResetInstance();
    }
    void TearDown() override {
        // The scene goes first, so the cache is reset only when the menus that show its textures
        // are gone.
        MenuSceneFixture::TearDown();
        ServiceTexturesCache::ResetInstance();
    }
    static UserDataController& User() { return UserDataController::Instance(); }
    static SkinsController& Skins() { return SkinsController::Instance(); }
    static MenusController* C() { return MenusController::Instance(); }
    // Main, then its skins button, each after its show animation.
    SkinsMenu* OpenSkins() {
        // Yields the skins menu itself. User skins and seats have to be prepared before this call
        // if the list is to show them from the start.
        LoadMain(640, 360);
        Seconds(0.4f);
        EXPECT_TRUE(Tap("MainMenu/SkinsBtn"));
        Seconds(0.4f);
        return C()->GetMeny<SkinsMenu>();
    }
    // A user skin of the first base skin, saved as the player's own.
    static std::shared_ptr<ColoredSkinData> UserSkin(const std::string& name) {
        // The id is taken before saving, because the skin is stored under it. The first free id is
        // 101, then 102, so tests can name tiles such as "Skin101" directly.
        auto skin = SkinsController::CreateColoredSkinData(Skins().Skins().front());
        skin->Name = name;
        skin->Id = Skins().GetFreeUserSkinId();
        Skins().SaveUserSkin(skin);
        return skin;
    }
    // Null when the seat's tile is not active. SeatPulses and SeatName use the result unchecked,
    // so they need the skins screen to be open.
    static SelectedSkinCell* Seat(int n) {
        GameObject* go = FindActive("Seats/Seat" + std::to_string(n));
        return go ? go->GetComponent<SelectedSkinCell>() : nullptr;
    }
    // Reads the animator's flag and not the motion, so the answer does not depend on the moment of
    // asking.
    static bool SeatPulses(int n) { return Seat(n)->GetComponent<Animator>()->GetBool("selected"); }
    static ui::Button* Button(const std::string& path) {
        GameObject* go = FindActive(path);
        return go ? go->GetComponent<ui::Button>() : nullptr;
    }
    static std::string SeatName(int n) { return Seat(n)->_nameText->text(); }
    // The seat colour a list tile's triangle shows, or "none".
    static std::string Triangle(int skinId) {
        // A skin without an active tile gives "no tile", which keeps a tile scrolled out of view
        // apart from one that has no marker.
        GameObject* go = FindActive("Content/Skin" + std::to_string(skinId));
        if (!go) return "no tile";
        auto* cell = go->GetComponent<ColoredSkinCell>();
        if (!cell->_triangleImage->gameObject()->activeSelf()) return "none";
        // The marker has only a colour, so the seat is found by comparing it with each seat's
        // colour in order. A colour that fits none gives "other".
        for (const char* seat : {"player1", "player2", "player3", "player4"})
            if (cell->_triangleImage->color() == User().GetPlayerData(seat)->Color) return seat;
        return "other";
    }
    // Tells a missing or hidden alert from its text, so one comparison checks both that it shows
    // and what it says.
    static std::string AlertText() {
        auto* alert = C()->GetMeny<FastAlertMenu>();
        if (!alert || !alert->IsShow()) return "no alert";
        return FindActive("FastAlertMenu")->GetComponentInChildren<ui::Text>()->text();
    }
};

TEST_F(SkinsMenusTest, ChoosingTheSameSkinTwiceClearsTheChoiceAndGreysEditAndDelete) {
    UserSkin("Mine");
    SkinsMenu* menu = OpenSkins();
    ASSERT_NE(menu, nullptr);
    // A skin exists but none is chosen, so both buttons start greyed.
    EXPECT_FALSE(Button("SeatsPanel/EditBtn")->interactable());
    EXPECT_FALSE(Button("SeatsPanel/DeleteBtn")->interactable());

    ASSERT_TRUE(Tap("Content/Skin101"));
    ASSERT_NE(menu->SelectedSkin(), nullptr);
    EXPECT_EQ(menu->SelectedSkin()->Id, 101);
    EXPECT_TRUE(Button("SeatsPanel/EditBtn")->interactable());
    EXPECT_TRUE(Button("SeatsPanel/DeleteBtn")->interactable());
    EXPECT_FLOAT_EQ(FindActive("EditBtn/Face/Label")->GetComponent<ui::Text>()->color().a, 1.0f);
    // While a skin is chosen, all four seats pulse to show that they can take it.
    for (int seat = 1; seat <= 4; ++seat) EXPECT_TRUE(SeatPulses(seat)) << seat;

    ASSERT_TRUE(Tap("Content/Skin101"));
    EXPECT_EQ(menu->SelectedSkin(), nullptr);
    EXPECT_FALSE(Button("SeatsPanel/EditBtn")->interactable());
    EXPECT_FALSE(Button("SeatsPanel/DeleteBtn")->interactable());
    // The label fades together with the button: half alpha when greyed, full alpha when usable.
    EXPECT_FLOAT_EQ(FindActive("EditBtn/Face/Label")->GetComponent<ui::Text>()->color().a, 0.5f) << "greyed";
    for (int seat = 1; seat <= 4; ++seat) EXPECT_FALSE(SeatPulses(seat)) << seat;
    // A seat tap without a choice changes nothing.
    ASSERT_TRUE(Tap("Seats/Seat1"));
    // Seat 1 still wears its default. Seat n starts with skin n, a rule several tests below rely
    // on.
    EXPECT_EQ(User().GetResourceValue("player1"), 1);
}

TEST_F(SkinsMenusTest, ADefaultSkinCanBeGivenToASeatButNeitherEditedNorDeleted) {
    SkinsMenu* menu = OpenSkins();
    EXPECT_EQ(SeatName(3), "Mint Buddy");
    ASSERT_TRUE(Tap("Content/Skin5"));
    EXPECT_FALSE(Button("SeatsPanel/EditBtn")->interactable());
    EXPECT_FALSE(Button("SeatsPanel/DeleteBtn")->interactable());
    // The greyed buttons can't be tapped, so the handlers are called directly. They must refuse a
    // default skin on their own, without opening the editor or the question.
    menu->OnClickEdit();
    menu->OnClickDelete();
    EXPECT_FALSE(C()->IsShow<CustomizeSkinMenu>());
    EXPECT_FALSE(C()->IsShow<PopupYesNo>());

    ASSERT_TRUE(Tap("Seats/Seat3"));
    EXPECT_EQ(User().GetResourceValue("player3"), 5);
    EXPECT_EQ(SeatName(3), "Lava Bot") << "the seat tile follows at once";
    // The tile must show the very texture object of skin 5, not merely change its name.
    EXPECT_EQ(Seat(3)->_iconImage->texture(), Skins().GetColoredSkinData(5)->Texture());
    EXPECT_EQ(menu->SelectedSkin(), nullptr) << "a seat tap ends the choice";
    EXPECT_EQ(Triangle(5), "player3");
    // Skin 3 was worn by seat 3 alone, so its marker disappears with the change.
    EXPECT_EQ(Triangle(3), "none") << "the marker moved with the seat";
}

TEST_F(SkinsMenusTest, ASkinUsedByTwoSeatsShowsTheFirstSeatsColourOnly) {
    // Seat 3 is written before seat 1, so "player1" can only come from the order of the seats and
    // not from the order of the writes.
    User().SetResource("player3", 7);
    User().SetResource("player1", 7);
    OpenSkins();
    EXPECT_EQ(Triangle(7), "player1");
    // Seat 1 gave up its default skin 1, so nobody wears it, while seat 2 still marks skin 2.
    EXPECT_EQ(Triangle(1), "none");
    EXPECT_EQ(Triangle(2), "player2");
}

TEST_F(SkinsMenusTest, DeletingAUserSkinResetsExactlyTheSeatsThatUsedIt) {
    UserSkin("Keep");
    auto gone = UserSkin("Gone");
    ASSERT_EQ(gone->Id, 102);
    // Two seats wear the skin to be deleted, one wears another user skin and seat 1 keeps its
    // default. The last two must come through unchanged.
    User().SetResource("player2", 102);
    User().SetResource("player4", 102);
    User().SetResource("player3", 101);
    SkinsMenu* menu = OpenSkins();
    ASSERT_TRUE(Tap("Content/Skin102"));
    ASSERT_TRUE(Tap("SeatsPanel/DeleteBtn"));
    ASSERT_TRUE(C()->IsShow<PopupYesNo>());
    EXPECT_EQ(FindActive("PopupYesNo")->GetComponent<PopupYesNo>()->_titleText->text(), "delete skin 'Gone'?");
    Seconds(0.3f);
    // The first answer is no: the skin and the choice must both survive, so the second delete
    // needs no new tap on the tile.
    ASSERT_TRUE(Tap("NoBtn"));
    EXPECT_NE(Skins().GetColoredSkinData(102), nullptr) << "no keeps the skin";
    EXPECT_EQ(menu->SelectedSkin()->Id, 102);

    Seconds(0.4f);
    ASSERT_TRUE(Tap("SeatsPanel/DeleteBtn"));
    Seconds(0.3f);
    ASSERT_TRUE(Tap("YesBtn"));
    EXPECT_EQ(Skins().UserColoredSkinsData().Skins.size(), 1u);
    EXPECT_EQ(User().GetResourceValue("player2"), 2) << "back to the seat's default";
    // Each seat falls back to its own default, seat 2 to skin 2 and seat 4 to skin 4, not to a
    // common one.
    EXPECT_EQ(User().GetResourceValue("player4"), 4);
    EXPECT_EQ(User().GetResourceValue("player3"), 101);
    EXPECT_EQ(User().GetResourceValue("player1"), 1);
    EXPECT_EQ(menu->SelectedSkin(), nullptr);
    EXPECT_EQ(FindActive("Content/Skin102"), nullptr) << "the list was rebuilt";
    EXPECT_EQ(SeatName(2), "Sky Bunny");
}

TEST_F(SkinsMenusTest, TheChoiceStaysWithItsSkinWhenItsTileScrollsAway) {
    // Thirty user skins make the list longer than its window, so tiles have to be reused when it
    // scrolls.
    for (int i = 0; i < 30; ++i) UserSkin("Skin " + std::to_string(i));
    SkinsMenu* menu = OpenSkins();
    ASSERT_TRUE(Tap("Content/Skin1"));
    // Scroll far down: the chosen tile's view is recycled for another skin.
    auto* list = FindActive("SkinsMenu/ScrollSkins")->GetComponent<ScrollSkins>();
    auto* content = list->_scrollRect->content;
    // The content is moved directly, not by a drag, so the visibility check is called by hand to
    // recycle the tiles.
    content->setAnchoredPosition({0, 2400});
    list->CheckCellsVisible();
    Frame();
    EXPECT_EQ(FindActive("Content/Skin1"), nullptr);
    ASSERT_NE(menu->SelectedSkin(), nullptr);
    EXPECT_EQ(menu->SelectedSkin()->Id, 1);
    // The skin has no tile any more, yet the seat receives it, because the menu remembers the skin
    // and not the tile.
    ASSERT_TRUE(Tap("Seats/Seat2"));
    EXPECT_EQ(User().GetResourceValue("player2"), 1);
}

TEST_F(SkinsMenusTest, CloseGoesBackToTheMenuThatOpenedItThroughTheEditors) {
    OpenSkins();
    // The skins menu is left for the base skin list and then shown again by it. Its close button
    // must still lead to the main menu, not back to that list.
    ASSERT_TRUE(Tap("Content/AddCell"));
    EXPECT_TRUE(C()->IsShow<SelectSkinMenu>());
    Seconds(0.4f);
    ASSERT_TRUE(Tap("SelectSkinMenu/CloseBtn"));
    EXPECT_TRUE(C()->IsShow<SkinsMenu>());
    Seconds(0.4f);
    ASSERT_TRUE(Tap("SkinsMenu/CloseBtn"));
    EXPECT_TRUE(C()->IsShow<MainMenu>()) << "the first opener is kept";
    EXPECT_FALSE(ErrorLogged("unknown from menu"));
}

TEST_F(SkinsMenusTest, WithoutAnOpenerCloseLogsAndGoesToTheMainMenu) {
    LoadMain(640, 360);
    // Shown without a table, so the menu has no opener to return to and must fall back on the main
    // menu.
    C()->Show<SkinsMenu>();
    Seconds(0.4f);
    ASSERT_TRUE(Tap("SkinsMenu/CloseBtn"));
    EXPECT_TRUE(ErrorLogged("unknown from menu = "));
    EXPECT_TRUE(C()->IsShow<MainMenu>());
}

// Buying: the balance pays once and the bought skin is chosen again with its select button.
TEST_F(SkinsMenusTest, BuyingALockedSkinPaysOnceAndOffersItsSelectButton) {
    // Exactly the price of the Bunny skin, so one purchase brings the balance to 0.
    User().SetResource("coin", 150);
    OpenSkins();
    ASSERT_TRUE(Tap("Content/AddCell"));
    Seconds(0.4f);
    auto* select = C()->GetMeny<SelectSkinMenu>();
    ASSERT_NE(select->SelectedSkinData(), nullptr);
    EXPECT_EQ(select->SelectedSkinData()->Name, "Buddy") << "the list starts on its first skin";
    EXPECT_TRUE(FindActive("SelectSkinMenu/PreviewPanel/SelectBtn") != nullptr);

    ASSERT_TRUE(Tap("Content/SkinBunny"));
    EXPECT_EQ(select->SelectedSkinData()->Name, "Bunny");
    // Buy and select exclude each other: a locked skin offers only the first, an open one only the
    // second.
    ASSERT_NE(FindActive("PreviewPanel/BuyBtn"), nullptr);
    EXPECT_EQ(FindActive("PreviewPanel/SelectBtn"), nullptr);
    EXPECT_EQ(FindActive("BuyBtn/Face/Price/PriceText")->GetComponent<ui::Text>()->text(), "150");
    ASSERT_TRUE(Tap("PreviewPanel/BuyBtn"));
    EXPECT_EQ(User().GetResourceValue("coin"), 0);
    EXPECT_TRUE(Skins().IsOpen("Bunny"));
    EXPECT_EQ(AlertText(), "SKIN UNLOCKED!");
    EXPECT_EQ(select->SelectedSkinData()->Name, "Bunny") << "the bought skin stays chosen";
    EXPECT_NE(FindActive("PreviewPanel/SelectBtn"), nullptr);
    EXPECT_EQ(FindActive("PreviewPanel/BuyBtn"), nullptr) << "no second charge is offered";
    EXPECT_FALSE(FindActive("Content/SkinBunny/PriceBg")) << "its tile shows it open";

    // A gem skin with too few gems charges nothing and opens the shop, where gems are had.
    Seconds(2.0f);
    // This skin is paid in gems. The player's 5 are not enough, so the tap leaves the balance and
    // the lock as they were.
    ASSERT_TRUE(Tap("Content/SkinCat"));
    ASSERT_TRUE(Tap("PreviewPanel/BuyBtn"));
    EXPECT_FALSE(Skins().IsOpen("Cat"));
    EXPECT_EQ(User().GetResourceValue("gem"), 5);
    Seconds(0.5f);
    EXPECT_TRUE(C()->IsShow<ShopMenu>());
}

// Adds the way into the skin editor and helpers that read the saved icon back from storage.
class CustomizeSkinTest : public SkinsMenusTest {
protected:
    // Skins, the add tile, then select on the free first base skin.
    CustomizeSkinMenu* OpenNew() {
        // Goes through the same taps as a player. The first base skin is already open, so no coins
        // are needed to reach the editor.
        OpenSkins();
        EXPECT_TRUE(Tap("Content/AddCell"));
        Seconds(0.4f);
        EXPECT_TRUE(Tap("PreviewPanel/SelectBtn"));
        Seconds(0.4f);
        return C()->GetMeny<CustomizeSkinMenu>();
    }
    static void Name(const std::string& name) {
        FindActive("CustomizeSkinMenu/EditPanel/NameInputField")->GetComponent<ui::InputField>()->setText(name);
    }
    // Reads the icon from the save folder and not from the editor, for example "skin_101.png" for
    // skin 101. A file that can't be loaded gives a default image, so callers need no null check.
    static ImageData SavedIcon(int id) {
        auto image = org::quorvel::framework::services::ServiceSaveData::LoadTexture("skin_" + std::to_string(id) + ".png");
        return image ? *image : ImageData();
    }
    // Counts pixels that are not fully transparent, looking at every fourth one in both
    // directions. An 800 by 800 icon gives 200 * 200 = 40000 samples.
    static int Drawn(const ImageData& image) {
        int drawn = 0;
        for (int y = 0; y < image.height; y += 4)
            for (int x = 0; x < image.width; x += 4) drawn += image.GetPixel(x, y).a > 0;
        return drawn;
    }
};

TEST_F(CustomizeSkinTest, ANewSkinIsSavedAsOneOhOneWithItsIconAndEditingKeepsItsId) {
    // The test compares drawn icons, so it needs a graphics context.
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    CustomizeSkinMenu* menu = OpenNew();
    ASSERT_NE(menu->ColoredSkin(), nullptr);
    // A skin that was never saved has id 0; saving gives it the first free id.
    EXPECT_EQ(menu->ColoredSkin()->Id, 0);
    ASSERT_NE(menu->SelectedCell(), nullptr);
    EXPECT_EQ(menu->SelectedCell()->Name(), "Body") << "the first slot starts chosen";
    ASSERT_TRUE(Tap("ScrollColors/Content/ColorCap"));
    ASSERT_TRUE(Tap("Swatches/Swatch2"));
    // The cap is the colour slot at index 4. The same slot is compared in the preview, on its cell
    // and in the record.
    const Color blue = menu->PreviewSkin()->Colors()[4].Color;
    EXPECT_EQ(blue, FindActive("ColorCap/Face/Swatch")->GetComponent<ui::Image>()->color());
    // The preview is coloured at once while the record keeps its old colour, so leaving without
    // saving loses nothing of the stored skin.
    EXPECT_NE(menu->ColoredSkin()->Colors[4].Color, blue) << "the record changes only on save";

    // No name: nothing is saved.
    ASSERT_TRUE(Tap("EditPanel/SaveBtn"));
    EXPECT_TRUE(ErrorLogged("_nameInputField is null or empty"));
    EXPECT_TRUE(Skins().UserColoredSkinsData().Skins.empty());

    Name("Blue Cap");
    ASSERT_TRUE(Tap("EditPanel/SaveBtn"));
    EXPECT_EQ(menu->ColoredSkin()->Id, 101);
    ASSERT_EQ(Skins().UserColoredSkinsData().Skins.size(), 1u);
    // Compares pointers: the list must hold the very record that is being edited, not a copy.
    EXPECT_EQ(Skins().UserColoredSkinsData().Skins[0], menu->ColoredSkin());
    EXPECT_EQ(menu->ColoredSkin()->Colors[4].Color, blue);
    const ImageData first = SavedIcon(101);
    ASSERT_EQ(first.width, 800);
    ASSERT_EQ(first.height, 800);
    // More than 800 of the 40000 samples, that is over 2 percent, must be drawn. A blank icon
    // fails, and the exact pose does not matter.
    EXPECT_GT(Drawn(first), 800) << "the icon shows the figure";
    EXPECT_EQ(AlertText(), "no alert") << "the alert waits a moment";
    Seconds(0.2f);
    EXPECT_EQ(AlertText(), "SAVED!");
    EXPECT_TRUE(C()->IsShow<CustomizeSkinMenu>()) << "the editor stays open";

    // Give it to seat 3, then edit it from the skins menu.
    Seconds(2.0f);
    ASSERT_TRUE(Tap("CustomizeSkinMenu/CloseBtn"));
    Seconds(0.4f);
    ASSERT_TRUE(Tap("Content/Skin101"));
    ASSERT_TRUE(Tap("Seats/Seat3"));
    EXPECT_EQ(SeatName(3), "Blue Cap");
    // Holding the pointer keeps the old texture alive, so a new one can't get the same address and
    // look unchanged below.
    const auto shownBefore = Seat(3)->_iconImage->texture();
    ASSERT_NE(shownBefore, nullptr);
    // Giving the skin to the seat ended the choice, so it has to be chosen again before it can be
    // edited.
    ASSERT_TRUE(Tap("Content/Skin101"));
    ASSERT_TRUE(Tap("SeatsPanel/EditBtn"));
    Seconds(0.4f);
    EXPECT_EQ(FindActive("EditPanel/NameInputField")->GetComponent<ui::InputField>()->text(), "Blue Cap");
    ASSERT_TRUE(Tap("ScrollColors/Content/ColorBody"));
    // Another slot gets another colour, so the second icon must differ from the first in its
    // pixels.
    ASSERT_TRUE(Tap("Swatches/Swatch12"));
    ASSERT_TRUE(Tap("EditPanel/SaveBtn"));
    EXPECT_EQ(menu->ColoredSkin()->Id, 101) << "an edit keeps its id";
    EXPECT_EQ(Skins().UserColoredSkinsData().Skins.size(), 1u);
    const ImageData second = SavedIcon(101);
    EXPECT_NE(first.pixels, second.pixels) << "the icon was written again";
    Seconds(2.5f);
    ASSERT_TRUE(Tap("CustomizeSkinMenu/CloseBtn"));
    Seconds(0.4f);
    const auto shownAfter = Seat(3)->_iconImage->texture();
    ASSERT_NE(shownAfter, nullptr);
    EXPECT_NE(shownAfter, shownBefore) << "the seat tile reads the new icon, not the cached one";
    auto* texture = dynamic_cast<Texture2D*>(shownAfter.get());
    ASSERT_NE(texture, nullptr);
    // Only a texture that still has its pixels in memory can be compared with the file.
    ASSERT_NE(texture->GetPixels(), nullptr);
    EXPECT_EQ(texture->GetPixels()->pixels, second.pixels);
}

// What a player's buy and colouring leave on disk is read back by the .NET formatter itself
// (skipped where Mono is not installed).
TEST_F(CustomizeSkinTest, TheFilesABuyAndAColouringLeaveAreReadByTheDotNetFormatter) {
    // Saving the coloured skin draws its icon, which needs a graphics context.
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    // Both the compiler and the runtime must be found; the shell returns nonzero as soon as one is
    // missing.
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Mono is not installed";
    User().SetResource("coin", 150);
    OpenSkins();
    ASSERT_TRUE(Tap("Content/AddCell"));
    Seconds(0.4f);
    ASSERT_TRUE(Tap("Content/SkinBunny"));
    ASSERT_TRUE(Tap("PreviewPanel/BuyBtn"));
    Seconds(2.0f);
    ASSERT_TRUE(Tap("PreviewPanel/SelectBtn"));
    Seconds(0.4f);
    auto* menu = C()->GetMeny<CustomizeSkinMenu>();
    ASSERT_NE(menu, nullptr);
    // No slot is tapped first, because the editor opens with the first one chosen.
    ASSERT_TRUE(Tap("Swatches/Swatch2"));
    Name("Blue Bunny");
    ASSERT_TRUE(Tap("EditPanel/SaveBtn"));
    ASSERT_EQ(Skins().UserColoredSkinsData().Skins.size(), 1u);

    // The tool is built into the save folder, next to the files it is going to read.
    const std::string exe = (std::filesystem::path(org::quorvel::framework::services::ServiceSaveData::GetPath("")) / "SkinsNrbfTool.exe").string();
    // A compiler error gives a nonzero status and ends the test here, so the comparisons below
    // never run against a missing tool.
    ASSERT_EQ(std::system(("mcs -nologo -out:" + exe + " " + std::string(CP_TEST_DATA_DIR) +
                           "/../../tools/nrbf/SkinsNrbfTool.cs >/dev/null").c_str()),
              0);
    // Runs the tool on one save file and collects all it prints. If the process can't be started
    // the text stays empty and the comparison fails; a nonzero exit is reported with the file's
    // name.
    auto dump = [&](const std::string& file) {
        std::string out;
        FILE* p = ::popen(("mono " + exe + " dump " + org::quorvel::framework::services::ServiceSaveData::GetPath(file)).c_str(), "r");
        if (!p) return out;
        char buf[512];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        EXPECT_EQ(::pclose(p), 0) << file;
        return out;
    };
    // The tool prints the records in this form.
    const auto skins = org::quorvel::framework::services::ServiceSaveData::Load<SavedColoredSkinsData>("SkinsData");
    const auto open = org::quorvel::framework::services::ServiceSaveData::Load<SkinOpenList>("SkinsOpenData");
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(open, nullptr);
    std::string skinsText = "Skins\n", openText = "Open\n";
    for (const auto& k : skins->Skins) {
        // One line per skin, such as "101|Blue Bunny|Bunny|", followed by every colour as
        // name:R,G,B,A and a semicolon.
        skinsText += std::to_string(k.Id) + "|" + k.Name + "|" + k.SkinName + "|";
        for (const auto& c : k.Colors)
            skinsText += c.Name + ":" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) +
                         "," + std::to_string(c.A) + ";";
        skinsText += "\n";
    }
    for (const auto& r : *open) openText += r.Name + "=" + (r.IsOpen ? "1" : "0") + "\n";
    // Without these two checks the comparison could pass on files that both readers find empty.
    EXPECT_NE(skinsText.find("101|Blue Bunny|Bunny|"), std::string::npos) << skinsText;
    EXPECT_NE(openText.find("Bunny=1"), std::string::npos) << openText;
    EXPECT_EQ(dump("SkinsData"), skinsText);
    EXPECT_EQ(dump("SkinsOpenData"), openText);
}

TEST_F(CustomizeSkinTest, BadDataAndASkinWithoutItsBaseSkinChangeNothing) {
    CustomizeSkinMenu* menu = OpenNew();
    // Kept to show that a showing without the right key leaves the skin being edited in place.
    const auto editing = menu->ColoredSkin();
    C()->Show<CustomizeSkinMenu>({{"text", std::string("no skin here")}});
    EXPECT_TRUE(ErrorLogged("data is null or missing key ColoredSkinsData"));
    EXPECT_EQ(menu->ColoredSkin(), editing);

    // A skin whose base skin left the catalogue (and with it its slots): no body, and nothing to save.
    auto orphan = std::make_shared<ColoredSkinData>();
    orphan->Name = "Orphan";
    orphan->SkinName = "Gone";
    C()->Show<CustomizeSkinMenu>({{"ColoredSkinData", orphan}});
    EXPECT_EQ(menu->PreviewSkin(), nullptr);
    EXPECT_EQ(FindActive("Object3DPreviewStage/Pivot/Buddy"), nullptr) << "the preview is empty";
    EXPECT_EQ(menu->SelectedCell(), nullptr);
    menu->OnColorChanged(Color::red());  // no slot chosen: nothing to colour
    EXPECT_TRUE(orphan->Colors.empty());
    EXPECT_FALSE(Button("EditPanel/SaveBtn")->interactable());
    // The save button is greyed, so the handler is called directly. It must neither give out an id
    // nor add to the list.
    menu->OnClickSave();
    EXPECT_EQ(orphan->Id, 0);
    EXPECT_TRUE(Skins().UserColoredSkinsData().Skins.empty());
}

TEST_F(CustomizeSkinTest, TheColourRowPlacesCellsWithAGapBeforeBetweenAndAfter) {
    OpenNew();
    auto* row = FindActive("EditPanel/ScrollColors")->GetComponent<ScrollColors>();
    std::vector<ColorCell*> chosen;
    // Init is called directly with names that differ only in case; each must get a cell of its
    // own. The callback notes every cell that is chosen.
    row->Init({{"Shell", Color::white()}, {"shell", Color::black()}}, [&](ColorCell* c) { chosen.push_back(c); });
    ASSERT_EQ(row->Cells().size(), 2u);
    // The widths are read from the cells, so the expected places hold for any width.
    const float w1 = row->Cells()[0]->Size().x, w2 = row->Cells()[1]->Size().x;
    EXPECT_FLOAT_EQ(row->Cells()[0]->_rt->anchoredPosition().x, 10.0f);
    // Gap, first cell, gap. With w1 = 60 the second cell starts at 80.
    EXPECT_FLOAT_EQ(row->Cells()[1]->_rt->anchoredPosition().x, 10.0f + w1 + 10.0f);
    auto* content = FindActive("EditPanel/ScrollColors/Content")->GetComponent<ui::RectTransform>();
    // Every cell brings the gap after it, and one more gap stands in front. With widths of 60 and
    // 50 that is 10 + 70 + 60 = 140.
    EXPECT_FLOAT_EQ(content->rect().width, 10.0f + (w1 + 10.0f) + (w2 + 10.0f));
    // Init reports the first cell itself, exactly once and without a tap.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], row->Cells()[0]) << "the first slot is chosen";
}

}  // namespace menus_test
