// The hex view: the pieces of one line and their columns, a 40-byte resource against its golden dump,
// the keys' scrolling, the resource's target data, and screenshots with and without data.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "editors/hexarea.h"
#include "editors/hexline.h"
#include "editors/hexview.h"
#include "editors/hexviewregistration.h"
#include "host/editoropener.h"
#include "model/resourcekey.h"
#include "model/userresource.h"
#include "parsing/store/resourcestore.h"
#include "project/project.h"
#include "tests/editors/screenshotfolder.h"
#include "tests/support/fakes.h"

namespace {

// Copies by the string's length, so zero bytes inside survive. The caller has to build such a
// string with an explicit length, since a plain literal would end at its first \x00.
std::vector<BYTE> Bytes(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

// The line as text: every piece written at its column (a character a column).
std::string Render(const std::vector<HexPiece>& pieces) {
    // UTF-32 gives one element per character. In UTF-8 the euro sign alone takes three bytes and
    // would push the pieces after it out of their columns.
    std::u32string line;
    for (const HexPiece& piece : pieces) {
        const std::u32string text = QString::fromStdString(piece.text).toStdU32String();
        // Grows the line with spaces up to the end of the piece. After the eight characters of "
        // 000000", the piece "30 " at column 12 extends the line to 15 and leaves columns 8 to 11
        // blank.
        if (line.size() < std::size_t(piece.column) + text.size())
            line.resize(std::size_t(piece.column) + text.size(), U' ');
        line.replace(std::size_t(piece.column), text.size(), text);
    }
    // Trailing spaces are cut, so the expected text must have none either, even where the last
    // byte of a line is 0x20.
    while (!line.empty() && line.back() == U' ')
        line.pop_back();
    return QString::fromStdU32String(line).toStdString();
}

std::string Dump(const std::vector<BYTE>& data, UINT codePage) {
    std::string dump;
    for (std::size_t offset = 0; offset < data.size(); offset += HEX_BYTES_PER_LINE) {
        // The last line takes what is left: 40 bytes give lines of 16, 16 and 8. Without the
        // minimum the span would run past the end of the data.
        const std::size_t count = std::min(HEX_BYTES_PER_LINE, data.size() - offset);
        dump += Render(hexLine(offset, std::span<const BYTE>(data.data() + offset, count), codePage)) + "\n";
    }
    return dump;
}

// A storage that holds one target block for every resource.
class CTargetStorage : public IProjectStorage {
public:
    std::string GetFileName(const CFileTable&, std::int32_t) override { return {}; }
    bool ReadImageData(int, std::int32_t, std::vector<std::uint8_t>&, int) override { return false; }
    bool WriteImageData(int, std::uint32_t, std::int32_t, const std::vector<std::uint8_t>*, int) override {
        return false;
    }
    // Answers for side 1 alone, the target data. With an empty block it still returns true, so the
    // caller has to look at the size as well as the result to know whether something was stored.
    bool ReadBinaryData(std::int32_t, std::vector<std::uint8_t>& data, int side) override {
        if (side != 1) return false;
        data = target;
        return true;
    }
    bool WriteBinaryData(std::int32_t, std::int32_t, const std::vector<std::uint8_t>&, int) override {
        return false;
    }
    bool WriteResource(CResourceObject&) override { return false; }
    bool AddResource(CResourceObject&, bool) override { return false; }
    void ForgetResource(CResourceObject&) override {}
    std::vector<std::uint8_t> target;
};

// Fixture that keeps one view at a time under a running application. Open shows the view without
// data; the test then hands it bytes or a resource.
class HexViewTest : public ::testing::Test {
protected:
    CHexView& Open(int width = 900, int height = 400) {
        // Assigning a new view destroys the previous one, so a test may call Open again within a
        // loop.
        view = std::make_unique<CHexView>();
        view->resize(width, height);
        view->show();
        QApplication::processEvents();
        return *view;
    }
    void TearDown() override {
        // The view is destroyed here, and the events this leaves behind are processed while the
        // application object still exists.
        view.reset();
        QApplication::processEvents();
    }
    // Declared before the view, so it is built first and destroyed last; a widget cannot exist
    // without the application object.
    CTestApp app;
    std::unique_ptr<CHexView> view;
};

} // namespace

TEST(HexLine, PiecesAndTheirColumns) {
    struct Case {
        std::uint64_t offset;
        // A std::string rather than a char pointer, because one case starts with a zero byte and
        // passes its length of 4.
        std::string bytes;
        UINT codePage;
        std::vector<HexPiece> expected; // the pieces checked (each must be there)
        std::size_t count;              // all pieces
    };
    const std::string sixteen = "0123456789abcdef";
    // Byte i has its hex piece at column 12 + 4 * i, two more from the ninth byte on, and its
    // character at 81 + 2 * i. Byte 7 is thus at 40, byte 8 at 46 and byte 15 at 74, with its
    // character at 111.
    const Case cases[] = {
        // Sixteen bytes: the ninth byte two columns further, characters from column 81.
        {0,
         sixteen,
         1252,
         {{0, "  000000"}, {12, "30 "}, {40, "37 "}, {46, "38 "}, {74, "66 "}, {81, "0"}, {111, "f"}},
         33},
        // The seventeenth byte starts a line of its own; its character stands where the first did.
        {16, "g", 1252, {{0, "  000010"}, {12, "67 "}, {81, "g"}}, 3},
        // Eight bytes: the character part still at 81.
        {32, "ABCDEFGH", 1252, {{40, "48 "}, {81, "A"}, {95, "H"}}, 17},
        // Control bytes and DEL show as '.', 0x20 as a space.
        {0,
         std::string("\x00\x1F\x20\x7F", 4),
         1252,
         {{12, "00 "}, {81, "."}, {83, "."}, {85, " "}, {87, "."}},
         9},
        // 0x81 is no character of 1252 (a C1 control); 0xE9 is e acute, 0x80 the euro sign.
        {0, "\x81\xE9\x80", 1252, {{12, "81 "}, {81, "."}, {83, "\xC3\xA9"}, {85, "\xE2\x82\xAC"}}, 7},
        // In 932 a lone lead byte is '.'; 0xB1 is a half-width katakana.
        {0, "\x81\xB1", 932, {{81, "."}, {83, "\xEF\xBD\xB1"}}, 5},
        // Offsets keep six digits up to 16,777,215 and take more from 16,777,216 on.
        {16777200, "x", 1252, {{0, "  fffff0"}}, 3},
        {16777216, "x", 1252, {{0, "  1000000"}, {12, "78 "}}, 3},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> bytes = Bytes(c.bytes);
        const std::vector<HexPiece> pieces = hexLine(c.offset, bytes, c.codePage);
        // One piece for the offset and two for each byte: 16 bytes give 1 + 2 * 16 = 33, a single
        // byte gives 3.
        EXPECT_EQ(pieces.size(), c.count) << c.offset << " " << c.bytes;
        for (const HexPiece& want : c.expected)
            EXPECT_NE(std::find(pieces.begin(), pieces.end(), want), pieces.end())
                << c.offset << " " << c.bytes << ": " << want.column << " '" << want.text << "'";
    }
}

TEST_F(HexViewTest, AFortyByteResourceMatchesItsGoldenDumpAndScreenshot) {
    // The length is given because the text holds a zero byte: 16 characters, 14 escaped bytes and
    // the 10 of "Resource" with its quotes make 40.
    const std::vector<BYTE> data =
        Bytes(std::string("Tramvik hex view\x00\x01\x1F\x20\x7E\x7F\x80\x81\xC4\xE9\xFF\x09\x0A\x0D"
                          "\"Resource\"",
                          40));
    ASSERT_EQ(data.size(), 40u);
    // Opened as binary so the line ends are compared as they are; Dump ends each line with a bare
    // \n.
    std::ifstream golden(FixturePath("editors/hexview_40.txt"), std::ios::binary);
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    // This compares the text from hexLine without a widget; the view below is checked for its line
    // count and drawn for the screenshot.
    EXPECT_EQ(Dump(data, 1252), expected.str());

    Open(940, 260);
    view->SetData(data.data(), std::uint32_t(data.size()));
    // 40 bytes at 16 a line round up to 3.
    EXPECT_EQ(view->Area().LineCount(), 3u);
    QApplication::processEvents();
    ASSERT_TRUE(view->grab().toImage().save(EditorScreenshotFolder() + "/hexview_40.png"));
}

TEST_F(HexViewTest, WithoutDataItShowsNoDataAvailable) {
    const std::vector<BYTE> data = Bytes("x");
    Open(700, 400);
    // The length decides, not the pointer: a valid pointer with length 0 has to count as no data.
    view->SetData(data.data(), 0); // a pointer with length 0
    EXPECT_EQ(view->Area().LineCount(), 0u);
    EXPECT_EQ(view->Area().verticalScrollBar()->maximum(), 0);
    QApplication::processEvents();
    ASSERT_TRUE(view->grab().toImage().save(EditorScreenshotFolder() + "/hexview_nodata.png"));
}

TEST_F(HexViewTest, KeysScrollLikeTheScrollBars) {
    // One mebibyte makes 65,536 lines, far more than the window holds, so a whole page down has
    // room to move.
    std::vector<BYTE> data(1 << 20);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = BYTE(i);
    Open(300, 300); // narrow: the lines scroll sideways too
    view->SetData(data.data(), std::uint32_t(data.size()));
    CHexArea& area = view->Area();
    QScrollBar* v = area.verticalScrollBar();
    QScrollBar* h = area.horizontalScrollBar();
    // Without a horizontal range the Right key could not move anything and its case would mean
    // nothing.
    ASSERT_GT(h->maximum(), 0);
    // The scroll bars count in pixels, so one press of Down adds the height of a line, not 1.
    const int line = area.LineHeight();
    struct Case {
        Qt::Key key;
        int vertical, horizontal; // expected values afterwards
    };
    const int page = v->pageStep();
    // Each step starts where the one before ended: Down gives line, PageDown line + page, Up takes
    // the line off again and PageUp returns to 0. Reordering the cases changes the expected
    // values.
    const Case cases[] = {
        {Qt::Key_Down, line, 0},
        {Qt::Key_PageDown, line + page, 0},
        {Qt::Key_Up, page, 0},
        {Qt::Key_PageUp, 0, 0},
        {Qt::Key_Right, 0, area.CharWidth()},
        {Qt::Key_Left, 0, 0},
        {Qt::Key_End, v->maximum(), 0},
        {Qt::Key_Home, 0, 0},
    };
    for (const Case& c : cases) {
        QTest::keyClick(&area, c.key);
        EXPECT_EQ(v->value(), c.vertical) << c.key;
        EXPECT_EQ(h->value(), c.horizontal) << c.key;
    }
    // The last line can be scrolled to.
    QTest::keyClick(&area, Qt::Key_End);
    // The division drops a line that is cut off at the bottom, so the check counts lines shown in
    // full: first visible line plus whole lines must reach the line count.
    EXPECT_GE(area.FirstVisibleLine() + std::uint64_t(area.viewport()->height() / line), area.LineCount());
}

TEST_F(HexViewTest, AResourceShowsItsTargetDataFromTheStorageFirst) {
    CTextPiece id(0x409), type(0x409);
    id.SetText("IDR_DATA");
    type.SetText("RCDATA");
    struct Case {
        bool stored;
        std::uint32_t length;
    };
    // Without a stored block the storage delivers empty data, and the view falls back to the
    // resource's own "src", 3 bytes. With one, "saved" wins with its 5 bytes, although the source
    // data is there too.
    for (const Case& c : {Case{false, 3}, Case{true, 5}}) {
        CUserResource resource(0, id, type);
        resource.SetSourceData(Bytes("src"));
        CTargetStorage storage;
        if (c.stored) storage.target = Bytes("saved");
        Open();
        EXPECT_TRUE(view->ShowResource(resource, &storage));
        EXPECT_EQ(view->Area().GetLength(), c.length);
        EXPECT_EQ(view->Area().GetData(), resource.TargetData->data()); // not a copy
    }
    // Neither source data nor a storage: ShowResource reports false and the area stays empty
    // instead of keeping earlier bytes.
    CUserResource empty(0, id, type);
    Open();
    EXPECT_FALSE(view->ShowResource(empty, nullptr));
    EXPECT_EQ(view->Area().GetLength(), 0u);
}

TEST(HexViewOpening, AUserResourceOpensInTheHexViewOnce) {
    CTestApp app;
    CProject project;
    project.SetProperties("P", "V", "1", 0x409, 0x407);
    CTextPiece id(0x409), type(0x409);
    id.SetText("IDR_DATA");
    type.SetText("RCDATA");
    auto* resource = new CUserResource(0, id, type);
    resource->SetSourceData(Bytes("raw bytes"));
    project.GetStore().AddResource(resource);
    CWinApp winApp;
    CMDIFrameWnd frame;
    winApp.SetMainWnd(&frame);
    frame.resize(900, 600);
    frame.show();
    CEditorOpener opener(winApp);
    // The registration has to come before OpenResource, since it is what ties the hex view to the
    // opener.
    RegisterHexView(opener);
    CResourceDoc* document = opener.OpenResource(resource, nullptr);
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<CHexView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Area().GetLength(), 9u);
    EXPECT_EQ(view->Area().GetData(), resource->TargetData->data());
    // Opening the same resource again must hand back the open document, not create a second one.
    EXPECT_EQ(opener.OpenResource(resource, nullptr), document);
    // The documents are closed while the frame and the project still exist, because the view reads
    // the bytes straight from the resource in the store.
    for (const auto& t : winApp.GetDocTemplates())
        t->CloseAllDocuments();
    QApplication::processEvents();
}
