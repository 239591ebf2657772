// The module reader against outside readers (wrestool) on the fixture modules and on wine's modules,
// and its refusal of damaged modules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "pe_support.h"
#include "platform/core/resstrings.h"
#include "platform/peresource/pemessages.h"
#include "tests/support/fakes.h"

using namespace peres;
using petest::ListedResource;

namespace {

// Compares our listing and data bytes with wrestool's listing of the same file.
void ExpectSameAsWrestool(const std::string& path) {
    // The ASSERT macros below leave only this function, so after a failed module a caller's loop
    // goes on to the next, and the trace says which path failed.
    SCOPED_TRACE(path);
    std::string error;
    auto image = CPeImage::FromFile(path, error);
    ASSERT_TRUE(image) << error;
    bool ok = false;
    // ok tells a failed run from a module that simply has no resources.
    auto theirs = petest::ListWithWrestool(path, ok);
    ASSERT_TRUE(ok);
    auto ours = petest::ListWithReader(*image);
    // wrestool prints the type's text in place of a text name under a text type; take ours there.
    for (std::size_t i = 0; i < theirs.size() && i < ours.size(); ++i)
        if (theirs[i].type.starts_with('\'') && theirs[i].name == theirs[i].type &&
            ours[i].name.starts_with('\''))
            theirs[i].name = ours[i].name;
    // The loop below indexes both lists by position, so the counts must agree first. Comparing by
    // position also checks that both walk the tree in the same order.
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(petest::Describe(ours[i]), petest::Describe(theirs[i]));
    // The data bytes: wrestool writes every resource's bytes in listing order.
    std::string all;
    // The walk goes types, names, languages, the order in which wrestool writes the bytes; in any
    // other order the joined bytes would differ even if each resource were right.
    for (const auto& t : image->Types())
        for (const auto& n : t.names)
            for (const auto& l : n.languages) {
                auto data = image->Data(l);
                // A resource whose bytes lie outside the file gives no data and would fail here,
                // so each non-empty resource of these modules must be fully present.
                EXPECT_EQ(data.size(), l.size);
                all.append(data.begin(), data.end());
            }
    auto raw = petest::Run({"wrestool", "-x", "--raw", path});
    ASSERT_EQ(raw.exitCode, 0);
    // Compared as a condition so that a mismatch does not print the binary contents.
    EXPECT_TRUE(raw.out == all) << "data bytes differ";
}

TEST(PeReader, FixtureModulesListAsWrestoolDoes) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    if (!petest::HaveTool("wrestool")) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    for (const auto& path : {f.sample64, f.sample32, f.strings64})
        ExpectSameAsWrestool(path);
    // The raw bytes of one resource as wrestool extracts them.
    std::string error;
    auto image = CPeImage::FromFile(f.sample32, error);
    ASSERT_TRUE(image);
    // Type 16 is version information, and language 1033 is the 0x409 used elsewhere here. Asking
    // for one resource checks Find by its full key, which the listing comparison does not use.
    auto raw =
        petest::Run({"wrestool", "-x", "--raw", "--type=16", "--name=1", "--language=1033", f.sample32});
    const ResLanguage* v = image->Find(ResName::Id(16), ResName::Id(1), 1033);
    ASSERT_TRUE(v);
    auto data = image->Data(*v);
    EXPECT_EQ(raw.out, std::string(data.begin(), data.end()));
}

