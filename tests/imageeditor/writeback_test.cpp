// Editing icons, cursors and bitmaps and writing them back: the bytes and pixels the outside tool
// (icotool) reads from the result, compared with the source it made.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <map>
#include <set>

#include "icotoolsupport.h"
#include "imageeditor/editedimage.h"
#include "imageeditor/paintmodes.h"
#include "model/bmp.h"
#include "model/graphicresource.h"
#include "model/icon.h"
#include "model/iconcursor.h"
#include "model/textpiece.h"
#include "paintsupport.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

using namespace painttest;

namespace {
// Upper limit in seconds for the one shell run that makes all the fixtures.
constexpr int kWritebackToolSeconds = 20;

std::vector<BYTE> Bytes(const std::string& s) {
    return std::vector<BYTE>(s.begin(), s.end());
}

// A picture for icotool: opaque halves and a transparent band; only black and white for 1 bit.
QImage Picture(int bits) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Later lines override earlier ones: first white and black halves, then red and blue
            // for deeper images, and last the transparent band in rows 24 and below, columns 4 to
            // 27. Tests pick their points by this layout: (1, 1) is in the left half, (20, 4) in
            // the right half and (20, 26) in the band.
            QRgb c = x < kSide / 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            if (bits > 1) c = x < kSide / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            if (y >= 24 && x >= 4 && x < 28) c = qRgba(0, 0, 0, 0);
            image.setPixel(x, y, c);
        }
    return image;
}

// One icotool file: its path, for giving it to the tool again as the source, and its content,
// which stays empty if making the fixtures failed.
struct SFixture {
    std::string path;
    std::vector<BYTE> bytes;
};

// Icons and cursors made by icotool at 1, 4, 8, 24 and 32 bits per pixel, once for the whole program
// (one shell run); the cursors have the hotspot (3, 7).
const std::map<std::pair<int, bool>, SFixture>& Fixtures() {
    // Static, so the folder and its files last until the program ends; later tests hand the stored
    // paths to icotool again.
    static CTempDir dir;
    static std::map<std::pair<int, bool>, SFixture> made;
    // The map is filled with paths before the tool runs, so even a failed run leaves it non-empty
    // and is not repeated by the next test.
    if (!made.empty()) return made;
    // With set -e the shell stops at the first command that fails, so the exit code of the whole
    // script tells whether all the files were made.
    std::string script = "set -e; cd '" + dir.Path() + "'; ";
    for (int bits : {1, 4, 8, 24, 32}) {
        const std::string png = "p" + std::to_string(bits) + ".png";
        Picture(bits).save(QString::fromStdString(dir.File(png)));
        for (bool cursor : {false, true}) {
            // Creates the entry at once, which lets the tests use at() without an exception even
            // when the tool fails.
            SFixture& f = made[{bits, cursor}];
            f.path =
                dir.File(std::string(cursor ? "c" : "i") + std::to_string(bits) + (cursor ? ".cur" : ".ico"));
            script += "icotool -c -b " + std::to_string(bits) + (cursor ? " --cursor -X 3 -Y 7" : "") +
                      " -o '" + f.path + "' " + png + "; ";
        }
    }
    // On failure the entries go back without bytes, and the tests notice it by their check that
    // f.bytes is not empty.
    if (RunWithTimeout({"sh", "-c", script}, kWritebackToolSeconds).exitCode != 0) return made;
    for (auto& [key, f] : made)
        f.bytes = Bytes(ReadFileBytes(f.path));
    return made;
}

// Only the source data is set here; Open asks for the target image that the edits are written to.
std::unique_ptr<CGraphicResource> IconResource(bool cursor, const std::vector<BYTE>& bytes) {
    std::unique_ptr<CGraphicResource> resource;
    if (cursor)
        resource = std::make_unique<CCursorResource>(0, CTextPiece());
    else
        resource = std::make_unique<CIconResource>(0, CTextPiece());
    resource->SetSourceData(bytes);
    return resource;
}

