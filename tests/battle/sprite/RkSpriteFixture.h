/*
 * Lets a sprite player run on blank frames and a scratch animation table, and turns what it shows
 * and raises into values a test can compare. A derived fixture writes its table, registers its
 * frames and hands a new player to makeSprite, which connects the display and the event recorder.
 * Time then passes only as frames are stepped, and the frame on the display is turned back into
 * its name through the map that addFrames filled.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Testing.h"
#include "tests/support/RkTestAssetRoot.h"

// Counts and keeps what a sprite player raises.
struct RkSpriteEvents : engine::Ref {
    // Types in the order raised, repeats included, so a test can compare the whole history.
    std::vector<int> loopEnds;
    std::vector<int> started;
    std::vector<bool> firing;
    int deathEnds = 0;

    void onLoopEnd(engine::Ref* e) { loopEnds.push_back(valueOf(e)); }
    void onStarted(engine::Ref* e) { started.push_back(valueOf(e)); }
    // This event hands over the player itself rather than a value, so its state is read during the
    // call: true for a start, false for an end.
    void onFiring(engine::Ref* e) { firing.push_back(static_cast<RkSpritePlayer*>(e)->isFiring()); }
    void onDeathEnd(engine::Ref*) { ++deathEnds; }

    void watch(RkSpritePlayer* sprite) {
        sprite->getLoopEndEvent().addEvent(this, &RkSpriteEvents::onLoopEnd);
        sprite->getAnimationStartedEvent().addEvent(this, &RkSpriteEvents::onStarted);
        sprite->getFiringEvent().addEvent(this, &RkSpriteEvents::onFiring);
        sprite->getDeathEndEvent().addEvent(this, &RkSpriteEvents::onDeathEnd);
    }

private:
    // The cast is unchecked, so this may be used only for events that carry an int.
    static int valueOf(engine::Ref* e) { return static_cast<RkAutoDataEvent<int>*>(e)->getValue(); }
};

// A scene, a scratch animation table and frames registered by name, so a
// sprite plays without atlas files. Frame names are "<prefix>_<a>_<b>".
class RkSpriteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        engine::FrameCache::getInstance().removeAll();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::advanceFrames(1);
    }

    void TearDown() override {
        events.reset();
        engine::testkit::resetEngine();
        engine::FrameCache::getInstance().removeAll();
    }

    // Each call writes the same asset path, so a test joins all its rows into one string.
    void writeTable(const std::string& rows) {
        assets.writeAsset("xml/animation.xml",
                          RkTestAssetRoot::file("<animations>\n" + rows + "\n</animations>"));
    }

    // For example, (13, 10, 1, "fire", 1, 4) gives name 13, min 1, max 4 and the png_path
    // "fire_%d_%d", which the names made by addFrames fit. By default the row has span 1, sequence
    // 0 and no firing frames.
    static std::string row(int type, int camp, int weapon, const std::string& prefix, int min,
                           int max, int span = 1, int sequence = 0, int sendStart = -1,
                           int sendEnd = -1, const char* speed = "0.1") {
        return "<item name=\"" + std::to_string(type) + "\" camp=\"" + std::to_string(camp) +
               "\" weapon=\"" + std::to_string(weapon) + "\" filename=\"atlas_" + prefix +
               "_%d\" png_path=\"" + prefix + "_%d_%d\" min=\"" + std::to_string(min) +
               "\" max=\"" + std::to_string(max) + "\" sequence=\"" + std::to_string(sequence) +
               "\" span=\"" + std::to_string(span) + "\" speed=\"" + speed + "\" send_start=\"" +
               std::to_string(sendStart) + "\" send_end=\"" + std::to_string(sendEnd) + "\"/>";
    }

    // Both ends count: ("part", 1, 3, 4) registers "part_1_3" and "part_1_4".
    void addFrames(const std::string& prefix, int a, int from, int to) {
        for (int b = from; b <= to; ++b) {
            const std::string name = prefix + "_" + std::to_string(a) + "_" + std::to_string(b);
            // No texture is needed, because tests tell frames apart by their address alone.
            engine::SpriteFrame* frame =
                engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 10, 10));
            engine::FrameCache::getInstance().addSpriteFrame(frame, name);
            names[frame] = name;
        }
    }

    // The member's display sprite and the sprite player, both on the scene.
    template <class T>
    T* makeSprite(T* sprite, int camp, int weapon) {
        display = engine::Sprite::create();
        scene->addChild(display);
        scene->addChild(sprite);
        sprite->setCamp(camp);
        sprite->setWeaponKind(weapon);
        sprite->setDisplaySprite(display);
        // A new recorder starts with empty lists, and it listens only after the setup above.
        events = std::make_unique<RkSpriteEvents>();
        events->watch(sprite);
        return sprite;
    }

    // Gives an empty string for a null sprite, a sprite without a frame, or a frame that addFrames
    // did not make.
    std::string shown(engine::Sprite* sprite) const {
        engine::SpriteFrame* frame = sprite ? sprite->spriteFrame() : nullptr;
        auto found = names.find(frame);
        return found == names.end() ? std::string() : found->second;
    }
    std::string shown() const { return shown(display); }

    // Steps frames until the display shows `name`; false after `limit`.
    bool stepUntilShown(const std::string& name, int limit = 600) {
        // The check comes before the step, so a name already on display returns at once and no
        // time passes.
        for (int i = 0; i < limit; ++i) {
            if (shown() == name) return true;
            engine::testkit::advanceFrames(1);
        }
        return shown() == name;
    }

    // The names shown over n frames, each run of one name once.
    std::vector<std::string> record(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            std::string now = shown();
            // Only neighbours are merged: a name that comes back later is listed again, which lets
            // a test see a second loop.
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            engine::testkit::advanceFrames(1);
        }
        return seen;
    }

    RkTestAssetRoot assets{"sprite"};
    engine::Scene* scene = nullptr;
    engine::Sprite* display = nullptr;
    std::unique_ptr<RkSpriteEvents> events;
    std::map<engine::SpriteFrame*, std::string> names;
};
