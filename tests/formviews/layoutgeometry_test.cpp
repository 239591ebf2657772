// The layout geometry as tables: alignment, group scaling, keeping a rectangle in the area, Space
// Evenly, the arrow-key rule, the scroll-end snap, the z-order moves and the mnemonic count.
#include <gtest/gtest.h>

#include <cctype>

#include "formviews/layoutgeometry.h"

namespace {

// One row of the alignment table. `sizes` is the value AlignRect must return: TRUE for the modes
// that change the rectangle's size, FALSE for those that move it.
struct AlignCase {
    const char* name;
    int mode;
    CRect reference, rect, expected;
    BOOL sizes;
};

} // namespace

TEST(LayoutGeometry, AlignRectByMode) {
    // Passed in every row, but only the given offset mode uses it: 7,9 becomes 14,6.
    const CSize given(7, -3);
    // For the middles, half the difference of the heights counts: (15 - 11) / 2 = 2, so the 11
    // high rectangle goes to 2 to 13. The sizing modes keep left and top and take the reference's
    // extent, so 7,9 with 50 by 20 ends at 57,29.
    const AlignCase cases[] = {
        {"left to 40", kAlignLeft, CRect(40, 0, 90, 20), CRect(10, 50, 30, 60), CRect(40, 50, 60, 60), FALSE},
        {"left from 95", kAlignLeft, CRect(40, 0, 90, 20), CRect(95, 5, 100, 9), CRect(40, 5, 45, 9), FALSE},
        {"right", kAlignRight, CRect(0, 0, 300, 10), CRect(10, 10, 60, 20), CRect(250, 10, 300, 20), FALSE},
        {"top", kAlignTop, CRect(0, 30, 5, 40), CRect(10, 10, 60, 20), CRect(10, 30, 60, 40), FALSE},
        {"bottom", kAlignBottom, CRect(0, 30, 5, 40), CRect(10, 10, 60, 20), CRect(10, 30, 60, 40), FALSE},
        {"middles 0-15 and 20-31: top 2", kAlignHorzCentre, CRect(0, 0, 10, 15), CRect(50, 20, 60, 31),
         CRect(50, 2, 60, 13), FALSE},
        {"vertical middles", kAlignVertCentre, CRect(0, 0, 15, 10), CRect(20, 50, 31, 60),
         CRect(2, 50, 13, 60), FALSE},
        {"same size 50 x 20", kSameSize, CRect(0, 0, 50, 20), CRect(7, 9, 8, 10), CRect(7, 9, 57, 29), TRUE},
        {"same height", kSameHeight, CRect(0, 0, 50, 20), CRect(7, 9, 8, 10), CRect(7, 9, 8, 29), TRUE},
        {"same width", kSameWidth, CRect(0, 0, 50, 20), CRect(7, 9, 8, 10), CRect(7, 9, 57, 10), TRUE},
        {"given offset", kAlignOffset, CRect(0, 0, 50, 20), CRect(7, 9, 8, 10), CRect(14, 6, 15, 7), FALSE},
    };
    for (const AlignCase& c : cases) {
        CRect out;
        // Starts at a value no mode is expected to give, so a sizing mode that left the offset
        // unwritten would fail the zero check below.
        CSize offset(99, 99);
        EXPECT_EQ(AlignRect(c.mode, c.reference, c.rect, out, offset, &given), c.sizes) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
        if (c.sizes) {
            EXPECT_EQ(offset, CSize(0, 0)) << c.name << ": a sizing mode never moves";
        }
    }
}

