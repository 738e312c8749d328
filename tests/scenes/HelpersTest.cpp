/*
 * Pins down the small helpers for text, angles, colours, lists and object pools, mostly with
 * tables of inputs and expected outputs. Edge cases such as empty text, missing markers, negative
 * numbers and empty lists are part of the tables, because callers get a plain fallback value for
 * them. Random helpers are checked by exact results where weights or sizes force one, and by
 * frequencies with a margin elsewhere. The pool tests use real engine objects and follow their
 * order, visibility and destruction.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/extensions/AngleExtensions.h"
#include "framework/extensions/ColorExtensions.h"
#include "framework/extensions/ListExtensions.h"
#include "framework/extensions/StringExtensions.h"
#include "framework/utils/ObjectsPool.h"

using org::quorvel::framework::extensions::AngleExtensions;
using org::quorvel::framework::extensions::ColorExtensions;
using org::quorvel::framework::extensions::ListExtensions;
using org::quorvel::framework::extensions::StringExtensions;
using org::quorvel::framework::utils::ObjectsPool;

TEST(StringExtensionsTest, SceneNameIsTheFileNameWithoutFoldersAndExtension) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {{"Assets/Scenes/Main.unity", "Main"}, {"Main", "Main"},           {"a.b/Scene", "Scene"},
                 {"x/y/Knife.Hit.scene", "Knife.Hit"},  {"", ""},                   {"Folder/", ""}};
    // Only the last dot after the last slash starts the extension: Knife.Hit.scene keeps
    // Knife.Hit, and the dot in the folder a.b is ignored.
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::SceneNameFromPath(c.path), c.name) << c.path;

    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild("Start", {});
    // The list stores the path as given, and GetSceneName strips it on the way out.
    engine::SceneManager::AddToBuild("scenes/Main.scene", {});
    EXPECT_EQ(StringExtensions::GetSceneName(1), "Main");
    // An index past the end gives empty text.
    EXPECT_EQ(StringExtensions::GetSceneName(7), "");
    engine::SceneManager::ClearBuild();
}

TEST(StringExtensionsTest, MinutesAndSecondsToText) {
    struct Case {
        int minutes;
        const char* text;
    } cases[] = {{0, ""},         {59, "59m"},        {60, "1h 0m"},    {61, "1h 1m"},
                 {1440, "1d 0h 0m"}, {1500, "1d 1h 0m"}, {2881, "2d 0h 1m"}};
    // Once a larger unit appears, the smaller ones are written even when zero: 1500 minutes are
    // 1440 + 60, so 1d 1h 0m. Zero minutes give empty text, not 0m.
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::MinutesToText(c.minutes), c.text) << c.minutes;
    EXPECT_EQ(StringExtensions::SecondsToText(65), "01:05");
    EXPECT_EQ(StringExtensions::SecondsToText(0), "00:00");
    // Minutes are not carried into hours, so 6000 seconds read as 100 minutes.
    EXPECT_EQ(StringExtensions::SecondsToText(6000), "100:00");
}

TEST(StringExtensionsTest, FormatCountPicksThePluralForm) {
    struct Case {
        int count;
        const char* form;
    } cases[] = {{0, "many"},  {1, "one"},   {2, "few"},   {4, "few"},   {5, "many"},  {11, "many"},
                 {12, "many"}, {19, "many"}, {21, "one"},  {22, "few"},  {25, "many"}, {101, "one"},
                 {111, "many"}, {112, "many"}, {114, "many"}, {122, "few"}, {-1, ""}};
    // The last digit picks the form, except that endings 11 to 14 always take the third: 22 is
    // few, 12 and 112 are many. A negative count gives empty text.
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::FormatCount(c.count, "one", "few", "many"), c.form) << c.count;
}

TEST(StringExtensionsTest, Cutting) {
    EXPECT_EQ(StringExtensions::RemoveInBegin("000120", '0'), "120");
    EXPECT_EQ(StringExtensions::RemoveInEnd("1.500", '0'), "1.5");
    EXPECT_EQ(StringExtensions::RemoveInEnd("000", '0'), "");
    // Just the first match is removed, so the second dash stays.
    EXPECT_EQ(StringExtensions::RemoveSubString("a-b-c", "-"), "ab-c");
    EXPECT_EQ(StringExtensions::RemoveSubString("abc", "x"), "abc");

    struct Case {
        const char* ts;
        const char* begin;
        const char* end;
        const char* sub;
        const char* fromEnd;
    } cases[] = {
        {"x[a]y[b]z", "[", "]", "a", "b"},
        {"[]", "[", "]", "", ""},           // nothing between
        {"no markers", "[", "]", "", ""},   // both missing
        {"only [begin", "[", "]", "", ""},  // end missing
        {"]a[", "[", "]", "", ""},          // end before begin / end at position 0
        {"<b>bold</b>", "<b>", "</b>", "bold", "bold"},
        {"k=1;k=22;", "k=", ";", "1", "22"},
    };
    // The first function takes the first pair of markers and the second takes the last: k=1;k=22;
    // gives 1 and 22. With one pair both agree, and an incomplete or reversed pair gives empty
    // text.
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtensions::GetSubString(c.ts, c.begin, c.end), c.sub) << c.ts;
        EXPECT_EQ(StringExtensions::GetSubStringFromEnd(c.ts, c.begin, c.end), c.fromEnd) << c.ts;
    }
}

TEST(StringExtensionsTest, RemoveTagHTML) {
    // withMid also removes the text between the opening and closing tag; once stops after the
    // first pair.
    struct Case {
        const char* ts;
        bool withMid, once;
        const char* out;
    } cases[] = {
        {"a<color=#fff>b</color>c<color=red>d</color>e", false, false, "abcde"},
        {"a<color=#fff>b</color>c<color=red>d</color>e", true, false, "ace"},
        {"a<color=#fff>b</color>c<color=red>d</color>e", false, true, "abc<color=red>d</color>e"},
        {"a<color=#fff>b</color>c<color=red>d</color>e", true, true, "ac<color=red>d</color>e"},
        {"plain", false, false, "plain"},
        {"broken <color", false, false, "broken <color"},  // no closing '>': left as is, no endless loop
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensions::RemoveTagHTML(c.ts, "color", c.withMid, c.once), c.out) << c.ts;
    // The step variant takes its two markers literally and removes one pair per call.
    EXPECT_EQ(StringExtensions::RemoveTagStepHTML("x[[cut]]y[[more]]", "[[", "]]", true), "xy[[more]]");
    EXPECT_EQ(StringExtensions::RemoveTagStepHTML("nothing", "[[", "]]", true), "nothing");
}

TEST(StringExtensionsTest, RandomCharComesFromTheText) {
    // Empty text has no character to pick, so a question mark stands in.
    EXPECT_EQ(StringExtensions::GetRandomChar(""), '?');
    std::set<char> seen;
    // With 200 draws from three letters, the chance of missing one is practically zero.
    for (int i = 0; i < 200; ++i) seen.insert(StringExtensions::GetRandomChar("abc"));
    EXPECT_EQ(seen, (std::set<char>{'a', 'b', 'c'}));
}

TEST(SmallConversionsTest, AnglesAndColours) {
    struct Case {
        int angle, normalized;
    } cases[] = {{0, 0}, {360, 360}, {720, 360}, {361, 1}, {-1, 359}, {-360, 0}, {-361, 359}, {1081, 1}, {90, 90}};
    // Whole turns depend on the sign: 720 gives 360, while 0 and -360 give 0. Other angles land
    // between 1 and 359, as -361 + 720 = 359.
    for (const auto& c : cases) EXPECT_EQ(AngleExtensions::NormalizeAngle360(c.angle), c.normalized) << c.angle;

    // Swaps the lowest byte with the third and leaves the top and second bytes alone: 11 22 33
    // becomes 33 22 11 under the same FF.
    EXPECT_EQ(ColorExtensions::IntToColor(static_cast<std::int32_t>(0xFF112233u)), static_cast<std::int32_t>(0xFF332211u));
    EXPECT_EQ(ColorExtensions::IntToColor(0x00ABCDEF), 0x00EFCDAB);
    // A swap undoes itself, so applying it twice returns the input.
    EXPECT_EQ(ColorExtensions::IntToColor(ColorExtensions::IntToColor(0x12345678)), 0x12345678);
}

TEST(ListExtensionsTest, ShuffleKeepsTheElementsAndTinyListsDrawNothing) {
    engine::Random::InitState(7);
    // The first number after seeding with 7, kept to detect whether a shuffle drew anything.
    const std::uint32_t next = engine::Random::NextUInt();
    for (std::vector<int> tiny : {std::vector<int>{}, std::vector<int>{42}}) {
        // Seeded again for each list: if Shuffle used up a number, the next draw would no longer
        // equal the remembered one.
        engine::Random::InitState(7);
        auto copy = tiny;
        ListExtensions::Shuffle(copy);
        EXPECT_EQ(copy, tiny);
        EXPECT_EQ(engine::Random::NextUInt(), next);  // the generator did not move
    }
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i) {
        auto c = v;
        ListExtensions::Shuffle(c);
        // Sorting the shuffled copy must give back the start list, which shows that nothing was
        // lost or doubled.
        auto sorted = c;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, v);
        orders.insert(c);
    }
    // Eight elements have 40320 orders, so 50 shuffles rarely repeat; the bound leaves room for a
    // few that do.
    EXPECT_GT(orders.size(), 40u);
    // Every position gets every value over many runs (front-to-back Fisher-Yates, not biased to stay).
    std::vector<int> three{0, 1, 2};
    int firstStays = 0;
    for (int i = 0; i < 3000; ++i) {
        auto c = three;
        ListExtensions::Shuffle(c);
        if (c[0] == 0) ++firstStays;
    }
    // About 1000 of 3000 runs should keep the first element. The margin of 0.05 is 150 runs, far
    // beyond the usual spread of about 26.
    EXPECT_NEAR(firstStays / 3000.0, 1.0 / 3.0, 0.05);
}

TEST(ListExtensionsTest, WeightedIndex) {
    // All the weight is on index 2, so any draw must land there.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ListExtensions::GetRandomWeightsIndex({0, 0, 5}), 2);
    EXPECT_EQ(ListExtensions::GetRandomWeightsIndex({}), 0);
    EXPECT_EQ(ListExtensions::GetRandomWeightsIndex({0, 0}), 0);
    // Without a positive total there is nothing to draw from, and the result is index 0.
    EXPECT_EQ(ListExtensions::GetRandomWeightsIndex({-3, -1}), 0);
    int counts[2] = {0, 0};
    for (int i = 0; i < 4000; ++i) ++counts[ListExtensions::GetRandomWeightsIndex({1, 1})];
    EXPECT_NEAR(counts[0] / 4000.0, 0.5, 0.05);
    int third = 0;
    // Index 2 holds 3 of the 4 weight units, so it should come up in three quarters of the draws.
    for (int i = 0; i < 4000; ++i) third += ListExtensions::GetRandomWeightsIndex({1, 0, 3}) == 2;
    EXPECT_NEAR(third / 4000.0, 0.75, 0.05);
}

TEST(ListExtensionsTest, SetLikeHelpers) {
    std::vector<int> a{1, 2, 3, 2};
    // Takes out one occurrence per listed value, so the second 2 stays; 5 is not in the list and
    // changes nothing.
    ListExtensions::Remove(a, {2, 5});
    EXPECT_EQ(a, (std::vector<int>{1, 3, 2}));

    std::vector<int> b{1, 2};
    // With false, values already present are skipped, including those added a moment earlier: 3
    // goes in once.
    ListExtensions::Add(b, {2, 3, 3, 4}, false);
    EXPECT_EQ(b, (std::vector<int>{1, 2, 3, 4}));
    // Without the flag duplicates are allowed.
    ListExtensions::Add(b, {1, 1});
    EXPECT_EQ(b, (std::vector<int>{1, 2, 3, 4, 1, 1}));
    ListExtensions::Add(b, b);  // appending itself copies first
    // Six elements doubled. Reading from the list while it grows could use invalid memory or never
    // end.
    EXPECT_EQ(b.size(), 12u);

    EXPECT_EQ(ListExtensions::ToText(std::vector<int>{1, 2, 3}), "1,2,3");
    EXPECT_EQ(ListExtensions::ToText(std::vector<int>{}), "");
    EXPECT_EQ(ListExtensions::ToText(std::vector<std::string>{"a", "b"}), "a,b");

    const std::vector<int> three{10, 11, 12};
    // Indices wrap around: 7 modulo 3 is 1, and -1 means the last element. An empty list gives the
    // type's default value.
    EXPECT_EQ(ListExtensions::GetElement(three, 7), 11);
    EXPECT_EQ(ListExtensions::GetElement(three, 0), 10);
    EXPECT_EQ(ListExtensions::GetElement(three, -1), 12);
    EXPECT_EQ(ListExtensions::GetElement(std::vector<int>{}, 3), 0);
    EXPECT_EQ(ListExtensions::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(ListExtensions::GetRandom(std::vector<int>{9}), 9);
}

namespace {
struct Bullet : engine::Component {};

// Gives each test a parent for the clones and a prefab that builds a fresh object with a Bullet on
// it.
class Pool : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        parent = engine::GameObject::Create("Bullets")->transform();
        // The pool runs this function for each clone it needs, so the objects are distinct.
        prefab = engine::Prefab("Bullet", [](engine::Transform* p) {
            auto* go = engine::GameObject::Create("Bullet", p);
            go->AddComponent<Bullet>();
            return go;
        });
    }
    void TearDown() override { engine::Engine::Get().Reset(); }
    engine::Transform* parent = nullptr;
    engine::Prefab prefab;
};
}  // namespace

TEST_F(Pool, HandsOutTheSameObjectsInRotationAndGrowsOnlyWhenAllAreOut) {
    // The eight clones are built at once, inactive, under the given parent.
    auto pool = ObjectsPool<Bullet>::NewInstance(8, prefab, parent);
    EXPECT_EQ(parent->childCount(), 8);
    for (auto* child : parent->children()) EXPECT_FALSE(child->gameObject()->activeSelf());

    std::set<Bullet*> seen;
    for (int round = 0; round < 5; ++round) {
        std::vector<Bullet*> out;
        for (int i = 0; i < 8; ++i) {
            Bullet* b = pool.Pop();
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->gameObject()->activeSelf());
            out.push_back(b);
            seen.insert(b);
        }
        for (Bullet* b : out) pool.Push(b);
    }
    // Forty take-outs over five rounds touched eight different objects, so returned ones are
    // reused and none were added.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(parent->childCount(), 8);

    // Oldest first: the order of return is the order of the next take-out.
    Bullet* first = pool.Pop();
    Bullet* second = pool.Pop();
    pool.Push(second);
    pool.Push(first);
    // Six older ones are still waiting ahead of the two just returned, so they have to be taken
    // first.
    for (int i = 0; i < 6; ++i) pool.Pop();
    EXPECT_EQ(pool.Pop(), second);
    EXPECT_EQ(pool.Pop(), first);

    // All 8 are out: the ninth is a new clone under the parent, and it stays in the pool.
    Bullet* ninth = pool.Pop();
    ASSERT_NE(ninth, nullptr);
    EXPECT_EQ(seen.count(ninth), 0u);
    EXPECT_EQ(ninth->transform()->parent(), parent);
    EXPECT_EQ(parent->childCount(), 9);
    pool.Push(ninth);
    // The other eight are still out, so the new clone is the only idle one.
    EXPECT_EQ(pool.IdleCount(), 1u);
    EXPECT_EQ(pool.Pop(), ninth);
}

TEST_F(Pool, WithoutAutoDisableAReturnedObjectStaysVisible) {
    auto pool = ObjectsPool<Bullet>::NewInstance(2, prefab, parent, false);
    for (auto* child : parent->children()) EXPECT_FALSE(child->gameObject()->activeSelf());  // built inactive anyway
    Bullet* a = pool.Pop();
    pool.Push(a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // Takes the other clone, which has waited since the start, so that the returned one is next.
    pool.Pop();
    EXPECT_EQ(pool.Pop(), a);  // handed out again while still visible
}

TEST_F(Pool, SkipsElementsDestroyedWhileIdle) {
    auto pool = ObjectsPool<Bullet>::NewInstance(2, prefab, parent);
    Bullet* a = pool.Pop();
    Bullet* b = pool.Pop();
    // Returned first, so this one is next in line when it gets destroyed.
    pool.Push(a);
    pool.Push(b);
    engine::Object::Destroy(a->gameObject());
    // Destruction is completed by the following frame; after it the pool still has an entry for
    // the dead object.
    engine::Engine::Get().RunFrames(1);
    // The dead entry at the front is passed over and the next living one is handed out.
    EXPECT_EQ(pool.Pop(), b);
}
