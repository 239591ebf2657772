// Key editing of accelerator entries: the key text, the flags text, and each key handler over ASCII and
// VIRTKEY entries with their refusals, the duplicate refusal with its exact restore, and the return to
// untranslated.
#include <gtest/gtest.h>

#include <memory>

#include "editors/accelkeyedit.h"
#include "model/accel.h"
#include "project/project.h"
#include "resources/stringids.h"
#include "tests/support/fakes.h"
#include "tests/support/textpieces.h"

namespace {

using H = AccelKeyHandler;

// Runs the key handlers on entries in a table without any view and compares the outcome, the
// message and the target pieces left behind. A test adds entries, then calls Run, which passes the
// handler a map from each shown key text to its entry. The map is built anew from the whole table
// on each call, so a duplicate is judged by what the entries hold at that moment, including the
// results of earlier runs.
class AccelKeyEditTest : public ::testing::Test {
protected:
    void SetUp() override { project.SetProperties("P", "V", "1", 0x409, 0x407); }

    // The counter gives each entry its own identifier (ID_1, ID_2 and so on), so entries with the
    // same key stay distinct.
    CAccelItem* Add(const std::string& key, const std::string& flags) {
        auto* e = table.AddEntry(
            std::make_unique<CAccelItem>(&table, TextPiece("ID_" + std::to_string(++m_count))));
        e->SetSourcePieces(TextPiece(key), TextPiece(flags));
        return e;
    }
    // The text is that of the target, or of the source where there is no target. When two entries
    // show the same text, the later one in the table takes the place in the map.
    AccelKeyMap Map() const {
        AccelKeyMap map;
        for (const auto& e : table.Entries)
            map[GetAccelKeyText(*e, true)] = e.get();
        return map;
    }
    AccelKeyResult Run(CAccelItem* e, H handler, const std::string& key = {}) {
        return ApplyAccelKeyHandler(*e, handler, key, Map());
    }
    static std::string TargetKey(const CAccelItem* e) { return e->KeyPiece.GetTarget().GetText(); }
    static std::string TargetFlags(const CAccelItem* e) { return e->FlagsPiece.GetTarget().GetText(); }

    CTestApp app;
    CProject project;
    CAccelResource table{0, TextPiece("IDR_MAIN")};

private:
    int m_count = 0;
};

} // namespace

// These texts serve as the keys of the duplicate map, so their exact form matters. For an ASCII
// letter SHIFT shows as the capital and not as a word: "a" with SHIFT gives "A". CONTROL turns "b"
// into "^B", and ALT is then written in capitals. For VIRTKEY the modifiers appear in a fixed
// order and the key keeps its case.
TEST(AccelKeyText, KeyAndFlagsTexts) {
    CTestApp app;
    CAccelResource table(0, TextPiece("T"));
    struct Case {
        const char* key;
        const char* flags;
        const char* text;
    } const cases[] = {
        {"VK_F1", "VIRTKEY, CONTROL", "Ctrl+VK_F1 ( VIRTKEY )"},
        {"A", "ASCII, ALT", "Alt+A ( ASCII )"},
        {"a", "ASCII, SHIFT", "A ( ASCII )"},
        {"x", "SHIFT, CONTROL, ALT, NOINVERT, VIRTKEY", "Ctrl+Alt+Shift+NoInvert+x ( VIRTKEY )"},
        {"b", "ALT, CONTROL, SHIFT", "ALT+^B ( ASCII )"},
    };
    for (const Case& c : cases) {
        auto* e = table.AddEntry(std::make_unique<CAccelItem>(&table, TextPiece("ID")));
        e->SetSourcePieces(TextPiece(c.key), TextPiece(c.flags));
        EXPECT_EQ(GetAccelKeyText(*e, false), c.text);
        EXPECT_EQ(GetAccelKeyText(*e, true), c.text); // no target: the source shows
    }
    // The arguments are, in order, VIRTKEY, CONTROL, ALT, SHIFT and NOINVERT. False for the first
    // writes ASCII, so the type is always named, even if the source left it out.
    EXPECT_EQ(BuildFlagsText(true, false, false, false, false), "VIRTKEY");
    EXPECT_EQ(BuildFlagsText(true, true, false, true, false), "VIRTKEY, CONTROL, SHIFT");
    EXPECT_EQ(BuildFlagsText(false, false, true, false, false), "ASCII, ALT");
    EXPECT_EQ(BuildFlagsText(false, true, true, true, true), "ASCII, CONTROL, ALT, SHIFT, NOINVERT");
}

