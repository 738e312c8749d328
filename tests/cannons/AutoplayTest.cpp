// The autoplay seats play cannons like casual players: a ball rolled at one is mostly dodged, a
// reaction time after it shows up, and a risen cannon's line is left before it fires.
#include "CannonsTestSupport.h"

#include "engine/core/Random.h"

namespace cannons_test {

struct CannonsAutoplayTest : CannonsMatch {
    void TearDown() override {
        Autoplay::enabled = false;
        CannonsMatch::TearDown();
    }
};

TEST_F(CannonsAutoplayTest, ABallRolledAtAnAutoplaySeatIsMostlyDodged) {
    // Ten tries, each its own seed: a casual player misses now and then, never most of the time.
    int dodged = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        Random::InitState(seed);
        Autoplay::enabled = true;
        StartMatch(2, CannonsRecord(false));
        spawner->Stop();  // only the ball of this test
        RunSeconds(0.2f);
        Player* target = Seat(0);
        ASSERT_NE(target, nullptr);
        bool hit = false;
        target->OnDead.Add([&hit](Player*) { hit = true; });
        // From 7 m across the arena's near side, where no other seat stands in the way.
        FireAt(target, target->transform()->position() + Vector3(0, content::cannons::MUZZLE_HEIGHT, -7.0f));
        RunSeconds(3.0f);
        dodged += hit ? 0 : 1;
        TearDown();
    }
    EXPECT_GE(dodged, 7);
    EXPECT_LE(dodged, 10);
}

}  // namespace cannons_test