class WriteBack : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so without the tool these tests
        // count as skipped and not as failed.
        if (FindTool("icotool").empty()) GTEST_SKIP() << "icotool is not installed";
        ctrl.resize(300, 300);
    }
    // Opens image 1 of the resource in the control as the editor does.
    void Open(CGraphicResource& resource) {
        ASSERT_NE(resource.GetImage(nullptr, CGraphicResource::Target), nullptr);
        // Attach binds the editor to the resource and has to succeed before Load can hand out
        // image 1; both leave their reason in GetProblem().
        ASSERT_TRUE(edited.Attach(resource)) << edited.GetProblem();
        auto bitmap = edited.Load(1);
        ASSERT_TRUE(bitmap) << edited.GetProblem();
        ASSERT_TRUE(ctrl.SetImage(*bitmap));
        // Transparency is switched on only if the image has a marker colour. kNoColour means it
        // has none, and then no painted colour may turn pixels transparent.
        ctrl.SetTransparency(edited.GetTransparentColour() != graphic::kNoColour);
        ctrl.SetTransparentColour(edited.GetTransparentColour());
        ctrl.SetZoom(400);
    }

    CTestApp app;
    CTempDir dir;
    CPntCtrl ctrl;
    CEditedImage edited;
};
} // namespace

TEST_F(WriteBack, OpenAndCloseOrEditAndUndoGiveTheSourceBytes) {
    for (int bits : {1, 4, 8, 24, 32})
        for (bool cursor : {false, true}) {
            // The same control and the same CEditedImage serve all ten fixtures, so each Open has
            // to replace what the previous round left in them.
            const SFixture& f = Fixtures().at({bits, cursor});
            ASSERT_FALSE(f.bytes.empty()) << bits;
            const std::unique_ptr<CGraphicResource> resource = IconResource(cursor, f.bytes);
            Open(*resource);
            // Storing right after opening must already give the source bytes, which shows that
            // loading and storing lose nothing by themselves.
            ASSERT_TRUE(edited.Store(ctrl.GetDib()));
            EXPECT_EQ(GraphicBytes(*resource->GetTargetImage()), f.bytes) << bits << cursor;
            ctrl.SetMode(paintmode::kFill);
            ctrl.SetFillColour(kRed);
            Click(ctrl, CPoint(1, 1));
            ctrl.SetMode(paintmode::kPen);
            Click(ctrl, CPoint(20, 26)); // into the transparent band
            // Two edits, the fill and the pen click, need two undo steps before the second Store,
            // which must again give the source bytes.
            ASSERT_TRUE(ctrl.Undo());
            ASSERT_TRUE(ctrl.Undo());
            ASSERT_TRUE(edited.Store(ctrl.GetDib()));
            EXPECT_EQ(GraphicBytes(*resource->GetTargetImage()), f.bytes) << bits << cursor;
        }
}

