// Images edited in the image editor and exported into a module: wrestool extracts the icon and cursor
// groups and the bitmap of the written module, icotool lists and extracts them, and the edited pixels
// are the only ones that differ from the source.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <set>

#include "icotoolsupport.h"
#include "imageeditor/painterview.h"
#include "imageeditor/paintmodes.h"
#include "model/graphicresource.h"
#include "model/runcontext.h"
#include "paintsupport.h"
#include "parsing/binary/binarybridge.h"
#include "platform/com/com.h"
#include "platform/core/win32restypes.h"
#include "tests/parsing/pluginsetup.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

using namespace painttest;
namespace fs = std::filesystem;

namespace {
constexpr int kExportToolSeconds = 30;
constexpr LCID kEnglish = 0x0409;
constexpr LCID kFrench = 0x040C;
constexpr std::size_t kBitmapFileHeader = 14; // a bitmap resource is the file without it
// The pencil stroke every image gets, in image pixels.
const std::set<std::pair<int, int>> kStroke = {{2, 2}, {3, 2}, {4, 2}, {5, 2}};

// A picture with two coloured halves (black and white for one bit) and a transparent band.
QImage Picture(bool mono) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            QRgb c = x < kSide / 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            if (!mono) c = x < kSide / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            if (y >= 24 && x >= 4 && x < 28) c = qRgba(0, 0, 0, 0);
            image.setPixel(x, y, c);
        }
    return image;
}

bool RunTool(const std::vector<std::string>& argv) {
    return RunWithTimeout(argv, kExportToolSeconds).exitCode == 0;
}

std::string GraphicText(const CGraphic& g) {
    return std::string(reinterpret_cast<const char*>(g.GetData()), g.GetDataSize());
}

// Pixels of two images that differ, as (x, y).
std::set<std::pair<int, int>> Differences(const QImage& a, const QImage& b) {
    std::set<std::pair<int, int>> differ;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) differ.insert({x, y});
    return differ;
}

int Word(const std::string& bytes, std::size_t at) {
    return at + 2 <= bytes.size() ? BYTE(bytes[at]) | (BYTE(bytes[at + 1]) << 8) : -1;
}
void PutWord(std::string& out, int value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}
void PutDword(std::string& out, std::size_t value) {
    PutWord(out, int(value & 0xFFFF));
    PutWord(out, int(value >> 16));
}

// The icon or cursor file a group and its images make, each image found by its identifier whatever
// its language, as the system's loader finds it.
std::string GroupFile(const std::string& group, bool cursor, const std::function<std::string(int)>& image) {
    constexpr std::size_t kHeader = 6, kGroupEntry = 14, kFileEntry = 16, kHotspot = 4;
    const int count = Word(group, 4);
    if (count <= 0 || group.size() < kHeader + kGroupEntry * std::size_t(count)) return {};
    std::string head = group.substr(0, kHeader), images;
    std::size_t offset = kHeader + kFileEntry * std::size_t(count);
    for (int i = 0; i < count; ++i) {
        const std::string entry = group.substr(kHeader + kGroupEntry * std::size_t(i), kGroupEntry);
        std::string bits = image(Word(entry, 12));
        if (cursor) {
            if (bits.size() < kHotspot) return {};
            head += char(Word(entry, 0));
            head += char(Word(entry, 2) / 2);
            head += std::string(2, '\0');
            head += bits.substr(0, kHotspot);
            bits.erase(0, kHotspot);
            PutDword(head, bits.size());
        } else {
            head += entry.substr(0, 12);
        }
        PutDword(head, offset);
        offset += bits.size();
        images += bits;
    }
    return head + images;
}

class ModuleExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_registered = plugintest::RegisterPlugin(); }
    static void TearDownTestSuite() { plugintest::UnregisterPlugin(); }
    void SetUp() override {
        for (const char* tool :
             {"icotool", "wrestool", "x86_64-w64-mingw32-windres", "x86_64-w64-mingw32-gcc"})
            if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(s_registered) << "the plug-in could not be registered";
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        app.fakeSettings.values["Binary Parser"] = "00Report.htm|";
        app.fakeSettings.values["Binary Output"] = "110111101"; // replace existing
        fs::create_directories(dir.File("src"));
        ASSERT_TRUE(BuildModule());
    }
    void TearDown() override {
        if (!IsSkipped()) CoUninitialize();
    }

    // An icon (4 bits), a cursor (1 bit, hotspot (3, 7)) and a bitmap (8 bits) in an English module.
    bool BuildModule() {
        Picture(false).save(QString::fromStdString(dir.File("colour.png")));
        Picture(true).save(QString::fromStdString(dir.File("mono.png")));
        CDIBSection bitmap;
        bitmap.Create(24, 16, 1, 8, nullptr);
        const CRect stripe(12, 0, 24, 16);
        bitmap.FillRect(&stripe, 0xFF0000);
        const std::vector<BYTE> bmp = BmpFile(bitmap.GetBitmap());
        WriteFileBytes(dir.File("picture.bmp"), std::string(bmp.begin(), bmp.end()));
        WriteFileBytes(dir.File("images.rc"), "LANGUAGE 0x09, 0x01\n20 ICON \"icon.ico\"\n"
                                              "30 CURSOR \"cursor.cur\"\n10 BITMAP \"picture.bmp\"\n");
        return RunTool({"icotool", "-c", "-b", "4", "-o", dir.File("icon.ico"), dir.File("colour.png")}) &&
               RunTool({"icotool", "-c", "-b", "1", "--cursor", "-X", "3", "-Y", "7", "-o",
                        dir.File("cursor.cur"), dir.File("mono.png")}) &&
               RunTool({"x86_64-w64-mingw32-windres", "-I", dir.Path(), dir.File("images.rc"), "-O", "res",
                        "-o", dir.File("images.res")}) &&
               RunTool({"x86_64-w64-mingw32-windres", "-i", dir.File("images.res"), "-o",
                        dir.File("images.o")}) &&
               RunTool({"x86_64-w64-mingw32-gcc", "-shared", "-nostdlib", "-Wl,--entry=0", "-o", Module(),
                        dir.File("images.o")});
    }
    std::string Module() const { return dir.File("src/images.dll"); }
    std::string Output() const { return dir.File("out/images.dll"); }

    // Opens the resource in the image editor, draws the black stroke and closes the view (storing it).
    void Edit(CGraphicResource& resource) {
        ASSERT_NE(resource.GetImage(nullptr, CGraphicResource::Target), nullptr);
        CPainterView view;
        view.resize(700, 560);
        ASSERT_TRUE(view.Load(resource));
        CPntCtrl& ctrl = view.GetPaintCtrl();
        ctrl.SetMode(paintmode::kPen);
        ctrl.SetForeColour(kBlack);
        Drag(ctrl, {CPoint(2, 2), CPoint(5, 2)});
        ASSERT_TRUE(view.StoreImage());
        EXPECT_TRUE(resource.GetFlags().Test(Translated));
    }

    // The raw bytes of one resource of the written module (any language when none is given), as
    // wrestool extracts them; "" when it fails.
    std::string Extract(int type, int name, const std::string& language = {}) {
        std::vector<std::string> argv = {"wrestool",
                                         "-x",
                                         "--raw",
                                         "--type=" + std::to_string(type),
                                         "--name=" + std::to_string(name),
                                         "-o",
                                         dir.File("res.bin")};
        if (!language.empty()) argv.push_back("--language=" + language);
        argv.push_back(Output());
        fs::remove(dir.File("res.bin"));
        const ToolRun run = RunWithTimeout(argv, kExportToolSeconds, {}, {}, true);
        if (run.exitCode == 0 && fs::exists(dir.File("res.bin"))) return ReadFileBytes(dir.File("res.bin"));
        ADD_FAILURE() << run.out << RunWithTimeout({"wrestool", "-l", Output()}, kExportToolSeconds).out;
        return std::string();
    }
    // The French group of the written module as a file.
    std::string GroupOf(int groupType, int imageType, int name, const std::string& file) {
        const std::string bytes = GroupFile(Extract(groupType, name, "1036"), groupType == RT_GROUP_CURSOR,
                                            [&](int id) { return Extract(imageType, id); });
        WriteFileBytes(dir.File(file), bytes);
        return bytes;
    }

    CTestApp app;
    CTempDir dir;
    static bool s_registered;
};
bool ModuleExport::s_registered = false;
} // namespace