// A modifier handler toggles: Ctrl on "VIRTKEY, CONTROL" leaves "VIRTKEY". A result equal to the
// source counts as Stored too, but with empty targets. ASCII entries refuse to toggle anything but
// Alt, yet a change of type keeps what is there, so "VIRTKEY, CONTROL" becomes "ASCII, CONTROL".
// Empty flags are taken as ASCII, and the target names the type.
TEST_F(AccelKeyEditTest, HandlersOverAsciiAndVirtKeyEntries) {
    struct Case {
        const char* name;
        const char* key;
        const char* flags;
        H handler;
        const char* listText;
        AccelKeyResult::Outcome outcome;
        UINT message;
        const char* targetKey; // after the handler ("" untranslated)
        const char* targetFlags;
    } const cases[] = {
        {"ctrl on virtkey", "VK_F1", "VIRTKEY, CONTROL", H::Control, "", AccelKeyResult::Stored, 0, "VK_F1",
         "VIRTKEY"},
        {"shift on virtkey", "VK_F1", "VIRTKEY", H::Shift, "", AccelKeyResult::Stored, 0, "VK_F1",
         "VIRTKEY, SHIFT"},
        {"noinvert on virtkey", "VK_F1", "VIRTKEY", H::NoInvert, "", AccelKeyResult::Stored, 0, "VK_F1",
         "VIRTKEY, NOINVERT"},
        {"alt on ascii", "A", "ASCII", H::Alt, "", AccelKeyResult::Stored, 0, "A", "ASCII, ALT"},
        {"ctrl on ascii", "A", "ASCII", H::Control, "", AccelKeyResult::Refused, IDS_ACCEL_ASCII_ONLY_ALT, "",
         ""},
        {"shift on ascii", "A", "ASCII", H::Shift, "", AccelKeyResult::Refused, IDS_ACCEL_ASCII_ONLY_ALT, "",
         ""},
        {"noinvert on ascii", "A", "ASCII", H::NoInvert, "", AccelKeyResult::Refused,
         IDS_ACCEL_ASCII_ONLY_ALT, "", ""},
        {"caret key on ascii", "A", "ASCII", H::KeyChange, "^A", AccelKeyResult::Stored, 0, "^A", "ASCII"},
        {"key name on ascii", "A", "ASCII", H::KeyChange, "VK_F1", AccelKeyResult::Refused,
         IDS_ACCEL_KEY_NEEDS_VIRTKEY, "", ""},
        {"key name on virtkey", "A", "VIRTKEY", H::KeyChange, "VK_F2", AccelKeyResult::Stored, 0, "VK_F2",
         "VIRTKEY"},
        {"own source key", "A", "VIRTKEY", H::KeyChange, "A", AccelKeyResult::Stored, 0, "", ""},
        {"ascii on a key name", "VK_F1", "VIRTKEY, CONTROL", H::Ascii, "", AccelKeyResult::Refused,
         IDS_ACCEL_KEY_NEEDS_VIRTKEY, "", ""},
        {"ascii keeps modifiers", "B", "VIRTKEY, CONTROL", H::Ascii, "", AccelKeyResult::Stored, 0, "B",
         "ASCII, CONTROL"},
        {"virtkey on its own type", "B", "VIRTKEY", H::VirtKey, "", AccelKeyResult::Stored, 0, "", ""},
        {"ascii on its own type", "B", "ASCII", H::Ascii, "", AccelKeyResult::Stored, 0, "", ""},
        {"alt on virtkey", "VK_F1", "VIRTKEY", H::Alt, "", AccelKeyResult::Stored, 0, "VK_F1",
         "VIRTKEY, ALT"},
        {"virtkey on ascii", "A", "ASCII, ALT", H::VirtKey, "", AccelKeyResult::Stored, 0, "A",
         "VIRTKEY, ALT"},
        {"no options", "a", "", H::Alt, "", AccelKeyResult::Stored, 0, "a", "ASCII, ALT"},
    };
    // The entries pile up in one table, so a new case must not ask for a key that an earlier case
    // has left in use, or it is refused as a duplicate. An entry's own text in the map does not
    // count against it: "own source key" is Stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAccelItem* e = Add(c.key, c.flags);
        const AccelKeyResult r = Run(e, c.handler, c.listText);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.messageId, c.message);
        EXPECT_EQ(TargetKey(e), c.targetKey);
        EXPECT_EQ(TargetFlags(e), c.targetFlags);
        EXPECT_EQ(e->KeyPiece.IsTranslated(), *c.targetKey != '\0');
    }
}

