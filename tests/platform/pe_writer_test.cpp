// The module writer: rewrites checked by outside readers (wrestool, objdump) and by running a rewritten
// program under wine; overlay, checksum and signature handling; failures that leave the target alone.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "pe_support.h"
#include "platform/peresource/pemessages.h"
#include "platform/peresource/resupdate.h"
#include "platform/peresource/winres.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

using namespace peres;

namespace {

// The fixture modules are shared by all tests of the program, so a test that writes does it on a
// copy.
std::string CopyTo(const CTempDir& dir, const std::string& from, const std::string& name) {
    std::string to = dir.File(name);
    WriteFileBytes(to, ReadFileBytes(from));
    return to;
}

// The module read whole: the tests look at its bytes.
std::unique_ptr<CPeImage> Load(const std::string& path) {
    // gtest's ASSERT macros need a function returning void, so this one only records the failure
    // and returns null. Callers that go on to use the image check it themselves.
    std::string error;
    auto image = CPeImage::FromFile(path, error, CPeImage::Extent::Whole);
    EXPECT_TRUE(image) << error;
    return image;
}

// Rewrites a module with its own resources.
void Rewrite(const std::string& path) {
    // The false keeps the existing resources, so a commit without any update has to reproduce the
    // same set. A failed ASSERT leaves only this helper; the calling test goes on.
    std::string error;
    auto update = CResourceUpdate::Begin(path, false, error);
    ASSERT_TRUE(update) << error;
    ASSERT_TRUE(update->Commit(error)) << error;
}

// Accepting means three things: exit code 0, a resource directory in the dump, and no complaint.
// The last needs a second run, because the first one captures standard output only.
void ExpectObjdumpAccepts(const std::string& path) {
    // objdump's complaints go to its error output.
    auto r = petest::Run({"x86_64-w64-mingw32-objdump", "-p", path});
    EXPECT_EQ(r.exitCode, 0) << path;
    EXPECT_NE(r.out.find("Resource Directory section"), std::string::npos) << path;
    // The order of the redirections matters: the error output goes to the captured pipe first, and
    // only then is standard output thrown away. The path is passed as $0, so the shell doesn't
    // split or expand it.
    auto errors = petest::Run({"sh", "-c", "x86_64-w64-mingw32-objdump -p \"$0\" 2>&1 >/dev/null", path});
    EXPECT_EQ(errors.out, "") << path;
}

TEST(PeWriter, ModulesRewrittenWithTheirOwnResourcesListTheSame) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    if (!petest::HaveTool("wrestool") || !petest::HaveTool("x86_64-w64-mingw32-objdump"))
        GTEST_SKIP() << "wrestool or objdump is missing";
    std::vector<std::string> modules = {f.sample64, f.sample32, f.strings64};
    // Larger modules from wine are added when they are installed. The leading slash makes the
    // whole file name match, not just its end.
    for (const auto& m : petest::WineModules())
        for (const char* name : {"/notepad.exe", "/comctl32.dll", "/msxml3.dll"})
            if (m.ends_with(name)) modules.push_back(m);
    CTempDir dir;
    for (const auto& original : modules) {
        SCOPED_TRACE(original);
        const std::string copy =
            CopyTo(dir, original, "copy-" + std::filesystem::path(original).filename().string());
        bool ok1 = false, ok2 = false;
        const auto before = petest::ListWithWrestool(original, ok1);
        // The raw extraction joins the data of the resources into one output, which makes it a
        // check on contents that the listing, with its names and sizes, can't give.
        const auto rawBefore = petest::Run({"wrestool", "-x", "--raw", original}).out;
        Rewrite(copy);
        const auto after = petest::ListWithWrestool(copy, ok2);
        ASSERT_TRUE(ok1 && ok2);
        ASSERT_EQ(before.size(), after.size());
        // Compared position by position, so the order of the resources must survive as well.
        // Describe omits the offsets, which may change.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(petest::Describe(before[i]), petest::Describe(after[i]));
        // EXPECT_TRUE around the comparison keeps a failure from printing the binary data, which
        // EXPECT_EQ would do.
        EXPECT_TRUE(petest::Run({"wrestool", "-x", "--raw", copy}).out == rawBefore) << "data bytes differ";
        ExpectObjdumpAccepts(copy);
        // One section carries the name of the resource section: the one the data directory points at.
        auto image = Load(copy);
        ASSERT_TRUE(image);
        // Counting catches a rewrite that adds a new resource section and leaves the name on the
        // old one; the address check catches a directory still pointing at the old place.
        int named = 0;
        for (const auto& s : image->Sections())
            if (std::string(s.name) == ".rsrc") {
                ++named;
                EXPECT_EQ(s.virtualAddress, image->ResourceRva());
            }
        EXPECT_EQ(named, 1);
        // A module that had a checksum gets the one of its new bytes.
        if (Load(original)->CheckSum() != 0) {
            // The checksum field lies 64 bytes into the optional header in 32-bit and 64-bit
            // modules alike. Its offset is passed so that the sum skips the field's own four
            // bytes.
            EXPECT_EQ(image->CheckSum(),
                      ComputePeChecksum(image->Bytes(), image->OptionalHeaderOffset() + 64));
        }
        // The resource section is now the last one: a second rewrite happens in place, byte for byte.
        const std::string first = ReadFileBytes(copy);
        Rewrite(copy);
        EXPECT_TRUE(ReadFileBytes(copy) == first);
    }
}

