// Damaged modules: thousands of truncated, bit-flipped and pointer-bent copies of the fixture modules
// are read (every resource's bytes touched) and rebuilt in memory; those rebuilt are also read from a
// file. Each must load cleanly or be refused with a message, from a file as from its bytes; under the
// sanitizers any read past the end or other fault stops the test.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "pe_support.h"
#include "platform/peresource/resupdate.h"
#include "tests/support/fakes.h"

using namespace peres;

namespace {

// Where damaged modules are written to be read from a file.
const std::string& DamagedFile() {
    static const CTempDir dir;
    static const std::string file = dir.File("damaged.dll");
    return file;
}

// Reads everything a caller would read; returns a number so that nothing is optimised away.
std::uint64_t Exercise(const std::vector<std::uint8_t>& bytes, bool rebuild) {
    if (rebuild) {
        EXPECT_EQ(petest::CompareFileRead(bytes, DamagedFile()), "");
    }
    std::string error;
    auto image = CPeImage::FromBytes(bytes, error);
    if (!image) {
        EXPECT_FALSE(error.empty());
        return error.size();
    }
    std::uint64_t sum = 0;
    ResourceSet set;
    for (const auto& t : image->Types())
        for (const auto& n : t.names)
            for (const auto& l : n.languages) {
                auto data = image->Data(l);
                for (auto b : data)
                    sum += b;
                EXPECT_TRUE(data.empty() || data.size() == l.size);
                // (A damaged tree may list one type or name twice; lookups find the first.)
                if (const ResLanguage* found = image->Find(t.type, n.name, l.language)) {
                    EXPECT_EQ(found->language, l.language);
                }
                if (rebuild && l.dataValid)
                    set.emplace(ResKey{t.type, n.name, l.language},
                                std::vector<std::uint8_t>(data.begin(), data.end()));
            }
    if (rebuild) {
        std::vector<std::uint8_t> out;
        bool dropped = false;
        if (BuildModuleWithResources(*image, set, out, dropped, error)) {
            // What we write reads back with the same resources.
            auto again = CPeImage::FromBytes(std::move(out), error);
            EXPECT_TRUE(again) << error;
            if (again) {
                EXPECT_EQ(again->ResourceCount(), set.size());
            }
        }
    }
    return sum;
}

TEST(PeFuzz, DamagedModulesNeverFault) {
    const auto& f = petest::GetFixtures();
    if (!f.error.empty()) GTEST_SKIP() << f.error;
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 rng(20261217);
    int cases = 0;
    for (const auto& path : {f.sample64, f.sample32}) {
        const std::string file = ReadFileBytes(path);
        const std::vector<std::uint8_t> original(file.begin(), file.end());
        std::string error;
        auto image = CPeImage::FromBytes(original, error);
        ASSERT_TRUE(image) << error;
        std::size_t rsrcOffset = 0;
        ASSERT_TRUE(image->RvaToOffset(image->ResourceRva(), 16, rsrcOffset));
        const std::size_t headersEnd = image->SectionTableOffset() + 40 * image->Sections().size();
        auto pick = [&](std::size_t lo, std::size_t hi) {
            return lo + std::size_t(rng() % std::max<std::size_t>(1, hi - lo));
        };

        // Truncations: every length through the headers, then a spread through the file.
        for (std::size_t len = 0; len < headersEnd + 64; len += 3, ++cases)
            Exercise(std::vector<std::uint8_t>(original.begin(), original.begin() + long(len)), false);
        for (int i = 0; i < 300; ++i, ++cases) {
            std::size_t len = pick(headersEnd, original.size());
            Exercise(std::vector<std::uint8_t>(original.begin(), original.begin() + long(len)), i % 4 == 0);
        }
        // Bit flips in the headers and in the resource tree (one to eight at once).
        for (int i = 0; i < 900; ++i, ++cases) {
            auto bytes = original;
            const int flips = 1 + int(rng() % 8);
            for (int k = 0; k < flips; ++k) {
                std::size_t at = (i % 2) ? pick(0, headersEnd)
                                         : pick(rsrcOffset, std::min(original.size(), rsrcOffset + 0x500));
                bytes[at] ^= std::uint8_t(1u << (rng() % 8));
            }
            Exercise(bytes, i % 3 == 0);
        }
        // Directory fields bent to extreme values: offsets with and without the high bit, counts.
        const DWORD extremes[] = {0,           0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000010u,
                                  0x80000018u, 0x10,        0xFFFF,      0x8000FFFFu, 0x00010000u};
        for (int i = 0; i < 700; ++i, ++cases) {
            auto bytes = original;
            std::size_t at =
                pick(rsrcOffset, std::min(original.size() - 4, rsrcOffset + 0x400)) & ~std::size_t(1);
            if (rng() % 2)
                PutDword(&bytes[at], extremes[rng() % std::size(extremes)]);
            else
                PutWord(&bytes[at], WORD(rng()));
            Exercise(bytes, i % 5 == 0);
        }
        // Header fields bent: section count, optional header size, alignments, directory entries.
        for (int i = 0; i < 300; ++i, ++cases) {
            auto bytes = original;
            std::size_t at = pick(image->PeHeaderOffset(), headersEnd - 4);
            PutDword(&bytes[at], extremes[rng() % std::size(extremes)]);
            Exercise(bytes, true);
        }
    }
    // Random bytes behind a valid-looking start.
    for (int i = 0; i < 200; ++i, ++cases) {
        std::vector<std::uint8_t> bytes(64 + rng() % 2048);
        for (auto& b : bytes)
            b = std::uint8_t(rng());
        bytes[0] = 'M';
        bytes[1] = 'Z';
        PutDword(&bytes[60], 64);
        if (bytes.size() > 68) bytes[64] = 'P', bytes[65] = 'E', bytes[66] = 0, bytes[67] = 0;
        Exercise(bytes, true);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(cases, 3000);
    std::printf("%d damaged modules in %.1f s\n", cases, seconds);
}

} // namespace
