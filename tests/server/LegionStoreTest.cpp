/*
 * Checks which id a store gives to a new legion and what it makes of stored entries that are not
 * legions. Both tests write a legions.json into a temporary directory, load a fresh store from it
 * and look at the outcome through find and create. The first also saves and loads again, so that
 * it sees the file and not just memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "server/LegionStore.h"

namespace {

// A stored legion file holding legions of these ids, read by a fresh store.
std::string fileWithIds(const std::vector<int>& ids) {
    std::string legions;
    for (int id : ids) {
        if (!legions.empty()) legions += ",";
        legions += "{\"id\":" + std::to_string(id) + ",\"leader\":\"l" + std::to_string(id) +
                   "\",\"members\":[{\"id\":\"l" + std::to_string(id) + "\"}]}";
    }
    return "{\"legions\":[" + legions + "]}";
}

TEST(LegionStoreTest, NewLegionsTakeAnIdNoLegionHolds) {
    struct Case {
        std::vector<int> stored;
        int expected;
    };
    // The id is one above the highest stored one, so {1, 2, 7} gives 8 and not the free 3. Above
    // 2147483647 an int would overflow, so the lowest free id is taken instead: {1, 3, 2147483647}
    // gives 2.
    const Case cases[] = {
        {{}, 1},           {{1, 2, 7}, 8},          {{2147483646}, 2147483647},
        {{2147483647}, 1}, {{1, 2, 2147483647}, 3}, {{1, 3, 2147483647}, 2},
    };
    for (const Case& c : cases) {
        engine::TempDir state("rk-legion-store-");
        ASSERT_TRUE(state.write("legions.json", fileWithIds(c.stored)));
        LegionStore store(state.path(), state.path() + "no-fixture.json");
        store.load();
        ASSERT_TRUE(store.usable());
        const Legion& made = store.create({"maker", "M", "image/jt_head/1.png"}, "Made");
        EXPECT_EQ(made.id, c.expected) << fileWithIds(c.stored);
        for (int id : c.stored) {
            ASSERT_NE(store.find(id), nullptr) << id;
            EXPECT_EQ(store.find(id)->leader, "l" + std::to_string(id));
        }
        ASSERT_TRUE(store.save());

        LegionStore again(state.path(), state.path() + "no-fixture.json");
        again.load();
        ASSERT_NE(again.find(c.expected), nullptr);
        EXPECT_EQ(again.find(c.expected)->leader, "maker");
    }
}

TEST(LegionStoreTest, EntriesThatAreNoLegionAreSkipped) {
    engine::TempDir state("rk-legion-store-");
    ASSERT_TRUE(state.write("legions.json",
                            R"({"standInApplicants":[7,{"id":"s"}],"legions":[7,"x",[],null,
                            {"id":4,"leader":"a","members":[{"id":"a"},3],"applicants":[true]}]})"));
    LegionStore store(state.path(), state.path() + "no-fixture.json");
    store.load();
    ASSERT_TRUE(store.usable());
    ASSERT_NE(store.find(4), nullptr);
    ASSERT_EQ(store.find(4)->members.size(), 1u);
    EXPECT_EQ(store.find(4)->members[0].id, "a");
    EXPECT_TRUE(store.find(4)->applicants.empty());
    // An entry without an id must not turn up as legion 0.
    EXPECT_EQ(store.find(0), nullptr);
    EXPECT_EQ(store.create({"b", "B", ""}, "New").applicants.size(), 1u);
}

}  // namespace
