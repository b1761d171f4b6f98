/*
 * Exercises the nodes that do more than show a picture: radial progress and its actions, clipping,
 * colour layers, drawn shapes and particles. Nothing is compared on screen; the tests set values,
 * step frames where time matters and read back what the nodes recorded. Creation from bad input
 * must still give a node, with a log entry saying what was wrong.
 */
#include "engine/Actions.h"
#include "engine/ClippingGroup.h"
#include "engine/ColorLayer.h"
#include "engine/DrawNode.h"
#include "engine/NodeDump.h"
#include "engine/ParticleBatch.h"
#include "engine/ParticleEmitter.h"
#include "engine/ProgressActions.h"
#include "engine/RadialProgress.h"
#include "engine/Sprite.h"
#include "engine/tests/UiSceneTest.h"

#include <cmath>

namespace {

using engine::Size;
using engine::Vec2;

class SpecialNodesTest : public UiSceneTest {};

TEST_F(SpecialNodesTest, RadialProgressWrapsItsSpriteAndClamps) {
    // Gives the path a size without a picture file. It must come before the sprite is made, since
    // the sprite takes its size from the texture.
    engine::TextureCache::getInstance().setFixtureSize("image/icon/icon_waiting.png", 80, 80);
    engine::Sprite* icon = engine::Sprite::create("image/icon/icon_waiting.png");
    auto* holder = engine::Node::create();
    // A node that has a parent cannot simply be added to another, so the progress node has to
    // detach the sprite first.
    holder->addChild(icon);
    engine::RadialProgress* p = engine::RadialProgress::create(icon);
    EXPECT_EQ(icon->parent(), p);  // taken out of where it was
    EXPECT_EQ(holder->childCount(), 0u);
    EXPECT_EQ(p->contentSize(), Size(80, 80));
    EXPECT_EQ(p->anchorPoint(), Vec2(0.5f, 0.5f));
    // Pairs of the value set and the value read back. NaN needs its own case because every
    // comparison with it is false, and a plain clamp could let it through.
    const float cases[][2] = {{50, 50}, {-3, 0}, {140, 100}, {NAN, 0}};
    for (const auto& c : cases) {
        p->setPercentage(c[0]);
        EXPECT_FLOAT_EQ(p->percentage(), c[1]) << c[0];
    }
    EXPECT_FALSE(p->isReverseDirection());
    engine::RadialProgress* none = engine::RadialProgress::create(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("radial progress: made without a sprite"));
}

TEST_F(SpecialNodesTest, ProgressToAndFromToReachExactValuesThenCallBack) {
    engine::RadialProgress* p = engine::RadialProgress::create(engine::Sprite::create());
    scene->addChild(p);
    std::vector<float> seen;
    // Each leg lasts 60 frames, and the second starts from the 100 the first one left. The
    // callbacks read the percentage at the moment a leg ends, so they catch a value that stops
    // just short.
    p->runAction(engine::ForeverAction::create(engine::SequenceAction::create(
        {engine::RadialProgressAction::to(1.f, 100.f), engine::CallbackAction::create([&] {
             seen.push_back(p->percentage());
             p->setScaleX(-1.f);
         }),
         engine::RadialProgressAction::to(1.f, 0.f),
         engine::CallbackAction::create([&] { seen.push_back(p->percentage()); })})));
    engine::testkit::advanceFrames(30);
    // Half of the first leg. A single frame is worth about 1.67 %, so this tolerance also shows
    // that the action moves on the very first frame.
    EXPECT_NEAR(p->percentage(), 50.f, 0.01f);
    // Brings the total to 120 frames, exactly one full round, so each callback has run once.
    engine::testkit::advanceFrames(90);
    EXPECT_EQ(seen, (std::vector<float>{100.f, 0.f}));
    EXPECT_FLOAT_EQ(p->scaleX(), -1.f);

    engine::RadialProgress* ring = engine::RadialProgress::create(engine::Sprite::create());
    ring->setReverseDirection(true);
    ring->setTag(1320);
    scene->addChild(ring);
    int calls = 0;
    ring->runAction(
        engine::SequenceAction::create({engine::RadialProgressAction::fromTo(2.f, 0.f, 100.f),
                                        engine::CallbackAction::create([&] { ++calls; }),
                                        engine::CallbackAction::create([&] { calls *= 10; })}));
    // Two seconds are 120 frames; one frame short, no callback may have run. The last frame then
    // finishes the progress and runs both callbacks together.
    engine::testkit::advanceFrames(119);
    EXPECT_EQ(calls, 0);
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(calls, 10);
    EXPECT_FLOAT_EQ(ring->percentage(), 100.f);
}

TEST_F(SpecialNodesTest, ProgressActionOnAnotherNodeIsLogged) {
    auto* n = engine::Node::create();
    scene->addChild(n);
    // A tenth of a second is 6 frames, so the 10 below cover the whole action on a node that has
    // no percentage to change.
    n->runAction(engine::RadialProgressAction::to(0.1f, 10.f));
    engine::testkit::advanceFrames(10);
    EXPECT_TRUE(
        engine::LogCapture::contains("progress action: the target is not a radial progress node"));
}

TEST_F(SpecialNodesTest, ClippingColourLayerAndDrawNodeAreRecorded) {
    engine::Sprite* stencil = engine::Sprite::create();
    engine::ClippingGroup* clip = engine::ClippingGroup::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setInverted(true);
    engine::ColorLayer* shade = engine::ColorLayer::create(engine::Color4B(64, 64, 64, 200));
    clip->addChild(shade, 1);
    EXPECT_EQ(clip->stencil(), stencil);
    EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.05f);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(shade->fillColor(), engine::Color4B(64, 64, 64, 200));
    EXPECT_EQ(shade->contentSize(), Size(1139, 640));  // the window size
    EXPECT_EQ(engine::ColorLayer::create(engine::Color4B(), Size(5, 5))->contentSize(), Size(5, 5));
    EXPECT_EQ(engine::nodeKind(clip), "clipping");
    EXPECT_EQ(engine::nodeKind(shade), "colorlayer");