// A string block (16 counted UTF-16 strings) with entries 1 and 2 set.
std::vector<std::uint8_t> StringBlock(const std::u16string& one, const std::u16string& two) {
    // Each string is a 16-bit little-endian count of UTF-16 units followed by the units, without a
    // terminator. An empty entry is just two zero bytes, so a block with "ab" as its only text has
    // 16 * 2 + 4 = 36 bytes.
    std::vector<std::uint8_t> out;
    auto put = [&](const std::u16string& s) {
        out.push_back(std::uint8_t(s.size()));
        out.push_back(std::uint8_t(s.size() >> 8));
        for (char16_t c : s) {
            out.push_back(std::uint8_t(c));
            out.push_back(std::uint8_t(c >> 8));
        }
    };
    // All 16 entries must be written, even the empty ones, because a reader finds an entry by
    // stepping over the counts before it.
    for (int i = 0; i < 16; ++i)
        put(i == 1 ? one : i == 2 ? two : u"");
    return out;
}

TEST(PeWriter, ProgramWithReplacedStringsRunsUnderWine) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    const std::string wine = FindWine64();
    if (wine.empty()) GTEST_SKIP() << "wine64 is not installed";
    CTempDir dir;
    // Wine gets a prefix inside the temporary folder, so the run doesn't depend on the user's own.
    // Both programs share it.
    std::filesystem::create_directory(dir.File("prefix"));
    // A stripped program, and one whose COFF symbol table follows the sections (it moves with them).
    for (const auto& [source, name] :
         {std::pair{f.strings64, "strings.exe"}, std::pair{f.strings64g, "strings-g.exe"}}) {
        SCOPED_TRACE(name);
        const std::string exe = CopyTo(dir, source, name);
        HPEUPDATE h = BeginUpdateResourceW(exe, FALSE);
        ASSERT_TRUE(h) << PeLastErrorText();
        auto block =
            StringBlock(u"Neue erste Zeile \u00E4\u00F6\u00FC", u"Second, replaced and longer than before");
        // Type 6 is a string table and name 1 its first block, which holds string ids 0 to 15.
        // Entries 1 and 2 of the block are therefore the program's strings 1 and 2. Language 0x409
        // is US English.
        ASSERT_TRUE(UpdateResourceW(h, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(1), 0x409, block.data(),
                                    DWORD(block.size())));
        ASSERT_TRUE(EndUpdateResourceW(h, FALSE)) << PeLastErrorText();
        auto r = RunUnderWine(wine, {exe}, dir.File("prefix"), 180);
        ASSERT_FALSE(r.timedOut) << "wine did not finish in time";
        std::string out = r.out;
        // A Windows program may end its lines with CR LF; dropping the CRs lets the expected text
        // use plain line feeds.
        std::erase(out, '\r');
        EXPECT_EQ(out,
                  "1:Neue erste Zeile \xC3\xA4\xC3\xB6\xC3\xBC\n2:Second, replaced and longer than before\n");
        // The symbol table is found through a file offset in the COFF header, so it is lost if the
        // sections change size and that offset isn't moved along. Finding main by name shows that
        // the symbols and their string table still fit together.
        if (source == f.strings64g && petest::HaveTool("x86_64-w64-mingw32-objdump")) {
            auto symbols = petest::Run({"x86_64-w64-mingw32-objdump", "-t", exe}, 60, {}, {}, true);
            EXPECT_EQ(symbols.exitCode, 0);
            EXPECT_NE(symbols.out.find(" main\n"), std::string::npos) << "the symbol table is lost";
            ExpectObjdumpAccepts(exe);
        }
    }
}