TEST_F(AccelKeyEditTest, TwoClicksReturnToUntranslatedAndVirtKeyTakesTheSourceModifiers) {
    CAccelItem* e = Add("VK_F1", "VIRTKEY, CONTROL");
    Run(e, H::Control);
    EXPECT_TRUE(e->KeyPiece.IsTranslated());
    Run(e, H::Control);
    EXPECT_FALSE(e->KeyPiece.IsTranslated());
    EXPECT_FALSE(e->FlagsPiece.IsTranslated());
    EXPECT_EQ(TargetFlags(e), "");

    // Going to ASCII gives "ASCII, SHIFT". Going back to VIRTKEY starts from the source's SHIFT
    // again, which makes "VIRTKEY, SHIFT", the same as the source, so the target is cleared and
    // the source text shows.
    CAccelItem* b = Add("B", "VIRTKEY, SHIFT");
    Run(b, H::Ascii);
    EXPECT_EQ(TargetFlags(b), "ASCII, SHIFT");
    Run(b, H::Alt);
    Run(b, H::VirtKey); // the ASCII target's ALT is dropped: the source's modifiers come back
    EXPECT_FALSE(b->KeyPiece.IsTranslated());
    EXPECT_EQ(GetAccelKeyText(*b, true), "Shift+B ( VIRTKEY )");
}

TEST_F(AccelKeyEditTest, DuplicateRefusalRestoresWithoutAStamp) {
    Add("VK_F2", "VIRTKEY, CONTROL");
    CAccelItem* e = Add("VK_F1", "VIRTKEY");
    Run(e, H::Control); // Ctrl+VK_F1
    // Set after the first run, which did store a change, so that a new time or modified mark made
    // by the refused run would show up below.
    e->KeyPiece.SetTime(42);
    e->modified = false;
    // With Ctrl kept, VK_F2 gives Ctrl+VK_F2, which the first entry has as its source. The refusal
    // has to put back the earlier target, VK_F1 with CONTROL, and not the untranslated state.
    const AccelKeyResult r = Run(e, H::KeyChange, "VK_F2");
    ASSERT_EQ(r.outcome, AccelKeyResult::Refused);
    EXPECT_EQ(r.message,
              "Accelerator Key \"Ctrl+VK_F2 ( VIRTKEY )\" already used in resource.\nChange not allowed.");
    EXPECT_EQ(TargetKey(e), "VK_F1");
    EXPECT_EQ(TargetFlags(e), "VIRTKEY, CONTROL");
    EXPECT_EQ(e->KeyPiece.GetTime(), 42);
    EXPECT_FALSE(e->modified);
}

// No other entry uses VK_F3 or the other combinations, so the lock is the only reason for nothing
// to change. The outcome is Unchanged and not Refused, and it carries no message, so there is
// nothing to show.
TEST_F(AccelKeyEditTest, BothPiecesLockedChangeNothing) {
    CAccelItem* e = Add("VK_F1", "VIRTKEY");
    e->KeyPiece.SetLocked(true);
    e->FlagsPiece.SetLocked(true);
    for (H h : {H::KeyChange, H::Control, H::Alt, H::Shift, H::NoInvert, H::Ascii, H::VirtKey}) {
        const AccelKeyResult r = Run(e, h, "VK_F3");
        EXPECT_EQ(r.outcome, AccelKeyResult::Unchanged);
        EXPECT_TRUE(r.message.empty());
        EXPECT_EQ(TargetKey(e), "");
    }
    e->FlagsPiece.SetLocked(false); // one Locked piece: edited like an unlocked entry
    EXPECT_EQ(Run(e, H::Shift).outcome, AccelKeyResult::Stored);
    EXPECT_EQ(TargetFlags(e), "VIRTKEY, SHIFT");
}
