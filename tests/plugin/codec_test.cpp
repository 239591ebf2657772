// Decoding and rebuilding of each resource kind, on resources compiled from hand-written scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/peresource/winres.h"
#include "plugin/core/codec.h"
#include "plugin/core/heap.h"
#include "plugin/core/parse.h"
#include "plugin/core/problem.h"
#include "plugin/core/textconv.h"
#include "resources/stringids.h"
#include "tests/plugin/res_support.h"
#include "tests/support/fakes.h"

using namespace kestrum;

namespace {

// Build() into a vector; the status bits in `bits`.
std::vector<BYTE> BuildBytes(CResWin32Base& record, UINT* bits = nullptr, CPrivateHeap* heap = nullptr) {
    // Stands in when the caller passes no heap. It outlives the buffer, which goes back below to
    // the same heap that Build() took it from.
    CPrivateHeap own;
    CPrivateHeap* h = heap ? heap : &own;
    BYTE* buffer = nullptr;
    DWORD size = 0;
    // The record decides how large a buffer it tries; the caller learns from the returned bits
    // whether the bytes are complete, need a larger buffer or cannot be written.
    UINT result = record.Build(&buffer, &size, h);
    if (bits) *bits = result;
    std::vector<BYTE> out;
    // Anything short of BUILD_DONE leaves the vector empty, so a test that expects a refusal has
    // to look at `bits` and not only at the result.
    if ((result & BUILD_DONE) && buffer) {
        const auto address = reinterpret_cast<std::uintptr_t>(buffer);
        // The encoded bytes begin at the first address in the buffer that is a multiple of four.
        // For a buffer at 0x1001, (0x1001 + 3) & ~3 is 0x1004, so three bytes are skipped; at
        // 0x1004 none are. `size` counts from that aligned start.
        const BYTE* start = buffer + (((address + 3) & ~std::uintptr_t(3)) - address);
        out.assign(start, start + size);
    }
    // The pointer that Build() returned is freed, not the aligned `start`, and this happens
    // whatever the bits say. The tests that check BlockCount() afterwards rely on it.
    if (buffer) h->Free(buffer);
    return out;
}

// Compiles the script once for the whole suite and keeps its resources split into entries. The
// tests only read those entries: Find() picks one by type, name and language, and Loaded() decodes
// it into a new record, so no test can disturb another.
class SampleResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new CTempDir;
        auto res = CompileFixtureRes("sample.rc", s_dir->Path());
        // When the compiler gives no file, s_entries stays null, and SetUp() reads that as the
        // sign to skip.
        if (res) s_entries = new std::vector<ResEntry>(SplitRes(ReadFileBytes(*res)));
    }
    static void TearDownTestSuite() {
        delete s_entries;
        s_entries = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, which is why the bodies and Find()
        // dereference s_entries without a check.
        if (!s_entries) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not available";
    }
    // Looks up a numbered type only; entries with a named type never match. A name matches when
    // both are numbers or both are texts and their values agree. The result points into s_entries
    // and is null when nothing fits.
    const ResEntry* Find(WORD type, const CResId& name, WORD language) const {
        for (const ResEntry& e : *s_entries)
            if (e.type.m_bNumeric && e.type.m_nId == type && e.language == language &&
                e.name.m_bNumeric == name.m_bNumeric &&
                (name.m_bNumeric ? e.name.m_nId == name.m_nId : e.name.m_strName == name.m_strName))
                return &e;
        return nullptr;
    }
    // A loaded record of the entry's class.
    template <class T> std::unique_ptr<T> Loaded(WORD type, const CResId& name, WORD language) const {
        const ResEntry* e = Find(type, name, language);
        EXPECT_NE(e, nullptr);
        if (!e) return nullptr;
        // The factory returns the base class, so the cast below also checks that it chose class T
        // for this type. Until release() the base pointer owns the record, and the early return
        // frees it.
        std::unique_ptr<CResourceWin32> record(CreateRecordForType(type, true));
        auto* typed = dynamic_cast<T*>(record.get());
        EXPECT_NE(typed, nullptr);
        if (!typed) return nullptr;
        record.release();
        // The language has to be set before Load(), because the texts are converted to the code
        // page of that language while they are decoded.
        typed->m_nLanguage = language;
        // An EXPECT, as the fatal ASSERT form needs a function returning void. After a failed load
        // the record is still returned, with the failure already noted.
        EXPECT_TRUE(typed->Load(e->name, e->data.data(), DWORD(e->data.size())));
        return std::unique_ptr<T>(typed);
    }
    // GoogleTest makes a new fixture object for each test, so what SetUpTestSuite() prepares can
    // only be handed on through static members.
    static CTempDir* s_dir;
    static std::vector<ResEntry>* s_entries;
};
CTempDir* SampleResources::s_dir = nullptr;
std::vector<ResEntry>* SampleResources::s_entries = nullptr;

// Gives the expected text in the bytes of a code page, so that Cyrillic expectations can be
// written readably as UTF-16 literals.
std::string Cp(const std::u16string& text, UINT codePage) {
    return WideToAnsi(text.data(), text.size(), codePage);
}

} // namespace