TEST(PeWriter, ReplaceAddDeleteAndStartEmpty) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    CTempDir dir;
    for (const auto& src : {f.sample64, f.sample32}) {
        const std::string path = CopyTo(dir, src, "edit.dll");
        HPEUPDATE h = BeginUpdateResourceW(path, FALSE);
        ASSERT_TRUE(h);
        const char text[] = "replaced";
        // The length 8 leaves out the terminating zero of the array, so the stored data is exactly
        // the eight letters compared below.
        EXPECT_TRUE(
            UpdateResourceW(h, MAKEINTRESOURCEW(10), u"config", 0x409, text, 8)); // replace (any case)
        EXPECT_TRUE(UpdateResourceW(h, u"NEWTYPE", MAKEINTRESOURCEW(5), 0x40C, text, 3)); // add
        // Null data with size 0 deletes the one resource with this type, name and language. The
        // English dialog 100 has to stay, which is checked after the commit.
        EXPECT_TRUE(
            UpdateResourceW(h, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(100), 0x407, nullptr, 0)); // German only
        EXPECT_TRUE(UpdateResourceW(h, u"#6", u"#1", 0x407, nullptr, 0));                       // "#n" names
        EXPECT_TRUE(
            UpdateResourceW(h, MAKEINTRESOURCEW(77), MAKEINTRESOURCEW(1), 0, nullptr, 0)); // absent: no fault
        ASSERT_TRUE(EndUpdateResourceW(h, FALSE)) << PeLastErrorText();
        auto image = Load(path);
        ASSERT_TRUE(image);
        auto cfg = image->Find(ResName::Id(10), ResName::Text(u"CONFIG"), 0x409);
        ASSERT_TRUE(cfg);
        auto d = image->Data(*cfg);
        EXPECT_EQ(std::string(d.begin(), d.end()), "replaced");
        EXPECT_EQ(image->Types().front().type.ToString(), "NEWTYPE"); // texts sort first
        EXPECT_TRUE(image->Find(ResName::Text(u"NEWTYPE"), ResName::Id(5), 0x40C));
        EXPECT_FALSE(image->Find(ResName::Id(5), ResName::Id(100), 0x407));
        EXPECT_TRUE(image->Find(ResName::Id(5), ResName::Id(100), 0x409));
        EXPECT_FALSE(image->Find(ResName::Id(6), ResName::Id(1), 0x407));
        // The fixture starts with 19 resources. The replacement keeps the count, NEWTYPE adds one
        // and the two German deletions take two away; deleting the absent type 77 counts for
        // nothing, which gives 18.
        EXPECT_EQ(image->ResourceCount(), 19u + 1 - 2);

        // Discarding an update changes nothing; deleting existing resources leaves only the new ones.
        const std::string before = ReadFileBytes(path);
        h = BeginUpdateResourceW(path, FALSE);
        EXPECT_TRUE(UpdateResourceW(h, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(1), 0, text, 1));
        // TRUE as the last argument discards the collected changes, and the call still reports
        // success.
        EXPECT_TRUE(EndUpdateResourceW(h, TRUE));
        EXPECT_TRUE(ReadFileBytes(path) == before);
        // TRUE here starts from an empty set, so the single update that follows is all the module
        // holds after the commit.
        h = BeginUpdateResourceW(path, TRUE);
        EXPECT_TRUE(UpdateResourceW(h, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(100), 0x409, text, 8));
        ASSERT_TRUE(EndUpdateResourceW(h, FALSE));
        image = Load(path);
        ASSERT_EQ(image->ResourceCount(), 1u);
        EXPECT_TRUE(image->Find(ResName::Id(5), ResName::Id(100), 0x409));
        // And nothing at all.
        h = BeginUpdateResourceW(path, TRUE);
        ASSERT_TRUE(EndUpdateResourceW(h, FALSE));
        EXPECT_EQ(Load(path)->ResourceCount(), 0u);
        if (petest::HaveTool("x86_64-w64-mingw32-objdump")) {
            EXPECT_EQ(petest::Run({"x86_64-w64-mingw32-objdump", "-p", path}).exitCode, 0);
        }
    }
}

