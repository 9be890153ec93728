// Scaling, letterboxing and pointer mapping of the desktop window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host_sdl_layout.h"
#include "platform/window.h"

// The screen is 240 x 320, as the mapping tests below show. The expected factor is the smaller of
// width / 240 and height / 320, rounded down, but never below 2. For example, 1920 x 1040 gives
// min(8, 3) = 3, and 3840 x 2160 gives min(16, 6) = 6. 800 x 600 fits only once, and 0 x 0 has no
// fit at all, yet both still expect 2.
TEST(HostSdlLayout, DefaultFactorIsLargestThatFitsButAtLeastTwo) {
    struct Case {
        int width, height, factor;
    } cases[] = {
        {1920, 1040, 3},  // height decides
        {1280, 1024, 3},
        {3840, 2160, 6},
        {960, 1280, 4},   // exactly fits
        {959, 1280, 3},   // one pixel short
        {800, 600, 2},    // fits only once: still 2
        {0, 0, 2},        // no display information
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultScaleFactor(c.width, c.height), c.factor) << c.width << " x " << c.height;
}

// Unlike the default factor, a window's layout factor may drop to 1. The picture is centred by
// halving the leftover space, rounded down. For 1000 x 700 the factor is min(4, 2) = 2 and the
// picture is 480 x 640, so left = (1000 - 480) / 2 = 260 and top = (700 - 640) / 2 = 30. For 481
// wide, (481 - 480) / 2 = 0, so the odd pixel falls on the right. A window smaller than the screen
// keeps offsets of 0, not negative ones.
TEST(HostSdlLayout, PictureIsCentredWithWholeFactor) {
    struct Case {
        int width, height, factor, left, top;
    } cases[] = {
        {720, 960, 3, 0, 0},
        {1000, 700, 2, 260, 30},  // wide window: bars left and right
        {481, 2000, 2, 0, 680},   // tall window: odd pixel goes right
        {240, 320, 1, 0, 0},
        {100, 100, 1, 0, 0},      // smaller than the screen: top-left part
    };
    for (const Case& c : cases) {
        ScreenLayout l = LayoutScreen(c.width, c.height);
        EXPECT_EQ(l.factor, c.factor) << c.width << " x " << c.height;
        EXPECT_EQ(l.left, c.left) << c.width << " x " << c.height;
        EXPECT_EQ(l.top, c.top) << c.width << " x " << c.height;
    }
}

