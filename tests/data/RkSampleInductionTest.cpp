/*
 * Checks the shipped tutorial file from two sides: as plain XML, for its ids and the conditions
 * that refer to them, and in the booted game, where the paths of its pointer steps must lead to
 * widgets. The second test registers a player and taps those widgets in file order. Each tap has
 * to bring up the screen of the next step, so the steps cannot be tried singly or in another
 * order.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "Classes/tutorial/RkInductionData.h"
#include "engine/ui/Widget.h"
#include "tests/support/RkBootedGameTest.h"

namespace {

// A step without a "do" element keeps action 0, and one whose "unlock" is missing or has no name
// gets an empty path.
struct SampleStep {
    int id = 0;
    int action = 0;
    std::string path;
};

// The steps and scene ids of the shipped tutorial file, in file order.
class RkSampleInduction {
public:
    // Without a root element the constructor stops early and leaves both lists empty. firstOf()
    // dereferences the root, so recordsNamed() may be called only once loaded is true, which is
    // why the tests assert it first.
    RkSampleInduction() {
        const std::string path = std::string(RK_RES_DIR) + "/xml/induction.xml";
        loaded = _doc.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS && _doc.RootElement();
        if (!loaded) return;
        for (const tinyxml2::XMLElement* step = firstOf("inductions"); step;
             step = step->NextSiblingElement()) {
            const tinyxml2::XMLElement* unlock = step->FirstChildElement("unlock");
            const tinyxml2::XMLElement* action = step->FirstChildElement("do");
            steps.push_back({step->IntAttribute("id"), action ? action->IntAttribute("type") : 0,
                             unlock && unlock->Attribute("name") ? unlock->Attribute("name") : ""});
        }
        for (const tinyxml2::XMLElement* scene = firstOf("scenarios"); scene;
             scene = scene->NextSiblingElement())
            sceneIds.push_back(scene->IntAttribute("id"));
    }

    // Every "value" of a condition on another step's record (kinds 5 and 13).
    std::vector<int> recordsNamed() const {
        std::vector<int> ids;
        for (const char* list : {"inductions", "scenarios"}) {
            for (const tinyxml2::XMLElement* item = firstOf(list); item;
                 item = item->NextSiblingElement())
                collectRecords(item->FirstChildElement("unlock"), ids);
        }
        return ids;
    }

    bool loaded = false;
    std::vector<SampleStep> steps;
    std::vector<int> sceneIds;

private:
    const tinyxml2::XMLElement* firstOf(const char* list) const {
        const tinyxml2::XMLElement* items = _doc.RootElement()->FirstChildElement(list);
        return items ? items->FirstChildElement() : nullptr;
    }
    // Conditions can be nested, so this visits the element and then its children at any depth. An
    // id named by several conditions is added once for each of them.
    static void collectRecords(const tinyxml2::XMLElement* unlock, std::vector<int>& ids) {
        if (!unlock) return;
        const int kind = unlock->IntAttribute("unlock_type");
        if (unlock->IntAttribute("type") == 1 && (kind == 5 || kind == 13))
            ids.push_back(unlock->IntAttribute("value"));
        for (const tinyxml2::XMLElement* child = unlock->FirstChildElement(); child;
             child = child->NextSiblingElement())
            collectRecords(child, ids);
    }

    tinyxml2::XMLDocument _doc;
};

// The widget a step's path names, found as the tutorial finds it.
engine::Node* resolve(const std::string& path) {
    return RkInductionData::getRkInductionData()->queryInductionNode(path);
}

// The path a player's tap takes: the path without its screen.
std::string tapPath(const std::string& path) {
    // "Home/btnBattle" becomes "btnBattle". Without a slash find() gives npos, and adding 1 wraps
    // round to 0, so the path comes back whole.
    return path.substr(path.find('/') + 1);
}

class RkSampleInductionTest : public RkBootedGameTest {
protected:
    RkGameHarness::Options harnessOptions() const override {
        RkGameHarness::Options options;
        options.sampleData = true;
        return options;
    }
    RkSampleInduction sample;
};

TEST_F(RkSampleInductionTest, IdsAreUniqueAndEveryRecordAConditionNamesExists) {
    ASSERT_TRUE(sample.loaded);
    ASSERT_FALSE(sample.steps.empty());
    ASSERT_FALSE(sample.sceneIds.empty());
    // Steps and scenes go into one set because they share one range of ids: a scene with the id of
    // a step is as wrong as two equal steps.
    std::set<int> ids;
    for (const SampleStep& step : sample.steps) {
        EXPECT_GT(step.id, 0);
        EXPECT_TRUE(ids.insert(step.id).second) << "step " << step.id << " twice";
    }
    for (int id : sample.sceneIds) {
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "scene " << id << " shares an id";
    }
    // Once step 18 is done the battle choice opens on the second group map,
    // so none of the first battle's steps may carry it.
    EXPECT_EQ(ids.count(18), 0u);
    for (int id : sample.recordsNamed()) EXPECT_EQ(ids.count(id), 1u) << "no step " << id;
}

TEST_F(RkSampleInductionTest, EachPointerStepNamesAWidgetOnItsScreenAlongTheWayIntoTheFirstBattle) {
    ASSERT_TRUE(sample.loaded);
    ASSERT_NO_FATAL_FAILURE(registerToHome("pilot_01", "secret_01"));
    int pointers = 0;
    for (const SampleStep& step : sample.steps) {
        if (step.action != 1) continue;
        SCOPED_TRACE("step " + std::to_string(step.id) + " " + step.path);
        ++pointers;
        // The previous tap may still be opening this screen, so the widget is waited for. The
        // checks that stop the test do so because later steps cannot be reached without this one.
        ASSERT_TRUE(game->waitUntil([&] { return resolve(step.path) != nullptr; }));
        auto* widget = dynamic_cast<engine::ui::Widget*>(resolve(step.path));
        ASSERT_NE(widget, nullptr) << "not a widget";
        EXPECT_TRUE(widget->isVisible());
        // The player presses it, which leads to the next step's screen.
        ASSERT_TRUE(game->waitUntil([] { return inputReachesGame(); }));
        ASSERT_TRUE(game->tap(tapPath(step.path)));
        game->advanceSeconds(1.0);
    }
    // Also catches a file without any pointer step, for which the loop would pass without a tap.
    EXPECT_EQ(pointers, 5);
}

}  // namespace
