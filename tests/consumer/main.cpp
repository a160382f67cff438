// Draws a label on the in-memory console and checks that its text reached
// the bytes written to the console: the library works from outside the
// project, with nothing but its installed headers and library.
#include <cstdio>
#include <memory>

#include "console/virtual_device.h"
#include "core/rect.h"
#include "engine/tui.h"
#include "widgets/label.h"

int main() {
    auto device = std::make_unique<vellum::VirtualDevice>(40, 10);
    vellum::VirtualDevice& console = *device;
    vellum::Tui tui(std::move(device));
    tui.init();
    vellum::Label label("Hello from outside");
    label.setGeometry(vellum::Rect(2, 7, 20, 1));
    label.show();
    tui.processEvents();
    tui.deinit();
    const bool drawn = console.output().find("Hello from outside") != std::string::npos;
    std::puts(drawn ? "consumer: label drawn" : "consumer: label missing");
    return drawn ? 0 : 1;
}
