#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/atomtable.h"

namespace {

std::string AtomTestName(int i) {
    return "name " + std::to_string(i);
}

} // namespace

// What a name's number is: the same name gives the same number however often it is entered, the
// empty name is none, a name as long as the table keeps is kept while a longer one is refused, and once
// the table is full a new name is refused while the names in it keep their numbers.
TEST(AtomTable, ANameKeepsItsNumberAndTheTableRefusesWhatItDoesNotKeep) {
    CAtomTable table(8, 3);
    const CAtomTable::Atom dana = table.Add("Dana");
    EXPECT_NE(dana, CAtomTable::kNone);
    EXPECT_EQ(table.Add(std::string("Dana")), dana);
    EXPECT_NE(table.Add("dana"), dana); // names are told apart by every byte
    EXPECT_EQ(table.Add(""), CAtomTable::kNone);
    EXPECT_EQ(table.NameOf(CAtomTable::kNone), "");

    const CAtomTable::Atom longest = table.Add("12345678");
    EXPECT_EQ(table.NameOf(longest), "12345678");
    EXPECT_EQ(table.Add("123456789"), CAtomTable::kNone);

    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.Add("Eli"), CAtomTable::kNone);
    EXPECT_EQ(table.Add("Dana"), dana);
    EXPECT_EQ(table.NameOf(dana), "Dana");
    EXPECT_EQ(table.Count(), 3u);
}

// The names live in blocks that the table adds as it grows: every number still reads as its name after
// many more names were entered, and entering a name again gives its first number.
TEST(AtomTable, EveryNumberReadsItsNameAfterTheTableGrew) {
    constexpr int kNames = 5000;
    CAtomTable table(CAtomTable::kProcessMaxLength, CAtomTable::kProcessMaxCount);
    std::vector<CAtomTable::Atom> atoms;
    std::vector<const std::string*> firstRead;
    for (int i = 0; i < kNames; ++i) {
        atoms.push_back(table.Add(AtomTestName(i)));
        firstRead.push_back(&table.NameOf(atoms.back()));
    }
    for (int i = 0; i < kNames; ++i) {
        EXPECT_EQ(table.NameOf(atoms[i]), AtomTestName(i)) << i;
        EXPECT_EQ(&table.NameOf(atoms[i]), firstRead[i]) << i; // a name never moves
        EXPECT_EQ(table.Add(AtomTestName(i)), atoms[i]) << i;
    }
    EXPECT_EQ(table.Count(), std::size_t(kNames));
    // A long name reads back whole.
    const std::string longName(CAtomTable::kProcessMaxLength, 'x');
    EXPECT_EQ(table.NameOf(table.Add(longName)), longName);
}

// Four threads enter the same names at once, each in its own order, reading names back while others
// enter theirs: each name gets one number, the same on every thread, and every number reads its name.
TEST(AtomTable, ThreadsEnteringTheSameNamesAtOnceGetTheSameNumbers) {
    constexpr int kThreads = 4;
    constexpr int kNames = 2000;
    CAtomTable table(CAtomTable::kProcessMaxLength, CAtomTable::kProcessMaxCount);
    std::vector<std::vector<CAtomTable::Atom>> atoms(kThreads, std::vector<CAtomTable::Atom>(kNames));
    std::vector<int> misread(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < kNames; ++n) {
                const int i = t % 2 ? kNames - 1 - n : n;
                atoms[t][i] = table.Add(AtomTestName(i));
                if (table.NameOf(atoms[t][i]) != AtomTestName(i)) ++misread[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(table.Count(), std::size_t(kNames));
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(misread[t], 0) << t;
        EXPECT_EQ(atoms[t], atoms[0]) << t;
    }
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ(table.NameOf(atoms[0][i]), AtomTestName(i)) << i;
}