TEST_F(SampleResources, EveryResourceDecodesAndRebuildsByteForByte) {
    // Counts the resources by type number. Slot 0 takes the named types, and also numbers of 256
    // and above, which would fall outside the array.
    int kinds[256] = {};
    for (const ResEntry& e : *s_entries) {
        const unsigned type = e.type.m_bNumeric ? e.type.m_nId : 0;
        std::unique_ptr<CResourceWin32> record(CreateRecordForType(type, true));
        // Set before Load() for the same reason as in Loaded(): it selects the code page of the
        // texts.
        record->m_nLanguage = e.language;
        SCOPED_TRACE("type " + std::to_string(type) + " language " + std::to_string(e.language));
        ASSERT_TRUE(record->Load(e.name, e.data.data(), DWORD(e.data.size()))) << TakeDecodeProblem();
        // A record that still matches what was loaded is written from these saved bytes. Emptying
        // them forces the fields through the encoder, without which the comparison below would
        // prove nothing about it.
        record->m_loadedBytes.clear(); // the encoders alone
        UINT bits = 0;
        // Comparing hexadecimal texts instead of vectors makes a failure show the bytes that
        // differ.
        EXPECT_EQ(Hex(BuildBytes(*record, &bits)), Hex(e.data));
        EXPECT_EQ(bits, UINT(BUILD_DONE));
        ++kinds[type < 256 ? type : 0];
    }
    // The script holds every kind the plug-in decodes.
    for (unsigned type : {1u, 2u, 3u, 4u, 5u, 6u, 9u, 12u, 14u, 16u, 240u, 0u})
        EXPECT_GT(kinds[type], 0) << "type " << type;
}

TEST_F(SampleResources, PlainDialogFields) {
    auto dlg = Loaded<CDialogWin32>(5, CResId(WORD(100)), 0x0409);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->m_bExtended, 0);
    EXPECT_EQ(dlg->m_strTitle, "About Sample");
    EXPECT_EQ(dlg->m_strFont, "MS Sans Serif");
    EXPECT_EQ(dlg->m_wPointSize, 8);
    EXPECT_EQ(dlg->m_x, 10);
    EXPECT_EQ(dlg->m_y, 20);
    EXPECT_EQ(dlg->m_cx, 200);
    EXPECT_EQ(dlg->m_cy, 120);
    // The value is WS_POPUP, WS_CAPTION and WS_SYSMENU (0x80C80000) with DS_MODALFRAME (0x80) and
    // DS_SETFONT (0x40). The last bit is what tells the decoder that a point size and font name
    // follow the title.
    EXPECT_EQ(dlg->m_dwStyle, 0x80C800C0u);
    // Both the count stored in the template and the length of the decoded list are checked, and
    // fatally, since the GetAt() calls below need all six controls.
    ASSERT_EQ(dlg->m_wItemCount, 6);
    ASSERT_EQ(dlg->m_lstControls.GetCount(), 6u);
    CONTROL* ok = dlg->m_lstControls.GetAt(0);
    EXPECT_EQ(ok->m_strTitle, "OK");
    EXPECT_EQ(ok->m_wId, 1);
    // Predefined window classes are stored as a number instead of a name; 0x80 is the button
    // class, and 0x82 further down is the static class.
    EXPECT_TRUE(ok->m_bClassOrdinal);
    EXPECT_EQ(ok->m_wClassId, 0x80);
    EXPECT_EQ(ok->m_x, 140);
    EXPECT_EQ(ok->m_cy, 14);
    CONTROL* label = dlg->m_lstControls.GetAt(1);
    EXPECT_EQ(label->m_strTitle, "Name:\tfirst");
    // The identifier field of a plain template is sixteen bits wide, so an identifier of -1 reads
    // as 0xFFFF.
    EXPECT_EQ(label->m_wId, 0xFFFF);
    EXPECT_EQ(dlg->m_lstControls.GetAt(2)->m_wId, 1001);
    EXPECT_EQ(dlg->m_lstControls.GetAt(3)->m_strClass, "BUTTON");
    EXPECT_EQ(dlg->m_lstControls.GetAt(3)->m_strTitle, "Check &me");
    CONTROL* icon = dlg->m_lstControls.GetAt(4);
    // The title of an icon control can be a resource number. Then m_wTitleId holds it, here 300,
    // the number of the icon group in the same script.
    EXPECT_TRUE(icon->m_bTitleOrdinal);
    EXPECT_EQ(icon->m_wTitleId, 300);
    EXPECT_EQ(icon->m_wClassId, 0x82);
    CONTROL* progress = dlg->m_lstControls.GetAt(5);
    EXPECT_EQ(progress->m_strClass, "MSCTLS_PROGRESS32");
    EXPECT_EQ(progress->m_dwExStyle, 0x200u);
    // An empty title and a numbered title are different cases: the text is empty here and the
    // ordinal flag has to stay clear.
    EXPECT_EQ(progress->m_strTitle, "");
    EXPECT_FALSE(progress->m_bTitleOrdinal);
    // The undecoded template is kept.
    const ResEntry* e = Find(5, CResId(WORD(100)), 0x0409);
    ASSERT_NE(dlg->m_pData, nullptr);
    EXPECT_EQ(std::memcmp(dlg->m_pData, e->data.data(), e->data.size()), 0);
}

TEST_F(SampleResources, ExtendedDialogFields) {
    auto dlg = Loaded<CDialogWin32>(5, CResId(WORD(101)), 0x0409);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->m_bExtended, 1);
    // An extended template opens with version 1 and the signature 0xFFFF. A plain one has its
    // style in that place, and this is how the two layouts are told apart.
    EXPECT_EQ(dlg->m_wDlgVer, 1);
    EXPECT_EQ(dlg->m_wSignature, 0xFFFF);
    EXPECT_EQ(dlg->m_dwHelpID, 4242u);
    EXPECT_EQ(dlg->m_dwExStyle, 0x100u);
    // The menu is given by number, so the flag is set, m_wMenuId holds 200 and the text member
    // stays empty. The window class two lines on is the opposite case, a text with its flag clear.
    EXPECT_TRUE(dlg->m_bMenuOrdinal);
    EXPECT_EQ(dlg->m_wMenuId, 200);
    EXPECT_EQ(dlg->m_strMenu, "");
    EXPECT_FALSE(dlg->m_bClassOrdinal);
    EXPECT_EQ(dlg->m_strClass, "SAMPLECLASS");
    EXPECT_EQ(dlg->m_strTitle, "Options");
    EXPECT_EQ(dlg->m_strFont, "Tahoma");
    EXPECT_EQ(dlg->m_wPointSize, 9);
    // Weight, italic and character set exist only in the font block of the extended layout; a
    // plain template stores just the point size and the face name.
    EXPECT_EQ(dlg->m_wWeight, 700);
    EXPECT_EQ(dlg->m_bItalic, 1);
    EXPECT_EQ(dlg->m_bCharSet, 204);
    ASSERT_EQ(dlg->m_lstControls.GetCount(), 4u);
    CONTROL* big = dlg->m_lstControls.GetAt(1);
    EXPECT_EQ(big->m_strTitle, "&Enable");
    // Extended controls have 32-bit identifiers, which the record splits into two words. 70000 is
    // 65536 + 4464, so the low word is 4464 and the high word is 1.
    EXPECT_EQ(big->m_wId, 70000 & 0xFFFF);
    EXPECT_EQ(big->m_wIdHigh, 70000 >> 16);
    EXPECT_EQ(big->m_dwHelpID, 77u);
    // The high word survives a rebuild.
    const std::vector<BYTE> built = BuildBytes(*dlg);
    CDialogWin32 again;
    again.m_nLanguage = 0x0409;
    ASSERT_TRUE(again.Load(CResId(WORD(101)), built.data(), DWORD(built.size())));
    EXPECT_EQ(again.m_lstControls.GetAt(1)->m_wIdHigh, 1);
}

