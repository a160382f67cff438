// Draws arbitrary text, fills and pixels through painters of a root widget,
// its child and its grandchild, with arbitrary geometries and child areas
// (scrolled, negative, beyond the screen, at the ends of the 16-bit range),
// inside real frames of an engine on the in-memory console, under both width
// rules. Besides memory
// safety it checks the painter's promise to the rest of the screen: outside
// a widget's real drawable area a painter never changes a colour and changes
// a character only into a space (breaking up a wide character's pair).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/virtual_device.h"
#include "core/utf8.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"
#include "widgets/painter.h"
#include "widgets/widget.h"

using namespace vellum;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

enum class OpKind : uint8_t {
    SetPixel,
    FillPixel,
    FillColor,
    TextWithBackground,
    Text,
    CharsWithBackground,
    Chars,
    Reverse,
    kCount,
};

struct Op {
    OpKind kind = OpKind::SetPixel;
    Rect rect;
    Pixel pixel;
    Color fg;
    Color bg;
    std::string text;
    std::vector<Utf8Char> chars;
};

int16_t coordinate(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<int16_t>(-8, 70);
    return in.ConsumeIntegral<int16_t>();
}

Rect rect(FuzzedDataProvider& in) {
    const int16_t x = coordinate(in);
    const int16_t y = coordinate(in);
    const int16_t w = coordinate(in);
    const int16_t h = coordinate(in);
    return Rect(x, y, w, h);
}

Color color(FuzzedDataProvider& in) {
    return Color(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>(),
                 in.ConsumeIntegral<uint8_t>());
}

Utf8Char character(FuzzedDataProvider& in) {
    static const Utf8Char palette[] = {
        Utf8Char('a'),
        Utf8Char(' '),
        Utf8Char('\n'),
        Utf8Char('\r'),
        Utf8Char(),
        Utf8Char('\xE4', '\xBD', '\xA0'),  // a wide character
        RADIO_BTN_CHECKED,                 // measured 1 column
        ARROW_LEFT,                        // measured 2 columns
        Utf8Char('\xC3', '\xA9'),          // 1 column under Unicode
        Utf8Char('\xCC', '\x81'),          // a combining mark: 0 columns under Unicode
        Utf8Char('\xE2', '\x94', '\x80'),  // box drawing: 1 column under Unicode
    };
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, std::size(palette));
    if (pick < std::size(palette)) return palette[pick];
    Utf8Char raw;
    for (char& b : raw.bytes) b = char(in.ConsumeIntegral<uint8_t>());
    return raw;
}

std::vector<Op> ops(FuzzedDataProvider& in) {
    std::vector<Op> out(in.ConsumeIntegralInRange<size_t>(0, 10));
    for (Op& op : out) {
        op.kind = OpKind(in.ConsumeIntegralInRange<uint8_t>(0, uint8_t(OpKind::kCount) - 1));
        op.rect = rect(in);
        op.pixel = Pixel(color(in), color(in), character(in));
        op.fg = color(in);
        op.bg = color(in);
        if (op.kind == OpKind::Text || op.kind == OpKind::TextWithBackground) {
            op.text = in.ConsumeRandomLengthString(32);
        } else if (op.kind == OpKind::Chars || op.kind == OpKind::CharsWithBackground) {
            op.chars.resize(in.ConsumeIntegralInRange<size_t>(0, 24));
            for (Utf8Char& c : op.chars) c = character(in);
        }
    }
    return out;
}