TEST(PeWriter, OverlayKeptSignatureDroppedWithAMessage) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    // The test application collects what goes to the log pane, so it has to exist before the first
    // rewrite.
    CTestApp app;
    CTempDir dir;
    // Unsigned module with overlay data: the overlay follows the sections again.
    std::string bytes = ReadFileBytes(f.sample64);
    const std::string overlay = "OVERLAY-DATA-0123456789";
    WriteFileBytes(dir.File("overlay.dll"), bytes + overlay);
    Rewrite(dir.File("overlay.dll"));
    std::string out = ReadFileBytes(dir.File("overlay.dll"));
    EXPECT_TRUE(out.ends_with(overlay));
    // Nothing was signed here, so no message may appear. This also makes the single entry expected
    // at the end belong to the signed module alone.
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty());

    // A "signed" module: a certificate table at the end named by the security directory.
    auto image = Load(f.sample64);
    std::vector<std::uint8_t> signedBytes(image->Bytes().begin(), image->Bytes().end());
    // The layout built here is module, overlay, certificate table. The overlay has 23 bytes, so
    // the table starts 23 bytes after the end of the original module.
    const std::size_t certAt = signedBytes.size() + overlay.size();
    signedBytes.insert(signedBytes.end(), overlay.begin(), overlay.end());
    const std::string cert = "CERTIFICATE-TABLE-BYTES!";
    signedBytes.insert(signedBytes.end(), cert.begin(), cert.end());
    // The security directory is entry 4 of the 8-byte data directories, hence 4 * 8 = 32 for its
    // position and 36 for its size. Unlike the other entries it holds a file offset, not a virtual
    // address.
    PutDword(&signedBytes[image->DataDirectoryOffset() + 32], DWORD(certAt));
    PutDword(&signedBytes[image->DataDirectoryOffset() + 36], DWORD(cert.size()));
    // Give it a checksum too.
    PutDword(&signedBytes[image->OptionalHeaderOffset() + 64], 1);
    WriteFileBytes(dir.File("signed.dll"), std::string(signedBytes.begin(), signedBytes.end()));
    Rewrite(dir.File("signed.dll"));
    auto rewritten = Load(dir.File("signed.dll"));
    ASSERT_TRUE(rewritten);
    const auto& rb = rewritten->Bytes();
    // Both fields must be cleared together with the bytes they named; otherwise the directory
    // would point at whatever lies there now.
    EXPECT_EQ(GetDword(&rb[rewritten->DataDirectoryOffset() + 32]), 0u);
    EXPECT_EQ(GetDword(&rb[rewritten->DataDirectoryOffset() + 36]), 0u);
    std::string text(rb.begin(), rb.end());
    // With the certificate table gone, the overlay in front of it is the end of the file again.
    EXPECT_TRUE(text.ends_with(overlay));
    EXPECT_EQ(text.find(cert), std::string::npos);
    EXPECT_EQ(rewritten->CheckSum(), ComputePeChecksum(rb, rewritten->OptionalHeaderOffset() + 64));
    auto log = app.output.Texts(OutputPane::Log);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], FormatPeMessage(IDS_PE_SIGNATURE_REMOVED, {dir.File("signed.dll")}));
}