TEST_F(SampleResources, TextsAreInTheCodePageOfTheirLanguage) {
    auto german = Loaded<CDialogWin32>(5, CResId(WORD(100)), 0x0407);
    ASSERT_TRUE(german);
    // The literal is cut in two because a hexadecimal escape takes in every hex digit that
    // follows: "b" and "e" would otherwise become part of \xDC. The same holds for the "e:" after
    // \xDF below.
    EXPECT_EQ(german->m_strTitle, "\xDC"
                                  "ber Beispiel");
    EXPECT_EQ(german->m_lstControls.GetAt(1)->m_strTitle, "Gr\xF6\xDF"
                                                          "e:");
    auto russian = Loaded<CDialogWin32>(5, CResId(WORD(100)), 0x0419);
    ASSERT_TRUE(russian);
    EXPECT_EQ(russian->m_strTitle, Cp(u"О программе", 1251));
    // Code page 1251 stores each of the eleven characters in one byte. In UTF-8 the ten Cyrillic
    // letters would take two bytes each, 21 in all.
    EXPECT_EQ(russian->m_strTitle.size(), 11u);
    // Menus go through the same conversion by language as dialogs.
    auto menu = Loaded<CMenuWin32>(4, CResId(WORD(200)), 0x0419);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->m_pItems->GetAt(0)->m_strText, Cp(u"&Файл", 1251));
}

TEST_F(SampleResources, PlainMenuTree) {
    auto menu = Loaded<CMenuWin32>(4, CResId(WORD(200)), 0x0409);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->m_bExtended, 0);
    ASSERT_EQ(menu->m_pItems->GetCount(), 2u);
    MENUITEM* file = menu->m_pItems->GetAt(0);
    EXPECT_EQ(file->m_strText, "&File");
    // Only the one bit is tested, as the flags word may carry others beside it.
    EXPECT_TRUE(file->m_wFlags & MF_POPUP);
    // Items that open a popup have no identifier in a plain menu, so the field stays zero.
    EXPECT_EQ(file->m_nId, 0u);
    EXPECT_EQ(file->m_pParent, nullptr);
    // m_posNext holds the position of the item in its own list: 0 for this first entry and 1 for
    // the second one, checked at the end.
    EXPECT_EQ(file->m_posNext, 0u);
    ASSERT_NE(file->m_pChildren, nullptr);
    ASSERT_EQ(file->m_pChildren->GetCount(), 4u);
    MENUITEM* open = file->m_pChildren->GetAt(0);
    EXPECT_EQ(open->m_strText, "&Open...\tCtrl+O");
    EXPECT_EQ(open->m_nId, 40001u);
    EXPECT_EQ(open->m_pParent, file);
    // m_pParentList is the list that contains the parent, not the one that contains the item. For
    // an entry of the first popup that is the top-level list; for an entry one level deeper,
    // below, it is the first popup's list.
    EXPECT_EQ(open->m_pParentList, menu->m_pItems);
    EXPECT_EQ(file->m_pChildren->GetAt(1)->m_strText, ""); // separator
    MENUITEM* recent = file->m_pChildren->GetAt(2);
    ASSERT_NE(recent->m_pChildren, nullptr);
    EXPECT_EQ(recent->m_pChildren->GetAt(1)->m_strText, "two");
    EXPECT_EQ(recent->m_pChildren->GetAt(1)->m_pParentList, file->m_pChildren);
    EXPECT_EQ(file->m_pChildren->GetAt(3)->m_nId, 40002u);
    // The end bit sits on the last item of each level. The decoder needs it to know where a popup
    // closes, since the template stores no item counts.
    EXPECT_TRUE(file->m_pChildren->GetAt(3)->m_wFlags & MF_END);
    MENUITEM* help = menu->m_pItems->GetAt(1);
    EXPECT_EQ(help->m_posNext, 1u);
    EXPECT_EQ(help->m_pChildren->GetAt(0)->m_strText, "&About");
}

