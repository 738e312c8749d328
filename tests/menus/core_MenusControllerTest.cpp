// The menu controller: creating menus on first use, the show and hide protocol with link menus,
// popups, the back key, animation phases and the events sent for each.
#include "menus/core/MenuAnimations.h"
#include "core_MenusFixture.h"
#include "engine/anim/Animator.h"
#include "menus/core/BaseMenu.h"
#include "menus/core/MenusController.h"

namespace menus_test {

// Everything every probe menu did, in order, as "Name.Phase".
std::vector<std::string> g_calls;

// A menu that does nothing but record its calls. N is not used in the body: it makes every alias a
// type of its own, which the controller needs because it looks menus up by type. The recorded name
// comes from the game object, so it is the one given to Template.
template <int N>
class Probe : public BaseMenu {
public:
    void SetData(const MenuTable* data) override { g_calls.push_back(Name() + (data ? ".SetData" : ".SetData(none)")); }
    void ShowStart() override { g_calls.push_back(Name() + ".ShowStart"); }
    void HideStart() override { g_calls.push_back(Name() + ".HideStart"); }
    void ShowComplete() override { g_calls.push_back(Name() + ".ShowComplete"); }
    void HideComplete() override { g_calls.push_back(Name() + ".HideComplete"); }
    void ClickBackButton() override { g_calls.push_back(Name() + ".Back"); }
    std::string Name() const { return gameObject()->name(); }
};
using MenuA = Probe<1>;
using MenuB = Probe<2>;
using Popup = Probe<3>;
using CoinsBar = Probe<10>;
using XpBar = Probe<11>;
using NotInCatalogue = Probe<99>;

// Owners of link menus, like the main menu (coins and xp) and the shop (coins only).
class OwnerBoth : public Probe<20> {
public:
    // CoinsBar is shared with the other owner and XpBar is not, so going from this menu to that
    // one shows which link menu stays and which one goes.
    void InitLinkMenus() override {
        AddedLinkMenu<CoinsBar>();
        AddedLinkMenu<XpBar>();
    }
};
class OwnerCoins : public Probe<21> {
public:
    void InitLinkMenus() override { AddedLinkMenu<CoinsBar>(); }
};

template <class T>
MenuTemplate Template(const std::string& name, bool animated, bool hidesOthers = true) {
    // The prefab builds its object when it is asked to, after this function has returned, so the
    // lambda holds copies of the name and flags. References would dangle.
    return MenuTemplate::Of<T>(Prefab(name, [name, animated, hidesOthers](Transform* parent) {
        GameObject* go = GameObject::Create<RectTransform>(name, parent);
        static_cast<RectTransform*>(go->transform())->StretchToParent();
        go->AddComponent<T>()->_needHideOtherMenus = hidesOthers;
        // Without an animator a menu has no states to play, and its start and complete phases run
        // in the same call.
        if (animated) menuanim::AddMenuAnimator(go);
        return go;
    }));
}

class MenusControllerTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The log is global, so calls recorded by an earlier test would otherwise stay in it.
        g_calls.clear();
    }
    // A controller with every probe in its catalogue; the start menu only when asked.
    MenusController* MakeController(bool animated, MenuTemplate start = {}) {
        auto data = std::make_shared<MenusData>();
        data->StartMenu = std::move(start);
        data->MenusPrefabs = {Template<MenuA>("MenuA", animated), Template<MenuB>("MenuB", animated),
                              Template<Popup>("Popup", animated, false), Template<OwnerBoth>("OwnerBoth", animated),
                              Template<OwnerCoins>("OwnerCoins", animated)};
        data->LinkMenusPrefabs = {Template<CoinsBar>("CoinsBar", animated), Template<XpBar>("XpBar", animated)};
        MenusController* c = ControllerWith(data);
        // The handlers are added once the controller exists. A start menu is already up by then,
        // so its showing leaves no such lines in the log.
        c->OnShowMenu.Add([](BaseMenu* m) { g_calls.push_back("OnShowMenu " + m->gameObject()->name()); });
        c->OnHideMenu.Add([](BaseMenu* m) { g_calls.push_back("OnHideMenu " + m->gameObject()->name()); });
        return c;
    }
    static std::size_t Count(const std::string& call) {
        return static_cast<std::size_t>(std::count(g_calls.begin(), g_calls.end(), call));
    }
};