TEST(PeWriter, FailedWritesLeaveTheTargetAsItWas) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    CTempDir dir;
    const std::string path = CopyTo(dir, f.sample64, "target.dll");
    const std::string before = ReadFileBytes(path);
    // Counts the entries of the folder. Only the target should be there, so a result above 1 means
    // that a temporary file was left.
    auto count = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.Path()),
                             std::filesystem::directory_iterator());
    };

    // The disk takes no more than 4 KB per file: writing the temporary file fails.
    std::string error;
    auto update = CResourceUpdate::Begin(path, false, error);
    ASSERT_TRUE(update) << error;
    update->Update(ResName::Id(10), ResName::Id(9), 0, std::vector<std::uint8_t>(100, 7));
    // Exceeding the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and Commit can report it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // back without special rights.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept in a variable and checked after the limit and the handler are restored,
    // so that gtest's own output isn't written under the 4 KB limit.
    const bool committed = update->Commit(error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(committed);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_EQ(count(), 1) << "the temporary file was left behind";

    // A module with no room for another section header.
    auto image = Load(path);
    std::vector<std::uint8_t> full(image->Bytes().begin(), image->Bytes().end());
    // Offset 60 of the optional header holds the size of all headers. A section header takes 40
    // bytes, so with 10 sections the headers now end 400 bytes after the start of the table,
    // exactly behind the last entry.
    PutDword(&full[image->OptionalHeaderOffset() + 60],
             DWORD(image->SectionTableOffset() + 40 * image->Sections().size()));
    const std::string cramped(full.begin(), full.end());
    WriteFileBytes(path, cramped);
    update = CResourceUpdate::Begin(path, false, error);
    ASSERT_TRUE(update) << error;
    // Begin accepts this module; the lack of room shows only when Commit lays out the new file.
    EXPECT_FALSE(update->Commit(error));
    EXPECT_NE(error.find("no room"), std::string::npos) << error;
    EXPECT_TRUE(ReadFileBytes(path) == cramped);

    // A folder that is gone by the time of writing.
    WriteFileBytes(path, before);
    // The update begins while the folder still exists, so that the failure falls in Commit. The
    // module is moved elsewhere first, which allows its bytes to be compared afterwards.
    update = CResourceUpdate::Begin(path, false, error);
    ASSERT_TRUE(update);
    CTempDir other;
    const std::string moved = other.File("target.dll");
    std::filesystem::rename(path, moved);
    std::filesystem::remove_all(dir.Path());
    EXPECT_FALSE(update->Commit(error));
    EXPECT_TRUE(ReadFileBytes(moved) == before);
    // The last case writes into this folder again, so it has to be put back.
    std::filesystem::create_directory(dir.Path());

    // Beginning an update of something that is not a module.
    WriteFileBytes(dir.File("text.dll"), "just text");
    EXPECT_FALSE(BeginUpdateResourceW(dir.File("text.dll"), FALSE));
    EXPECT_FALSE(PeLastErrorText().empty());
}