TEST(PeReader, FixtureTreeOrderAndLookup) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    for (const auto& path : {f.sample64, f.sample32}) {
        std::string error;
        auto image = CPeImage::FromFile(path, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->Is64(), path == f.sample64);
        std::vector<std::string> types;
        for (const auto& t : image->Types())
            types.push_back(t.type.ToString());
        // The named types come first, then the ordinals by number, so 9 stands before 10 as it
        // would not in a sort by text.
        EXPECT_EQ(types, (std::vector<std::string>{"PNG", "ZETA", "3", "4", "5", "6", "9", "10", "14", "16",
                                                   "300"}));
        // Named entries come first in every directory; languages ascend.
        const auto& zeta = image->Types()[1];
        // Must hold before the two names are indexed.
        ASSERT_EQ(zeta.names.size(), 2u);
        EXPECT_EQ(zeta.names[0].name.ToString(), "HELPDATA");
        EXPECT_EQ(zeta.names[1].name, ResName::Id(12));
        // Texts are found without regard to case.
        const ResLanguage* r = image->Find(ResName::Text(u"zeta"), ResName::Text(u"HelpData"), 0x409);
        ASSERT_TRUE(r);
        auto data = image->Data(*r);
        // The text is exactly 22 characters long, so the data must end without a terminating NUL.
        EXPECT_EQ(std::string(data.begin(), data.end()), std::string("named type, named name", 22));
        EXPECT_TRUE(image->Find(ResName::Id(5), ResName::Id(100), 0x407));
        // Find wants the exact language: the dialog exists in 0x407, but that is no substitute for
        // 0x40C.
        EXPECT_FALSE(image->Find(ResName::Id(5), ResName::Id(100), 0x40C));
        // FindAnyLanguage does fall back: asked for 0x40C, it gives the language-neutral resource,
        // whose language is 0.
        EXPECT_EQ(image->FindAnyLanguage(ResName::Id(10), ResName::Id(7), 0x40C)->language, 0);
        EXPECT_EQ(image->ResourceCount(), 19u);
    }
}

TEST(PeReader, WineModulesListAsWrestoolDoes) {
    if (!petest::HaveTool("wrestool")) GTEST_SKIP() << "wrestool (icoutils) is not installed";
    auto modules = petest::WineModules();
    if (modules.empty()) GTEST_SKIP() << "wine's Windows modules are not installed";
    // A spread sample: every 17th module, and a few rich in resources (every module when
    // TRAMVIK_PE_ALL_MODULES is set).
    const std::size_t step = std::getenv("TRAMVIK_PE_ALL_MODULES") ? 1 : 17;
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < modules.size(); i += step)
        sample.push_back(modules[i]);
    // The slash in front makes the whole file name match, not just its end. A module already in
    // the spread sample is added again and merely compared twice.
    for (const char* name : {"comctl32.dll", "shell32.dll", "user32.dll", "notepad.exe", "regedit.exe"})
        for (const auto& m : modules)
            if (m.ends_with(std::string("/") + name)) sample.push_back(m);
    for (const auto& m : sample)
        ExpectSameAsWrestool(m);
}

// A hand-made 32-bit module: headers, one section ".rsrc" at RVA 0x1000 holding a resource tree that
// each case then damages.
struct MiniModule {
    // The whole file, 0x400 bytes as first made: the headers in the first half, the section in the
    // second.
    std::vector<std::uint8_t> bytes;
    std::size_t rsrc = 0x200; // file offset of the section
};