TEST_F(ModuleExport, EditedImagesReadBackByWrestoolAndIcotool) {
    const CRunContext importerContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge importer(importerContext);
    std::unique_ptr<CResourceStore> store = importer.ImportFiles({Module()}, kEnglish, kEnglish, 2);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GetResources(TypeIcon).size(), 1u);
    ASSERT_EQ(store->GetResources(TypeCursor).size(), 1u);
    ASSERT_EQ(store->GetResources(TypeBitmap).size(), 1u);
    std::map<WORD, std::string> edited; // group or bitmap type -> the edited file
    for (auto [type, list] : {std::pair{RT_GROUP_ICON, store->GetResources(TypeIcon)},
                              std::pair{RT_GROUP_CURSOR, store->GetResources(TypeCursor)},
                              std::pair{RT_BITMAP, store->GetResources(TypeBitmap)}}) {
        auto& resource = dynamic_cast<CGraphicResource&>(*list.front());
        Edit(resource);
        if (HasFatalFailure()) return;
        edited[type] = GraphicText(*resource.GetTargetImage());
    }
    const CRunContext exporterContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge exporter(exporterContext);
    ASSERT_EQ(exporter.ExportFiles(*store, dir.File("src"), dir.File("out"), kFrench), 1);

    // The groups and the bitmap in the written module. (The French groups name images that keep the
    // source's language, which the system's loader finds but `wrestool -x` of a group does not: the
    // file is put together from the raw resources.)
    EXPECT_EQ(GroupOf(RT_GROUP_ICON, RT_ICON, 20, "out.ico"), edited[RT_GROUP_ICON]);
    EXPECT_FALSE(GroupOf(RT_GROUP_CURSOR, RT_CURSOR, 30, "out.cur").empty());
    EXPECT_EQ(Extract(RT_BITMAP, 10, "1036"), edited[RT_BITMAP].substr(kBitmapFileHeader));

    const std::vector<SIcotoolView> views = Icotool({{dir.File("icon.ico"), dir.File("icon-in")},
                                                     {dir.File("out.ico"), dir.File("icon-out")},
                                                     {dir.File("cursor.cur"), dir.File("cursor-in")},
                                                     {dir.File("out.cur"), dir.File("cursor-out")}});
    for (std::size_t i = 0; i < views.size(); i += 2) {
        SCOPED_TRACE(i == 0 ? "icon" : "cursor");
        EXPECT_FALSE(views[i].list.empty());
        EXPECT_EQ(views[i + 1].list, views[i].list);
        ASSERT_FALSE(views[i + 1].image.isNull());
        EXPECT_EQ(Differences(views[i].image, views[i + 1].image), kStroke);
        for (const auto& [x, y] : kStroke)
            EXPECT_EQ(views[i + 1].image.pixel(x, y), qRgba(0, 0, 0, 255));
    }
    EXPECT_NE(views[2].list.find("--hotspot-x=3 --hotspot-y=7"), std::string::npos) << views[2].list;

    QImage before(QString::fromStdString(dir.File("picture.bmp")));
    QImage after;
    ASSERT_TRUE(after.loadFromData(reinterpret_cast<const uchar*>(edited[RT_BITMAP].data()),
                                   int(edited[RT_BITMAP].size())));
    EXPECT_EQ(Differences(before, after), kStroke);
}