TEST_F(SampleResources, ExtendedMenuKeepsWholeIdentifiers) {
    auto menu = Loaded<CMenuWin32>(4, CResId(WORD(201)), 0x0409);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->m_bExtended, 1);
    ASSERT_EQ(menu->m_pItems->GetCount(), 2u);
    MENUITEM* context = menu->m_pItems->GetAt(0);
    EXPECT_EQ(context->m_dwHelpID, 1234u);
    ASSERT_EQ(context->m_pChildren->GetCount(), 3u);
    MENUITEM* big = context->m_pChildren->GetAt(0);
    EXPECT_EQ(big->m_strText, "Big id");
    // In contrast to CONTROL, a menu item keeps the whole 32-bit identifier in one field, so 70000
    // is not split.
    EXPECT_EQ(big->m_nId, 70000u);
    // In the extended layout type and state are separate values: 0x8 is the checked state, and
    // 0x800 on the next item is the separator type.
    EXPECT_EQ(big->m_dwState, 0x8u);
    EXPECT_EQ(context->m_pChildren->GetAt(1)->m_dwType, 0x800u);
    MENUITEM* sub = context->m_pChildren->GetAt(2);
    // Help identifiers belong to items with a popup; the nested one has to keep its own value and
    // not take over 1234 from its parent.
    EXPECT_EQ(sub->m_dwHelpID, 99u);
    EXPECT_EQ(sub->m_pChildren->GetAt(0)->m_nId, 502u);
    EXPECT_EQ(menu->m_pItems->GetAt(1)->m_strText, "Top");
    EXPECT_EQ(menu->m_pItems->GetAt(1)->m_dwType, 0x4u);
    // A MENUEX identifier above 65535 is written back whole.
    const std::vector<BYTE> built = BuildBytes(*menu);
    CMenuWin32 again;
    ASSERT_TRUE(again.Load(CResId(WORD(201)), built.data(), DWORD(built.size())));
    EXPECT_EQ(again.m_pItems->GetAt(0)->m_pChildren->GetAt(0)->m_nId, 70000u);
}

TEST_F(SampleResources, StringBlocks) {
    auto block = Loaded<CStringRes>(6, CResId(WORD(2)), 0x0409);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->m_nBlock, 2u);
    // The count covers the strings that are present, not the sixteen places every block has.
    EXPECT_EQ(block->m_wCount, 2);
    EXPECT_EQ(block->m_items[0].m_strText, "First of block two");
    EXPECT_EQ(block->m_items[0].m_strText2, "First of block two");
    // The marker is 0xFFFF for a string that is present and 0 for an empty place, as index 7 shows
    // below.
    EXPECT_EQ(block->m_items[0].m_nMarker, 0xFFFFu);
    EXPECT_EQ(block->m_items[0].m_nBlock, 2u);
    EXPECT_EQ(block->m_items[15].m_strText, "Last of block two");
    EXPECT_EQ(block->m_items[15].m_nIndex, 15u);
    EXPECT_FALSE(block->m_items[7].m_bPresent);
    EXPECT_EQ(block->m_items[7].m_nMarker, 0u);
    // 14 empty strings between the two are single zero words.
    const std::vector<BYTE> built = BuildBytes(*block);
    // The first string takes a length word and 18 UTF-16 units, 2 + 36 = 38 bytes, so the empty
    // entries begin at offset 38.
    const std::size_t first = 2 + 2 * 18;
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(built[first + 2 * i] | (built[first + 2 * i + 1] << 8), 0) << i;
    // After the first 38 bytes come 14 zero words (28 bytes), then a length word and the 17 units
    // of the last string (2 + 34): 102 bytes in all.
    EXPECT_EQ(built.size(), first + 28 + 2 + 2 * 17);
    auto three = Loaded<CStringRes>(6, CResId(WORD(3)), 0x0409);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->m_items[8].m_strText, "Tab\there");
}

TEST_F(SampleResources, VersionTree) {
    auto version = Loaded<CVersionWin32>(16, CResId(WORD(1)), 0x0409);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->m_root.m_strKey, "VS_VERSION_INFO");
    // 52 bytes is the size of the VS_FIXEDFILEINFO structure, the binary value of the root node.
    ASSERT_EQ(version->m_root.m_nValueSize, 52u);
    DWORD fileVersionMS = 0;
    // The upper half of the file version follows the signature and the structure version, four
    // bytes each, hence offset 8. It is copied out because the value is only a byte pointer.
    // 0x00010002 stands for version 1.2.
    std::memcpy(&fileVersionMS, version->m_root.m_pValue + 8, 4);
    EXPECT_EQ(fileVersionMS, 0x00010002u);
    ASSERT_NE(version->m_root.m_pChildren, nullptr);
    ASSERT_EQ(version->m_root.m_pChildren->GetCount(), 2u);
    KEYDATA* sfi = version->m_root.m_pChildren->GetAt(0);
    EXPECT_EQ(sfi->m_strKey, "StringFileInfo");
    KEYDATA* table = sfi->m_pChildren->GetAt(0);
    // The key of a string table is its language and code page in hexadecimal: 0409 and 04B0, which
    // is 1200, UTF-16.
    EXPECT_EQ(table->m_strKey, "040904B0");
    ASSERT_EQ(table->m_pChildren->GetCount(), 3u);
    EXPECT_EQ(table->m_pChildren->GetAt(0)->m_strKey, "CompanyName");
    EXPECT_EQ(table->m_pChildren->GetAt(0)->m_strValue, "Sample Works");
    EXPECT_TRUE(table->m_pChildren->GetAt(0)->m_bText);
    KEYDATA* translation = version->m_root.m_pChildren->GetAt(1)->m_pChildren->GetAt(0);
    EXPECT_EQ(translation->m_strKey, "Translation");
    // The translation value is binary, so it stays in m_pValue with its size in bytes and is not
    // turned into text. Its first word, low byte first, is the language.
    EXPECT_FALSE(translation->m_bText);
    ASSERT_EQ(translation->m_nValueSize, 4u);
    EXPECT_EQ(translation->m_pValue[0] | (translation->m_pValue[1] << 8), 0x409);
}

