/*
 * Checks the battle grid, which finds the members near a point, against a plain walk over them.
 * SetUp fills the grid from a fixed seed, then moves some members and removes others, so the
 * queries run on a grid that has already changed. The results must match in order as well as
 * content, because the order of arrival is part of the answer. The joined list holds the
 * references that keep the members alive while the grid is given plain pointers.
 */
#include "Classes/battle/map/RkBattleGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "engine/Testing.h"

namespace {

// Members spread over a 2048 x 2048 map and beyond its edges, of three
// sides, some moved across cells and some gone; every answer is checked
// against a walk over the members in the order they joined.
class BattleGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        // A fixed seed gives the same layout and the same queries on each run, so a failure can be
        // repeated.
        RkUtility::seedRandom(23);
        grid.reset(2048.f, 2048.f);
        const int sides[] = {kSideOwn, kSideEnemy, kSideNeutral};
        for (int i = 0; i < 150; ++i) {
            engine::RefPtr<RkBattlePlayer> member(RkBattlePlayer::create());
            member->side = sides[RkUtility::random(0, 2)];
            // The grid is given the position as an argument, so each change takes two steps here
            // and below: set it on the member, then tell the grid.
            member->setMapPosition(randomPoint());
            grid.add(member.get(), member->getPosition());
            joined.push_back(member);
        }
        // Every third member, 50 of the 150, goes to a new random place, which for many of them
        // means another cell.
        for (size_t i = 0; i < joined.size(); i += 3) {
            joined[i]->setMapPosition(randomPoint());
            grid.move(joined[i].get(), joined[i]->getPosition());
        }
        // Members 1, 8, 15 and so on, 22 in all, leave the grid but stay in joined. Member 0 isn't
        // among them, and the last test relies on finding it in the grid.
        for (size_t i = 1; i < joined.size(); i += 7) grid.remove(joined[i].get());
    }
    void TearDown() override {
        // Lets go of the members before the engine is reset.
        joined.clear();
        engine::testkit::resetEngine();
    }

    // Up to 100 units outside the map on each side, so positions beyond the outermost cells are
    // covered too.
    static engine::Vec2 randomPoint() {
        return engine::Vec2(static_cast<float>(RkUtility::random(-100, 2150)),
                            static_cast<float>(RkUtility::random(-100, 2150)));
    }
    template <typename Keep>
    std::vector<RkBattlePlayer*> walk(const engine::Vec2& point, float range, Keep keep) const {
        // joined is in the order of add, so pushing matches as they come gives arrival order
        // without sorting. Members taken out of the grid are skipped through contains, and the
        // range test is the shared inPointRange, so the grid must agree with it at the very edge
        // of the range as well.
        std::vector<RkBattlePlayer*> out;
        for (const auto& member : joined) {
            if (grid.contains(member.get()) && keep(member.get()) &&
                RkUtility::inPointRange(member->getPosition(), point, range))
                out.push_back(member.get());
        }
        return out;
    }

    RkBattleGrid grid;
    std::vector<engine::RefPtr<RkBattlePlayer>> joined;
};

TEST_F(BattleGridTest, QueriesAnswerAsAWalkInArrivalOrder) {
    std::vector<RkBattlePlayer*> near;
    for (int i = 0; i < 300; ++i) {
        const engine::Vec2 point(static_cast<float>(RkUtility::random(-200, 2250)),
                                 static_cast<float>(RkUtility::random(-200, 2250)));
        const float range = static_cast<float>(RkUtility::random(0, 900));
        // near is used again for each query without being cleared, so a query must replace what
        // the list held; leftovers would break the comparison.
        grid.query(point, range, near);
        ASSERT_EQ(near, walk(point, range, [](RkBattlePlayer*) { return true; }))
            << point.x << "," << point.y << " r " << range;
        for (int side : {kSideOwn, kSideEnemy, kSideNeutral}) {
            // Leaves out the members of the given side, so the neutral ones are returned to both
            // fighting sides.
            grid.queryOtherSides(point, range, side, near);
            ASSERT_EQ(near,
                      walk(point, range, [side](RkBattlePlayer* m) { return m->side != side; }))
                << point.x << "," << point.y << " r " << range << " side " << side;
        }
    }
}

TEST_F(BattleGridTest, AMemberKeepsItsArrivalAcrossMovesAndLeavesForGood) {
    RkBattlePlayer* first = joined[0].get();
    // The arrival number sets a member's place in the answers. A move that worked as a remove and
    // an add would give it a new one and put it behind the others.
    const int arrival = grid.getArrival(first);
    first->setMapPosition(engine::Vec2(2000, 2000));
    grid.move(first, first->getPosition());
    EXPECT_EQ(grid.getArrival(first), arrival);
    std::vector<RkBattlePlayer*> near;
    // Asks as some other side than the member's own, so it must be found; the query as its own
    // side below must leave it out.
    grid.queryOtherSides(first->getPosition(), 1.f, first->side == kSideOwn ? kSideEnemy : kSideOwn,
                         near);
    EXPECT_NE(std::find(near.begin(), near.end(), first), near.end());
    grid.queryOtherSides(first->getPosition(), 1.f, first->side, near);
    EXPECT_EQ(std::find(near.begin(), near.end(), first), near.end());
    grid.remove(first);
    grid.query(first->getPosition(), 1.f, near);
    // Relies on the seeded layout having no other member within one unit of (2000,2000).
    EXPECT_TRUE(near.empty());
    EXPECT_EQ(grid.getArrival(first), -1);
}

}  // namespace