TEST_F(MenusControllerTest, ReshowingAShownMenuHidesItThenShowsItAgain) {
    MenusController* c = MakeController(true);
    c->Show<MenuA>();
    // Long enough for the show animation to finish, so the second Show meets a menu that is fully
    // shown.
    Seconds(0.5f);
    ASSERT_EQ(Count("MenuA.ShowComplete"), 1u);
    g_calls.clear();
    // Events pile up over the test, so the count so far marks where the new ones begin.
    const auto before = MenuEvents().size();

    c->Show<MenuA>();
    // The second Show hides the menu first, like any other. No complete phase is in the list
    // because both wait for the animator, and no frame has run yet.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"MenuA.HideStart", "OnHideMenu MenuA", "MenuA.SetData(none)",
                                                 "MenuA.ShowStart", "OnShowMenu MenuA"}));
    auto events = MenuEvents();
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
              (std::vector<std::string>{"hide_menu:MenuA", "show_menu:MenuA"}));
    // The "show" trigger won over the "hide" one: the menu ends shown, never deactivated.
    Frame();
    EXPECT_TRUE(c->GetMeny<MenuA>()->animator()->GetCurrentAnimatorStateInfo(0).IsName("show"));
    Seconds(0.5f);
    EXPECT_TRUE(c->IsShow<MenuA>());
    EXPECT_TRUE(c->GetMeny<MenuA>()->gameObject()->activeSelf());
    // The log was cleared after the first show had completed, so this one belongs to the second.
    EXPECT_EQ(Count("MenuA.ShowComplete"), 1u);
    EXPECT_EQ(Count("MenuA.HideComplete"), 0u);
}

TEST_F(MenusControllerTest, EveryShowHidesEveryCreatedMenuWithItsEvents) {
    MenusController* c = MakeController(false);
    c->Show<MenuA>();
    // Popup does not hide other menus, so MenuA and Popup are both up until MenuB comes.
    c->Show<Popup>();
    c->Show<MenuB>();  // hides A, Popup and B itself
    g_calls.clear();
    const auto before = MenuEvents().size();

    // Only MenuB is on screen here. MenuA and Popup were hidden by MenuB's Show, yet the
    // controller hides them again and sends their events.
    c->Show<MenuA>();
    EXPECT_EQ(Count("OnHideMenu MenuA"), 1u);
    EXPECT_EQ(Count("OnHideMenu MenuB"), 1u);
    EXPECT_EQ(Count("OnHideMenu Popup"), 1u);
    auto events = MenuEvents();
    // The hide events follow the order in which the menus were created, and MenuA's own comes
    // before its show event.
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
              (std::vector<std::string>{"hide_menu:MenuA", "hide_menu:Popup", "hide_menu:MenuB", "show_menu:MenuA"}));
    // Only the shown ones ran their hide phases.
    EXPECT_EQ(Count("MenuB.HideStart"), 1u);
    EXPECT_EQ(Count("Popup.HideStart"), 0u);
    EXPECT_TRUE(c->IsShow<MenuA>());
    EXPECT_FALSE(c->IsShow<MenuB>());
}

TEST_F(MenusControllerTest, MenuWithTheSameLinkKeepsItShownWithoutReplay) {
    MenusController* c = MakeController(true);
    c->Show<OwnerBoth>();
    Seconds(0.5f);
    auto* coins = c->GetLinkMenu<CoinsBar>();
    auto* xp = c->GetLinkMenu<XpBar>();
    ASSERT_TRUE(coins->IsShow());
    ASSERT_TRUE(xp->IsShow());
    g_calls.clear();

    // The new menu also lists CoinsBar, so that bar stays up and runs no phase at all. XpBar is
    // not on its list and is hidden.
    c->Show<OwnerCoins>();
    EXPECT_EQ(Count("CoinsBar.ShowStart"), 0u);
    EXPECT_EQ(Count("CoinsBar.HideStart"), 0u);
    EXPECT_EQ(Count("XpBar.HideStart"), 1u);
    // Link menus are hidden without an event.
    EXPECT_EQ(Count("OnHideMenu XpBar"), 0u);
    // XpBar has to play its hide animation to the end before its object is switched off.
    Seconds(0.5f);
    EXPECT_TRUE(coins->IsShow());
    EXPECT_TRUE(coins->gameObject()->activeSelf());
    EXPECT_FALSE(xp->gameObject()->activeSelf());
}

TEST_F(MenusControllerTest, PopupLeavesTheMenuBeneathAndItsLinksAlone) {
    MenusController* c = MakeController(false);
    c->Show<OwnerBoth>();
    g_calls.clear();
    c->Show<Popup>({{"text", std::string("hello")}});
    // With data given, the log says "SetData" and not "SetData(none)". No "OnHideMenu" line
    // appears, not even for Popup itself, because a menu that leaves the others alone skips the
    // whole hiding step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Popup.SetData", "Popup.ShowStart", "Popup.ShowComplete",
                                                 "OnShowMenu Popup"}));
    EXPECT_TRUE(c->IsShow<OwnerBoth>());
    EXPECT_TRUE(c->GetLinkMenu<CoinsBar>()->IsShow());
    EXPECT_TRUE(c->GetLinkMenu<XpBar>()->IsShow());
    // Drawn above the menu it covers.
    auto* popup = c->GetMeny<Popup>();
    // Later siblings are drawn over earlier ones, so the last index is the top.
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), popup->transform()->parent()->childCount() - 1);
    c->Hide<Popup>();
    EXPECT_TRUE(c->IsShow<OwnerBoth>());
    EXPECT_FALSE(c->IsShow<Popup>());
}