TEST_F(WriteBack, EditedPixelsOnlyChangeAndIcotoolReadsThem) {
    // What the second half of the test needs to know about a written file after its resource is
    // gone. The tag, such as 8c for the 8-bit cursor, names the files and appears in failure
    // messages.
    struct SCase {
        std::string tag;
        std::string source, written;
        bool masked = false;
    };
    std::vector<SCase> cases;
    // Pairs of input file and output name for icotool. Each case adds its source and then its
    // written file, and the indexes into views below depend on that order.
    std::vector<std::pair<std::string, std::string>> files;
    for (int bits : {1, 4, 8, 24, 32})
        for (bool cursor : {false, true}) {
            const SFixture& f = Fixtures().at({bits, cursor});
            ASSERT_FALSE(f.bytes.empty()) << bits;
            const std::unique_ptr<CGraphicResource> resource = IconResource(cursor, f.bytes);
            Open(*resource);
            // A pencil stroke in black over the left half, a transparent pixel in the right half.
            ctrl.SetMode(paintmode::kPen);
            ctrl.SetForeColour(kBlack);
            // A level stroke from x = 2 to x = 5 in row 2 covers four pixels, the ones listed in
            // changed further down.
            Drag(ctrl, {CPoint(2, 2), CPoint(5, 2)});
            SCase c;
            c.tag = std::to_string(bits) + (cursor ? "c" : "i");
            const COLORREF transparent = edited.GetTransparentColour();
            c.masked = transparent != graphic::kNoColour;
            if (c.masked) {
                // Painting in the marker colour is how a pixel is made transparent; (20, 4) was
                // opaque before. Images without a marker skip this step.
                ctrl.SetForeColour(transparent);
                Click(ctrl, CPoint(20, 4));
            }
            ASSERT_TRUE(edited.Store(ctrl.GetDib())) << edited.GetProblem();
            c.source = f.path;
            c.written = dir.File("out" + c.tag);
            const std::vector<BYTE> written = GraphicBytes(*resource->GetTargetImage());
            WriteFileBytes(c.written, std::string(written.begin(), written.end()));
            // An edit keeps the size and depth, so the file may not grow or shrink.
            EXPECT_EQ(written.size(), f.bytes.size());
            int hx = 0, hy = 0;
            if (cursor) {
                // Images are numbered from 1. The hotspot was given to icotool when the cursor was
                // made, so it has to survive the write back.
                ASSERT_TRUE(static_cast<CIconCursor*>(resource->GetTargetImage())->GetHotspot(1, hx, hy));
                EXPECT_EQ(std::pair(hx, hy), std::pair(3, 7));
            }
            files.emplace_back(c.source, dir.File("before" + c.tag));
            files.emplace_back(c.written, dir.File("after" + c.tag));
            cases.push_back(c);
        }
    // One call reads all 20 files, a source and a result for each of the ten cases.
    const std::vector<SIcotoolView> views = Icotool(files);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SCase& c = cases[i];
        // Case i has its source at 2 * i and its result at 2 * i + 1: case 3 uses views 6 and 7.
        const SIcotoolView& before = views[2 * i];
        const SIcotoolView& after = views[2 * i + 1];
        EXPECT_FALSE(before.list.empty()) << c.tag;
        EXPECT_EQ(after.list, before.list) << c.tag;
        ASSERT_FALSE(before.image.isNull()) << c.tag;
        ASSERT_FALSE(after.image.isNull()) << c.tag;
        // The only pixels that may differ. All others are compared with the source as icotool
        // reads it, not with Picture(), because the tool may have reduced the colours when it made
        // the file.
        std::set<std::pair<int, int>> changed = {{2, 2}, {3, 2}, {4, 2}, {5, 2}};
        if (c.masked) changed.insert({20, 4});
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Three outcomes: a pixel outside the set equals the source, the one at x = 20 has
                // alpha 0, and the stroke is opaque black. The stroke ends at x = 5, so x = 20 can
                // only mean the pixel painted in the marker colour.
                const QRgb pixel = after.image.pixel(x, y);
                if (!changed.count({x, y}))
                    ASSERT_EQ(pixel, before.image.pixel(x, y)) << c.tag << " " << x << "," << y;
                else if (x == 20)
                    EXPECT_EQ(qAlpha(pixel), 0) << c.tag;
                else
                    EXPECT_EQ(pixel, qRgba(0, 0, 0, 255)) << c.tag << " " << x;
            }
    }
}

TEST_F(WriteBack, TrueColourWithoutMarkerKeepsItsTransparency) {
    const SFixture& f = Fixtures().at({32, false});
    ASSERT_FALSE(f.bytes.empty());
    CIconResource resource(0, CTextPiece());
    resource.SetSourceData(f.bytes);
    Open(resource);
    CDibBitmap colour;
    std::vector<BYTE> maskBefore, maskAfter;
    // Taken before Store and used again after it, so the second reading relies on Store writing
    // into the existing target image and not replacing it.
    auto* images = static_cast<CIconCursor*>(resource.GetTargetImage());
    ASSERT_TRUE(images->GetImageBits(1, colour, maskBefore));
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kRed);
    Click(ctrl, CPoint(1, 1));
    ASSERT_TRUE(edited.Store(ctrl.GetDib()));
    ASSERT_TRUE(images->GetImageBits(1, colour, maskAfter));
    // The whole mask is compared, not just the band, so an opaque pixel that became transparent
    // would fail as well.
    EXPECT_EQ(maskAfter, maskBefore); // the transparent band stays transparent
}

