/*
 * Checks an int property whose changes are rolled out digit by digit through a display node on a
 * host. While a roll runs there are two values: get() already gives the target, while the
 * attribute and the events follow the steps. The tests drive the director by hand and compare the
 * recorded events with the attribute, also when the display, the property or the host goes away in
 * the middle.
 */
#include "Classes/Utility/RkDataPropertyTemplateUtil.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "tests/Utility/RkEventRecorder.h"

namespace {

// A money counter on a home screen that is on the running scene; frames
// of exactly one rolling step each.
class RollingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        _scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(_scene);
        _host = engine::Node::create();
        _scene->addChild(_host);
        ASSERT_EQ(_doc.Parse("<user money=\"0\"/>"), tinyxml2::XML_SUCCESS);
        _user = _doc.FirstChildElement();
        _money.bind(_user, "money");
        _money.addEvent(&_changes, &RkEventRecorder<int>::onEvent);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so _changes would go before _money; the
        // subscription is ended here while both exist.
        _money.releaseEvent(&_changes);
        engine::Director::getInstance().reset();
        engine::AutoreleasePool::getInstance().drain();
    }

    // The value is put straight into the document before the display is made, so the roll begins
    // from it and the recorder hears nothing of the setup.
    void start(int value) {
        _user->SetAttribute("money", value);
        _money.createUtil(_host);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance().step(RkDataPropertyTemplateUtil::kStepSeconds);
    }
    int attribute() const { return _user->IntAttribute("money"); }

    tinyxml2::XMLDocument _doc;
    tinyxml2::XMLElement* _user = nullptr;
    engine::Scene* _scene = nullptr;
    engine::Node* _host = nullptr;
    RkDataPropertyTemplate<int> _money;
    RkEventRecorder<int> _changes;
};

// One roll from one value to another, with each event expected on the way; the last one is the
// target.
struct RollCase {
    int from;
    int to;
    std::vector<int> events;
};

// The lowest digit that differs is rolled first, one unit of its place at a time: 109 to 200 takes
// a one to 110 and then nine tens. Digits are matched and not the distance, so 2001 to 1990 goes
// down by one and then by ten. A negative digit differs from a positive one, which is why -5
// climbs by ones to 5 before the ten that gives 15.
const RollCase kRollCases[] = {
    {100, 250, {110, 120, 130, 140, 150, 250}},
    {250, 100, {240, 230, 220, 210, 200, 100}},
    {109, 200, {110, 120, 130, 140, 150, 160, 170, 180, 190, 200}},
    {-5, 15, {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 15}},
    {0, 5, {1, 2, 3, 4, 5}},
    {95, 95, {}},
    {1990, 2001, {1991, 2001}},
    {2001, 1990, {2000, 1990}},
    {150, 0, {140, 130, 120, 110, 100, 0}},
};

TEST_F(RollingTest, StepsOneDigitEveryTenthOfASecond) {
    for (const auto& c : kRollCases) {
        start(c.from);
        _changes.seen.clear();
        _money.set(c.to);
        EXPECT_EQ(attribute(), c.from);  // nothing written yet
        EXPECT_EQ(_money.get(), c.to);
        // Three steps more than the roll needs, to catch events raised after the target is
        // reached.
        steps(static_cast<int>(c.events.size()) + 3);
        EXPECT_EQ(_changes.seen, c.events) << c.from << " -> " << c.to;
        EXPECT_EQ(attribute(), c.to);
        // Ends this display so that the next case starts with a fresh one.
        _money.utilRelease();
    }
}

TEST_F(RollingTest, EachStepWaitsForItsInterval) {
    start(100);
    _money.set(130);
    std::vector<int> framesWithChange;
    for (int frame = 1; frame <= 20; ++frame) {
        size_t before = _changes.seen.size();
        engine::Director::getInstance().step(1.f / 60.f);
        if (_changes.seen.size() != before) framesWithChange.push_back(frame);
    }
    // Six frames of a sixtieth make a tenth of a second, so the three steps fall on frames 6, 12
    // and 18; the last two frames show that nothing follows.
    EXPECT_EQ(framesWithChange, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(_changes.seen, (std::vector<int>{110, 120, 130}));
}

TEST_F(RollingTest, UtilReleaseMidRollJumpsToTheTargetOnce) {
    start(100);
    _money.set(250);
    steps(2);
    EXPECT_EQ(_changes.seen, (std::vector<int>{110, 120}));
    // Ending the display early writes the target with one event, 120 to 250, instead of leaving
    // the attribute at a number in between.
    _money.utilRelease();
    EXPECT_EQ(_changes.seen, (std::vector<int>{110, 120, 250}));
    EXPECT_EQ(attribute(), 250);
    EXPECT_FALSE(_money.hasUtil());
    EXPECT_EQ(_host->childCount(), 0u);

    // Without a display, set writes at once and raises one event, the fourth; the steps after it
    // add none.
    _money.set(7);
    EXPECT_EQ(_money.get(), 7);
    EXPECT_EQ(attribute(), 7);
    steps(3);
    EXPECT_EQ(_changes.seen.back(), 7);
    EXPECT_EQ(_changes.seen.size(), 4u);
}

// Spending reads the value back before each purchase, as the player store
// does, while the shown number is still rolling.
TEST_F(RollingTest, SpendingDownToZeroWhileRollingReadsZero) {
    struct Case {
        int money;
        std::vector<int> spends;  // negative: income
        int expected;
    } cases[] = {
        {150, {150, 100}, 0},  // the second purchase finds nothing left
        {3000, {3000, -500}, 500},
    };
    for (const Case& c : cases) {
        start(c.money);
        for (int spend : c.spends) {
            // After the first purchase of 150 and one step the attribute stands at 140, but get()
            // must give the target, 0, so the purchase of 100 is refused. Reading the rolling
            // number would let it through and leave 40. Income is a negative spend, so it passes
            // this test even at 0: 0 - (-500) gives 500.
            if (_money.get() >= spend) _money.set(_money.get() - spend);
            steps(1);  // the roll is under way before the next one
        }
        EXPECT_EQ(_money.get(), c.expected) << c.money;
        // More steps than either roll still needs, so the attribute has caught up with the target.
        steps(40);
        EXPECT_EQ(attribute(), c.expected) << c.money;
        EXPECT_EQ(_money.get(), c.expected) << c.money;
        _money.utilRelease();
    }
}

// First the property goes while its display is rolling and must take the node off the host; the
// steps after it would run any tick left behind. Then the host goes first, and the property must
// still be able to finish its roll.
TEST_F(RollingTest, DisplayAndPropertyMayGoInEitherOrder) {
    {
        RkDataPropertyTemplate<int> shortLived;
        shortLived.bind(_user, "money");
        shortLived.createUtil(_host);
        shortLived.createUtil(_host);  // one display at most
        EXPECT_EQ(_host->childCount(), 1u);
        shortLived.set(30);
    }
    EXPECT_EQ(_host->childCount(), 0u);
    steps(2);

    start(10);
    _money.set(40);
    _scene->removeChild(_host);
    // Removing the host is not enough, as the pool may still hold a reference; draining it drops
    // that one before the steps run.
    engine::AutoreleasePool::getInstance().drain();  // the host is gone
    steps(2);
    _money.utilRelease();
    // The target of 40 reaches the document even though the node that showed the roll went with
    // its host.
    EXPECT_EQ(attribute(), 40);
}

}  // namespace
