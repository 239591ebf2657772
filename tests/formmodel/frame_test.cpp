// The frame object: its defaults and stored form (golden and older layouts), the legacy event record,
// and how it brings a window in line (a recording window).
#include <gtest/gtest.h>

#include "formmodel/frameob.h"
#include "formmodel/undorecord.h"
#include "formmodel/viewob.h"
#include "tests/formmodel/fakeformview.h"
#include "tests/formmodel/hexfixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// The start shared by the frame layouts in these tests. 0B is the length of the title, and the
// numbers are little-endian: 00 00 02 00 is 0x00020000, WS_MINIMIZEBOX. The count of local
// variables must stay last, because the untagged cases cut off the final two bytes to get a record
// without it.
const Bytes kFrameHead = ParseAnnotatedHex(R"(0B "Static Text"  # title (string 26633)
                                              64 00 64 00       # width 100, height 100
                                              00 00 02 00       # minimize box
                                              00 00 01 00       # maximize box
                                              00 00 04 00       # sizing border
                                              00 00             # no local variables)");

// A window that records what is done to it.
class CRecordingWindow : public IFormFrameWindow {
public:
    BOOL maximized = FALSE;
    // Begins with both boxes and the sizing border, so a frame that wants all three has nothing to
    // modify.
    DWORD style = WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
    DWORD exStyle = 0;
    std::vector<std::string> calls;

    BOOL IsMaximized() const override { return maximized; }
    DWORD GetStyle() const override { return style; }
    void ModifyStyle(DWORD remove, DWORD add) override {
        // Removes before it adds, so a bit in both masks ends up set. The result is kept, and a
        // later pass over the window finds the style already changed.
        style = (style & ~remove) | add;
        calls.push_back("ModifyStyle:" + std::to_string(remove) + "," + std::to_string(add));
    }
    DWORD GetExStyle() const override { return exStyle; }
    void ModifyExStyle(DWORD remove, DWORD add) override {
        exStyle = (exStyle & ~remove) | add;
        calls.push_back("ModifyExStyle:" + std::to_string(remove) + "," + std::to_string(add));
    }
    void SetClientSize(int width, int height, UINT flags) override {
        calls.push_back("SetClientSize:" + std::to_string(width) + "x" + std::to_string(height) + "," +
                        std::to_string(flags));
    }
    BOOL SetDocumentTitle(const std::string& title) override {
        calls.push_back("Title:" + title);
        return TRUE;
    }
    void ShowFormSize() override { calls.push_back("ShowFormSize"); }
};

} // namespace

TEST(FrameObject, DefaultGoldenReadsBackAndRewrites) {
    // The low byte of the tag is the schema: 02 here, 01 and 00 in the older layouts.
    const Bytes golden = JoinBytes({ParseAnnotatedHex("02 CD CD BA  # tag, schema 2"), kFrameHead,
                                    ParseAnnotatedHex("FF FB FF FF  # context help: every bit but 0x400")});
    CHyperFrameOb built;
    built.SetView(nullptr);
    EXPECT_EQ(built.Code, "TheFrame");
    EXPECT_EQ(built.Title, "Static Text");
    CArchive out;
    built.Serialize(out);
    EXPECT_EQ(HexOf(out.GetBuffer()), HexOf(golden));
    CHyperFrameOb read;
    CArchive in(golden);
    read.Serialize(in);
    // A leftover byte would mean the reader stopped short of the record's end, even if the fields
    // it did read are right.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(read.Width, 100);
    EXPECT_EQ(read.BorderStyle, WS_THICKFRAME);
    EXPECT_EQ(read.GetLegacyEvent(), nullptr);
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(HexOf(again.GetBuffer()), HexOf(golden));

    // The width is stored in 16 bits, so 70000 comes back as 70000 - 65536 = 4464.
    built.Width = 70000;
    CArchive wide;
    built.Serialize(wide);
    CHyperFrameOb narrow;
    CArchive wideIn(wide.GetBuffer());
    narrow.Serialize(wideIn);
    EXPECT_EQ(narrow.Width, 4464);
}

