#pragma once
// A text that most objects leave empty, held apart so that an empty one costs a single pointer.
#include <memory>
#include <string>

class CRareText {
public:
    CRareText() = default;
    CRareText(const CRareText& other)
        : m_text(other.m_text ? std::make_unique<std::string>(*other.m_text) : nullptr) {}
    CRareText& operator=(const CRareText& other) {
        if (this != &other) {
            if (!other.m_text)
                m_text.reset();
            else if (m_text)
                *m_text = *other.m_text;
            else
                m_text = std::make_unique<std::string>(*other.m_text);
        }
        return *this;
    }
    CRareText& operator=(std::string text) {
        if (text.empty())
            m_text.reset();
        else if (m_text)
            *m_text = std::move(text);
        else
            m_text = std::make_unique<std::string>(std::move(text));
        return *this;
    }

    const std::string& Get() const {
        static const std::string empty;
        return m_text ? *m_text : empty;
    }

private:
    std::unique_ptr<std::string> m_text;
};

// A part of an object that most objects never fill, held apart so that an absent one costs a single
// pointer. Absent, it reads as a default-made part; the first Edit makes it. Once made it stays for
// the object's lifetime, so references to it stay valid.
template <class T> class CRarePart {
public:
    CRarePart() = default;
    CRarePart(const CRarePart& other) : m_part(other.m_part ? std::make_unique<T>(*other.m_part) : nullptr) {}
    CRarePart& operator=(const CRarePart& other) {
        if (this == &other) return *this;
        if (other.m_part)
            Edit() = *other.m_part;
        else if (m_part)
            *m_part = T();
        return *this;
    }

    const T& Get() const {
        static const T none{};
        return m_part ? *m_part : none;
    }
    T& Edit() {
        if (!m_part) m_part = std::make_unique<T>();
        return *m_part;
    }
    bool IsPresent() const { return m_part != nullptr; }

private:
    std::unique_ptr<T> m_part;
};
