// The controls on the headless host: what a scroll bar, an up-down and a
// combo box report to their parent, and the dialog units our two templates
// are laid out in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/host_headless.h"
#include "platform/scroll_bar.h"
#include "platform/up_down.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace {

std::vector<std::string> seen;  // what the parent was told

intptr_t Parent(Window* w, const Event& e) {
    std::string kind = e.type == EventVScroll ? "v" : e.type == EventHScroll ? "h" : e.type == EventCommand ? "cmd" : "";
    if (!kind.empty()) seen.push_back(kind.append(std::to_string(e.code)).append(":").append(std::to_string(e.data)));
    return DefaultHandling(w, e);
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        UseHeadlessHost();
        seen.clear();
        parent = CreateAppWindow("Parent", "parent", StyleVisible, PixelRect{0, 26, 240, 320}, nullptr, Parent);
    }
    void TearDown() override { ResetWindowSystem(); }
    void Tap(int x, int y) {  // client pixels of the parent
        HeadlessTap(x, y + 26);
        HeadlessRunPending();
    }
    Window* parent = nullptr;
};

TEST_F(ControlTest, ScrollBarAsksForLinesPagesAndFollowsTheThumb) {
    // 17 x 200: arrows and thumb 17 pixels, 149 pixels of travel.
    Window* bar = CreateScrollBar(parent, 7, PixelRect{100, 10, 117, 210});
    ScrollBarSetRange(bar, 0, 4, true);
    ScrollBarSetPosition(bar, 9, true);
    EXPECT_EQ(ScrollBarPosition(bar), 4) << "held to the range";
    ScrollBarSetPosition(bar, 1, true);
    HeadlessRunPending();
    Tap(108, 15);   // up arrow
    Tap(108, 205);  // down arrow
    Tap(108, 180);  // track below the thumb
    Tap(108, 30);   // track above it
    EXPECT_EQ(seen, (std::vector<std::string>{"v0:1", "v8:1", "v1:1", "v8:1", "v3:1", "v8:1", "v2:1", "v8:1"}));

    // Dragging the thumb (its top at 17 + 149 / 4 = 54 in the bar) reports
    // where it is, then where it was let go; the position itself is the
    // parent's to set.
    seen.clear();
    HeadlessStylus(HostStylusDown, 108, 26 + 10 + 60);
    HeadlessStylus(HostStylusMove, 108, 26 + 10 + 60 + 75);
    HeadlessRunPending();
    HeadlessStylus(HostStylusMove, 108, 26 + 500);  // far below: the end
    HeadlessStylus(HostStylusUp, 108, 26 + 500);
    HeadlessRunPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"v5:3", "v5:4", "v4:4", "v8:1"}));
    EXPECT_EQ(ScrollBarPosition(bar), 1);

    // Held on an arrow: a line at once, then after 400 ms and every 100 ms.
    seen.clear();
    HeadlessStylus(HostStylusDown, 108, 26 + 205);
    HeadlessRunPending();
    HeadlessAdvance(650);
    HeadlessStylus(HostStylusUp, 108, 26 + 205);
    HeadlessRunPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"v1:1", "v1:1", "v1:1", "v1:1", "v8:1"}));

    // An empty range (high below low) shows no thumb and asks for nothing
    // from the track.
    seen.clear();
    ScrollBarSetRange(bar, 0, -1, true);
    EXPECT_EQ(ScrollBarPosition(bar), 0);
    Tap(108, 100);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ControlTest, UpDownStepsWithinItsRangeByStylusAndArrowKeys) {
    Window* spin = CreateUpDown(parent, 5, PixelRect{10, 10, 53, 29}, UpDownHorizontal | UpDownArrowKeys);
    UpDownSetRange(spin, 0, 2);
    UpDownSetPosition(spin, 0);
    HeadlessRunPending();
    Tap(15, 15);  // left at 0: nothing to report
    Tap(45, 15);
    Tap(45, 15);
    Tap(45, 15);  // right at 2: nothing
    Event key{};
    key.type = EventKeyDown;
    key.code = KeyLeft;
    EXPECT_EQ(SendEvent(spin, key), 1);
    key.code = KeyUp;
    EXPECT_EQ(SendEvent(spin, key), 0) << "a horizontal spin leaves Up alone";
    EXPECT_EQ(seen, (std::vector<std::string>{"h4:1", "h4:2", "h4:1"}));
    EXPECT_EQ(UpDownPosition(spin), 1);
}

