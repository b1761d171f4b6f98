#pragma once

#include <gtest/gtest.h>

#include "engine/Testing.h"

// Base fixture for engine tests: every test starts and ends on a fresh
// engine (no scenes, timers, actions, listeners or queued work).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::testkit::resetEngine(); }
    void TearDown() override { engine::testkit::resetEngine(); }
};