// Each edge is scaled by itself: its distance from the old group's edge, times the new extent over
// the old one, added to the new group's edge. In the row with halves, left is 10 + 1 * 2 / 4 =
// 10.5, which becomes 11, and top is 3 * 5 / 10 = 1.5, which becomes 2. An old width of 0 would
// mean a division by zero, so x is left alone there while y still scales.
TEST(LayoutGeometry, GroupMembersScaleToTheNewRectangle) {
    struct Case {
        const char* name;
        CRect member, oldRect, newRect, expected;
    } cases[] = {
        {"width 0.5, first member", CRect(0, 0, 40, 10), CRect(0, 0, 100, 10), CRect(0, 0, 50, 10),
         CRect(0, 0, 20, 10)},
        {"width 0.5, second member", CRect(60, 0, 100, 10), CRect(0, 0, 100, 10), CRect(0, 0, 50, 10),
         CRect(30, 0, 50, 10)},
        {"halves round up", CRect(1, 3, 3, 5), CRect(0, 0, 4, 10), CRect(10, 0, 12, 5), CRect(11, 2, 12, 3)},
        {"moved only", CRect(5, 5, 9, 9), CRect(0, 0, 10, 10), CRect(20, 30, 30, 40), CRect(25, 35, 29, 39)},
        {"no old width: x unchanged", CRect(5, 0, 5, 10), CRect(5, 0, 5, 10), CRect(0, 0, 8, 20),
         CRect(5, 0, 5, 20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResizeMemberRect(c.member, c.oldRect, c.newRect), c.expected) << c.name;
}

// Moving shifts the whole rectangle, so 370 to 400 becomes 360 to 390; resizing pulls in just the
// edge that is outside and gives 370 to 390. With snapping, an area edge that is off the grid is
// stepped in by one whole step: 10 is no multiple of 4, so the edge goes to 14. A rectangle wider
// than the area less a step, here 375 against 380 - 10 = 370, is left as it is and reported as
// unchanged, even though it starts outside.
TEST(LayoutGeometry, KeepRectInAreaMovesOrResizes) {
    const CRect area(10, 10, 390, 290);
    struct Case {
        const char* name;
        CRect rect;
        int step;
        BOOL snap, resize;
        CRect expected;
        BOOL changed;
    } cases[] = {
        {"5 left, moved", CRect(5, 20, 45, 40), 10, FALSE, FALSE, CRect(10, 20, 50, 40), TRUE},
        {"5 left, resized", CRect(5, 20, 45, 40), 10, FALSE, TRUE, CRect(10, 20, 45, 40), TRUE},
        {"right edge out, moved", CRect(370, 20, 400, 40), 10, FALSE, FALSE, CRect(360, 20, 390, 40), TRUE},
        {"right edge out, resized", CRect(370, 20, 400, 40), 10, FALSE, TRUE, CRect(370, 20, 390, 40), TRUE},
        {"above and left", CRect(0, 0, 20, 20), 10, FALSE, FALSE, CRect(10, 10, 30, 30), TRUE},
        {"snapped edge off the grid steps in", CRect(5, 20, 45, 40), 4, TRUE, TRUE, CRect(14, 20, 45, 40),
         TRUE},
        {"snapped edge on the grid stays", CRect(5, 20, 45, 40), 10, TRUE, TRUE, CRect(10, 20, 45, 40), TRUE},
        {"wider than area less a step", CRect(0, 20, 375, 40), 10, FALSE, FALSE, CRect(0, 20, 375, 40),
         FALSE},
        {"inside", CRect(20, 20, 40, 40), 10, FALSE, FALSE, CRect(20, 20, 40, 40), FALSE},
    };
    for (const Case& c : cases) {
        // KeepRectInArea changes the rectangle it is given, so it works on a copy and the table
        // stays constant.
        CRect rect = c.rect;
        EXPECT_EQ(KeepRectInArea(rect, area, c.step, c.step, c.snap, c.resize, FALSE), c.changed) << c.name;
        EXPECT_EQ(rect, c.expected) << c.name;
    }
}

// The gap is the span less the sum of the widths, divided by the number of gaps. For 10 to 220
// that is (210 - 60) / 2 = 75, so the middle one starts at 30 + 75 = 105. With the last one ending
// at 221 it is 151 / 2, cut to 75, and the last one moves from 201 to 200. Overlapping rectangles
// give a negative gap: (70 - 150) / 2 = -40, which puts them where they already were.
TEST(LayoutGeometry, SpaceEvenlyTruncatesTheGap) {
    struct Case {
        const char* name;
        std::vector<CRect> rects;
        BOOL across;
        std::vector<CRect> expected;
    } cases[] = {
        {"10/50/200",
         {CRect(10, 0, 30, 5), CRect(50, 0, 70, 5), CRect(200, 0, 220, 5)},
         TRUE,
         {CRect(10, 0, 30, 5), CRect(105, 0, 125, 5), CRect(200, 0, 220, 5)}},
        {"10/50/201 ends one short",
         {CRect(10, 0, 30, 5), CRect(50, 0, 70, 5), CRect(201, 0, 221, 5)},
         TRUE,
         {CRect(10, 0, 30, 5), CRect(105, 0, 125, 5), CRect(200, 0, 220, 5)}},
        {"selection order is not the order of edges",
         {CRect(200, 0, 220, 5), CRect(10, 0, 30, 5), CRect(50, 0, 70, 5)},
         TRUE,
         {CRect(200, 0, 220, 5), CRect(10, 0, 30, 5), CRect(105, 0, 125, 5)}},
        {"down",
         {CRect(0, 10, 5, 30), CRect(0, 50, 5, 70), CRect(0, 200, 5, 220)},
         FALSE,
         {CRect(0, 10, 5, 30), CRect(0, 105, 5, 125), CRect(0, 200, 5, 220)}},
        {"overlapping: negative gap",
         {CRect(0, 0, 50, 5), CRect(10, 0, 60, 5), CRect(20, 0, 70, 5)},
         TRUE,
         {CRect(0, 0, 50, 5), CRect(10, 0, 60, 5), CRect(20, 0, 70, 5)}},
    };
    // Not const, because SpaceEvenly changes the rectangles in place. Each result stays at its
    // index in the selection, whatever the order of the edges.
    for (Case& c : cases) {
        SpaceEvenly(c.rects, c.across);
        EXPECT_EQ(c.rects, c.expected) << c.name;
    }
}

TEST(LayoutGeometry, ArrowKeyPlans) {
    using namespace layoutkeys;
    // A move to the right that would bring the right edge to 390 is already refused, as the row
    // starting at 389 shows, while a rectangle may stand on the left edge at 10.
    const CRect area(10, 10, 390, 290);
    // Shift+Left may shrink a width of 26 to exactly 25; from 25 the key is refused rather than
    // cut to the limit.
    const CSize minimum(25, 8);
    struct Case {
        const char* name;
        CRect united;
        // The repeat count is applied in one go: three presses to the right turn 20 into 23 in a
        // single plan.
        UINT key, count;
        BOOL shift, ctrl, centre, multi;
        KeyMovePlan::Kind kind;
        CRect expected; // setRect: the rectangle; moveSelection: the offset in left and top
    } cases[] = {
        {"Right x3 as one step", CRect(20, 20, 50, 40), kRight, 3, FALSE, FALSE, FALSE, FALSE,
         KeyMovePlan::setRect, CRect(23, 20, 53, 40)},
        {"Ctrl+Down by the y step", CRect(20, 20, 50, 40), kDown, 1, FALSE, TRUE, FALSE, FALSE,
         KeyMovePlan::setRect, CRect(20, 28, 50, 48)},
        {"Shift+Left to 29", CRect(20, 20, 50, 40), kLeft, 1, TRUE, FALSE, FALSE, FALSE, KeyMovePlan::setRect,
         CRect(20, 20, 49, 40)},
        {"Shift+Left to the minimum 25", CRect(20, 20, 46, 40), kLeft, 1, TRUE, FALSE, FALSE, FALSE,
         KeyMovePlan::setRect, CRect(20, 20, 45, 40)},
        {"Shift+Left below the minimum", CRect(20, 20, 45, 40), kLeft, 1, TRUE, FALSE, FALSE, FALSE,
         KeyMovePlan::refuse, CRect()},
        {"Shift+Up", CRect(20, 20, 50, 40), kUp, 2, TRUE, FALSE, FALSE, FALSE, KeyMovePlan::setRect,
         CRect(20, 20, 50, 38)},
        {"multi-selection never resized", CRect(20, 20, 50, 40), kRight, 1, TRUE, FALSE, FALSE, TRUE,
         KeyMovePlan::refuse, CRect()},
        {"multi-selection moved", CRect(20, 20, 50, 40), kRight, 1, FALSE, FALSE, FALSE, TRUE,
         KeyMovePlan::moveSelection, CRect(1, 0, 0, 0)},
        {"one unit short of the right edge", CRect(300, 20, 389, 40), kRight, 1, FALSE, FALSE, FALSE, FALSE,
         KeyMovePlan::refuse, CRect()},
        {"on the left edge: right", CRect(10, 20, 50, 40), kRight, 1, FALSE, FALSE, FALSE, FALSE,
         KeyMovePlan::setRect, CRect(11, 20, 51, 40)},
        {"on the left edge: left", CRect(10, 20, 50, 40), kLeft, 1, FALSE, FALSE, FALSE, FALSE,
         KeyMovePlan::refuse, CRect()},
        {"snap to centre: Shift+Right is a grid move", CRect(20, 20, 50, 40), kRight, 1, TRUE, FALSE, TRUE,
         FALSE, KeyMovePlan::setRect, CRect(30, 20, 60, 40)},
        {"not an arrow", CRect(20, 20, 50, 40), 0x41, 1, FALSE, FALSE, FALSE, FALSE, KeyMovePlan::refuse,
         CRect()},
    };
    for (const Case& c : cases) {
        // The x step of 10 and the y step of 8 differ, so a step taken from the wrong axis shows
        // up: Ctrl+Down has to give 28, not 30.
        const KeyMovePlan plan = PlanKeyMove(c.united, area, c.key, c.count, c.shift, c.ctrl, c.centre,
                                             c.multi, 10, 8, minimum, 10, 8, FALSE);
        // An assertion, because the kind decides which member of the plan holds the result; with
        // the wrong kind the checks below would look at the wrong one. A refused plan has nothing
        // further to compare.
        ASSERT_EQ(plan.kind, c.kind) << c.name;
        if (plan.kind == KeyMovePlan::setRect) {
            EXPECT_EQ(plan.newRect, c.expected) << c.name;
        }
        if (plan.kind == KeyMovePlan::moveSelection) {
            EXPECT_EQ(plan.offset, CSize(c.expected.left, c.expected.top)) << c.name;
        }
    }
}

// The step is first scaled by the zoom: 10 at 200 percent is 20, so 25 goes down to 20. An end
// already on a step, such as 30, stays. At 50 percent a step of 1 truncates to 0, which must not
// be used as a divisor.
TEST(LayoutGeometry, ScrollEndSnapsDownToTheZoomedStep) {
    EXPECT_EQ(SnapScrollEnd(25, 10, 100), 20);
    EXPECT_EQ(SnapScrollEnd(25, 10, 200), 20);
    EXPECT_EQ(SnapScrollEnd(30, 10, 100), 30);
    EXPECT_EQ(SnapScrollEnd(25, 1, 50), 25) << "a step of 0 snaps nothing";
}

TEST(LayoutGeometry, OrderMovesKeepTheRuns) {
    // Objects named by letters; controls are upper case.
    const auto run = [](const std::string& names, const std::string& selected, auto move) {
        // Turns the letters into what the order functions take: a flag per object telling whether
        // it is a control, and the indexes of the selected ones in ascending order. The letters in
        // a name string must differ, since the selection is looked up by letter.
        std::vector<bool> controls;
        std::vector<int> chosen;
        for (std::size_t i = 0; i < names.size(); ++i) {
            controls.push_back(std::isupper(static_cast<unsigned char>(names[i])) != 0);
            if (selected.find(names[i]) != std::string::npos) chosen.push_back(int(i));
        }
        std::string out;
        // The result lists old indexes in their new order, front first: bringing r of pqr to the
        // front gives 2, 0, 1, which reads rpq.
        for (int i : move(controls, chosen))
            out += names[std::size_t(i)];
        return out;
    };
    const auto front = [](auto& c, auto& s) { return FrontBackOrder(c, s, TRUE); };
    const auto back = [](auto& c, auto& s) { return FrontBackOrder(c, s, FALSE); };
    const auto forward = [](auto& c, auto& s) { return StepOrder(c, s, TRUE); };
    const auto backward = [](auto& c, auto& s) { return StepOrder(c, s, FALSE); };
    EXPECT_EQ(run("pqr", "r", front), "rpq");
    EXPECT_EQ(run("rpq", "p", back), "rqp");
    EXPECT_EQ(run("ABCp", "p", front), "ABCp") << "already the front of its run";
    EXPECT_EQ(run("ABCp", "A", back), "BCAp");
    // The selected ones are moved one after another, each to the very front: B gives BAC, then C
    // gives CBA.
    EXPECT_EQ(run("ABC", "BC", front), "CBA") << "controls brought to the front end up reversed";
    EXPECT_EQ(run("ABC", "AB", back), "CAB");
    // Neighbours in the selection step together and keep their order, both passing r. When the
    // first of them is already in front, as with p and q in the next check, the other cannot pass
    // it and nothing changes.
    EXPECT_EQ(run("pqrst", "st", forward), "pqstr") << "indexes 3, 4 to 2, 3";
    EXPECT_EQ(run("pqrst", "pq", forward), "pqrst");
    EXPECT_EQ(run("ABpq", "B", backward), "ABpq") << "the last control never goes behind a drawing";
    EXPECT_EQ(run("ABpq", "p", forward), "ABpq") << "a drawing never goes in front of a control";
    // Objects selected apart from each other step separately: p changes places with q, and r with
    // s.
    EXPECT_EQ(run("pqrs", "pr", backward), "qpsr");
}

TEST(LayoutGeometry, DuplicateMnemonicsAreCountedLowerCased) {
    // std::tolower is defined only for unsigned char values and EOF, so larger codes such as 300
    // are returned as they are.
    const auto lower = [](int c) { return c < 128 ? std::tolower(c) : c; };
    EXPECT_EQ(FindDuplicateMnemonics({{'S'}, {'s'}, {'x'}}, lower), std::vector<int>{'s'});
    // The inner lists belong to one object each. A character that occurs twice within one object
    // counts as a duplicate just as it does across two.
    EXPECT_EQ(FindDuplicateMnemonics({{'e', 'e'}}, lower), std::vector<int>{'e'}) << "one radio group";
    // Each duplicate is reported once, in lower case. The second S comes before the second E, yet
    // e is listed first, so the result does not follow the order in which the repeats turn up.
    EXPECT_EQ(FindDuplicateMnemonics({{'e'}, {'s'}, {'S'}, {'E'}}, lower), (std::vector<int>{'e', 's'}));
    EXPECT_TRUE(FindDuplicateMnemonics({{'a'}, {300}, {300}}, lower).empty()) << "outside 0-255 skipped";
}