TEST_F(ControlTest, ComboBoxListClosesOnAPickOrATapElsewhere) {
    Window* combo = CreateComboBox(parent, 1002, PixelRect{10, 10, 130, 127});
    for (const char* text : {"Free (9 Puzzles)", "Alpha (62 Puzzles)", "Digit (20 Puzzles)"}) ComboAddString(combo, text);
    ComboSetSelection(combo, 0);
    HeadlessRunPending();
    Tap(50, 15);
    ASSERT_TRUE(ComboListOpen(combo));
    // The list lies below the field (bottom 29): entries of 15 pixels.
    Tap(50, 29 + 1 + 2 * 15 + 5);
    EXPECT_FALSE(ComboListOpen(combo));
    EXPECT_EQ(ComboSelection(combo), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"cmd1002:1", "cmd1002:8"}));

    seen.clear();
    Tap(50, 15);
    Tap(200, 250);  // elsewhere: closes, nothing chosen, and the tap goes no further
    EXPECT_FALSE(ComboListOpen(combo));
    EXPECT_EQ(ComboSelection(combo), 2);
    Tap(50, 15);
    HeadlessKey(KeyUp, false);
    HeadlessKey(KeyReturn, false);
    HeadlessRunPending();
    EXPECT_EQ(ComboSelection(combo), 1);
    Tap(50, 15);
    HeadlessKey(KeyEscape, false);
    HeadlessRunPending();
    EXPECT_EQ(ComboSelection(combo), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"cmd1002:8", "cmd1002:1", "cmd1002:8", "cmd1002:8"}));
}

TEST(DialogUnits, TemplatesFitTheScreenAndTheirTexts) {
    // The Choose Figure sheet: from the combo box's left edge to the scroll
    // bar's right edge - 1 is 170 pixels: four 40-pixel columns and a strip.
    EXPECT_EQ(DialogX(120 + 13) - 1 - DialogX(6), 170);
    ResetWindowSystem();
    UseHeadlessHost();
    Surface* measure = CreateMemorySurface();
    measure->fontPixelHeight = 10;
    for (const DialogTemplate* t : {&AboutTemplate, &ChooseFigureTemplate}) {
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate& item = t->items[i];
            // Full screen the client area is 240 x 294.
            EXPECT_LE(DialogX(item.x + item.width), SCREEN_WIDTH) << t->title << " " << i;
            EXPECT_LE(DialogY(item.y + item.height), SCREEN_HEIGHT - TOP_BAR_HEIGHT) << t->title << " " << i;
            if (item.kind == DialogStatic) {
                EXPECT_LE(MeasureTextWidth(measure, item.text), DialogX(item.x + item.width) - DialogX(item.x))
                    << "clipped: " << item.text;
                EXPECT_LE(TextLineHeight(measure), DialogY(item.y + item.height) - DialogY(item.y));
            }
        }
    }
    // The longest group entry the combo box shows beside its arrow: frame,
    // 2 pixels before the text, a line and the 9-pixel arrow box.
    int field = DialogX(6 + 91) - DialogX(6) - 2 - 2 - 1 - 9;
    EXPECT_LE(MeasureTextWidth(measure, "Other shape (121 Puzzles)") - MeasureTextWidth(measure, "1"), field);
    DeleteSurface(measure);
}

}  // namespace