TEST_F(SampleResources, RawKindsKeepTheirBytes) {
    auto group = Loaded<CGroupIconWin32>(14, CResId(WORD(300)), 0x0409);
    ASSERT_TRUE(group);
    // An icon group keeps its length in m_nImageSize and leaves m_nSize at zero. Code that reads
    // the size of a raw record has to know which of the two fields the class uses; the
    // user-defined record below uses m_nSize.
    EXPECT_EQ(group->m_nSize, 0u);
    EXPECT_EQ(group->m_nImageSize, Find(14, CResId(WORD(300)), 0x0409)->data.size());
    auto user = std::unique_ptr<CResourceWin32>(CreateRecordForType(0, true));
    const ResEntry* hello = nullptr;
    for (const ResEntry& e : *s_entries)
        if (!e.type.m_bNumeric && e.type.m_strName == "MYDATA") hello = &e;
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->name.m_strName, "HELLO");
    ASSERT_TRUE(user->Load(hello->name, hello->data.data(), DWORD(hello->data.size())));
    EXPECT_EQ(user->m_nSize, hello->data.size());
    EXPECT_EQ(Hex(BuildBytes(*user)), Hex(hello->data));
}

TEST_F(SampleResources, CutShortResourcesAreRefusedWithoutReadingPastTheirEnd) {
    struct Case {
        WORD type;
        WORD name;
        std::size_t keepAtLeast; // shorter prefixes that still decode (an empty menu)
        unsigned problem;
    };
    // The two menus start later because their bare headers, 4 bytes for the plain and 8 for the
    // extended layout, decode as empty menus. Each walk begins one byte past that. A problem of 0
    // accepts any message as long as there is one.
    const Case cases[] = {{5, 100, 0, 0},
                          {5, 101, 0, 0},
                          {4, 200, 5, 0},
                          {4, 201, 9, 0},
                          {6, 2, 0, IDS_STRING_BLOCK_WRONG_SIZE},
                          {16, 1, 0, IDS_VERSION_RESOURCE_MALFORMED}};
    for (const Case& c : cases) {
        const ResEntry* e = Find(c.type, CResId(c.name), 0x0409);
        ASSERT_NE(e, nullptr);
        // Tries every length from the start value up to one byte less than the whole resource, so
        // each field gets cut at each of its bytes.
        for (std::size_t n = c.keepAtLeast; n < e->data.size(); ++n) {
            // An exact-size copy, so that the sanitizer catches any read past the end.
            std::unique_ptr<BYTE[]> cut(new BYTE[n ? n : 1]);
            std::memcpy(cut.get(), e->data.data(), n);
            std::unique_ptr<CResourceWin32> record(CreateRecordForType(c.type, true));
            record->m_nLanguage = 0x0409;
            // Takes away any message still waiting, so that the one read after Load() can only
            // come from this prefix.
            TakeDecodeProblem();
            EXPECT_FALSE(record->Load(CResId(c.name), cut.get(), DWORD(n)))
                << "type " << c.type << " size " << n;
            const std::string problem = TakeDecodeProblem();
            EXPECT_FALSE(problem.empty());
            if (c.problem) {
                // Only the first 20 characters are compared. They identify the message, while
                // numbers filled in further along need not agree.
                EXPECT_EQ(problem.substr(0, 20), FormatProblem(c.problem, int(n)).substr(0, 20));
            }
        }
    }
}

TEST(MenuCodec, MenuWithoutEndIsRefused) {
    // A plain menu whose only item lacks the end bit, and which then runs out.
    const BYTE data[] = {0, 0, 0, 0, 0x00, 0x00, 0x01, 0x00, 'A', 0, 0, 0};
    // The item ends exactly where the data ends. As its end bit is clear the decoder has to look
    // for another item, finds no bytes left and must report the missing end instead of accepting
    // the menu.
    CMenuWin32 menu;
    EXPECT_FALSE(menu.Load(CResId(WORD(1)), data, sizeof data));
    EXPECT_EQ(TakeDecodeProblem(), FormatProblem(IDS_MENU_HAS_NO_END));
    // Header only: an empty menu.
    CMenuWin32 empty;
    // The same bytes with a size of 4 leave just the header in view; the item behind it must not
    // be looked at.
    EXPECT_TRUE(empty.Load(CResId(WORD(1)), data, 4));
    EXPECT_TRUE(empty.m_pItems->IsEmpty());
}

TEST(MenuCodec, DeepNestingIsRefused) {
    std::vector<BYTE> data = {0, 0, 0, 0};
    // Each round adds one popup that opens a further level, 300 in all against a limit of 256. The
    // levels are never closed, so the depth has to be noticed on the way down, before the data
    // runs out.
    for (int i = 0; i < 300; ++i) {
        data.insert(data.end(), {MF_POPUP, 0, 'P', 0, 0, 0});
    }
    CMenuWin32 menu;
    EXPECT_FALSE(menu.Load(CResId(WORD(1)), data.data(), DWORD(data.size())));
    EXPECT_EQ(TakeDecodeProblem(), FormatProblem(IDS_MENU_NESTED_TOO_DEEP, 256));
}