TEST_F(MenusControllerTest, BackKeyGoesToTheMenuShownLast) {
    MenusController* c = MakeController(false);
    // No menu has been shown yet, so the key has no target and nothing may be recorded.
    Input::InjectKeyDown(Key::Escape);
    Frame();
    // The key is released and a frame is run, so that the next press counts as a new one.
    Input::InjectKeyUp(Key::Escape);
    Frame();
    EXPECT_TRUE(g_calls.empty());

    c->Show<MenuA>();
    c->Show<Popup>();
    c->Hide<Popup>();  // still the target: hiding does not clear it
    g_calls.clear();
    Input::InjectKeyDown(Key::Escape);
    Frame();
    Input::InjectKeyUp(Key::Escape);
    Frame();
    // MenuA is the menu still on screen, yet the key does not reach it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Popup.Back"}));
}

TEST_F(MenusControllerTest, WithoutAnimatorPhasesRunInTheSameCall) {
    MenusController* c = MakeController(false);
    c->Show<MenuA>();
    // The hide event comes first even on a first show: the menu is created, then every created
    // menu is hidden, this one included. As it was not shown yet, it runs no hide phases.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnHideMenu MenuA", "MenuA.SetData(none)", "MenuA.ShowStart",
                                                 "MenuA.ShowComplete", "OnShowMenu MenuA"}));
    g_calls.clear();
    c->Hide<MenuA>();
    // Here "OnHideMenu" follows HideComplete, because both phases run inside the call. With an
    // animator the event still comes in the call, and HideComplete comes later.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"MenuA.HideStart", "MenuA.HideComplete", "OnHideMenu MenuA"}));
    EXPECT_FALSE(c->GetMeny<MenuA>()->gameObject()->activeSelf());
}

TEST_F(MenusControllerTest, AnimatedMenuCompletesWhenItsStateHasPlayed) {
    MenusController* c = MakeController(true);
    c->Show<MenuA>();
    EXPECT_EQ(Count("MenuA.ShowComplete"), 0u);
    // The extra tenth of a second lets the state play out and the controller notice it.
    Seconds(menuanim::SHOW_SECONDS + 0.1f);
    EXPECT_EQ(Count("MenuA.ShowComplete"), 1u);
    c->Hide<MenuA>();
    auto* menu = c->GetMeny<MenuA>();
    EXPECT_TRUE(menu->gameObject()->activeSelf());  // playing its hide
    Seconds(menuanim::HIDE_SECONDS + 0.1f);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(Count("MenuA.HideComplete"), 1u);
}

TEST_F(MenusControllerTest, HideShowAndLookUpsOfMenusNeverCreatedCreateNothing) {
    MenusController* c = MakeController(false);
    const auto before = MenuEvents().size();
    // Hiding by type does not create the menu first, so there is no object, no event and no
    // recorded call.
    c->Hide<MenuB>();
    EXPECT_FALSE(c->IsShow<MenuB>());
    EXPECT_FALSE(c->IsContains<MenuB>());
    EXPECT_EQ(c->GetMeny<MenuB>(), nullptr);
    EXPECT_TRUE(c->Menus().empty());
    EXPECT_EQ(MenuEvents().size(), before);
    EXPECT_TRUE(g_calls.empty());

    // Show does create menus, but only from the catalogue; a type that is not in it gives an error
    // and no menu.
    c->Show<NotInCatalogue>();
    EXPECT_TRUE(ErrorLogged("MenusController.Show"));
    EXPECT_TRUE(ErrorLogged("not find menu '"));
    c->Show(nullptr);
    EXPECT_TRUE(ErrorLogged("menu is null"));
    c->Hide(nullptr);
    EXPECT_TRUE(ErrorLogged("MenusController.Hide"));
    EXPECT_TRUE(c->Menus().empty());
    // The failed calls above sent no events either.
    EXPECT_EQ(MenuEvents().size(), before);
}

TEST_F(MenusControllerTest, StartMenuIsShownWithoutDataOrEvents) {
    // OwnerBoth is in the ordinary catalogue too, but this template goes in separately as
    // StartMenu. No frame is run before the checks, so the menu is up as soon as the controller
    // has been made.
    MenusController* c = MakeController(false, Template<OwnerBoth>("OwnerBoth", false));
    EXPECT_TRUE(c->IsShow<OwnerBoth>());
    EXPECT_TRUE(c->GetLinkMenu<CoinsBar>()->IsShow());
    EXPECT_EQ(c->currentShowMenu(), c->GetMeny<OwnerBoth>());
    // Hiding the others goes through the controller (so a "hide_menu" for itself); no "show_menu".
    EXPECT_EQ(MenuEvents(), (std::vector<std::string>{"hide_menu:OwnerBoth"}));
    // Link menus were created right after their owner, once each.
    EXPECT_EQ(c->GetMeny<OwnerBoth>()->LinkMenus().size(), 2u);
}

}  // namespace menus_test