// Writes just the fields a loadable module needs; all others stay zero. The PE signature is at
// 0x80, the file header at 0x84, the optional header at 0x98 and the section table at 0x178. The
// cases below damage the module by these same offsets, so moving anything here means changing them
// too.
MiniModule MakeMiniModule() {
    MiniModule m;
    m.bytes.assign(0x400, 0);
    auto* b = m.bytes.data();
    b[0] = 'M';
    b[1] = 'Z';
    // Offset 60 of the DOS header holds the file offset of the PE signature.
    PutDword(b + 60, 0x80);
    std::memcpy(b + 0x80, "PE\0\0", 4);
    // Machine type of 32-bit x86, which goes with the optional header magic 0x10B below.
    PutWord(b + 0x84, 0x14C);
    PutWord(b + 0x86, 1);    // sections
    PutWord(b + 0x94, 0xE0); // optional header size
    const std::size_t opt = 0x98;
    PutWord(b + opt, 0x10B);
    // Section alignment and file alignment, then the sizes of the image and of the headers.
    PutDword(b + opt + 32, 0x1000);
    PutDword(b + opt + 36, 0x200);
    PutDword(b + opt + 56, 0x2000);
    PutDword(b + opt + 60, 0x200);
    PutDword(b + opt + 92, 16);
    // The data directories start at 96 and take 8 bytes each, an RVA and a size. Resources are the
    // entry with index 2, hence the further 16.
    PutDword(b + opt + 96 + 16, 0x1000); // resource directory
    PutDword(b + opt + 96 + 20, 0x100);
    // The section table follows the optional header directly: 0x98 + 0xE0 = 0x178.
    const std::size_t sec = opt + 0xE0;
    std::memcpy(b + sec, ".rsrc", 5);
    // In order: virtual size, RVA, size in the file and file offset. RVA 0x1000 therefore lies at
    // file offset 0x200.
    PutDword(b + sec + 8, 0x200);
    PutDword(b + sec + 12, 0x1000);
    PutDword(b + sec + 16, 0x200);
    PutDword(b + sec + 20, 0x200);
    // Tree: root(1 id: 10) -> names(1 id: 1) -> languages(1 id: 0x409) -> data entry -> 4 bytes.
    auto* r = b + m.rsrc;
    // A directory is a 16-byte header with its ordinal count at offset 14, followed by entries of
    // 8 bytes: a name or id, then an offset from the tree's start. One entry makes 0x18 bytes, so
    // the directories stand at 0, 0x18 and 0x30. The high bit of the offset marks another
    // directory.
    PutWord(r + 14, 1);
    PutDword(r + 16, 10);
    PutDword(r + 20, 0x80000000u | 0x18);
    PutWord(r + 0x18 + 14, 1);
    PutDword(r + 0x18 + 16, 1);
    PutDword(r + 0x18 + 20, 0x80000000u | 0x30);
    PutWord(r + 0x30 + 14, 1);
    PutDword(r + 0x30 + 16, 0x409);
    // Without the high bit the offset leads to a data entry, which follows the last directory at
    // 0x30 + 0x18 = 0x48.
    PutDword(r + 0x30 + 20, 0x48);
    // Unlike the offsets in the tree this is an RVA: 0x1000 + 0x60, the place the four bytes are
    // copied to below.
    PutDword(r + 0x48, 0x1060); // data RVA
    PutDword(r + 0x4C, 4);
    std::memcpy(r + 0x60, "DATA", 4);
    return m;
}

// Damage done to the hand-made module, and the message that names it.
struct Damage {
    // Shown with a failure to tell which case it was.
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(MiniModule&);
    unsigned message;
};
// Some cases sit right at a limit. A file cut at 0x210 keeps the root's 16-byte header but not its
// entry; cut at 0x208 it lacks part of the header, which gives another message. With 40 entries
// the last directory ends at 0x30 + 16 + 320 = 0x180, inside the section, so it is the number of
// entries that is refused. A name at 0x1FF has no room for its two-byte length, and a data entry
// at 0x1F8 would need 16 bytes up to 0x208.
const Damage kDamages[] = {
    {"truncated DOS header", [](MiniModule& m) { m.bytes.resize(40); }, IDS_PE_TOO_SHORT},
    {"no MZ", [](MiniModule& m) { m.bytes[0] = 'X'; }, IDS_PE_NO_MZ},
    {"PE offset past the end", [](MiniModule& m) { PutDword(&m.bytes[60], 0xFFFFFFF0u); },
     IDS_PE_HEADER_OUTSIDE},
    {"no PE signature", [](MiniModule& m) { m.bytes[0x81] = 'X'; }, IDS_PE_NO_SIGNATURE},
    {"truncated optional header", [](MiniModule& m) { m.bytes.resize(0xA0); }, IDS_PE_BAD_OPTIONAL},
    {"unknown optional header", [](MiniModule& m) { PutWord(&m.bytes[0x98], 0x107); }, IDS_PE_BAD_OPTIONAL},
    {"absurd section count", [](MiniModule& m) { PutWord(&m.bytes[0x86], 0xFFFF); }, IDS_PE_SECTIONS_OUTSIDE},
    {"resource RVA in no section", [](MiniModule& m) { PutDword(&m.bytes[0x98 + 112], 0x9000); },
     IDS_PE_RESOURCE_OUTSIDE},
    {"file cut inside the tree", [](MiniModule& m) { m.bytes.resize(0x210); }, IDS_PE_DIR_OUTSIDE},
    {"file cut before the tree", [](MiniModule& m) { m.bytes.resize(0x208); }, IDS_PE_RESOURCE_OUTSIDE},
    {"type directory loops to the root", [](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 20], 0x80000000u); },
     IDS_PE_DIR_LOOP},
    {"name directory points at the type directory",
     [](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 0x18 + 20], 0x80000018u); }, IDS_PE_DIR_LOOP},
    {"directory outside the section", [](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 20], 0x8FFFFF00u); },
     IDS_PE_DIR_OUTSIDE},
    {"absurd entry count", [](MiniModule& m) { PutWord(&m.bytes[m.rsrc + 14], 0xFFFF); }, IDS_PE_DIR_OUTSIDE},
    {"overlapping entries beyond the budget",
     [](MiniModule& m) {
         // Every directory claims 40 entries over the same bytes.
         for (std::size_t d : {std::size_t(0), std::size_t(0x18), std::size_t(0x30)})
             PutWord(&m.bytes[m.rsrc + d + 14], 40);
     },
     IDS_PE_DIR_TOO_MANY},
    {"name outside the section", [](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 16], 0x80000000u | 0x1FF); },
     IDS_PE_NAME_OUTSIDE},
    {"data entry outside the section", [](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 0x30 + 20], 0x1F8); },
     IDS_PE_DATA_ENTRY_OUTSIDE},
    {"type entry pointing at a data entry", [](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 20], 0x48); },
     IDS_PE_WRONG_KIND},
    {"language entry pointing at a directory",
     [](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 0x30 + 20], 0x80000000u | 0x18); }, IDS_PE_WRONG_KIND},
};