// A window point maps to ((x - left) / factor, (y - top) / factor). For example, (739, 669) gives
// (479 / 2, 639 / 2) = (239, 319). Column 259 must be rejected rather than divided: truncating
// division would turn -1 / 2 into 0 and wrongly report screen pixel 0.
TEST(HostSdlLayout, WindowPointsMapToScreenPixelsAndBarsAreOutside) {
    ScreenLayout l = LayoutScreen(1000, 700);  // factor 2 at (260, 30)
    struct Case {
        int x, y;
        bool inside;
        int sx, sy;
    } cases[] = {
        {260, 30, true, 0, 0},
        {261, 31, true, 0, 0},
        {262, 32, true, 1, 1},
        {739, 669, true, 239, 319},
        {259, 100, false, 0, 0},  // one pixel into the left bar: not pixel 0
        {300, 29, false, 0, 0},
        {740, 100, false, 0, 0},
        {300, 670, false, 0, 0},
        {-5, -5, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Preset to -1. The outputs are compared only for inside points, so nothing is asserted
        // about what a rejected point leaves in them.
        int sx = -1, sy = -1;
        EXPECT_EQ(WindowToScreen(l, c.x, c.y, &sx, &sy), c.inside) << c.x << ", " << c.y;
        if (c.inside) {
            EXPECT_EQ(sx, c.sx) << c.x << ", " << c.y;
            EXPECT_EQ(sy, c.sy) << c.x << ", " << c.y;
        }
    }
}

// While the stylus is held, outside points are pulled to the nearest edge pixel instead of being
// rejected. For example, (-400, 300) gives x = 0 and y = (300 - 30) / 2 = 135, and (400, 200)
// gives ((400 - 260) / 2, (200 - 30) / 2) = (70, 85).
TEST(HostSdlLayout, HeldStylusIsClampedToTheScreen) {
    ScreenLayout l = LayoutScreen(1000, 700);
    struct Case {
        int x, y, sx, sy;
    } cases[] = {
        {0, 0, 0, 0}, {-400, 300, 0, 135}, {5000, -1, 239, 0}, {739, 5000, 239, 319}, {400, 200, 70, 85},
    };
    for (const Case& c : cases) {
        int sx, sy;
        WindowToScreenClamped(l, c.x, c.y, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x << ", " << c.y;
        EXPECT_EQ(sy, c.sy) << c.x << ", " << c.y;
    }
}

namespace {
// The whole screen as a rectangle whose right and bottom are exclusive, matching the convention
// ChangedArea is tested with below.
constexpr PixelRect WHOLE = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

// Every pixel's channels come from its own coordinates, each kept within a byte, so a pixel copied
// to the wrong place or with swapped channels shows up.
std::vector<Colour> Pattern() {
    std::vector<Colour> screen(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++) screen[y * SCREEN_WIDTH + x] = MakeColour(x, y & 255, (x + y) & 255);
    return screen;
}
}  // namespace

// A 500 x 660 window gives factor 2 with offsets (500 - 480) / 2 = 10 and (660 - 640) / 2 = 10.
// The pitch is 2012 bytes, or 503 words per row, so each row ends in 3 padding words.
TEST(HostSdlLayout, ScalingRepeatsPixelsConvertsChannelsAndLeavesBars) {
    std::vector<Colour> screen = Pattern();
    const int width = 500, height = 660;  // factor 2 at (10, 10)
    const int pitch = width * 4 + 12;     // rows padded as surfaces may be
    // Every word starts as the guard, so any word the scaler does not write still holds it.
    const uint32_t guard = 0xDEADBEEF;
    std::vector<uint32_t> pixels(pitch / 4 * height, guard);
    ScreenLayout l = LayoutScreen(width, height);
    ASSERT_EQ(l.factor, 2);
    ASSERT_EQ(l.left, 10);
    // Window pixels as 0x00RRGGBB, the usual X11 order.
    ScaleScreen(screen.data(), l, WHOLE, PixelShifts{16, 8, 0}, (uint8_t*)pixels.data(), pitch);
    // Rows are indexed by the pitch in words, not by the window width, or the padding would shift
    // every row after the first.
    auto at = [&](int x, int y) { return pixels[y * (pitch / 4) + x]; };
    for (int sy : {0, 1, 200, 319})
        for (int sx : {0, 1, 77, 239}) {
            Colour c = screen[sy * SCREEN_WIDTH + sx];
            uint32_t expected = (uint32_t)ColourRed(c) << 16 | (uint32_t)ColourGreen(c) << 8 | (uint32_t)ColourBlue(c);
            for (int dy = 0; dy < 2; dy++)
                for (int dx = 0; dx < 2; dx++)
                    EXPECT_EQ(at(10 + 2 * sx + dx, 10 + 2 * sy + dy), expected) << sx << ", " << sy;
        }
    // These probe the first pixel outside the picture on each side: column 9, column 10 + 480 =
    // 490, row 9 and row 10 + 640 = 650.
    EXPECT_EQ(at(9, 10), guard);
    EXPECT_EQ(at(490, 10), guard);
    EXPECT_EQ(at(10, 9), guard);
    EXPECT_EQ(at(10, 650), guard);
    // Index 500 of row 0 is the first padding word after the 500 visible pixels.
    EXPECT_EQ(pixels[width], guard);  // row padding untouched
}

// Each window buffer is one word longer than size * size, and that last word must keep its guard,
// so no write may go past the window. With shifts {0, 8, 16}, a window word is expected to equal
// the Colour value itself. A 300 x 300 window gets factor 1 and top 0, so its bottom-right pixel
// shows screen row 299.
TEST(HostSdlLayout, ScalingIntoASmallWindowStaysInside) {
    std::vector<Colour> screen = Pattern();
    // Window side, then the screen pixel expected in its bottom-right corner
    // (300 wide centres the 240 columns at 30, so column 269 is the last).
    struct Case {
        int size, cornerX, cornerSx;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {239, 238, 238}, {300, 269, 239}};
    for (const Case& c : cases) {
        int size = c.size;
        std::vector<uint32_t> pixels((size_t)size * size + 1, 0xDEADBEEF);
        ScreenLayout l = LayoutScreen(size, size);
        ScaleScreen(screen.data(), l, WHOLE, PixelShifts{0, 8, 16}, (uint8_t*)pixels.data(), size * 4);
        EXPECT_EQ(pixels.back(), 0xDEADBEEFu) << size;
        if (size > 0) {
            // With top 0 at factor 1, window row size - 1 shows screen row size - 1.
            EXPECT_EQ(pixels[(size_t)(size - 1) * size + c.cornerX], screen[(size - 1) * SCREEN_WIDTH + c.cornerSx])
                << size;
        }
    }
}

// The changed area is the bounding box of all differing pixels, with exclusive right and bottom.
// No change gives {0, 0, 0, 0}. XOR with 0x010101 always alters a pixel, and the last two cases
// show that the order of the changes does not matter.
TEST(HostSdlLayout, ChangedAreaBoundsEveryDifference) {
    std::vector<Colour> before = Pattern();
    struct Case {
        std::vector<PixelPoint> changes;
        PixelRect area;
    } cases[] = {
        {{}, {0, 0, 0, 0}},
        {{{0, 0}}, {0, 0, 1, 1}},
        {{{239, 319}}, {239, 319, 240, 320}},
        {{{10, 5}, {200, 300}}, {10, 5, 201, 301}},
        {{{200, 5}, {10, 300}}, {10, 5, 201, 301}},
    };
    for (const Case& c : cases) {
        std::vector<Colour> after = before;
        for (PixelPoint p : c.changes) after[p.y * SCREEN_WIDTH + p.x] ^= 0x010101;
        PixelRect area = ChangedArea(before.data(), after.data());
        EXPECT_EQ(area.left, c.area.left);
        EXPECT_EQ(area.top, c.area.top);
        EXPECT_EQ(area.right, c.area.right);
        EXPECT_EQ(area.bottom, c.area.bottom);
    }
}

// ScaledArea maps a screen rectangle to window pixels as offset + factor * coordinate. For {3, 4,
// 5, 6} that is 10 + 2 * 3 = 16, 10 + 2 * 4 = 18, 10 + 2 * 5 = 20 and 10 + 2 * 6 = 22. Only those
// 4 x 4 pixels may change; the rest of the zeroed buffer must stay 0.
TEST(HostSdlLayout, PartialScalingTouchesOnlyTheChangedPixels) {
    std::vector<Colour> screen = Pattern();
    const int width = 500, height = 660;  // factor 2 at (10, 10)
    std::vector<uint32_t> pixels(width * height, 0);
    ScreenLayout l = LayoutScreen(width, height);
    PixelRect area = {3, 4, 5, 6};
    PixelRect target = ScaledArea(l, area);
    EXPECT_EQ(target.left, 16);
    EXPECT_EQ(target.top, 18);
    EXPECT_EQ(target.right, 20);
    EXPECT_EQ(target.bottom, 22);
    ScaleScreen(screen.data(), l, area, PixelShifts{0, 8, 16}, (uint8_t*)pixels.data(), width * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            bool inside = x >= 16 && x < 20 && y >= 18 && y < 22;
            uint32_t expected = inside ? screen[((y - 10) / 2) * SCREEN_WIDTH + (x - 10) / 2] : 0;
            ASSERT_EQ(pixels[y * width + x], expected) << x << ", " << y;
        }
    // An area beyond a small window's edge is cut to it.
    ScreenLayout small = LayoutScreen(100, 100);
    PixelRect cut = ScaledArea(small, PixelRect{90, 90, 120, 120});
    EXPECT_EQ(cut.left, 90);
    EXPECT_EQ(cut.right, 100);
    EXPECT_EQ(cut.bottom, 100);
    PixelRect none = ScaledArea(small, PixelRect{150, 150, 160, 160});
    EXPECT_LE(none.right, none.left);
}