// Alignments outside the PE format's bounds are refused with a message before anything is laid out
// (a file alignment of 1 GiB once made the writer allocate gigabytes); those inside it are written.
TEST(PeWriter, AlignmentsOutsideTheFormatsBoundsAreRefused) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    const auto original = Load(f.sample64);
    // The set holds copies of the resource bytes under type, name and language. All the cases
    // below build from it, so only the alignments differ between them.
    ResourceSet set;
    for (const auto& t : original->Types())
        for (const auto& n : t.names)
            for (const auto& l : n.languages) {
                auto data = original->Data(l);
                set.emplace(ResKey{t.type, n.name, l.language},
                            std::vector<std::uint8_t>(data.begin(), data.end()));
            }
    // Allowed are powers of two from 0x200 to 0x10000 for the file, with a section alignment at
    // least as large. Below 0x200 the two must be equal: 0x20 with 0x20 passes and 0x20 with 0x40
    // doesn't. 0x20000 fails although both are equal, 0x1000 with 0x200 because the section value
    // is smaller, and 0x300 because it is no power of two.
    struct Case {
        DWORD file, section;
        bool allowed;
    } cases[] = {
        {0x200, 0x1000, true},
        {0x10000, 0x10000, true},
        {0x20, 0x20, true},
        {0x40000000, 0x40000000, false},
        {0x10000000, 0x10000000, false},
        {0x20000, 0x20000, false},
        {0x100, 0x1000, false},
        {0x20, 0x40, false},
        {0x1000, 0x200, false},
        {0x300, 0x1000, false},
        {0, 0x1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.file) + " " + std::to_string(c.section));
        // Each case patches a fresh copy, so no value carries over. The section alignment is at
        // offset 32 of the optional header and the file alignment at 36, the reverse of the order
        // in Case.
        std::vector<std::uint8_t> bytes(original->Bytes().begin(), original->Bytes().end());
        PutDword(&bytes[original->OptionalHeaderOffset() + 32], c.section);
        PutDword(&bytes[original->OptionalHeaderOffset() + 36], c.file);
        std::string error;
        auto image = CPeImage::FromBytes(std::move(bytes), error);
        // The reader has to accept even the bad alignments, since it is the builder's refusal that
        // is tested here.
        ASSERT_TRUE(image) << error;
        std::vector<std::uint8_t> out;
        bool dropped = false;
        EXPECT_EQ(BuildModuleWithResources(*image, set, out, dropped, error), c.allowed) << error;
        if (c.allowed) {
            auto again = CPeImage::FromBytes(std::move(out), error);
            ASSERT_TRUE(again) << error;
            EXPECT_EQ(again->ResourceCount(), set.size());
        } else {
            EXPECT_NE(error.find("alignment"), std::string::npos) << error;
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(PeWriter, ASectionWhoseBytesStartInsideTheHeadersIsRefused) {
    // Found by fuzzing: the last section holds the resource tree and its bytes "start" inside the section
    // table, so a rebuild in place kept fewer bytes than the headers it then rewrote.
    std::string error;
    // This module is a stored file, so the test runs without the mingw-w64 tools and has nothing
    // to skip.
    const std::string file = ReadFileBytes(FixturePath("pe/section_in_headers.bin"));
    auto image = CPeImage::FromBytes(std::vector<std::uint8_t>(file.begin(), file.end()), error);
    ASSERT_TRUE(image) << error;
    ResourceSet set;
    for (const auto& type : image->Types())
        for (const auto& name : type.names)
            for (const auto& language : name.languages)
                if (language.dataValid) {
                    const auto data = image->Data(language);
                    set.emplace(ResKey{type.type, name.name, language.language},
                                std::vector<std::uint8_t>(data.begin(), data.end()));
                }
    std::vector<std::uint8_t> out;
    bool dropped = false;
    EXPECT_FALSE(BuildModuleWithResources(*image, set, out, dropped, error));
    EXPECT_NE(error.find("room"), std::string::npos) << error;
}

TEST(PeWriter, ChecksumKnownAnswer) {
    // Words 0x0201, 0x0403, (field skipped), 0xFFFF with carry folded, odd last byte 0x09; plus the length.
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 0xAA, 0xBB, 0xCC, 0xDD, 0xFF, 0xFF, 9};
    const DWORD sum = 0x0201 + 0x0403 + 0xFFFF + 0x09; // 0x10613 folds to 0x0614
    // The sum 0x1060C folds to 0x060C + 1 = 0x060D, and the length of 11 bytes makes it 0x0618.
    // The length is added after folding.
    EXPECT_EQ(ComputePeChecksum(bytes, 4), DWORD(((sum & 0xFFFF) + (sum >> 16)) + bytes.size()));
}