TEST(PeReader, DamagedModulesAreRefusedWithAReason) {
    CTestApp app;
    {
        std::string error;
        // The undamaged module must load first; otherwise the refusals below could come from a
        // mistake in the module itself.
        auto image = CPeImage::FromBytes(MakeMiniModule().bytes, error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->ResourceCount(), 1u);
        auto data = image->Data(*image->Find(ResName::Id(10), ResName::Id(1), 0x409));
        EXPECT_EQ(std::string(data.begin(), data.end()), "DATA");
    }
    for (const auto& c : kDamages) {
        // A fresh module for each case, so damages do not add up.
        MiniModule m = MakeMiniModule();
        c.damage(m);
        std::string error;
        auto image = CPeImage::FromBytes(m.bytes, error);
        EXPECT_FALSE(image) << c.what;
        // Comparing the text, not just the refusal, shows that the module was turned down for the
        // intended reason and not by some other check.
        EXPECT_EQ(error, LoadResString(c.message)) << c.what;
    }
    // Data that lies outside the file leaves the module readable; that one resource has no bytes.
    for (DWORD rva : {0x11FEu, 0x5000u, 0xFFFFFFFEu}) {
        // The three addresses fail in different ways: four bytes from 0x11FE end two past the
        // section's 0x1200, 0x5000 lies in no section, and 0xFFFFFFFE plus 4 wraps around to 2 in
        // 32 bits, which a careless range check would accept.
        MiniModule m = MakeMiniModule();
        PutDword(&m.bytes[m.rsrc + 0x48], rva);
        std::string error;
        auto image = CPeImage::FromBytes(m.bytes, error);
        ASSERT_TRUE(image) << error;
        const ResLanguage* r = image->Find(ResName::Id(10), ResName::Id(1), 0x409);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->dataValid);
        EXPECT_TRUE(image->Data(*r).empty());
    }
    std::string error;
    EXPECT_FALSE(CPeImage::FromFile("/nonexistent/module.dll", error));
    EXPECT_NE(error.find("/nonexistent/module.dll"), std::string::npos);
}

