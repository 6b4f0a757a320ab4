// Shared set-up for the content tests: a fresh in-memory store, the process-wide level variables
// back at their start values, a seeded shared generator and the debug log captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/Globals.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "core/log.h"
#include "core/random.h"
#include "services/key_value_store.h"

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        stove::store().open(":memory:");
        stove::random().seed(12345);
        stove::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        resetGlobals();
    }
    void TearDown() override {
        stove::setLogSink({});
        stove::store().open(":memory:");
        resetGlobals();
    }

    // What the level map does when a truck is opened with this reach level.
    void openTruck(int truck, int reach) {
        RunningTruck = truck;
        setReachLevel(truck, reach);
        setItemStartAndEnd(truck);
        setupConfig(truck);
        EveryInit();
    }

    std::vector<std::string> logLines;
};