TEST(PeWriter, Win32StyleEnumeration) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    HPEMODULE m = LoadLibraryExW(f.sample32, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    std::vector<std::string> seen;
    // The callbacks are static because the enumeration takes plain function pointers; the vector
    // travels through the LONG_PTR argument. Type starts an enumeration of names, Name one of
    // languages, and Lang records one resource, so the tree is walked depth first.
    struct Walk {
        static BOOL Lang(HPEMODULE mod, LPCWSTR type, LPCWSTR name, WORD lang, LONG_PTR p) {
            auto* out = reinterpret_cast<std::vector<std::string>*>(p);
            HPERSRC r = FindResourceExW(mod, type, name, lang);
            const void* data = LockResource(LoadResource(mod, r));
            // An entry reads type/name/language/size, with an exclamation mark at the end when no
            // data could be locked. The two exact comparisons below would fail on such a mark.
            out->push_back(ResNameFromArg(type).ToString() + "/" + ResNameFromArg(name).ToString() + "/" +
                           std::to_string(lang) + "/" + std::to_string(SizeofResource(mod, r)) +
                           (data ? "" : "!"));
            return TRUE;
        }
        static BOOL Name(HPEMODULE mod, LPCWSTR type, LPWSTR name, LONG_PTR p) {
            return EnumResourceLanguagesW(mod, type, name, &Walk::Lang, p);
        }
        static BOOL Type(HPEMODULE mod, LPWSTR type, LONG_PTR p) {
            return EnumResourceNamesW(mod, type, &Walk::Name, p);
        }
    };
    EXPECT_TRUE(EnumResourceTypesW(m, &Walk::Type, reinterpret_cast<LONG_PTR>(&seen)));
    ASSERT_EQ(seen.size(), 19u);
    // Texts come before ids and ids ascend, so a text type is first and type 300 last. Language
    // 1033 is 0x409.
    EXPECT_EQ(seen.front(), "PNG/HELPDATA/1033/4");
    EXPECT_EQ(seen.back(), "300/77/1033/37");
    // A callback that stops ends the enumeration.
    int calls = 0;
    // The callback returns TRUE for calls 1 and 2 and FALSE for call 3, so the count stops at 3
    // although more types follow or not.
    EnumResourceTypesW(
        m, [](HPEMODULE, LPWSTR, LONG_PTR p) -> BOOL { return ++*reinterpret_cast<int*>(p) < 3; },
        reinterpret_cast<LONG_PTR>(&calls));
    EXPECT_EQ(calls, 3);
    // Dialog 100 has no French version, and the exact look-up must not fall back to another
    // language.
    EXPECT_FALSE(FindResourceExW(m, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(100), 0x40C));
    // As in Win32, FindResourceW takes the name before the type, the other way round from
    // FindResourceExW: this is name 7 of type 10.
    EXPECT_TRUE(FindResourceW(m, MAKEINTRESOURCEW(7), MAKEINTRESOURCEW(10)));
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_FALSE(LoadLibraryExW("/nonexistent.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

} // namespace
