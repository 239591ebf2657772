// Quality checks and hotkey counts of menu parts.
#include <set>

#include "model/dialogitem.h"
#include "model/logging.h"
#include "model/menu.h"

// Runs for the text of one part only; CMenuPopup::QualityCheck does the walk over the children.
// The general text check is unconditional, while the hotkey format check below depends on the
// checker's option.
void CMenuPart::CheckOwnText(CQA& checker) const {
    const std::string suffix = GetOwner() ? resmodel::MessageSuffix(*GetOwner()) : std::string();
    const CResourceKey key = GetKey();
    checker.CheckText(key, suffix, text.GetSource(), &text.GetTarget());
    if (!checker.hotkeyFormat) return;
    // Only a text in a double-byte language can fail, and only when it has a hotkey: a text
    // without one passes.
    auto badFormat = [](const CTextPiece& piece) {
        if (!IsDbcsLanguage(piece.GetLanguage())) return false;
        const CHotkey hotkey = GetHotkey(piece.GetSymbolOrText());
        return !hotkey.key.empty() && !hotkey.format;
    };
    if (!checker.noSourceErrors && badFormat(text.GetSource()))
        checker.ReportFinding("Invalid Hot Key Format\n" + suffix, key, text.GetSource().GetLanguage());
    // The translated half runs even when only the source files are checked.
    if (text.IsTranslated() && badFormat(text.GetTarget()))
        checker.ReportFinding("Invalid Hot Key Format\n" + suffix, key, text.GetTarget().GetLanguage());
}

void CMenuPart::QualityCheck(CQA& checker) {
    CheckOwnText(checker);
}

void CMenuPopup::QualityCheck(CQA& checker) {
    // The root's own text is left out of the check, but its children are still walked.
    if (!IsRoot) CheckOwnText(checker);
    const std::string suffix = GetOwner() ? resmodel::MessageSuffix(*GetOwner()) : std::string();
    const CResourceKey key = GetKey();
    // Both sets are local to this call, so hotkeys clash only among direct children of one popup;
    // a nested popup competes here with its own title and gets fresh sets for its contents.
    std::set<std::string> source, shownSoFar;
    for (auto& child : Children) {
        child->QualityCheck(checker);
        // Placed after the recursive call, so nested parts are checked even with the shortcut
        // check off.
        if (!checker.menuShortcuts) continue;
        if (!checker.noSourceErrors) {
            const std::string h = GetHotkey(child->text.GetText()).key;
            // A failed insert means an earlier sibling has the key: for F, E, F the third child is
            // reported, and a further F would be reported again.
            if (!h.empty() && !source.insert(h).second)
                checker.ReportFinding(
                    resmodel::Format("Clashing hotkey (%s) in original popup menu", h.c_str()) + suffix, key,
                    child->text.GetSource().GetLanguage());
        }
        if (!checker.sourceOnly) {
            // The hotkey as the translated menu shows it, compared with those of the earlier children.
            const CTextPiece& shown =
                child->IsTranslated() ? child->text.GetTarget() : child->text.GetSource();
            const std::string h = GetHotkey(shown.GetSymbolOrText()).key;
            if (!h.empty() && !shownSoFar.insert(h).second)
                checker.ReportFinding(
                    resmodel::Format("Clashing hotkey (%s) in translated popup menu", h.c_str()) + suffix,
                    key, shown.GetLanguage());
        }
    }
}

int CMenuItem::CountHotkeys() const {
    return GetHotkey(text.GetText()).key.empty() ? 0 : 1;
}

int CMenuPopup::CountHotkeys() const {
    // The popup's own title counts too: a title with a hotkey over two items, one of them with a
    // hotkey, gives 2.
    int n = GetHotkey(text.GetText()).key.empty() ? 0 : 1;
    for (const auto& c : Children)
        n += c->CountHotkeys();
    return n;
}
