/*
 * Checks the list that adds up a unit's buffers, with a clock the tests set by hand. Buffers enter
 * in two ways: addBuffer() hands ownership to the list, while addBufferByOverlay() only lends a
 * buffer that its maker still owns. The tests follow both kinds through expiry, renewal, removal
 * and destruction.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/battle/unit/RkBufferManager.h"

namespace {

constexpr time_t kNow = 1700000000;

class BufferManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads the fixture's now, so a test moves time simply by assigning to it.
        RkTimeSource::set([this] { return now; });
    }
    // The installed function holds a pointer to this fixture, so it must be taken out before the
    // fixture is destroyed.
    void TearDown() override { RkTimeSource::set(nullptr); }

    // A buffer of `type` adding `hp`, timed to end `endIn` seconds from now,
    // or untimed.
    static std::unique_ptr<RkBufferBase> make(int type, int hp, bool timed, int endIn = 0) {
        auto buffer = std::make_unique<RkBufferBase>(type);
        buffer->hpOff = hp;
        buffer->timed = timed;
        // Only timed buffers get an end time. It is counted from kNow, not from the current value
        // of now.
        if (timed) buffer->endTime = RkDateTime::create(kNow + endIn);
        return buffer;
    }

    time_t now = kNow;
};

// One buffer, owned or lent, with whether it should count at kNow and again one second later.
struct SumCase {
    const char* name;
    bool timed;
    int endIn;
    bool lent;
    bool countsNow;
    bool countsOneSecondLater;
};

// A timed buffer still counts in the second it ends and has expired one second after. With endIn 0
// the sum is 107 at kNow and 100 at kNow + 1.
TEST_F(BufferManagerTest, SumsCountLiveBuffersAndDropExpiredOnes) {
    const SumCase cases[] = {
        {"timed, ends this second", true, 0, false, true, false},
        {"timed, ends in 5 s", true, 5, false, true, true},
        {"timed, ended a second ago", true, -1, false, false, false},
        {"untimed", false, 0, false, true, true},
        {"lent, timed, ends this second", true, 0, true, true, false},
        {"lent, untimed", false, 0, true, true, true},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.name);
        now = kNow;
        RkBufferManager list;
        std::unique_ptr<RkBufferBase> lent;
        RkBufferBase* held = nullptr;
        if (c.lent) {
            lent = make(28, 7, c.timed, c.endIn);
            held = lent.get();
            list.addBufferByOverlay(held);
        } else {
            // The list owns this buffer and may delete it once it expires, so held is only passed
            // to haveBuffer() and not read through.
            held = list.addBuffer(make(28, 7, c.timed, c.endIn));
        }
        // A live buffer after the one under test counts in the same sum.
        list.addBuffer(make(4, 100, false));
        EXPECT_EQ(list.getHpOff(), 100 + (c.countsNow ? 7 : 0));
        EXPECT_EQ(list.haveBuffer(held), c.countsNow);
        now = kNow + 1;
        EXPECT_EQ(list.getHpOff(), 100 + (c.countsOneSecondLater ? 7 : 0));
        // Expired buffers leave the list altogether instead of merely being left out of the sum.
        EXPECT_EQ(list.size(), c.countsOneSecondLater ? 2 : 1);
        // A lent buffer outlives its pruning: its lender still reads it.
        if (lent) {
            EXPECT_EQ(lent->hpOff, 7);
        }
    }
}

TEST_F(BufferManagerTest, ASecondBufferOfATypeRenewsTheFirstAndSuppressionsStack) {
    RkBufferManager list;
    RkBufferBase* first = list.addBuffer(make(6, 5, true, 10));
    // The new buffer of type 6 is not added: the first one takes over its end, kNow + 3 instead of
    // kNow + 10, and keeps its own hp of 5.
    EXPECT_EQ(list.addBuffer(make(6, 50, true, 3)), first);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(first->endTime.GetSeconds(), kNow + 3) << "the later use's end, even if earlier";
    EXPECT_EQ(first->hpOff, 5);

    RkBufferBase* position = list.addBuffer(make(22, 1, false));
    EXPECT_EQ(list.addBuffer(make(22, 9, false)), position);
    // 5 from type 6 and 1 from type 22; the refused amounts of 50 and 9 do not count.
    EXPECT_EQ(list.getHpOff(), 6);
    EXPECT_EQ(list.size(), 2);

    // Type 23 is the exception to renewal: both buffers stay in the list and their amounts add up,
    // 0.5 + 1.5 = 2.
    for (float amount : {0.5f, 1.5f}) {
        auto suppression = make(23, 0, true, 3);
        suppression->suppress = amount;
        list.addBuffer(std::move(suppression));
    }
    EXPECT_FLOAT_EQ(list.getSuppress(), 2.f);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.addBuffer(nullptr), nullptr);
}

TEST_F(BufferManagerTest, RemovalDeletesOnlyOwnedBuffers) {
    RkBufferManager list;
    auto lent = make(26, 3, false);
    list.addBufferByOverlay(lent.get());
    // Lending the same buffer twice enters it once.
    list.addBufferByOverlay(lent.get());
    EXPECT_EQ(list.size(), 1);
    list.removeBuffer(26);
    EXPECT_TRUE(list.haveBuffer(lent.get())) << "a lent buffer is not removed by type";
    RkBufferBase stranger(26);
    // Removal by pointer goes by identity, so another buffer of the same type leaves the list
    // unchanged.
    list.removeBuffer(&stranger);
    EXPECT_EQ(list.size(), 1);
    list.removeBufferByOverlay(lent.get());
    EXPECT_FALSE(list.haveBuffer(lent.get()));
    EXPECT_EQ(lent->hpOff, 3);

    RkBufferBase* owned = list.addBuffer(make(3, 0, false));
    owned->cloaking = true;
    EXPECT_TRUE(list.canCloaking());
    list.removeBufferByOverlay(owned);
    EXPECT_TRUE(list.haveBuffer(owned)) << "an owned buffer is not taken back as lent";
    // The list deletes its own buffer here, so owned must not be used after this line.
    list.removeBuffer(3);
    EXPECT_FALSE(list.canCloaking());
    EXPECT_EQ(list.size(), 0);
}

// A lent buffer and its lists can go in either order. A list that dies first must not delete the
// buffer, and a buffer that dies first must leave the lists still holding it, or they would sum a
// dangling pointer.
TEST_F(BufferManagerTest, DeletingALentBufferTakesItOutOfEveryList) {
    auto first = std::make_unique<RkBufferManager>();
    RkBufferManager second;
    auto lent = make(26, 4, false);
    first->addBufferByOverlay(lent.get());
    second.addBufferByOverlay(lent.get());
    second.addBuffer(make(28, 1, false));
    // A list that goes first leaves the lent buffer alone.
    first.reset();
    EXPECT_EQ(lent->hpOff, 4);
    // 4 from the lent buffer and 1 from the list's own.
    EXPECT_EQ(second.getHpOff(), 5);
    lent.reset();
    EXPECT_EQ(second.size(), 1);
    EXPECT_EQ(second.getHpOff(), 1);
}

TEST_F(BufferManagerTest, BeginningATypeWaitsForItsTimedBufferToEnd) {
    RkBufferManager list;
    EXPECT_TRUE(list.canBegin(5));
    EXPECT_FALSE(list.canPenetratingInsight());
    // This buffer ends at kNow, so it is still live now and blocks its type until the clock moves
    // on by one second.
    list.addBuffer(make(5, 0, true, 0));
    EXPECT_TRUE(list.canPenetratingInsight());
    EXPECT_FALSE(list.canBegin(5));
    now = kNow + 1;
    EXPECT_TRUE(list.canBegin(5));
    list.addBuffer(make(22, 0, false));
    // An untimed buffer has no end to wait for, so it does not block its type.
    EXPECT_TRUE(list.canBegin(22));
}

}  // namespace
