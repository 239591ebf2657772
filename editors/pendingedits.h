#pragma once
// IPendingEdits: a view that can hold an edit not yet stored (an open in-place editor, a maximum length
// typed but not applied). Its document asks it to store them before it closes.
class IPendingEdits {
public:
    // Stores what is pending, as Enter would.
    virtual void StorePendingEdits() = 0;

protected:
    ~IPendingEdits() = default;
};
