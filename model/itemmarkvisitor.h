#pragma once
// The marks "modified since the last save" that a resource's items keep (menu parts, accelerator
// entries, the strings of user-defined and version resources), told one by one: each kind walks its
// own items, so that a save can clear the marks and set them again when it fails.
class CItemMarkVisitor {
public:
    virtual ~CItemMarkVisitor() = default;
    // An item marked modified or not.
    virtual void Mark(bool& modified) = 0;
    // A string of a user-defined or version resource: not 0 when modified.
    virtual void Mark(int& modified) = 0;
};
