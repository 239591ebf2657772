#pragma once
// The order of the workspace trees' sibling rows (and of the editors' grids): texts with a leading
// number first, by value (a number as atoi reads it; 0 counts as none); then texts without one, in the
// locale's case-sensitive order; the rows "Conditional Resource(s)" and then "Dependents" last.
#include <QCollator>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class CSftTree;

// What a text sorts by, made once per text so that a sort of many rows stays fast.
struct CItemSortKey {
    int rank = 0; // 0 ordinary, 1 "Conditional Resource(s)", 2 "Dependents"
    long number = 0;
    QCollatorSortKey collation;
};

class CItemOrder {
public:
    CItemOrder();
    CItemSortKey MakeKey(const QString& text) const;
    // The key of a text given as UTF-8 bytes (an identifier as the store keeps it); a text with a
    // leading number is read without a conversion.
    CItemSortKey MakeKey(const std::string& utf8) const;
    // The number a text given as UTF-8 sorts by when it sorts by its leading number alone (its key is
    // that number's); 0 when it sorts by its rank or its collation.
    long NumberKey(std::string_view utf8) const;
    // Negative, 0 or positive as a sorts before, with or after b.
    static int Compare(const CItemSortKey& a, const CItemSortKey& b);
    int operator()(const QString& a, const QString& b) const { return Compare(MakeKey(a), MakeKey(b)); }

private:
    QString m_conditional;
    QString m_dependents;
    std::string m_conditionalUtf8;
    std::string m_dependentsUtf8;
    QCollator m_collator;
    // The key of the empty text, standing for the collation of a key that never compares by it.
    QCollatorSortKey m_noCollation;
};

// The places of texts in item order, given their keys: the index of the first text, then of the second,
// and so on; texts that sort alike keep their order.
std::vector<std::size_t> ItemOrderOf(const std::vector<CItemSortKey>& keys);
// The same for texts that all sort by their numbers alone (NumberKey), given those numbers.
std::vector<std::size_t> NumberOrderOf(const std::vector<long>& numbers);

// The plain compare function of two sibling texts.
int ItemSort(const QString& a, const QString& b);

// Sorts the rows of the tree below `start` (-1: the top-level rows) by the texts of `column` in item
// order; `recursive` sorts every level below too, deepest first.
void SortByItemOrder(CSftTree& tree, int start, int column, bool recursive);
