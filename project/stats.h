#pragma once
// The project's statistics rows: one row per row of the workspace's file tree, with the words,
// resources, items and remaining (untranslated) words of each resource kind, summed up the tree.
//
// Every counter array is indexed by ResourceTypeCode (0 menu ... 10 accelerator table) and by
// kStatsTotal (11) for the row's total. A row that stands for no single resource (the total, a file,
// a kind) has kind kStatsTotal and gets the sums of the rows below it.
//
// No Qt here: the file view and the tests fill the rows from plain values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/resourcekey.h"

constexpr int kStatsTotal = TypeNone;
constexpr int kStatsKinds = kStatsTotal + 1;

// What a statistics row takes from its tree row.
struct CStatsTreeRow {
    std::string firstText;  // the first column (file name, kind name or resource)
    std::string secondText; // the second column (a file's folder)
    bool hasChildren = false;
    int level = 0;
};

class CStatsRow {
public:
    using Counters = std::array<int, kStatsKinds>;

    // A row of the tree. A resource row of kind k (0 .. 10) counts its words, resources and items under
    // k and under the total; a kind outside 0 .. 10 becomes kStatsTotal and counts nothing. A negative
    // level is taken as 0: only the "Project Total" row stands above the files.
    CStatsRow(const CStatsTreeRow& row, int kind, std::int32_t key, int words, int resources, int items);
    // The "Project Total" row: level -1, kind kStatsTotal, key 0, with children.
    CStatsRow();

    // Adds the words, resources and items of `other`, every kind and the total.
    void AddCounts(const CStatsRow& other);
    // Adds the remaining words of `other`, every kind and the total.
    void AddRemaining(const CStatsRow& other);
    // Every remaining count 0, then `count` under the row's kind and under the total.
    void SetRemaining(int count);
    // Remaining words × 100 / words of the kind (integer); 100 when the kind has no words. A kind index
    // outside 0 .. 11 reads the total.
    int GetRemainingPercent(int kind) const;

    const std::string& GetFirstText() const { return m_firstText; }
    const std::string& GetSecondText() const { return m_secondText; }
    bool HasChildren() const { return m_hasChildren; }
    int GetLevel() const { return m_level; }
    int GetKind() const { return m_kind; }
    std::int32_t GetKey() const { return m_key; }
    int GetWords(int kind) const { return m_words[Index(kind)]; }
    int GetResources(int kind) const { return m_resources[Index(kind)]; }
    int GetItems(int kind) const { return m_items[Index(kind)]; }
    int GetRemaining(int kind) const { return m_remaining[Index(kind)]; }

private:
    static std::size_t Index(int kind) {
        return std::size_t(kind >= 0 && kind < kStatsKinds ? kind : kStatsTotal);
    }

    std::string m_firstText;
    std::string m_secondText;
    bool m_hasChildren = false;
    int m_level = 0;
    int m_kind = kStatsTotal;
    std::int32_t m_key = 0;
    Counters m_words{};
    Counters m_resources{};
    Counters m_items{};
    Counters m_remaining{};
};

// The rows in tree order, the "Project Total" row first; it owns them. Two passes roll the counters up
// the tree with a stack of open ancestor rows: AddRow for each row then Finish (words, resources and
// items), and SetRemainingWords for each row in list order then FinishRemainingWords (remaining words).
class CStatsRowList {
public:
    // Appends the row (the first row also creates the "Project Total" row before it) and rolls the
    // counters of the row appended before it into its open ancestors.
    void AddRow(std::unique_ptr<CStatsRow> row);
    // Rolls the last row and every ancestor still open into the rows above them.
    void Finish();

    // Gives the row at `position` its remaining words (CStatsRow::SetRemaining) and rolls the remaining
    // words of the row before it into the open ancestors. Positions are visited in list order, from 0;
    // position 0 starts the pass again. An out-of-range or out-of-order position is ignored.
    void SetRemainingWords(std::size_t position, int count);
    // Rolls the last row's remaining words and every ancestor still open into the rows above them.
    void FinishRemainingWords();

    // Destroys every row.
    void Clear();
    std::size_t GetCount() const { return m_rows.size(); }
    bool IsEmpty() const { return m_rows.empty(); }
    const CStatsRow& GetRow(std::size_t position) const { return *m_rows[position]; }

private:
    using AddFn = void (CStatsRow::*)(const CStatsRow&);
    // Steps 2 and 3 of a pass, before the row of the given level joins the list (or is visited).
    void OpenAndClose(int level, CStatsRow& last, AddFn add);
    // Closes every open ancestor after `last`.
    void CloseAll(CStatsRow* last, AddFn add);

    std::vector<std::unique_ptr<CStatsRow>> m_rows;
    std::vector<CStatsRow*> m_open; // the open ancestors, innermost last
    std::size_t m_passPosition = 0; // the next position the remaining-word pass expects
};