    engine::DrawNode* draw = engine::DrawNode::create();
    draw->setPosition(-10, -20);
    draw->drawPolygon({Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)}, engine::Color4B(0, 0, 0, 0), 1.f,
                      engine::Color4B(255, 0, 0, 255));
    draw->drawSegment(Vec2(0, 0), Vec2(5, 5), 2.f, engine::Color4B(0, 255, 0, 255));
    draw->drawDot(Vec2(1, 1), 3.f, engine::Color4B(0, 0, 255, 255));
    // Each draw call records one shape, in call order. The assertion guards the indexed reads
    // below.
    ASSERT_EQ(draw->shapes().size(), 3u);
    EXPECT_EQ(draw->shapes()[0].kind, engine::DrawNode::Shape::Kind::Polygon);
    EXPECT_EQ(draw->shapes()[0].points.size(), 3u);
    EXPECT_EQ(draw->shapes()[0].border, engine::Color4B(255, 0, 0, 255));
    // Points are kept as they were given, without the node's own position of (-10, -20) added.
    EXPECT_EQ(draw->shapes()[1].points[1], Vec2(5, 5));
    // For a dot, width holds the radius it was drawn with.
    EXPECT_FLOAT_EQ(draw->shapes()[2].width, 3.f);
    draw->clear();
    EXPECT_TRUE(draw->shapes().empty());
}

TEST_F(SpecialNodesTest, ParticlesReadTheirDescriptionAndSurviveBadOnes) {
    write("particel/smoke.plist",
          "<plist><dict><key>maxParticles</key><integer>120</integer><key>duration</key><real>-1</"
          "real>"
          "<key>textureFileName</key><string>smoke.png</string></dict></plist>");
    // The description names only smoke.png, and the picture is looked for in the description's own
    // folder.
    write("particel/smoke.png", pngHeader(32, 32));
    write("particel/cut.plist", "<plist><dict><key>maxParticles</key>");
    engine::ParticleEmitter* smoke = engine::ParticleEmitter::create("particel/smoke.plist");
    ASSERT_TRUE(smoke->isLoaded());
    EXPECT_EQ(smoke->maxParticles(), 120);
    EXPECT_FLOAT_EQ(smoke->duration(), -1.f);
    ASSERT_NE(smoke->texture(), nullptr);
    EXPECT_EQ(smoke->texture()->getPixelsWide(), 32);
    engine::ParticleBatch* batch = engine::ParticleBatch::create(smoke->texture(), 500);
    batch->addChild(smoke);
    EXPECT_EQ(batch->capacity(), 500);
    EXPECT_EQ(batch->texture(), smoke->texture());

    for (const char* bad : {"particel/none.plist", "particel/cut.plist"}) {
        // Cleared for each path, so the message found below must come from this attempt.
        engine::LogCapture::clear();
        engine::ParticleEmitter* e = engine::ParticleEmitter::create(bad);
        ASSERT_NE(e, nullptr) << bad;
        EXPECT_FALSE(e->isLoaded()) << bad;
        EXPECT_EQ(e->texture(), nullptr) << bad;
        EXPECT_TRUE(engine::LogCapture::contains(bad)) << bad;
    }
}

}  // namespace