TEST(DialogCodec, CreationDataAndAlignment) {
    CDialogWin32 dlg;
    dlg.m_dwStyle = 0x80C80000; // no font
    dlg.m_strTitle = "T";
    // The count is a field of its own and is not derived from the list, so a dialog built by hand
    // has to set both in agreement.
    dlg.m_wItemCount = 2;
    auto* first = new CONTROL;
    first->m_bClassOrdinal = 1;
    first->m_wClassId = 0x80;
    first->m_strTitle = "A";
    first->m_wExtraCount = 6;
    first->m_pExtra = new BYTE[6]{1, 2, 3, 4, 5, 6};
    dlg.m_lstControls.AddTail(first);
    auto* second = new CONTROL;
    second->m_strClass = "Static";
    second->m_strTitle = "B";
    second->m_bClassOrdinal = 0;
    second->m_wId = 7;
    dlg.m_lstControls.AddTail(second);
    const std::vector<BYTE> built = BuildBytes(dlg);
    // Header 18 + menu 2 + class 2 + title 4 = 26, first control at 28: 18 + class 4 + title 4 + count 2
    // + 6 bytes = 34, ends at 62; the second control starts at 64.
    ASSERT_GE(built.size(), 64u + 18);
    // 28 is where the first control starts. Its creation data follows 18 fixed bytes, 4 of class,
    // 4 of title and the 2-byte count, another 28, so the six bytes sit at offset 56.
    EXPECT_EQ(std::memcmp(&built[28 + 28], "\x01\x02\x03\x04\x05\x06", 6), 0);
    // In a plain control the style, extended style and four coordinates take 4 + 4 + 8 = 16 bytes
    // before the identifier. Reading 7 here also proves that the two padding bytes after offset 62
    // were written.
    EXPECT_EQ(built[64 + 16], 7); // the second control's identifier
    CDialogWin32 again;
    ASSERT_TRUE(again.Load(CResId(WORD(1)), built.data(), DWORD(built.size())));
    ASSERT_EQ(again.m_lstControls.GetCount(), 2u);
    EXPECT_EQ(again.m_lstControls.GetAt(0)->m_wExtraCount, 6);
    EXPECT_EQ(std::memcmp(again.m_lstControls.GetAt(0)->m_pExtra, first->m_pExtra, 6), 0);
    EXPECT_EQ(again.m_lstControls.GetAt(1)->m_strClass, "Static");
    EXPECT_EQ(Hex(BuildBytes(again)), Hex(built));
    // Without DS_SETFONT no font block is written, whatever the point size says.
    EXPECT_EQ(again.m_wPointSize, 0);
}

TEST(DialogCodec, DoubleClassMarkerIsKept) {
    CDialogWin32 dlg;
    auto* c = new CONTROL;
    c->m_bClassOrdinal = 1;
    // This flag has to come through encoding and decoding together with the ordinal. If it were
    // dropped, the record read back would describe a different byte sequence from the one it was
    // read from.
    c->m_bClassDoubleMarker = 1;
    c->m_wClassId = 0x82;
    dlg.m_lstControls.AddTail(c);
    dlg.m_wItemCount = 1;
    const std::vector<BYTE> built = BuildBytes(dlg);
    CDialogWin32 again;
    ASSERT_TRUE(again.Load(CResId(WORD(1)), built.data(), DWORD(built.size())));
    EXPECT_EQ(again.m_lstControls.GetAt(0)->m_bClassDoubleMarker, 1);
    EXPECT_EQ(again.m_lstControls.GetAt(0)->m_wClassId, 0x82);
    EXPECT_EQ(Hex(BuildBytes(again)), Hex(built));
}

TEST(StringCodec, LargeBlockAsksForALargerBuffer) {
    CStringRes block;
    for (CStringItem& item : block.m_items)
        item.m_strText = std::string(10000, 'x'); // 16 x 20002 bytes > 256 KB
    CPrivateHeap heap;
    UINT bits = 0;
    // With the counter at its starting value the encoder gives up on this block. The bits ask the
    // caller for two things: to free the buffer and to call again with a higher m_nRetry.
    // BuildBytes() does the first and returns nothing.
    EXPECT_TRUE(BuildBytes(block, &bits, &heap).empty());
    EXPECT_EQ(bits, UINT(BUILD_RETRY_LARGER | BUILD_FREE_BUFFER));
    // Raising the counter is the caller's part of the exchange. 2 is enough for the 320,032 bytes
    // of this block.
    block.m_nRetry = 2;
    const std::vector<BYTE> built = BuildBytes(block, &bits, &heap);
    EXPECT_EQ(bits, UINT(BUILD_DONE));
    // Each string is a 2-byte length word and 10,000 units of 2 bytes, 20,002 bytes.
    EXPECT_EQ(built.size(), 16u * 20002);
    EXPECT_EQ(heap.BlockCount(), 0u);
    // A heap that cannot give the buffer aborts.
    CPrivateHeap small(1000);
    BuildBytes(block, &bits, &small);
    // The block is unchanged and m_nRetry is still 2, so the heap's limit of 1000 alone makes the
    // difference. The answer is an abort, not a request to retry.
    EXPECT_EQ(bits, UINT(BUILD_ABORT));
}

// A record whose fields were not changed is written as the bytes it was read from, even where its code
// page cannot hold its texts or its encoder lays the bytes out otherwise; a changed one is encoded anew.
TEST(StringCodec, AnUntouchedRecordKeepsTheBytesItWasReadFrom) {
    std::vector<BYTE> data;
    // Appends a word with its low byte first, the order in which resources store it.
    auto word = [&](WORD w) {
        data.push_back(BYTE(w));
        data.push_back(BYTE(w >> 8));
    };
    const std::u16string next = u"Next \u2192 \u03A9";
    word(WORD(next.size()));
    for (char16_t unit : next)
        word(unit);
    // A block always has sixteen entries, so fifteen zero length words follow the one text.
    for (int i = 1; i < 16; ++i)
        word(0);
    word(0); // padding the decoder does not need
    word(0);
    // Code page 0 leaves the choice to the language, which is 1252 for 0x0409 and has neither the
    // arrow nor the omega; UTF-8 has both. The untouched record must give the same bytes in either
    // case.
    for (UINT codePage : {0u, kRecordCodePageUtf8}) {
        CStringRes block;
        block.m_nLanguage = 0x0409;
        block.m_nCodePage = codePage;
        ASSERT_TRUE(block.Load(CResId(WORD(1)), data.data(), DWORD(data.size())));
        EXPECT_EQ(Hex(BuildBytes(block)), Hex(data)) << codePage;
        // One altered field is enough for the whole record to be encoded anew, including the text
        // of entry 0 that nobody touched.
        block.m_items[1].m_strText = "Other";
        const std::vector<BYTE> changed = BuildBytes(block);
        // The data is 2 + 16 + 30 + 4 = 52 bytes. Encoding drops the 4 bytes of padding and adds 5
        // units to an entry whose length word was already there: 52 - 4 + 10 = 58.
        EXPECT_EQ(changed.size(), data.size() - 4 + 2 * 5) << codePage;
        // In UTF-8 the text that stayed keeps its characters; the English code page cannot hold them.
        EXPECT_EQ(
            std::equal(data.begin(), data.begin() + 2 + 2 * std::ptrdiff_t(next.size()), changed.begin()),
            codePage == kRecordCodePageUtf8);
    }
}

