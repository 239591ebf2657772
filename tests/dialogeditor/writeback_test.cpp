// The write-back end to end, without widgets: a script parsed into a store, shown in the editor's
// geometry, stored back, regenerated as a translated script and compiled with the GNU resource compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "dialogeditor/core/coordinatewriter.h"
#include "dialogeditor/core/dialogload.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "tests/dialogeditor/dialogbuilders.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;
using namespace dlgtest;

namespace {

// Only dialogs are regenerated.
constexpr const char* DialogsOnly = "100000000";

// One dialog open in the editor: its geometry and the view rectangle of every object that shows an item.
struct CEditorSession {
    explicit CEditorSession(CDialogResource& d)
        : dialog(d), load(LoadDialog(d, measurer, CFontSpec{"Tahoma"}, 0x409, 0x409)),
          outer(load.layout.GetOuterRect()) {
        for (const CItemLoad& entry : load.items)
            if (entry.choice.descriptor.objectClass != FormObjectClass::None)
                objects.push_back({entry.placement.rect, entry.item});
    }
    bool Store() { return CCoordinateWriter(load.layout, dialog).StoreAllCoordinates(outer, objects); }

    inline static CFixedTextMeasurer measurer{6, 13};
    CDialogResource& dialog;
    CDialogLoad load;
    CRect outer;
    std::vector<CObjectRect> objects;
};

CDialogResource& FindDialog(CResourceStore& store, const std::string& id) {
    for (CResourceObject* r : store.GetResources(TypeDialog))
        if (r->GetIdText() == id) return *static_cast<CDialogResource*>(r);
    std::string ids;
    for (CResourceObject* r : store.GetResources(TypeDialog))
        ids += " [" + r->GetIdText() + "]";
    throw std::runtime_error("no dialog " + id + " among" + ids);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class WriteBack : public ::testing::Test {
protected:
    void SetUp() override {
        windres = FindTool("x86_64-w64-mingw32-windres");
        if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
        app.fakeSettings.values["RC Output"] = DialogsOnly;
        source = dir.Path() + "/src/editor.rc";
        fs::create_directories(dir.Path() + "/src");
        WriteFileBytes(source, ReadFileBytes(FixturePath("dialogeditor/editor.rc")));
        ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(source));
        // Translated coordinates from an earlier session or an align: a wider dialog, a wider label, a
        // combo box 120 units high.
        CDialogResource& main = FindDialog(store, "100");
        dlgtest::Translate(main.GetCoordinates(), Coords("10", "20", "200", "95"));
        dlgtest::Translate(main.GetItem(0)->GetCoordinates(), Coords("7", "9", "44", "8"));
        dlgtest::Translate(main.GetItem(2)->GetCoordinates(), Coords("54", "25", "90", "120"));
    }

    // The translated script regenerated from the store, as windres writes it back after compiling it.
    std::string Regenerate(const std::string& name) {
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/src");
        store.AddReplacements(set);
        const std::string out = dir.Path() + "/" + name;
        EXPECT_EQ(set.WriteFiles(out), 1);
        regenerated = ReadFileBytes(out + "/editor.rc");
        fs::create_directories(dir.Path() + "/work-" + name);
        std::string decompiled;
        EXPECT_TRUE(
            WindresRoundTrip(windres, out + "/editor.rc", out, dir.Path() + "/work-" + name, decompiled))
            << decompiled;
        return decompiled;
    }

    CTestApp app;
    CTempDir dir;
    std::string windres, source, regenerated;
    CResourceStore store{0x409, false};
};

} // namespace

// Opening and closing the editor changes nothing the resource compiler sees, and keeps the symbolic and
// computed values as written.
TEST_F(WriteBack, StoreWithoutMoveChangesNothing) {
    const std::string before = Regenerate("before");
    EXPECT_NE(before.find("DIALOGEX MOVEABLE PURE DISCARDABLE 10, 20, 200, 95"), std::string::npos) << before;
    EXPECT_NE(before.find("COMBOBOX 1002, 54, 25, 90, 120"), std::string::npos) << before;
    for (const char* id : {"100", "101"}) {
        CEditorSession session(FindDialog(store, id));
        EXPECT_FALSE(session.Store()) << id;
        EXPECT_FALSE(session.dialog.IsModified()) << id;
    }
    EXPECT_EQ(Regenerate("after"), before);
    EXPECT_NE(regenerated.find("50,7,NAME_WIDTH,12"), std::string::npos) << regenerated;
    EXPECT_NE(regenerated.find("60+5,74,50,14"), std::string::npos) << regenerated;
    EXPECT_NE(regenerated.find("-3,4,60,8"), std::string::npos) << regenerated;
}

// One control moved 3 pixels to the right: only its x changes; the dialog's position, the combo box's
// height and every other control stay as they were.
TEST_F(WriteBack, MovedControlOnly) {
    const std::vector<std::string> before = Lines(Regenerate("before"));
    CEditorSession session(FindDialog(store, "100"));
    session.objects[3].first.OffsetRect(3, 0); // DEFPUSHBUTTON "OK", 7, 74, 50, 14
    EXPECT_TRUE(session.Store());
    EXPECT_TRUE(session.dialog.IsModified());
    CEditorSession child(FindDialog(store, "101"));
    EXPECT_FALSE(child.Store());
    const std::vector<std::string> after = Lines(Regenerate("after"));
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::pair<std::string, std::string>> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back({before[i], after[i]});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0].first.find("DEFPUSHBUTTON \"OK\", 1, 7, 74, 50, 14"), std::string::npos)
        << changed[0].first;
    EXPECT_NE(changed[0].second.find("DEFPUSHBUTTON \"OK\", 1, 9, 74, 50, 14"), std::string::npos)
        << changed[0].second;
}
