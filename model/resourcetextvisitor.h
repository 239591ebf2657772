#pragma once
// The translatable texts a resource holds, told one by one: each kind walks its own pieces and calls
// the visitor for every text that can be searched and replaced, in the order the resource shows them.
#include <string>

#include "model/resourcekey.h"

class CTransPiece;
class CMenuPart;
class CUserResourceString;
class CDlgInitString;

class CResourceTextVisitor {
public:
    virtual ~CResourceTextVisitor() = default;
    // A text of the resource itself or of one of its items; `itemId` is the item's identifier, empty
    // where the text belongs to no item.
    virtual void Text(CTransPiece& piece, const CResourceKey& key, const std::string& itemId) = 0;
    // A menu item or popup with a text; `itemId` is the item's identifier, empty for a popup.
    virtual void MenuPart(CMenuPart& part, const std::string& itemId) = 0;
    // A text of a user-defined resource or a version value; `name` is the value's name, empty for none.
    virtual void UserString(CUserResourceString& text, const std::string& name) = 0;
    // A DLGINIT entry that holds a text.
    virtual void DlgInitEntry(CDlgInitString& entry) = 0;
};
