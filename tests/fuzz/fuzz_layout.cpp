// A layout file through the layout loader and its timeline: the
// description, the node tree, then every clip played on that tree (once and
// looping) with frames stepped, and single frames shown.
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/Timeline.h"
#include "engine/ui/Layout.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkTestAssetRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::testkit::resetEngine();
    RkTestAssetRoot env("rk-fuzz-layout-");
    env.writeAsset("layouts/LayerFuzz.xml", fuzz::text(data, size));
    engine::LayoutDesc desc;
    const bool described = engine::LayoutLoader::readDescription("LayerFuzz.csb", desc);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    if (engine::ui::Layout* root = engine::LayoutLoader::load("LayerFuzz.csb")) {
        scene->addChild(root);
        engine::Timeline* timeline = engine::Timeline::create("LayerFuzz.csb");
        if (timeline) {
            root->runAction(timeline);
            bool loop = false;
            for (const engine::TimelineClip& clip : desc.timeline.clips) {
                if (!described) break;
                timeline->play(clip.name, loop);
                loop = !loop;
                engine::testkit::advanceFrames(5);
                timeline->gotoFrameAndPause(clip.end);
                engine::testkit::advanceFrames(1);
            }
            timeline->playRange(0, desc.timeline.duration, false);
            engine::testkit::advanceFrames(3);
        }
    }
    engine::testkit::resetEngine();
    return 0;
}
