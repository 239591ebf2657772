/*
 * Checks how bitmap, icon and cursor resources hold a source and a target image and carry them
 * through translation, update and export. The tests set a source, let GetImage, Align or
 * UpdateFrom produce or replace the target, and then compare bytes, flag bits and recorded storage
 * writes. CImageStorage stands in for the project storage while it is in scope, and CTestApp
 * supplies the settings and the Log pane that the checks read. Images are built in memory, so a
 * single fill byte tells one picture from another. The export tests work on real files below a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "model/cursor.h"
#include "model/graphicresource.h"
#include "model/icon.h"
#include "model/update.h"
#include "tests/model/image_builders.h"
#include "tests/model/resfakes.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

using namespace imagetest;

namespace {

// Answers success without storing anything and keeps a record of image writes for the tests to
// inspect. Constructing one installs it through m_installed, so a test has to create it before the
// calls whose writes it wants to see.
class CImageStorage : public IProjectStorage {
public:
    std::string GetFileName(const CFileTable&, std::int32_t) override { return scriptName; }
    // The vector is left as the caller passed it, so a read succeeds but delivers no bytes.
    bool ReadImageData(int, std::int32_t, std::vector<std::uint8_t>&, int) override { return true; }
    bool WriteImageData(int kind, std::uint32_t flags, std::int32_t number,
                        const std::vector<std::uint8_t>* bytes, int which) override {
        // Only the presence of bytes is recorded, not their content: a null pointer becomes
        // hasBytes == false, which the update tests read as a stored image being cleared.
        writes.push_back({kind, flags, number, bytes != nullptr, which});
        return true;
    }
    bool ReadBinaryData(std::int32_t, std::vector<std::uint8_t>&, int) override { return true; }
    bool WriteBinaryData(std::int32_t, std::int32_t, const std::vector<std::uint8_t>&, int) override {
        return true;
    }
    bool WriteResource(CResourceObject&) override {
        ++resourceWrites;
        return true;
    }
    bool AddResource(CResourceObject&, bool) override { return true; }
    void ForgetResource(CResourceObject&) override {}
    struct Write {
        int kind;
        std::uint32_t flags;
        std::int32_t number;
        bool hasBytes;
        int which;
    };
    std::vector<Write> writes;
    int resourceWrites = 0;
    std::string scriptName; // GetFileName's answer

private:
    // Declared last so that the recording fields exist before `this` is handed out, and are still
    // alive when the scope ends.
    CProjectStorageScope m_installed{this};
};

// A 4x4 image with 8 bits per pixel: 54 header bytes, 256 * 4 palette bytes and 4 rows of 4 pixels
// make 1094 bytes. Two results with different fills differ only in the last 16 bytes, so comparing
// whole files compares the pixels.
std::vector<BYTE> Bmp(BYTE fill) {
    return MakeBmp(4, 4, 8, GreyPalette(256), 0, 0, [fill](std::size_t) { return fill; });
}

// The iterator range keeps zero bytes, which a conversion from a C string would stop at.
std::string AsString(const std::vector<BYTE>& v) {
    return std::string(v.begin(), v.end());
}
// Dereferences g at once, so tests that may meet a missing image assert on the pointer first.
std::vector<BYTE> Bytes(const CGraphic* g) {
    return std::vector<BYTE>(g->GetData(), g->GetData() + g->GetDataSize());
}

} // namespace

TEST(GraphicResource, KindsAndNeutralHooks) {
    CTestApp app;
    CBitmapResource b(0, Piece("IDB_LOGO"));
    CCursorResource c(0, Piece("IDC_HAND"));
    CIconResource i(0, Piece("IDI_APP"));
    EXPECT_EQ(TypeBitmap, b.GetTypeCode());
    EXPECT_EQ(TypeCursor, c.GetTypeCode());
    EXPECT_EQ(TypeIcon, i.GetTypeCode());
    EXPECT_EQ(0, b.GetWordCount(true));
    // The answer is false even when the resource is compared with itself.
    EXPECT_FALSE(b.IsSameResource(b));
    EXPECT_EQ(nullptr, b.CreateConditionalCopy());
    EXPECT_EQ(nullptr, b.GetImage(nullptr, CGraphicResource::Target)) << "no source: nothing to copy";
    b.SetSourceData(Bmp(1));
    ASSERT_TRUE(b.GetImage(nullptr, CGraphicResource::Target));
    // The target is an object of its own, not a second pointer to the source, so replacing one
    // leaves the other alone.
    EXPECT_NE(b.GetSourceImage(), b.GetTargetImage());
    EXPECT_TRUE(b.IsUnchanged(nullptr));
    EXPECT_NE(nullptr, dynamic_cast<CIcon*>(i.CreateImage({}).get()));
    EXPECT_NE(nullptr, dynamic_cast<CCursor*>(c.CreateImage({}).get()));
}

TEST(GraphicResource, SaveImageAndUntranslate) {
    CTestApp app;
    CImageStorage storage;
    CIconResource icon(0, Piece("IDI_APP"));
    icon.SetSourceData(MakeIconFile(false, {IconImage{16, 16, 4, ClassicPalette16(), nullptr, nullptr}}));
    // Creates the target as a copy of the source. That is why SaveImage then reports
    // SourceEqualsTarget together with Translated, and why its one write is for the target.
    icon.GetImage(&storage, CGraphicResource::Target);
    EXPECT_TRUE(icon.SaveImage(&storage));
    // The mask limits the check to the low four bits; the check after Untranslate compares the
    // whole word.
    EXPECT_EQ(DWORD(Translated | SourceEqualsTarget), icon.GetFlags().GetBits() & 0x0F);
    ASSERT_EQ(1u, storage.writes.size());
    EXPECT_EQ(CGraphicResource::Target, storage.writes[0].which);

    icon.GetFlags().SetBits(Translated);
    icon.Untranslate(CAppRun());
    EXPECT_EQ(0x21u, icon.GetFlags().GetBits());
    EXPECT_EQ(nullptr, icon.GetTargetImage());

    // Locked: untranslate keeps the image.
    icon.GetImage(&storage, CGraphicResource::Target);
    // The lock has to be set after GetImage has made a new target, because the earlier Untranslate
    // removed the previous one.
    icon.SetLocked(true);
    icon.Untranslate(CAppRun());
    EXPECT_NE(nullptr, icon.GetTargetImage());
}

TEST(GraphicResource, AlignFromScriptFileAndModule) {
    CTestApp app;
    CImageStorage storage;
    CTempDir dir;
    WriteFileBytes(dir.File("fr.bmp"), AsString(Bmp(9)));
    CBitmapResource b(0, Piece("IDB_LOGO"));
    b.SetSourceData(Bmp(1));
    // Gives b a target equal to its source, so the first Align has an existing translation it
    // could overwrite.
    b.GetImage(&storage, CGraphicResource::Target);
    b.SaveImage(&storage);
    CBitmapResource translated(0, Piece("IDB_LOGO"));
    // Only a file name is given, no image data: Align has to read the picture from fr.bmp.
    translated.FileName = dir.File("fr.bmp");
    CTestUpdateList list;
    app.fakeSettings.values["Translating"] = "000";
    b.Align(translated, list, false);
    EXPECT_EQ(Bmp(1), Bytes(b.GetTargetImage())) << "overwrite off: the translated image stays";
    // The last digit is what changes between the two Align calls: with "000" the target stays
    // Bmp(1), with "001" it becomes Bmp(9).
    app.fakeSettings.values["Translating"] = "001";
    // Set beforehand so that the check below proves Align clears the flag, rather than finding it
    // clear from the start.
    b.SetModified(true);
    b.Align(translated, list, false);
    EXPECT_EQ(Bmp(9), Bytes(b.GetTargetImage()));
    EXPECT_FALSE(b.IsModified());
    // The target is now Bmp(9) and the source still Bmp(1), so the mark left by SaveImage must be
    // gone.
    EXPECT_FALSE(b.GetFlags().Test(SourceEqualsTarget));

    // From a module, the counterpart's image is taken over.
    CBitmapResource fresh(0, Piece("IDB_LOGO"));
    fresh.SetSourceData(Bmp(1));
    CBitmapResource module(0, Piece("IDB_LOGO"));
    module.SetFromScript(false);
    module.SetSourceData(Bmp(5));
    fresh.Align(module, list, false);
    EXPECT_EQ(Bmp(5), Bytes(fresh.GetTargetImage()));
    // The image is moved, not copied: the counterpart is left without a source, so it cannot
    // supply the same image to a second Align.
    EXPECT_EQ(nullptr, module.GetSourceImage());
}

TEST(GraphicResource, UpdateKeepsTranslationOnlyForAnUnchangedImage) {
    CTestApp app;
    CImageStorage storage;
    CTempDir dir;
    WriteFileBytes(dir.File("logo.bmp"), AsString(Bmp(1)));
    CBitmapResource previous(0, Piece("IDB_LOGO"));
    previous.SetSourceData(Bmp(1));
    previous.SetNumber(12);
    CBitmapResource current(0, Piece("IDB_LOGO"));
    current.FileName = dir.File("logo.bmp");
    CTestUpdate update(nullptr);
    {
        // The previous version, translated by another image.
        CBitmapResource prev(0, Piece("IDB_LOGO"));
        prev.SetSourceData(Bmp(1));
        prev.SetNumber(12);
        CTestUpdateList list;
        CBitmapResource tr(0, Piece("IDB_LOGO"));
        tr.SetFromScript(false);
        tr.SetSourceData(Bmp(3));
        app.fakeSettings.values["Translating"] = "001";
        prev.Align(tr, list, false);
        // logo.bmp holds Bmp(1), the same bytes as prev's source, so the number, the Translated
        // flag and the target Bmp(3) are carried over.
        current.UpdateFrom(prev, update);
    }
    EXPECT_EQ(12, current.GetNumber());
    ASSERT_NE(nullptr, current.GetTargetImage());
    EXPECT_EQ(Bmp(3), Bytes(current.GetTargetImage()));
    EXPECT_TRUE(current.GetFlags().Test(Translated));
    EXPECT_EQ(1, storage.resourceWrites);

    // The image file changed: the translation is dropped and the new source stored.
    WriteFileBytes(dir.File("logo.bmp"), AsString(Bmp(2)));
    CBitmapResource changed(0, Piece("IDB_LOGO"));
    changed.FileName = dir.File("logo.bmp");
    // Drops the writes of the first update, so the count of two below belongs to the second one
    // alone.
    storage.writes.clear();
    changed.UpdateFrom(previous, update);
    EXPECT_EQ(nullptr, changed.GetTargetImage());
    EXPECT_EQ(12, changed.GetNumber());
    EXPECT_FALSE(changed.GetFlags().Test(Translated)) << "a new image is to be translated again";
    // Order matters here: the first write carries the new image's bytes, the second has none and
    // clears what was stored.
    ASSERT_EQ(2u, storage.writes.size());
    EXPECT_TRUE(storage.writes[0].hasBytes);
    EXPECT_FALSE(storage.writes[1].hasBytes);
}

TEST(GraphicResource, UpdateCarriesThePreviousStateOfAnUnchangedOrLockedImage) {
    CTestApp app;
    // Each row pairs a previous state with a new image. An equal fill (1 against 1) keeps flags
    // and target. A new fill (2 against 1) resets the flags and clears the stored target, unless
    // Locked is set, in which case the old state survives unchanged.
    struct Case {
        const char* what;
        DWORD previousFlags;
        bool previousTarget; // the previous version holds the translated image Bmp(3)
        BYTE newFill;        // the previous source is Bmp(1)
        DWORD flags;         // expected
        bool target;         // expected: the translated image
        bool targetCleared;  // the stored target image was cleared
    } cases[] = {
        {"untranslated, same image", 0, false, 1, 0, false, false},
        {"translated, same image", Translated, true, 1, Translated, true, false},
        {"equal to its source, same image", Translated | SourceEqualsTarget, true, 1,
         Translated | SourceEqualsTarget, true, false},
        {"translated, new image", Translated | Leveraged, true, 2, Untranslated, false, true},
        {"Locked, new image", Translated | Locked, true, 2, Translated | Locked, true, false},
        {"Locked untranslated, new image", Locked, false, 2, Locked, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CImageStorage storage;
        CBitmapResource previous(0, Piece("IDB_LOGO"));
        previous.SetSourceData(Bmp(1));
        previous.SetNumber(4);
        // The target is made before the flags are set, so the row's flags are the state UpdateFrom
        // finds, whatever GetImage did to them.
        if (c.previousTarget) previous.GetImage(&storage, CGraphicResource::Target);
        previous.GetFlags().SetBits(c.previousFlags);
        CBitmapResource current(0, Piece("IDB_LOGO"));
        current.SetFromScript(false);
        current.SetSourceData(Bmp(c.newFill));
        CTestUpdate update(nullptr);
        // Setup may have written too; only the writes of UpdateFrom are to be judged.
        storage.writes.clear();
        current.UpdateFrom(previous, update);
        EXPECT_EQ(c.flags, current.GetFlags().GetBits());
        EXPECT_EQ(c.target, current.GetTargetImage() != nullptr);
        EXPECT_EQ(4, current.GetNumber());
        // Cleared means a write for the target slot without bytes. A source write, or a target
        // write with bytes, does not count.
        bool cleared = false;
        for (const auto& w : storage.writes)
            if (w.which == CGraphicResource::Target && !w.hasBytes) cleared = true;
        EXPECT_EQ(c.targetCleared, cleared);
        // Stored flags must already be the final ones, so UpdateFrom has to settle them before its
        // first write.
        for (const auto& w : storage.writes)
            EXPECT_EQ(c.flags, w.flags);
    }
}

TEST(GraphicResource, WriteImageFileCopiesUneditedImagesAndStaysInsideTheOutput) {
    CTestApp app;
    CTempDir dir;
    const std::string src = dir.Path() + "/src/";
    // The folder is not created here: WriteImageFile has to make both out and out/res.
    const std::string out = dir.Path() + "/out/";
    std::filesystem::create_directories(src + "res");
    WriteFileBytes(src + "res/logo.bmp", AsString(Bmp(4)));
    CBitmapResource b(0, Piece("IDB_LOGO"));
    b.FileName = src + "res/logo.bmp";
    b.SetSourceData(Bmp(4));
    // The part of FileName after src, "res/logo.bmp", is appended to out, which is why both folder
    // names end in a slash.
    ASSERT_TRUE(b.WriteImageFile(CAppRun(), nullptr, src, out));
    EXPECT_EQ(AsString(Bmp(4)), ReadFileBytes(out + "res/logo.bmp"));

    // A name that climbs out of the source folder is not written outside the output folder.
    CBitmapResource escape(0, Piece("IDB_X"));
    // From src the name resolves to escaped.bmp beside the temporary folder, and
    // "../../escaped.bmp" below out resolves to the same place, so one existence check covers
    // both.
    escape.FileName = src + "../../escaped.bmp";
    escape.SetSourceData(Bmp(4));
    EXPECT_FALSE(escape.WriteImageFile(CAppRun(), nullptr, src, out));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/../escaped.bmp"));

    // An output that cannot be created: string IDS_OUTPUT_FILE_NOT_OPENED in the Log pane.
    WriteFileBytes(dir.Path() + "/blocked", "x");
    EXPECT_FALSE(b.WriteImageFile(CAppRun(), nullptr, src, dir.Path() + "/blocked/"));
    const auto log = app.output.Texts(OutputPane::Log);
    ASSERT_FALSE(log.empty());
    // Position 0 means the message starts with this text; the path that follows is not compared.
    EXPECT_EQ(0u, log.back().find("Unable to open output file "));
}

TEST(GraphicResource, WriteImageFileNeverReplacesASourceFile) {
    CTestApp app;
    CTempDir dir;
    const std::string src = dir.Path() + "/src/";
    std::filesystem::create_directories(src + "res");
    // A second name for the source folder, which a comparison of path strings would take for a
    // different one.
    std::filesystem::create_symlink(src, dir.Path() + "/alias");
    WriteFileBytes(src + "res/logo.bmp", AsString(Bmp(4)));
    WriteFileBytes(src + "app.rc", "IDB_LOGO BITMAP \"res/logo.bmp\"\r\n");
    std::filesystem::create_directories(dir.Path() + "/other");
    WriteFileBytes(dir.Path() + "/other/app.rc", AsString(Bmp(4))); // an image that bears the script's name
    // Output folders that name the source folder, however spelt; and an image named like its script.
    struct Case {
        const char* what;
        std::string file, sourceBase, outputBase, guarded;
    } cases[] = {
        {"the same folder", src + "res/logo.bmp", src, src, src + "res/logo.bmp"},
        {"the same folder spelt otherwise", src + "res/logo.bmp", src, dir.Path() + "/src/res/../",
         src + "res/logo.bmp"},
        {"through a link", src + "res/logo.bmp", src, dir.Path() + "/alias/", src + "res/logo.bmp"},
        {"onto the script", dir.Path() + "/other/app.rc", dir.Path() + "/other/", src, src + "app.rc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CImageStorage storage;
        // The script's path reaches WriteImageFile through GetFileName of the storage, which is
        // why these calls pass a storage.
        storage.scriptName = src + "app.rc";
        CBitmapResource b(0, Piece("IDB_LOGO"));
        b.FileName = c.file;
        b.SetSourceData(Bmp(4));
        CBitmapResource module(0, Piece("IDB_LOGO"));
        module.SetFromScript(false);
        module.SetSourceData(Bmp(5));
        CTestUpdateList list;
        // Gives b the target Bmp(5). Without it the export would carry the same Bmp(4) bytes as
        // the guarded logo.bmp, and an overwrite would go unnoticed.
        b.Align(module, list, false);
        // Leaves the refusal as the only row, so that exactly one message can be demanded.
        app.output.rows.clear();
        const std::string before = ReadFileBytes(c.guarded);
        EXPECT_FALSE(b.WriteImageFile(CAppRun(), &storage, c.sourceBase, c.outputBase));
        EXPECT_EQ(before, ReadFileBytes(c.guarded));
        const auto log = app.output.Texts(OutputPane::Log);
        ASSERT_EQ(1u, log.size());
        EXPECT_EQ(0u, log[0].find("Same filename (")) << log[0];
    }
    // Another output folder receives the translated image.
    CBitmapResource b(0, Piece("IDB_LOGO"));
    b.FileName = src + "res/logo.bmp";
    b.SetSourceData(Bmp(4));
    CBitmapResource module(0, Piece("IDB_LOGO"));
    module.SetFromScript(false);
    module.SetSourceData(Bmp(5));
    CTestUpdateList list;
    b.Align(module, list, false);
    ASSERT_TRUE(b.WriteImageFile(CAppRun(), nullptr, src, dir.Path() + "/out/"));
    EXPECT_EQ(AsString(Bmp(5)), ReadFileBytes(dir.Path() + "/out/res/logo.bmp"));
    const auto perms = std::filesystem::status(dir.Path() + "/out/res/logo.bmp").permissions();
    // The exported file must be readable by other users too, not just by the account that wrote
    // it.
    EXPECT_NE(std::filesystem::perms::none, perms & std::filesystem::perms::others_read);
    EXPECT_EQ(AsString(Bmp(4)), ReadFileBytes(src + "res/logo.bmp"));
}
