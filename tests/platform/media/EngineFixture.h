#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventQueue.h"
#include "platform/media/AudioEngine.h"

namespace platform::media::testing {

// An engine of its own on the virtual clock from 0, rendering into `captured`, with the
// event queue empty before and after each test.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::Clock::set(0);
        core::EventQueue::main().clear();
        engine.captureInto(&captured);
    }
    void TearDown() override { core::EventQueue::main().clear(); }

    // What the start of a tick does: finished channels' completions queued, then every
    // due task run.
    void deliver() {
        engine.deliverCompletions();
        core::EventQueue::main().deliverDue();
    }

    AudioEngine engine;
    std::vector<float> captured;
};

}  // namespace platform::media::testing