// A palette without teal has no marker colour: the masked pixels are shown in the corner pixel's colour,
// but that colour stays an ordinary one. Nothing else of that colour looks transparent, a pixel painted
// in it keeps its colour, and the transparent band keeps the image's own mask.
TEST_F(WriteBack, TheCornerColourOfAPaletteWithoutTealIsNoMarker) {
    const SFixture& f = Fixtures().at({8, false});
    ASSERT_FALSE(f.bytes.empty());
    const std::unique_ptr<CGraphicResource> resource = IconResource(false, f.bytes);
    Open(*resource);
    auto* images = static_cast<CIconCursor*>(resource->GetTargetImage());
    // A precondition of the test: with teal in the palette the image would have a marker colour,
    // and the case meant here would not arise.
    ASSERT_NE(images->GetTransparentColour(1), graphic::kTeal) << "the fixture's palette holds teal";
    EXPECT_EQ(edited.GetTransparentColour(), graphic::kNoColour);
    // Switched on by hand, because Open leaves transparency off for an image without a marker.
    // Even so the shown mask must be all zero, that is, without a transparent pixel.
    ctrl.SetTransparency(TRUE);
    const CDibBitmap shownMask = ctrl.CreateMaskBitmap();
    EXPECT_EQ(std::count(shownMask.bits.begin(), shownMask.bits.end(), BYTE(0)),
              std::ptrdiff_t(shownMask.bits.size()))
        << "no red pixel of the left half is shown transparent";
    CDibBitmap colour;
    std::vector<BYTE> maskBefore, maskAfter;
    ASSERT_TRUE(images->GetImageBits(1, colour, maskBefore));
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kRed);
    // This point is in the blue half, so painting it red gives it the colour of the corner pixel,
    // the very colour that must not count as transparent.
    Click(ctrl, CPoint(20, 4));
    ASSERT_TRUE(edited.Store(ctrl.GetDib())) << edited.GetProblem();
    ASSERT_TRUE(images->GetImageBits(1, colour, maskAfter));
    EXPECT_EQ(maskAfter, maskBefore) << "the painted pixel stays opaque, the band transparent";
    const std::vector<BYTE> written = GraphicBytes(*resource->GetTargetImage());
    const std::string path = dir.File("painted.ico");
    WriteFileBytes(path, std::string(written.begin(), written.end()));
    const std::vector<SIcotoolView> views = Icotool({{path, dir.File("painted")}});
    ASSERT_EQ(views.size(), 1u);
    ASSERT_FALSE(views[0].image.isNull());
    // icotool confirms both sides in the written file: the painted pixel is opaque red, and a
    // point in the band still has alpha 0.
    EXPECT_EQ(views[0].image.pixel(20, 4), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(views[0].image.pixel(20, 26)), 0);
}

TEST_F(WriteBack, RefusedBitmapWriteBackChangesNothing) {
    CDIBSection source;
    source.Create(8, 8, 1, 8, nullptr);
    const std::vector<BYTE> file = BmpFile(source.GetBitmap());
    CBitmapResource resource(0, CTextPiece());
    resource.SetSourceData(file);
    Open(resource);
    CDIBSection deeper = ctrl.GetDib();
    // Width and height stay at 8 x 8 and only the depth goes from 8 to 24 bits, so the refusal can
    // only come from the depth.
    ASSERT_TRUE(deeper.Resize(8, 8, 1, 24, CPoint(0, 0)));
    EXPECT_FALSE(edited.Store(deeper));
    EXPECT_FALSE(edited.GetProblem().empty());
    // A refused Store must leave the file as it was, with no part of it written.
    EXPECT_EQ(GraphicBytes(*resource.GetTargetImage()), file);
}

