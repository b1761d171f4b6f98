#pragma once

#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/tests/UiFixtureDir.h"

// A fresh engine with a running scene and a temporary asset root; the
// picture and frame caches are emptied afterwards.
class UiSceneTest : public UiFixtureDir {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        UiFixtureDir::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        engine::testkit::resetEngine();
        engine::FrameCache::getInstance().removeAll();
        engine::TextureCache::getInstance().removeAllTextures();
        UiFixtureDir::TearDown();
    }
    engine::Scene* scene = nullptr;
};
