#pragma once

// The comparison scene, built in C++ exactly as bench/scene.py builds it from
// Python: a 200 x 60 screen with twelve overlapping 40 x 12 windows, each
// holding a title, a row of three buttons, four labels and a 5 x 4 table, in
// colours that differ from window to window.

#include <memory>
#include <string>
#include <vector>

#include "core/color.h"
#include "core/rect.h"
#include "widgets/button.h"
#include "widgets/horizontal_layout_widget.h"
#include "widgets/label.h"
#include "widgets/table_widget.h"
#include "widgets/window.h"

namespace vellum::bench {

inline constexpr int16_t kSceneWidth = 200;
inline constexpr int16_t kSceneHeight = 60;
inline constexpr int kSceneWindows = 12;

// One window of the scene and everything in it; owns its widgets.
struct SceneWindow {
    explicit SceneWindow(int i) {
        const auto c = [](int v) { return uint8_t(v & 0xFF); };
        window.setGeometry(Rect(int16_t(3 + 13 * i), int16_t(3 + 9 * (i % 5)), 40, 12));
        window.setTitle("Window " + std::to_string(i + 1) + " - status and controls");
        window.setTitleColor(Color(c(255 - 15 * i), 255, 200),
                             Color(c(30 + 15 * i), c(60 + 10 * i), c(140 - 8 * i)));
        window.setBackgroundColor(Color(c(20 + 8 * i), c(40 + 5 * i), c(70 + 9 * i)));

        table.setGeometry(Rect(1, 0, 21, 11));
        table.setSize(5, 4);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 4; ++col)
                table.setCell(r, col, std::string(1, char('A' + col)) + std::to_string(r));
        table.show();

        for (int j = 0; j < 4; ++j) {
            auto label = std::make_unique<Label>("Label " + std::to_string(j + 1) + ": window " +
                                                     std::to_string(i + 1) + " reads ok",
                                                 &window);
            label->setGeometry(Rect(23, int16_t(1 + 2 * j), 16, 2));
            label->setTextColor(Color(c(200 - 10 * i), c(120 + 30 * j), c(60 + 15 * i)));
            if (j % 2 == 1)
                label->setTextBackgroundColor(Color(c(10 + 20 * j), c(20 + 10 * i), 40));
            label->show();
            labels.push_back(std::move(label));
        }

        buttonRow.setGeometry(Rect(23, 9, 16, 1));
        const char* const texts[] = {"OK", "Cancel", "Help"};
        const int16_t widths[] = {4, 7, 5};
        for (int b = 0; b < 3; ++b) {
            auto button = std::make_unique<Button>(texts[b], &buttonRow);
            button->setGeometry(Rect(0, 0, widths[b], 1));
            button->show();
            buttons.push_back(std::move(button));
        }
        buttonRow.show();
    }

    // Declared before its contents: members are destroyed in reverse order,
    // so the children go first (either order is safe; this one is cheaper).
    Window window;
    TableWidget table{&window};
    HorizontalLayoutWidget buttonRow{&window};
    std::vector<std::unique_ptr<Label>> labels;
    std::vector<std::unique_ptr<Button>> buttons;
};

// The twelve windows, shown bottom to top in order.
struct Scene {
    Scene() {
        for (int i = 0; i < kSceneWindows; ++i) windows.push_back(std::make_unique<SceneWindow>(i));
        for (auto& w : windows) w->window.show();
    }
    std::vector<std::unique_ptr<SceneWindow>> windows;
};

}  // namespace vellum::bench