TEST_F(WriteBack, DamagedImagesAreRefusedWithTheModelsProblem) {
    const SFixture& f = Fixtures().at({8, false});
    ASSERT_FALSE(f.bytes.empty());
    std::vector<std::vector<BYTE>> damaged;
    // An icon file starts with a 6-byte header and 16-byte entries. A cut at 3 ends inside the
    // header, one at 20 inside the first entry, which would end at 22; the other two cuts lose
    // half of the file and just its last byte.
    for (std::size_t cut : {std::size_t(3), std::size_t(20), f.bytes.size() / 2, f.bytes.size() - 1})
        damaged.emplace_back(f.bytes.begin(), f.bytes.begin() + std::ptrdiff_t(cut));
    // Single bytes in the header, the first entry and the bitmap header that follows at 22.
    // Flipping 0x40 turns the image count 1 into 65, the width 32 into 96 and the depth 8 into 72;
    // offset 6 + 8 is in the entry's data size.
    for (std::size_t at : {std::size_t(4), std::size_t(6 + 8), std::size_t(22 + 4), std::size_t(22 + 14)}) {
        std::vector<BYTE> flipped = f.bytes;
        flipped[at] ^= 0x40;
        damaged.push_back(flipped);
    }
    for (const auto& bytes : damaged) {
        CIconResource resource(0, CTextPiece());
        resource.SetSourceData(bytes);
        ASSERT_NE(resource.GetImage(nullptr, CGraphicResource::Target), nullptr);
        CEditedImage image;
        const bool attached = image.Attach(resource);
        // Load is tried only after a successful Attach, because && stops at the first false.
        const bool loaded = attached && image.Load(1) != nullptr;
        // Some damage may still load. The rule is that a refusal comes with a reason, and that the
        // bytes are untouched in either case.
        if (!loaded) {
            EXPECT_FALSE(image.GetProblem().empty());
        }
        EXPECT_EQ(GraphicBytes(*resource.GetTargetImage()), bytes);
    }
}

TEST(EditedImage, ImageListLinesAndDepthNames) {
    std::string name;
    // The text alone does not tell the return value: 16 and 7 share the text Unsupported Color,
    // but 16 gives false and 7 gives true.
    for (const auto& [bits, text, shown] : {std::tuple{0, "Invalid Color", false},
                                            {1, "Monochrome", true},
                                            {2, "Invalid Color", false},
                                            {4, "16 Colors", true},
                                            {8, "256 Colors", true},
                                            {16, "Unsupported Color", false},
                                            {24, "24-bit Color", true},
                                            {32, "32-bit Color", true},
                                            {7, "Unsupported Color", true}}) {
        EXPECT_EQ(CEditedImage::ColourDepthName(bits, name), shown) << bits;
        EXPECT_EQ(name, text);
    }
}