// A 32-bit module whose resource tree holds the given types and names in the given order (not
// necessarily the order linkers write), each name with one resource in language 0x409.
struct TreeType {
    ResName type;
    // Written to the directory in just this order; a name may occur twice.
    std::vector<ResName> names;
};
// Lays the tree out by appending to a byte vector. Each directory gets its space before its
// children, and its entries are filled in once their offsets are known. The result replaces the
// section of the hand-made module, whose size fields are then adjusted.
std::vector<std::uint8_t> ModuleWithTree(const std::vector<TreeType>& tree) {
    std::vector<std::uint8_t> bytes;
    // Takes an offset, not a pointer, because every grow may move the vector's storage.
    auto put = [&](std::size_t at, DWORD v) { PutDword(&bytes[at], v); };
    // Returns where the new space begins. The space is zeroed, so fields that are not set read as
    // 0.
    auto grow = [&](std::size_t n) {
        const std::size_t at = bytes.size();
        bytes.resize(at + n);
        return at;
    };
    // Gives the first field of an entry. An ordinal is stored as it is; a text is appended as a
    // 16-bit count, its UTF-16 units and two zero bytes, and the field holds its offset with the
    // high bit set. ZETA takes 2 + 8 + 2 = 12 bytes.
    auto nameField = [&](const ResName& n) -> DWORD {
        if (n.isId) return n.id;
        const std::size_t at = grow(2 + 2 * n.text.size() + 2);
        PutWord(&bytes[at], WORD(n.text.size()));
        for (std::size_t i = 0; i < n.text.size(); ++i)
            PutWord(&bytes[at + 2 + 2 * i], n.text[i]);
        return 0x80000000u | DWORD(at);
    };
    auto directory = [&](std::size_t count) {
        const std::size_t at = grow(16 + 8 * count);
        PutWord(&bytes[at + 14], WORD(count)); // counted as ordinals; the reader takes the sum
        return at;
    };
    const DWORD rva = 0x1000;
    const std::size_t root = directory(tree.size());
    for (std::size_t t = 0; t < tree.size(); ++t) {
        const std::size_t names = directory(tree[t].names.size());
        // nameField may grow the vector. That is harmless here, since put takes the element's
        // address only after its arguments have been worked out.
        put(root + 16 + 8 * t, nameField(tree[t].type));
        put(root + 20 + 8 * t, 0x80000000u | DWORD(names));
        for (std::size_t n = 0; n < tree[t].names.size(); ++n) {
            const std::size_t languages = directory(1);
            put(names + 16 + 8 * n, nameField(tree[t].names[n]));
            put(names + 20 + 8 * n, 0x80000000u | DWORD(languages));
            const std::size_t entry = grow(16);
            put(languages + 16, 0x409);
            put(languages + 20, DWORD(entry));
            put(entry, rva); // every resource's 4 bytes are the tree's first
            put(entry + 4, 4);
        }
    }
    MiniModule m = MakeMiniModule();
    // Rounds up to the file alignment of 0x200: 0x200 stays as it is, 0x201 becomes 0x400.
    const std::size_t raw = (bytes.size() + 0x1FF) & ~std::size_t(0x1FF);
    m.bytes.resize(m.rsrc + raw);
    std::copy(bytes.begin(), bytes.end(), m.bytes.begin() + std::ptrdiff_t(m.rsrc));
    const std::size_t section = 0x98 + 0xE0;
    // The section's virtual and file sizes must cover the longer tree, or its far directories
    // would count as outside. The directory size takes the unrounded length.
    PutDword(&m.bytes[section + 8], DWORD(raw));
    PutDword(&m.bytes[section + 16], DWORD(raw));
    PutDword(&m.bytes[0x98 + 96 + 20], DWORD(bytes.size()));
    return m.bytes;
}

