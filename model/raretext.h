#pragma once
// A text that most objects leave empty, held apart so that an empty one costs a single pointer.
#include <memory>
#include <string>

class CRareText {
public:
    CRareText() = default;
    CRareText(const CRareText& other) : text_(other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr) {}
    CRareText& operator=(const CRareText& other) {
        if (this != &other) {
            if (!other.text_)
                text_.reset();
            else if (text_)
                *text_ = *other.text_;
            else
                text_ = std::make_unique<std::string>(*other.text_);
        }
        return *this;
    }
    CRareText& operator=(std::string text) {
        if (text.empty())
            text_.reset();
        else if (text_)
            *text_ = std::move(text);
        else
            text_ = std::make_unique<std::string>(std::move(text));
        return *this;
    }

    const std::string& Get() const {
        static const std::string empty;
        return text_ ? *text_ : empty;
    }

private:
    std::unique_ptr<std::string> text_;
};

// A part of an object that most objects never fill, held apart so that an absent one costs a single
// pointer. Absent, it reads as a default-made part; the first Edit makes it. Once made it stays for
// the object's lifetime, so references to it stay valid.
template <class T>
class CRarePart {
public:
    CRarePart() = default;
    CRarePart(const CRarePart& other) : part_(other.part_ ? std::make_unique<T>(*other.part_) : nullptr) {}
    CRarePart& operator=(const CRarePart& other) {
        if (this == &other)
            return *this;
        if (other.part_)
            Edit() = *other.part_;
        else if (part_)
            *part_ = T();
        return *this;
    }

    const T& Get() const {
        static const T none{};
        return part_ ? *part_ : none;
    }
    T& Edit() {
        if (!part_)
            part_ = std::make_unique<T>();
        return *part_;
    }
    bool IsPresent() const { return part_ != nullptr; }

private:
    std::unique_ptr<T> part_;
};
