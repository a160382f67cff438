#pragma once

// An engine showing the comparison scene on a 200 x 60 in-memory console that
// counts what is written instead of keeping it, with a clock that never
// sleeps nor waits, already past the clearing frames that follow its start.

#include <cstdint>
#include <memory>

#include "bench/scene.h"
#include "console/virtual_device.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"

namespace vellum::bench {

struct SceneEngine {
    explicit SceneEngine(TuiOptions options = {}) {
        auto owned = std::make_unique<VirtualDevice>(kSceneWidth, kSceneHeight);
        device = owned.get();
        device->setKeepWrites(false);
        tui = std::make_unique<Tui>(std::move(owned), options);
        TuiProbe::clock(*tui).now = [this] { return now += 16; };
        TuiProbe::clock(*tui).sleep = [](int64_t) {};
        TuiProbe::clock(*tui).wait = [](int64_t) {};
        tui->init();
        scene = std::make_unique<Scene>();
        for (int i = 0; i < 6; ++i) tui->processEvents();  // past the clearing frames
    }
    SceneEngine(const SceneEngine&) = delete;
    SceneEngine& operator=(const SceneEngine&) = delete;
    ~SceneEngine() {
        scene.reset();
        tui.reset();
    }

    int64_t now = 1'700'000'000'000;
    VirtualDevice* device = nullptr;
    std::unique_ptr<Tui> tui;
    std::unique_ptr<Scene> scene;
};

}  // namespace vellum::bench
