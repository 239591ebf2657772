// Truncated, bit-flipped and overwritten copies of every golden: each is read or refused with an
// archive error, never read past its end (AddressSanitizer), and nothing leaks (LeakSanitizer).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "formmodel/choicefmt.h"
#include "formmodel/equationvalue.h"
#include "formmodel/fontvalue.h"
#include "formmodel/layerfmt.h"
#include "formmodel/localfmt.h"
#include "formmodel/snappoints.h"
#include "tests/formmodel/hexfixture.h"

namespace {

using Reader = std::function<void(CArchive&)>;

// Each call makes its own T, so a damaged copy can leave nothing behind for the next one, and the
// record is destroyed even when Serialize throws.
template <typename T> Reader ReadInto() {
    return [](CArchive& archive) {
        T record;
        record.Serialize(archive);
    };
}

// Reads every object record of the stream until its end, keeping what it owns.
void ReadObjects(CArchive& archive) {
    std::vector<std::unique_ptr<CObject>> owned;
    // The loop ends when the bytes are used up or when ReadObject throws; a throw still frees the
    // objects in `owned`.
    while (archive.GetRemaining() > 0) {
        CObject* object = archive.ReadObject(RUNTIME_CLASS(CHyperListFmt));
        // A reference record hands out an object that an earlier record created and `owned`
        // already holds. Storing it again would delete it twice. A null record has nothing to own.
        if (object && !archive.LastReadWasReference()) owned.emplace_back(object);
    }
}

// An object stream of every list class, written by the writer (the goldens hold the records' bytes).
std::vector<BYTE> ObjectStream() {
    CChoiceFmt choices;
    choices.AddNew().text = "Red";
    CLayerFmt layers;
    layers.AddDefaultLayer();
    CAnchorFmt anchors;
    anchors.SetStandardAnchors(0x111);
    anchors.GetItem(0)->tip = "tip";
    CLocalFmt locals;
    CLocalVar& variable = locals.AddNew();
    variable.name = std::string(1, 'v');
    CChoiceFmt more;
    CArchive out;
    // `more` is a second object of a class already written, the second `choices` is an object
    // already written, and the last entry is null, so the reader meets all of these besides plain
    // new objects.
    for (const CObject* object : std::initializer_list<const CObject*>{&choices, &layers, &anchors, &locals,
                                                                       &more, &choices, nullptr})
        out.WriteObject(object);
    return out.GetBuffer();
}

// Reads `bytes`; TRUE when read, FALSE when refused with an archive error. Other exceptions fail.
bool ReadOrRefuse(const Reader& read, std::vector<BYTE> bytes) {
    CArchive archive(std::move(bytes));
    try {
        read(archive);
        return true;
    } catch (const CArchiveException& e) {
        // The error offset may equal the length, when data ran out at the very end, but may not
        // lie beyond it.
        EXPECT_LE(e.GetOffset(), archive.GetLength());
        return false;
    }
}

} // namespace

TEST(Mutation, DamagedCopiesAreReadOrRefused) {
    struct Golden {
        const char* file;
        Reader read;
    };
    const std::vector<Golden> goldens = {
        {"event-default.hex", ReadInto<CEquationValue>()},
        {"constant-1.hex", ReadInto<CEquationValue>()},
        {"event-handler.hex", ReadInto<CEquationValue>()},
        {"font-26645.hex", ReadInto<CFontValue>()},
        {"choice-empty.hex", ReadInto<CChoiceFmt>()},
        {"choice-red-blue.hex", ReadInto<CChoiceFmt>()},
        {"local-persistent.hex", ReadInto<CLocalFmt>()},
        {"layers-default.hex", ReadInto<CLayerFmt>()},
        {"anchors-empty.hex", ReadInto<CAnchorFmt>()},
        {"anchors-tip.hex", ReadInto<CAnchorFmt>()},
        {nullptr, ReadObjects},
    };
    // A fixed seed gives the same sequence on every run, so a copy that fails once fails again.
    std::mt19937 random(20261217);
    int copies = 0, refused = 0;
    for (const Golden& golden : goldens) {
        SCOPED_TRACE(golden.file ? golden.file : "object stream");
        const std::vector<BYTE> original = golden.file ? LoadFormFixture(golden.file) : ObjectStream();
        // The undamaged golden must be readable, otherwise the refusals counted below would prove
        // nothing.
        ASSERT_TRUE(ReadOrRefuse(golden.read, original));
        const auto tryCopy = [&](std::vector<BYTE> copy) {
            ++copies;
            if (!ReadOrRefuse(golden.read, std::move(copy))) ++refused;
        };
        // Every proper prefix is tried, from no bytes at all to one byte short of the whole.
        for (std::size_t length = 0; length < original.size(); ++length)
            tryCopy(std::vector<BYTE>(original.begin(), original.begin() + length));
        // Flips each bit once: bit 13, for example, is mask 0x20 of byte 1.
        for (std::size_t bit = 0; bit < original.size() * 8; ++bit) {
            std::vector<BYTE> copy = original;
            copy[bit / 8] ^= BYTE(1u << (bit % 8));
            tryCopy(copy);
        }
        for (int round = 0; round < 2000; ++round) {
            std::vector<BYTE> copy = original;
            // One to four bytes are overwritten. The same place may be hit twice, and the index
            // needs a golden of at least one byte, as it is taken modulo the size.
            const int changes = 1 + int(random() % 4);
            for (int i = 0; i < changes; ++i)
                copy[random() % copy.size()] = BYTE(random());
            // About half of the copies are also cut, to any length from zero up to the full size.
            if (random() % 2) copy.resize(random() % (copy.size() + 1));
            tryCopy(copy);
        }
    }
    // The eleven goldens give 22000 random copies alone, so a lower count means that the loops
    // stopped early.
    EXPECT_GT(copies, 5000);
    EXPECT_GT(refused, 0);
    std::printf("%d damaged copies, %d refused\n", copies, refused);
}