void run(Painter& p, const Op& op) {
    Pixel pixel = op.pixel;
    switch (op.kind) {
        case OpKind::SetPixel:
            p.setPixel(op.rect.x, op.rect.y, pixel);
            break;
        case OpKind::FillPixel:
            p.fill(op.rect, op.pixel);
            break;
        case OpKind::FillColor:
            p.fill(op.rect, op.bg);
            break;
        case OpKind::TextWithBackground:
        case OpKind::Text:
            try {
                if (op.kind == OpKind::Text) {
                    p.drawText(op.rect, op.text, op.fg);
                } else {
                    p.drawText(op.rect, op.text, op.fg, op.bg);
                }
            } catch (const std::invalid_argument&) {
                // Text that is not UTF-8 is refused before anything is drawn.
            }
            break;
        case OpKind::CharsWithBackground:
            p.drawText(op.rect, op.chars, op.fg, op.bg);
            break;
        case OpKind::Chars:
            p.drawText(op.rect, op.chars, op.fg);
            break;
        case OpKind::Reverse:
            p.reverseFgBgColor(op.rect.x, op.rect.y);
            break;
        case OpKind::kCount:
            break;
    }
}

bool inside(const Rect& r, int x, int y) {
    return x >= r.x && x < int(r.x) + r.width && y >= r.y && y < int(r.y) + r.height;
}

void checkOnlyBlankedOutside(const std::vector<Pixel>& before, const Canvas& canvas,
                             const Rect& clip) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (inside(clip, x, y)) continue;
            const Pixel& old = before[size_t(y) * canvas.width() + size_t(x)];
            const Pixel& now = canvas.at(x, y);
            require(old.foregroundColor == now.foregroundColor);
            require(old.backgroundColor == now.backgroundColor);
            require(old.character == now.character || now.character == Utf8Char(' '));
        }
    }
}

// A widget whose drawing is a fuzzed program of painter operations, and
// whose children live in a fuzzed area.
struct FuzzWidget : Widget {
    using Widget::Widget;

    Rect getChildDrawableArea(Widget* child) const override {
        return customArea ? area : Widget::getChildDrawableArea(child);
    }

    void draw() override {
        if (!isVisible()) return;
        Widget::draw();
        Painter painter(*this);
        const Rect clip = Painter::getRealDrawableArea(*this);
        Canvas& canvas = *Tui::instance()->getCanvas();
        std::vector<Pixel> before;
        for (const Op& op : program) {
            before.assign(canvas.data(), canvas.data() + size_t(canvas.width()) * canvas.height());
            run(painter, op);
            checkOnlyBlankedOutside(before, canvas, clip);
        }
    }

    bool customArea = false;
    Rect area;
    std::vector<Op> program;
};

struct Engine {
    Engine() {
        auto owned = std::make_unique<VirtualDevice>(40, 12);
        device = owned.get();
        device->setGlyphWidth("\xE2\x97\x8F", 1);
        device->setGlyphWidth("\xE2\x97\x8B", 1);
        for (const char* arrow : {"\xE2\x86\x90", "\xE2\x86\x91", "\xE2\x86\x92", "\xE2\x86\x93"}) {
            device->setGlyphWidth(arrow, 2);
        }
        tui = std::make_unique<Tui>(std::move(owned));
        TuiProbe::clock(*tui).sleep = [](int64_t) {};
        tui->init();
    }
    VirtualDevice* device;
    std::unique_ptr<Tui> tui;
};

void setUp(FuzzWidget& w, FuzzedDataProvider& in) {
    w.setGeometry(rect(in));
    w.customArea = in.ConsumeBool();
    w.area = rect(in);
    if (in.ConsumeBool()) w.setBackgroundColor(color(in));
    w.program = ops(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the engine lives as long as the fuzzing process.
    static Engine& engine = *new Engine;
    FuzzedDataProvider in(data, size);
    setWidthRule(in.ConsumeBool() ? WidthRule::Unicode : WidthRule::Fixed);
    engine.device->clearRecords();  // the device keeps every frame written otherwise
    engine.device->setWindow(in.ConsumeIntegralInRange<int16_t>(1, 48),
                             in.ConsumeIntegralInRange<int16_t>(1, 16));

    FuzzWidget root;
    FuzzWidget child(&root);
    FuzzWidget grandchild(&child);
    setUp(root, in);
    setUp(child, in);
    setUp(grandchild, in);
    if (in.ConsumeBool()) grandchild.show();
    child.show();
    root.show();
    engine.tui->processEvents();
    return 0;
}
