// The tutorial file (cut short, damaged or hostile): read by the tutorial
// data, then both checks run over a screen of a few widgets several times,
// with every pointer step and story scene finished as soon as it starts,
// and the repeatable scenes cleared in between as a visit home does.
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/JavaBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kPlayer =
    "<data version=\"1\"><config><item name=\"induction\" value=\"1\"/>"
    "<item name=\"scenario\" value=\"1\"/></config>"
    "<user diamond=\"100\" level=\"3\"><induction><item id=\"1\" state=\"1\"/>"
    "<item id=\"2\" state=\"0\"/></induction><moduel/><building/></user></data>";

// A registered screen "MainUI" holding "btnA", "group"/"btnB", a plain
// node "node-1" and a scroll view "scroll".
RkUILayout* makeScreen() {
    RkUILayout* screen = RkUILayout::create();
    screen->retain();
    screen->setUIName("MainUI");
    auto* a = engine::ui::Button::create();
    a->setName("btnA");
    screen->addChild(a);
    auto* group = engine::Node::create();
    group->setName("group");
    auto* b = engine::ui::Button::create();
    b->setName("btnB");
    group->addChild(b);
    screen->addChild(group);
    auto* plain = engine::Node::create();
    plain->setName("node-1");
    screen->addChild(plain);
    auto* scroll = engine::ui::ScrollView::create();
    scroll->setName("scroll");
    scroll->setContentSize(engine::Size(100.f, 100.f));
    scroll->setInnerContainerSize(engine::Size(300.f, 300.f));
    screen->addChild(scroll);
    screen->addInductionUI(screen);
    return screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& writable = fuzz::freshWritable();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.writeStringToFile(kPlayer, writable + "user.xml");
    files.writeStringToFile(fuzz::text(data, size), writable + "induction.xml");

    RkUserData::getRkUserData();
    RkInductionData* tutorial = RkInductionData::getRkInductionData();
    tutorial->resetTutorialData();
    tutorial->installChecks();
    RkInductionData::setPointerOpener(
        [](RkInductionItem* step, engine::Node*) { step->completedInduction(); });
    RkInductionData::setStoryOpener([](RkScenarioItem* scene) { scene->completedScenario(); });
    RkUILayout* screen = makeScreen();
    tutorial->loadInductionFile(writable + "induction.xml");
    for (int round = 0; round < 3; ++round) {
        tutorial->checkInductions();
        // Each scene that starts is done at once, so this ends.
        while (tutorial->checkScenarios()) {
        }
        tutorial->clearScenarios();
    }
    screen->release();
    tutorial->resetTutorialData();
    tutorial->setInductionCheck(nullptr);
    tutorial->setScenarioCheck(nullptr);
    RkUserData::destroyRkUserData();
    engine::JavaBridge::getInstance().reset();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