// Bitmaps of every depth: a pencil stroke, a fill and a pasted selection change only their own pixels'
// bytes; edit and undo give the file back byte for byte; a resize rebuilds the file for the new size.
TEST(BitmapWriteBack, EveryDepthKeepsTheBytesOutsideTheEdits) {
    CTestApp app;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        CDIBSection source;
        ASSERT_TRUE(source.Create(24, 16, 1, bits, nullptr));
        // Rows 8 to 15 become black and rows 0 to 7 stay white, which gives the fill a border to
        // stop at.
        const CRect stripe(0, 8, 24, 16);
        source.FillRect(&stripe, kBlack);
        const std::vector<BYTE> file = BmpFile(source.GetBitmap());
        CBitmapResource resource(0, CTextPiece());
        resource.SetSourceData(file);
        ASSERT_NE(resource.GetImage(nullptr, CGraphicResource::Target), nullptr);
        CEditedImage edited;
        ASSERT_TRUE(edited.Attach(resource)) << bits << edited.GetProblem();
        const auto bitmap = edited.Load(1);
        ASSERT_TRUE(bitmap) << bits;
        CPntCtrl ctrl;
        ctrl.resize(300, 300);
        ASSERT_TRUE(ctrl.SetImage(*bitmap));
        ctrl.SetZoom(400);

        ctrl.SetMode(paintmode::kPen);
        ctrl.SetForeColour(kBlack);
        Click(ctrl, CPoint(1, 1));
        ASSERT_TRUE(ctrl.Undo());
        ctrl.SetModified(TRUE);
        ASSERT_TRUE(edited.Store(ctrl.GetDib()));
        EXPECT_EQ(GraphicBytes(*resource.GetTargetImage()), file) << bits;

        Click(ctrl, CPoint(1, 1)); // pencil: (1, 1) black
        ctrl.SetMode(paintmode::kFill);
        ctrl.SetFillColour(kBlack);
        Click(ctrl, CPoint(20, 2)); // fill: the white top half black
        ctrl.SetMode(paintmode::kSelect);
        // Selects 4 x 4 black pixels. Copying and pasting them onto black must leave the bytes of
        // the stripe as they were.
        Drag(ctrl, {CPoint(0, 8), CPoint(4, 12)}); // the black stripe's corner
        ASSERT_TRUE(ctrl.Copy());
        ASSERT_TRUE(ctrl.Paste());
        ASSERT_TRUE(edited.Store(ctrl.GetDib())) << bits << edited.GetProblem();
        const std::vector<BYTE> written = GraphicBytes(*resource.GetTargetImage());
        ASSERT_EQ(written.size(), file.size()) << bits;
        // The headers and the bottom half (its rows stored first) keep their bytes.
        const std::size_t bitsOffset = graphic::Le32(&file[10]);
        // Rows are padded to 4 bytes: 24 pixels at 1 bit need 3 bytes and take 4. The stripe's 8
        // rows are stored first, so at that depth the headers and the next 8 * 4 = 32 bytes must
        // not change.
        const std::size_t stride = CDibBitmap::RowBytes(24, WORD(bits));
        for (std::size_t i = 0; i < file.size(); ++i)
            if (i < bitsOffset + 8 * stride) {
                ASSERT_EQ(written[i], file[i]) << bits << " @" << i;
            }
        CDIBSection check;
        // Reads the written file back through the model, which shows that the fill reached the
        // file and not only the control.
        ASSERT_TRUE(
            check.SetBitmap(*static_cast<CBMP*>(resource.GetTargetImage())->CreateBitmapInfo(CAppRun())));
        EXPECT_EQ(check.GetPixel(20, 2), kBlack) << bits;

        // Unlike a changed depth, a changed size is accepted; the stored bitmap then has the new
        // width and height.
        ASSERT_TRUE(ctrl.ResizeImage(30, 10));
        ASSERT_TRUE(edited.Store(ctrl.GetDib())) << bits;
        LONG w = 0, h = 0;
        static_cast<CBMP*>(resource.GetTargetImage())->GetSize(w, h);
        EXPECT_EQ(std::pair(w, h), std::pair(LONG(30), LONG(10))) << bits;
    }
}

TEST_F(WriteBack, ImageBitsWritesOnlyWholeImagesOfTheStoredSizes) {
    const SFixture& f = Fixtures().at({4, false});
    ASSERT_FALSE(f.bytes.empty());
    CIcon icon(f.bytes);
    CDibBitmap colour;
    std::vector<BYTE> mask;
    ASSERT_TRUE(icon.GetImageBits(1, colour, mask));
    EXPECT_EQ(colour.bitCount, 4);
    // The mask has one bit per pixel: 32 pixels make 4 bytes a row, and 32 rows make 128 bytes.
    EXPECT_EQ(mask.size(), 32u * 4u);
    // One byte too few for the colours, then one too many for the mask: both buffers must have
    // exactly the stored size.
    std::vector<BYTE> shortColour(colour.bits.begin(), colour.bits.end() - 1);
    EXPECT_FALSE(icon.SetImageBits(1, shortColour, mask));
    EXPECT_FALSE(icon.SetImageBits(1, colour.bits, std::vector<BYTE>(mask.size() + 1)));
    // The icon holds a single image and counting starts at 1, so 2 and 0 are both out of range.
    EXPECT_FALSE(icon.SetImageBits(2, colour.bits, mask));
    EXPECT_FALSE(icon.SetImageBits(0, colour.bits, mask));
    // Checked after all four refusals together, so none of them may have written anything.
    EXPECT_EQ(GraphicBytes(icon), f.bytes);
    // The size is right this time, so the write succeeds, and setting every mask bit changes the
    // file because the source has opaque pixels.
    std::fill(mask.begin(), mask.end(), BYTE(0xFF));
    EXPECT_TRUE(icon.SetImageBits(1, colour.bits, mask));
    EXPECT_NE(GraphicBytes(icon), f.bytes);
}