// Blocks just below, at and above the sizes of the buffers an encode tries before the full one build
// whole, decode to their texts and leave no buffer behind.
TEST(StringCodec, BlocksAroundTheTriedBufferSizesBuildWhole) {
    for (std::size_t bytes :
         {std::size_t(4092), std::size_t(4096), std::size_t(4100), std::size_t(32768), std::size_t(32772)}) {
        CStringRes block;
        // The first entry's length word and units make `bytes` with the fifteen empty entries' words.
        const std::size_t units = (bytes - 2 - 15 * 2) / 2;
        // For 4096 bytes this is 2032 units: 2 + 4064 for the first entry and 30 for the others.
        // The listed sizes are all even, so the division loses nothing.
        block.m_items[0].m_strText = std::string(units, 'y');
        CPrivateHeap heap;
        UINT bits = 0;
        const std::vector<BYTE> built = BuildBytes(block, &bits, &heap);
        // Attempts with smaller buffers must not show outside: the caller sees one finished build,
        // without a request to retry.
        EXPECT_EQ(bits, UINT(BUILD_DONE)) << bytes;
        EXPECT_EQ(built.size(), 2 + 2 * units + 15 * 2) << bytes;
        CStringRes again;
        ASSERT_TRUE(again.Load(CResId(WORD(1)), built.data(), DWORD(built.size()))) << bytes;
        EXPECT_EQ(again.m_items[0].m_strText, block.m_items[0].m_strText) << bytes;
        // Also covers the buffers of attempts that were too small, which BuildBytes() never sees
        // and could not free.
        EXPECT_EQ(heap.BlockCount(), 0u) << bytes;
    }
}

// A length word counts at most 65,535 units: a longer text stops the write instead of being cut.
TEST(StringCodec, TextLongerThanItsLengthWordIsRefused) {
    struct Case {
        std::size_t length;
        UINT bits;
    };
    // The two lengths lie on either side of the limit. One unit more could not be written in the
    // length word, and a larger buffer would not help, so the answer is an abort and not a retry.
    for (Case c : {Case{kMaxStringUnits, UINT(BUILD_DONE)}, Case{kMaxStringUnits + 1, UINT(BUILD_ABORT)}}) {
        CStringRes block;
        block.m_items[3].m_strText = std::string(c.length, 'x');
        block.m_nRetry = 2;
        CPrivateHeap heap;
        UINT bits = 0;
        const std::vector<BYTE> built = BuildBytes(block, &bits, &heap);
        EXPECT_EQ(bits, c.bits) << c.length;
        if (c.bits == UINT(BUILD_DONE)) {
            // Fifteen empty entries of 2 bytes, one length word and 65,535 units make 131,102
            // bytes.
            EXPECT_EQ(built.size(), 15u * 2 + 2 + 2 * kMaxStringUnits);
        }
    }
}

TEST(VersionCodec, EmptyTextValueHasNoValueBytes) {
    CVersionWin32 version;
    version.m_root.m_strKey = "VS_VERSION_INFO";
    version.m_root.m_pChildren = new T_LST_KEYDATA;
    auto* sfi = new KEYDATA;
    sfi->m_strKey = "StringFileInfo";
    sfi->m_bText = 1;
    // The list holds pointers, so a node can be linked first and have its children attached
    // afterwards.
    version.m_root.m_pChildren->AddTail(sfi);
    auto* table = new KEYDATA;
    table->m_strKey = "040904B0";
    table->m_bText = 1;
    sfi->m_pChildren = new T_LST_KEYDATA;
    sfi->m_pChildren->AddTail(table);
    table->m_pChildren = new T_LST_KEYDATA;
    auto* company = new KEYDATA;
    company->m_strKey = "CompanyName";
    company->m_bText = 1;
    company->m_strValue = "Acme";
    auto* comments = new KEYDATA;
    comments->m_strKey = "Comments";
    comments->m_bText = 1;
    table->m_pChildren->AddTail(company);
    table->m_pChildren->AddTail(comments);
    const std::vector<BYTE> built = BuildBytes(version);
    ASSERT_FALSE(built.empty());
    // The first word of the root is the length of the whole tree, children included, so it has to
    // equal the size of the buffer.
    EXPECT_EQ(built[0] | (built[1] << 8), int(built.size()));
    // The last node is "Comments": wLength = 6 + key (18) + padding (0) and wValueLength 0.
    const std::size_t comment = built.size() - 24;
    // The key is 8 letters and a terminator, 9 units or 18 bytes. With the 6 bytes of header that
    // gives 24, already a multiple of four, which is why no padding follows.
    EXPECT_EQ(built[comment] | (built[comment + 1] << 8), 24);
    EXPECT_EQ(built[comment + 2] | (built[comment + 3] << 8), 0);
    CVersionWin32 again;
    ASSERT_TRUE(again.Load(CResId(WORD(1)), built.data(), DWORD(built.size())));
    KEYDATA* t = again.m_root.m_pChildren->GetAt(0)->m_pChildren->GetAt(0);
    EXPECT_EQ(t->m_pChildren->GetAt(0)->m_strValue, "Acme");
    EXPECT_EQ(t->m_pChildren->GetAt(1)->m_strKey, "Comments");
    // A value length of zero reads back as an empty text.
    EXPECT_EQ(t->m_pChildren->GetAt(1)->m_strValue, "");
    EXPECT_EQ(Hex(BuildBytes(again)), Hex(built));
}

