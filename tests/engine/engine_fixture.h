// Shared set-up of the engine tests: a harness with a running empty scene and a few pictures of
// known sizes that do not depend on the game's manifest.
#pragma once

#include <gtest/gtest.h>

#include "backend/texture.h"
#include "harness/harness.h"
#include "scene/scene.h"
#include "services/asset_manifest.h"
#include "services/texture_cache.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loader = std::make_unique<stove::NullImageLoader>();
        loader->manifest().parse(
            "image box100x50.png 100 50 rect\n"
            "image box40.png 40 40 rect\n"
            "image box60.png 60 60 rect\n"
            "image bar200x20.png 200 20 rect\n"
            "image thumb.png 20 30 rect\n",
            "engine-test");
        stove::textureCache().setLoader(std::move(loader));
        scene = stove::Scene::create();
        h.run(scene);
    }

    harness::Harness h;
    stove::Scene* scene = nullptr;
};
