/*
 * Stores cell texts as views into arenas that the same object owns. Adding and replacing both go
 * through Keep(), which copies the characters; moving and appending hand over whole arenas, so
 * existing views stay valid. A view may be used only as long as the arena behind it lives.
 */
#include "platform/core/outputtexts.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "platform/core/arena.h"

COutputTexts::COutputTexts() = default;

COutputTexts::COutputTexts(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        push_back(text);
}

COutputTexts::COutputTexts(COutputTexts&& other) noexcept
    : m_arenas(std::move(other.m_arenas)), m_texts(std::move(other.m_texts)) {
    // A moved-from deque has no promised content, so it is emptied explicitly.
    other.clear();
}

COutputTexts& COutputTexts::operator=(COutputTexts&& other) noexcept {
    if (this != &other) {
        // The old views go before the arenas they point into.
        m_texts = std::move(other.m_texts);
        m_arenas = std::move(other.m_arenas);
        other.clear();
    }
    return *this;
}

COutputTexts::~COutputTexts() = default;

std::string_view COutputTexts::Keep(std::string_view text) {
    // Empty texts take no arena space, so a table can hold texts and yet have no arena.
    if (text.empty()) return {};
    if (m_arenas.empty()) m_arenas.push_back(std::make_unique<CArena>());
    // Alignment 1 packs the characters closely; no terminating zero is stored, so the length must
    // travel with the view.
    char* const kept = static_cast<char*>(m_arenas.back()->Allocate(text.size(), 1));
    std::memcpy(kept, text.data(), text.size());
    return {kept, text.size()};
}

void COutputTexts::push_back(std::string_view text) {
    m_texts.push_back(Keep(text));
}

void COutputTexts::Set(std::size_t index, std::string_view text) {
    // The index is not checked: it must be below size().
    m_texts[index] = Keep(text);
}

void COutputTexts::Append(COutputTexts&& other) {
    if (&other == this) return;
    if (m_texts.empty() && m_arenas.empty()) {
        *this = std::move(other);
        return;
    }
    m_texts.insert(m_texts.end(), other.m_texts.begin(), other.m_texts.end());
    // The arena that takes new texts stays the last.
    m_arenas.insert(m_arenas.begin(), std::make_move_iterator(other.m_arenas.begin()),
                    std::make_move_iterator(other.m_arenas.end()));
    other.clear();
}

void COutputTexts::clear() {
    m_texts.clear();
    m_arenas.clear();
}
