#pragma once
// The texts of an output table's cells, kept one after another in arenas of their own. A run over a big
// project makes millions of cell texts: made one by one they are freed one by one, and the heap's
// gathering of the freed pieces then held the window for a fifth of a second at the next command. Here
// they go back as a few blocks when the texts go.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

class CArena;

class COutputTexts {
public:
    COutputTexts();
    COutputTexts(std::initializer_list<std::string_view> texts);
    COutputTexts(COutputTexts&& other) noexcept;
    COutputTexts& operator=(COutputTexts&& other) noexcept;
    ~COutputTexts();

    std::size_t size() const { return m_texts.size(); }
    bool empty() const { return m_texts.empty(); }
    std::string_view operator[](std::size_t index) const { return m_texts[index]; }
    void push_back(std::string_view text);
    // The text at `index` becomes `text`; the one it held stays in its arena until the texts go.
    void Set(std::size_t index, std::string_view text);
    // Appends the texts of `other`, which is left empty (its arenas come along: nothing is copied).
    void Append(COutputTexts&& other);
    void clear();

private:
    std::string_view Keep(std::string_view text);

    std::vector<std::unique_ptr<CArena>> m_arenas; // the last one takes new texts
    std::deque<std::string_view> m_texts;
};