// A name equal in case wins over one that matches only without regard to case, and among equals
// the first in the tree wins. That must hold whether or not the directory is sorted.
TEST(PeReader, LookupsFindTheFirstEqualThenTheFirstMatchingEntryInAnyOrder) {
    CTestApp app;
    const ResName t1 = ResName::Id(1), t5 = ResName::Id(5), zeta = ResName::Text(u"ZETA");
    const ResName alpha = ResName::Text(u"ALPHA"), upper = ResName::Text(u"BETA"),
                  mixed = ResName::Text(u"Beta"), gamma = ResName::Text(u"GAMMA");
    struct Probe {
        ResName type, name;
        int typeIndex, nameIndex; // the entry the lookup finds; -1: none
    };
    struct Case {
        const char* what;
        std::vector<TreeType> tree;
        bool ascend; // whether the directories stand in the order linkers write
        std::vector<Probe> probes;
    };
    // For the tree in linker order. BETA and Beta are separate entries, 1 and 2, each found by its
    // exact spelling, while beta equals neither and gets the first. BET and BETAS guard against
    // matching by a common beginning; ordinal 4 falls in the gap between 2 and 9.
    const std::vector<Probe> named = {
        {t5, upper, 1, 1},
        {t5, mixed, 1, 2},
        {t5, ResName::Text(u"beta"), 1, 1}, // no equal name: the first that matches
        {ResName::Text(u"zeta"), ResName::Text(u"alpha"), 0, 0},
        {t5, ResName::Id(9), 1, 5},
        {t5, ResName::Text(u"BET"), 1, -1},
        {t5, ResName::Text(u"BETAS"), 1, -1},
        {t5, ResName::Id(4), 1, -1},
        {ResName::Id(3), ResName::Id(9), -1, -1},
    };
    // In the shuffled tree BETA still stands before Beta, so beta again gives index 1. In the last
    // tree ordinal 3 occurs twice and must give index 0, not 1.
    const Case cases[] = {
        {"linker order",
         {{zeta, {alpha}},
          {t5, {alpha, upper, mixed, gamma, ResName::Id(2), ResName::Id(9)}},
          {ResName::Id(7), {t1}}},
         true,
         named},
        {"names shuffled",
         {{zeta, {alpha}},
          {t5, {gamma, upper, ResName::Id(9), mixed, ResName::Id(2), alpha}},
          {ResName::Id(7), {t1}}},
         false,
         {{t5, upper, 1, 1},
          {t5, mixed, 1, 3},
          {t5, ResName::Text(u"beta"), 1, 1},
          {t5, ResName::Id(9), 1, 2},
          {t5, alpha, 1, 5},
          {t5, ResName::Id(4), 1, -1}}},
        {"types after ordinals, a name twice",
         {{t5, {ResName::Id(3), ResName::Id(3), ResName::Id(1)}}, {zeta, {alpha}}},
         false,
         {{t5, ResName::Id(3), 0, 0}, {t5, ResName::Id(1), 0, 2}, {zeta, alpha, 1, 0}, {t1, t1, -1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto image = CPeImage::FromBytes(ModuleWithTree(c.tree), error);
        ASSERT_TRUE(image) << error;
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(p.type.ToString() + " " + p.name.ToString());
            const ResTypeEntry* type = image->FindType(p.type);
            // Addresses are compared, not names, because only the address tells apart two entries
            // with equal names.
            ASSERT_EQ(type, p.typeIndex < 0 ? nullptr : &image->Types()[std::size_t(p.typeIndex)]);
            if (!type) continue;
            const ResNameEntry* name = CPeImage::FindName(*type, p.name);
            ASSERT_EQ(name, p.nameIndex < 0 ? nullptr : &type->names[std::size_t(p.nameIndex)]);
            // The lookup in one call must end at the same entry as the two separate steps. Each
            // name has a single language, hence index 0.
            EXPECT_EQ(image->Find(p.type, p.name, 0x409), name ? &name->languages[0] : nullptr);
        }
        // The reader notes the order for each type separately; the case states it for the whole
        // tree, so one unsorted type makes it false.
        bool ascend = true;
        for (const auto& t : image->Types())
            ascend = ascend && t.namesAscend;
        EXPECT_EQ(ascend, c.ascend);
    }
    // Many ordinals in order: each is found, and none of the gaps.
    std::vector<ResName> many;
    for (WORD id = 2; id <= 2000; id += 2)
        many.push_back(ResName::Id(id));
    std::string error;
    auto image = CPeImage::FromBytes(ModuleWithTree({{ResName::Id(6), many}}), error);
    ASSERT_TRUE(image) << error;
    ASSERT_TRUE(image->Types()[0].namesAscend);
    for (WORD id = 0; id <= 2002; ++id) {
        const ResLanguage* found = image->Find(ResName::Id(6), ResName::Id(id), 0x409);
        // Ids 0, 1, 2001 and 2002 lie beyond the ends and the odd ones between are gaps. A present
        // id stands at id / 2 - 1: 2 at index 0, 2000 at index 999.
        const bool present = id >= 2 && id <= 2000 && id % 2 == 0;
        ASSERT_EQ(found, present ? &image->Types()[0].names[id / 2 - 1].languages[0] : nullptr) << id;
    }
}

// The hand-made module with its PE header a page into the file, so that its headers end past the first
// page.
std::vector<std::uint8_t> ModuleWithFarHeaders() {
    const MiniModule m = MakeMiniModule();
    const std::size_t pe = 0x1000, section = 0x1200;
    // 0x1400 bytes: the DOS header at 0, the PE headers from 0x1000, the section from 0x1200. Only
    // file positions move; the section keeps RVA 0x1000, so the addresses inside the tree remain
    // right.
    std::vector<std::uint8_t> bytes(section + 0x200, 0);
    std::copy(m.bytes.begin(), m.bytes.begin() + 0x40, bytes.begin());
    std::copy(m.bytes.begin() + 0x80, m.bytes.begin() + 0x200, bytes.begin() + pe);
    std::copy(m.bytes.begin() + 0x200, m.bytes.begin() + 0x400, bytes.begin() + section);
    PutDword(&bytes[60], DWORD(pe));
    // The optional header begins 24 bytes after the signature's start, 4 for the signature and 20
    // for the file header.
    PutDword(&bytes[pe + 24 + 60], DWORD(section));        // size of the headers
    PutDword(&bytes[pe + 24 + 0xE0 + 20], DWORD(section)); // the section's file offset
    return bytes;
}

// Reading from a file may fetch just the headers and the resource section. This checks that the
// outcome equals that of the full bytes, and that the whole file is read where those parts are not
// enough.
TEST(PeReader, ModulesReadFromFilesForTheirResourcesAreTheModulesReadWhole) {
    CTestApp app;
    CTempDir dir;
    const std::string file = dir.File("module.dll");
    auto damaged = [](void (*damage)(MiniModule&)) {
        MiniModule m = MakeMiniModule();
        damage(m);
        return m.bytes;
    };
    std::vector<ResName> many;
    // Each of the 1500 names takes 48 bytes, for its entry, its language directory and its data
    // entry, so the tree is over 70000 bytes long.
    for (WORD id = 1; id <= 1500; ++id)
        many.push_back(ResName::Id(id));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool whole; // read whole: what the resources need lies outside the headers and the resource section
    };
    // A resource at 0x5000 has no bytes to fetch, so the partial read is enough. One at RVA 0x10
    // has its bytes in the headers, outside the resource section, and headers that start at 0x1000
    // do not fit in the first page.
    const Case cases[] = {
        {"a resource in its section", MakeMiniModule().bytes, false},
        {"a tree of many pages",
         ModuleWithTree({{ResName::Id(6), many}, {ResName::Id(16), {ResName::Id(1)}}}), false},
        {"no resources", damaged([](MiniModule& m) { PutDword(&m.bytes[0x98 + 112], 0); }), false},
        {"a resource's bytes outside the file",
         damaged([](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 0x48], 0x5000); }), false},
        {"a resource's bytes in the headers",
         damaged([](MiniModule& m) { PutDword(&m.bytes[m.rsrc + 0x48], 0x10); }), true},
        {"headers past the first page", ModuleWithFarHeaders(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text means no difference. The call also leaves c.bytes in the file, which both
        // reads below depend on.
        EXPECT_EQ(petest::CompareFileRead(c.bytes, file), "");
        std::string error;
        const auto image = CPeImage::FromFile(file, error);
        ASSERT_TRUE(image) << error;
        // Bytes is empty when only parts of the file were read, and so shows which way was taken.
        EXPECT_EQ(!image->Bytes().empty(), c.whole);
        const auto whole = CPeImage::FromFile(file, error, CPeImage::Extent::Whole);
        ASSERT_TRUE(whole) << error;
        // Given both ends of both ranges, std::equal also compares the lengths.
        EXPECT_TRUE(std::equal(whole->Bytes().begin(), whole->Bytes().end(), c.bytes.begin(), c.bytes.end()));
    }
    // A damaged module is refused for the same reason, named with its path.
    for (const auto& d : kDamages)
        EXPECT_EQ(petest::CompareFileRead(damaged(d.damage), file), "") << d.what;
    // An empty file must be refused just as empty bytes are.
    EXPECT_EQ(petest::CompareFileRead({}, file), "");
}

} // namespace