// The older layouts hold a command number, 41 E1 00 00 or 0xE141, where schema 2 has the context
// help. Schema 1 follows it with a whole event record, while schema 0 has the number alone, yet
// both must yield a legacy event of the same kind. Untagged records mark each optional block with
// four equal bytes, 22 for the locals and 33 for the command, and may end without either.
TEST(FrameObject, OlderLayoutsAndTheLegacyEventRecord) {
    const Bytes event = LoadFormFixture("event-default.hex");
    struct Case {
        const char* name;
        Bytes bytes;
        bool hasLegacy;
    } cases[] = {
        {"schema 1 with command 57665",
         JoinBytes({ParseAnnotatedHex("01 CD CD BA"), kFrameHead,
                    ParseAnnotatedHex("41 E1 00 00  # command 57665"), event}),
         true},
        {"schema 0",
         JoinBytes({ParseAnnotatedHex("00 CD CD BA"), kFrameHead, ParseAnnotatedHex("41 E1 00 00")}), true},
        {"untagged, both blocks",
         JoinBytes({Bytes(kFrameHead.begin(), kFrameHead.end() - 2),
                    ParseAnnotatedHex("22 22 22 22 00 00  # locals\n33 33 33 33 41 E1 00 00  # command")}),
         true},
        {"untagged, no blocks", Bytes(kFrameHead.begin(), kFrameHead.end() - 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHyperFrameOb read;
        CArchive in(c.bytes);
        read.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(read.Title, "Static Text");
        // None of these layouts stores a help value, so the reader has to supply this one.
        EXPECT_EQ(read.WhatsThisHelp, CHyperFrameOb::kNoContextHelp);
        ASSERT_EQ(read.GetLegacyEvent() != nullptr, c.hasLegacy);
        if (c.hasLegacy) {
            // The command 0xE141 sits in the low word, with 0xFFFE above it.
            EXPECT_EQ(DWORD(read.GetLegacyEvent()->GetKind()), 0xFFFEE141u);
        }
    }
    // The legacy record reaches the view object's fourth event record when the frame joins the view.
    CHyperFrameOb read;
    CArchive in(cases[0].bytes);
    read.Serialize(in);
    CFakeFormView view;
    CZedavUvezOb viewObject;
    // The view object has to be in place before SetView, since that call hands the event record
    // over.
    view.viewObject = &viewObject;
    read.SetView(&view);
    EXPECT_EQ(DWORD(viewObject.FourthEvent.GetKind()), 0xFFFEE141u);
    std::unique_ptr<CHyperFrameOb> clone(read.Clone());
    EXPECT_EQ(clone->GetLegacyEvent(), nullptr); // neither copied nor written again
}

TEST(FrameObject, BringsTheWindowInLine) {
    CRecordingWindow window;
    // The window starts with the help button that the frame does not ask for, so bringing it in
    // line must take the bit away.
    window.exStyle = WS_EX_CONTEXTHELP;
    CHyperFrameOb frame;
    frame.SetFrameWindow(&window);
    frame.MinimizeBox = 0;
    frame.Width = 320;
    frame.Height = 200;
    frame.Title = "Form";
    frame.UpdateObject(TRUE, 0);
    // The size comes last, after both style changes. 131072 is WS_MINIMIZEBOX and 1024 is
    // WS_EX_CONTEXTHELP. The flags 50 are SWP_NOMOVE 2, SWP_NOACTIVATE 16 and SWP_FRAMECHANGED 32;
    // the last makes Windows recompute the frame for the new styles.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"Title:Form", "ModifyStyle:131072,0",
                                                      "ModifyExStyle:1024,0", "SetClientSize:320x200,50"}));
    window.calls.clear();
    window.maximized = TRUE;
    frame.BorderStyle = 0;
    frame.ApplyToWindow(SWP_NOMOVE | SWP_NOACTIVATE);
    // 262144 is WS_THICKFRAME. The other styles were settled by the first pass and are not touched
    // again, and ApplyToWindow, unlike UpdateObject, does not set the title.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"ModifyStyle:262144,0"})); // no size while maximized
    window.calls.clear();
    frame.SetFrameWindow(nullptr);
    frame.UpdateObject(TRUE, 0); // without a window: nothing
    EXPECT_TRUE(window.calls.empty());
}

TEST(FrameObject, UndoRecordRestoresViewAndFrameObjects) {
    CZedavUvezOb viewObject;
    viewObject.SetView(nullptr);
    viewObject.Color = 0x123456;
    CHyperFrameOb frame;
    frame.Width = 333;
    CUndoRecord record;
    record.Capture(&viewObject, &frame, {}, {}, -1, 26678);
    // The slots already hold objects, and current below starts at 5, so the checks can pass only
    // if Restore really replaces what it finds.
    std::unique_ptr<CZedavUvezOb> viewSlot = std::make_unique<CZedavUvezOb>();
    std::unique_ptr<CHyperBaseOb> frameSlot = std::make_unique<CHyperFrameOb>();
    std::vector<std::unique_ptr<CHyperOb>> objects;
    std::vector<CHyperOb*> selection;
    int current = 5;
    record.Restore(viewSlot, frameSlot, objects, selection, current);
    EXPECT_EQ(viewSlot->Color, 0x123456u);
    // The restored view object must have its own layer list. Renaming a layer in it and finding
    // the original still called Default shows that the items are separate too.
    ASSERT_NE(viewSlot->GetLayers(), viewObject.GetLayers());
    viewSlot->GetLayers()->GetItem(0)->name = "Changed";
    EXPECT_EQ(viewObject.GetLayers()->GetItem(0)->name, "Default");
    // The slot is typed as the base class, so the cast also proves that a frame object was
    // restored.
    auto* restoredFrame = dynamic_cast<CHyperFrameOb*>(frameSlot.get());
    ASSERT_NE(restoredFrame, nullptr);
    EXPECT_EQ(restoredFrame->Width, 333);
    EXPECT_EQ(current, -1);
}
