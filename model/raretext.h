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