TEST(TextConversion, CodePagesOfLanguages) {
    EXPECT_EQ(AnsiCodePageOf(0x0409), 1252u);
    EXPECT_EQ(AnsiCodePageOf(0x0419), 1251u);
    EXPECT_EQ(AnsiCodePageOf(0x0411), 932u);
    EXPECT_EQ(AnsiCodePageOf(0x0804), 936u);
    EXPECT_EQ(AnsiCodePageOf(0x0404), 950u);
    EXPECT_EQ(AnsiCodePageOf(0x0C1A), 1251u); // Serbian (Cyrillic)
    EXPECT_EQ(AnsiCodePageOf(0x0439), 0u);    // Hindi has none
    const std::u16string japanese = u"ファイル(&F)";
    const std::string sjis = WideToAnsi(japanese.data(), japanese.size(), 932);
    // The four katakana take two bytes each in code page 932 and the four ASCII characters one
    // each, 8 + 4 = 12.
    EXPECT_EQ(sjis.size(), 12u);
    EXPECT_EQ(AnsiToWide(sjis, 932), japanese);
    const std::u16string greek = u"aΩb";
    // A character the code page lacks becomes a single question mark and leaves its neighbours
    // alone.
    EXPECT_EQ(WideToAnsi(greek.data(), greek.size(), 1252), "a?b");
    // Bytes the code page leaves undefined come back unchanged.
    EXPECT_EQ(AnsiToWide("\x81", 1252), std::u16string(1, char16_t(0x81)));
}

TEST(VersionCodec, TreeTooLongForItsLengthWordsIsRefused) {
    CVersionWin32 version;
    version.m_root.m_strKey = "VS_VERSION_INFO";
    version.m_root.m_pChildren = new T_LST_KEYDATA;
    auto* big = new KEYDATA;
    big->m_strKey = "Comments";
    big->m_bText = 1;
    // The length of a version node is a 16-bit word counted in bytes, so 80,000 bytes of value
    // exceed it in this node and in the root that contains it.
    big->m_strValue = std::string(40000, 'c'); // 80 KB in UTF-16
    version.m_root.m_pChildren->AddTail(big);
    UINT bits = 0;
    BuildBytes(version, &bits);
    // More room would not make the length fit, so the encoder has to abort instead of asking for a
    // larger buffer.
    EXPECT_EQ(bits, UINT(BUILD_ABORT));
}

namespace {

// Every dialog and menu of a module, read with the platform's resource functions.
std::vector<ResEntry> DialogsAndMenus(const std::string& path) {
    std::vector<ResEntry> out;
    HPEMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A module that is missing or cannot be opened gives an empty list, and the caller's loop
    // passes over it.
    if (!module) return out;
    for (WORD type : {WORD(4), WORD(5)}) {
        // The enumeration callbacks are plain function pointers and cannot capture anything, so
        // the current type and the output list travel in this structure through the LONG_PTR
        // argument.
        struct Walk {
            WORD type;
            std::vector<ResEntry>* out;
        } walk{type, &out};
        EnumResourceNamesW(
            module, MAKEINTRESOURCEW(type),
            [](HPEMODULE m, LPCWSTR t, LPWSTR name, LONG_PTR p) -> BOOL {
                EnumResourceLanguagesW(
                    m, t, name,
                    [](HPEMODULE m, LPCWSTR t, LPCWSTR name, WORD language, LONG_PTR p) -> BOOL {
                        auto* walk = reinterpret_cast<Walk*>(p);
                        HPERSRC res = FindResourceExW(m, t, name, language);
                        const BYTE* data = static_cast<const BYTE*>(LoadResource(m, res));
                        ResEntry e;
                        e.type = CResId(walk->type);
                        // A numbered name is passed as a pointer whose value is the number itself.
                        // Named resources all get the same placeholder text, which is enough here
                        // because entries are not looked up by name.
                        e.name = IS_INTRESOURCE(name) ? CResId(WORD(reinterpret_cast<std::uintptr_t>(name)))
                                                      : CResId("named");
                        e.language = language;
                        // The bytes are copied now because the pointer leads into the loaded
                        // module, which is released before this function returns.
                        if (data) e.data.assign(data, data + SizeofResource(m, res));
                        walk->out->push_back(std::move(e));
                        return TRUE;
                    },
                    p);
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&walk));
    }
    FreeLibrary(module);
    return out;
}

} // namespace

TEST(WineModules, EveryDialogAndMenuRebuildsByteForByteWhenTheCodePageHoldsItsTexts) {
    const std::string folder = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    // One module stands for the whole installation. Others in the list below may be absent, since
    // a failed load simply adds no entries.
    if (!std::filesystem::exists(folder + "/comdlg32.dll")) GTEST_SKIP() << "no wine modules installed";
    // UTF-8 holds every character, so the codecs alone decide whether a template comes back the same.
    SetRecordCodePageForThread(65001);
    int count = 0;
    for (const char* name : {"comdlg32.dll", "comctl32.dll", "shell32.dll", "user32.dll", "notepad.exe",
                             "regedit.exe", "wordpad.exe"}) {
        const std::string path = folder + "/" + name;
        for (const ResEntry& e : DialogsAndMenus(path)) {
            std::unique_ptr<CResourceWin32> record(CreateRecordForType(e.type.m_nId, true));
            record->m_nLanguage = e.language;
            ASSERT_TRUE(record->Load(e.name, e.data.data(), DWORD(e.data.size())))
                << name << " " << e.type.m_nId << " " << e.name.m_nId << " " << TakeDecodeProblem();
            // Without this the comparison would only repeat the loaded bytes.
            record->m_loadedBytes.clear(); // the encoders alone
            EXPECT_EQ(Hex(BuildBytes(*record)), Hex(e.data))
                << name << " " << e.type.m_nId << " " << e.name.m_nId << " language " << e.language;
            ++count;
        }
    }
    // The setting belongs to the thread and would outlast this test; 0 puts the choice back to the
    // language of each record.
    SetRecordCodePageForThread(0);
    // Guards against a run that passes because hardly any resource was found to compare.
    EXPECT_GT(count, 500);
}
