#pragma once
// Menus: the tree of parts (items and popups, each with one translatable text) and the menu resource
// that owns it through a root popup and builds it while a script or a module is read.
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/arenascope.h"
#include "model/resourceitem.h"
#include "model/resourceobject.h"
#include "model/transpiece.h"
#include "platform/peresource/resourcelimits.h"

class CRunContext;

class CArchive;

class CMenuResource;
class CMenuPopup;

// Thrown inside menu alignment when the translated menu's structure differs; always caught inside the
// menu resource.
class CMenuTranslationException {};

class CMenuPart : public CResourceItem {
public:
    ~CMenuPart() override = default;
    // A part of kind T, made in the arena in force (see CArenaScope), else on the heap.
    template <class T, class... Args> static std::unique_ptr<T> Make(Args&&... args) {
        static_assert(std::is_base_of_v<CMenuPart, T>);
        CArena* arena = CArenaScope::Current();
        if (!arena) return std::make_unique<T>(std::forward<Args>(args)...);
        T* made = ::new (arena->Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        static_cast<CMenuPart*>(made)->m_inArena = true;
        return std::unique_ptr<T>(made);
    }
    // Every delete of a part: the memory of one made in an arena stays with the arena. A part made by
    // `new` comes from this class's own allocation function (see CResourceObject).
    static void* operator new(std::size_t size);
    static void operator delete(CMenuPart* part, std::destroying_delete_t);
    // Frees the memory of a part whose constructor threw.
    static void operator delete(void* memory);
    const char* GetClassName() const override { return "CMenuPart"; }

    bool IsTranslated() const override = 0;
    bool IsSourceEqualsTarget() const override = 0;
    virtual bool Align(CMenuPart& counterpart, CUpdateList& list) = 0;
    virtual bool UpdateFrom(CMenuPart& previous, CUpdate& update) = 0;
    virtual bool Leverage(const CRunContext& run, ILeverageMemory& memory) = 0;
    virtual void QualityCheck(CQA& checker);
    virtual void CountWords(CWordCountMap& map) = 0;
    virtual int GetWordCount(bool all) const = 0;
    virtual int CountParts() const = 0;
    virtual int GetChangedWordCount() const = 0;
    virtual void AddToMemory(ILeverageMemory& memory) = 0;
    virtual void Untranslate() = 0;
    virtual void AddReplacement(IReplacementSet& set) = 0;
    virtual void PseudoTranslate(IPseudoTranslator& translator) = 0;
    virtual bool IsSame(const CMenuPart& other) const = 0;
    virtual bool IsSameKind(const CMenuPart& other) const = 0;
    virtual int CountHotkeys() const = 0;
    virtual bool IsLocked() const = 0;
    virtual bool IsLeveraged() const { return text.IsLeveraged(); }
    virtual bool IsFinalized() const = 0;
    virtual void SetSourceEqualsTarget(const CRunContext& run) = 0;
    virtual void SetLocked(bool on) = 0;
    virtual void SetFinalized(bool on) = 0;

    // The editor's way to set a typed translation (a Locked text keeps its target).
    void ApplyUpdate(const CRunContext& run, const CTextPiece& target);
    // The union of the flags of the parts below (top set: this part's own text is left out); a part
    // without any flag stands as Untranslated; separators add nothing.
    CFlags CollectFlags(bool top) const;
    CMenuResource* GetMenu() const;

    bool modified = false;
    const bool isPopup;

private:
    bool m_inArena = false; // made by Make in an arena

public:
    CTransPiece text;
    // Template fields of a part imported from a binary module; 0 for parts read from scripts.
    DWORD MenuType = 0;
    DWORD MenuState = 0;
    DWORD MenuId = 0;
    DWORD MenuOption = 0;
    DWORD MenuHelpId = 0;

protected:
    CMenuPart(CResourceObject* owner, const CTextPiece& piece, bool popup);
    // The steps on the part's own text that items and popups share.
    bool AlignOwn(CMenuPart& counterpart, CUpdateList& list);
    bool UpdateOwn(CMenuPart& previous, CUpdate& update);
    bool LeverageOwn(const CRunContext& run, ILeverageMemory& memory);
    void CheckOwnText(CQA& checker) const;
    int TextUnit() const { return isPopup ? TextMenuPopup : TextMenuItem; }
};

class CMenuItem : public CMenuPart {
public:
    CMenuItem(CResourceObject* owner, const CTextPiece& id, const CTextPiece& piece);
    const char* GetClassName() const override { return "CMenuItem"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    bool IsTranslated() const override { return text.IsTranslated(); }
    bool IsSourceEqualsTarget() const override { return text.TestFlags(SourceEqualsTarget); }
    bool Align(CMenuPart& counterpart, CUpdateList& list) override;
    bool UpdateFrom(CMenuPart& previous, CUpdate& update) override;
    bool Leverage(const CRunContext& run, ILeverageMemory& memory) override;
    void CountWords(CWordCountMap& map) override { text.CountWords(map); }
    int GetWordCount(bool all) const override { return text.GetWordCount(all); }
    int CountParts() const override { return 1; }
    int GetChangedWordCount() const override { return text.GetChangedWordCount(); }
    void AddToMemory(ILeverageMemory& memory) override { text.AddToMemory(memory, TextMenuItem); }
    void Untranslate() override;
    void AddReplacement(IReplacementSet& set) override { text.AddReplacement(set); }
    void PseudoTranslate(IPseudoTranslator& translator) override { text.PseudoTranslate(translator); }
    bool IsSame(const CMenuPart& other) const override;
    bool IsSameKind(const CMenuPart& other) const override;
    int CountHotkeys() const override;
    bool IsLocked() const override { return text.IsLocked(); }
    bool IsFinalized() const override { return text.IsFinalized(); }
    void SetSourceEqualsTarget(const CRunContext& run) override;
    void SetLocked(bool on) override;
    void SetFinalized(bool on) override;
    // In a menu imported from a binary module, as its template marks it; in a menu read from a script,
    // an item without an identifier, which only MENUITEM SEPARATOR makes.
    virtual bool IsSeparator() const;

    std::string GetIdText() const { return IdPiece.GetSymbolOrText(); }

    CTextPiece IdPiece;
};

class CMenuPopup : public CMenuPart {
public:
    CMenuPopup(CResourceObject* owner, const CTextPiece& piece);
    ~CMenuPopup() override;
    const char* GetClassName() const override { return "CMenuPopup"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    CMenuItem* AddItem(const CTextPiece& id, const CTextPiece& piece);
    CMenuPopup* AddPopup(const CTextPiece& piece);
    // Removes from the stack every open popup below this one (deepest first).
    void RemoveOpenDescendants(std::vector<CMenuPopup*>& stack);

    bool IsTranslated() const override;
    bool IsSourceEqualsTarget() const override;
    bool Align(CMenuPart& counterpart, CUpdateList& list) override;
    bool UpdateFrom(CMenuPart& previous, CUpdate& update) override;
    bool Leverage(const CRunContext& run, ILeverageMemory& memory) override;
    void QualityCheck(CQA& checker) override;
    void CountWords(CWordCountMap& map) override;
    int GetWordCount(bool all) const override;
    int CountParts() const override;
    int GetChangedWordCount() const override;
    void AddToMemory(ILeverageMemory& memory) override;
    void Untranslate() override;
    void AddReplacement(IReplacementSet& set) override;
    void PseudoTranslate(IPseudoTranslator& translator) override;
    bool IsSame(const CMenuPart& other) const override;
    bool IsSameKind(const CMenuPart& other) const override;
    int CountHotkeys() const override;
    bool IsLocked() const override;
    bool IsFinalized() const override;
    void SetSourceEqualsTarget(const CRunContext& run) override;
    void SetLocked(bool on) override;
    void SetFinalized(bool on) override;

    CTextPiece Extent;
    std::vector<std::unique_ptr<CMenuPart>> Children;
    bool IsRoot = false;

private:
    void WriteOwnBody(CArchive& ar) const;
    DWORD ReadOwnBody(CArchive& ar);
};

class CMenuResource : public CResourceObject {
public:
    CMenuResource(int conditional, const CTextPiece& identifier);
    ~CMenuResource() override;
    const char* GetClassName() const override { return "CMenuResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    // Popups nest this deep at most below the menu itself. A parse or an import leaves a deeper popup
    // out with everything it holds, a save writes no deeper one and an open takes a deeper one as
    // damage: every menu a project holds is one its file can hold and give back.
    static constexpr int kMaxPopupDepth = kMaxMenuPopupDepth;

    CMenuPopup* GetRootPopup() const { return m_root.get(); }
    // Null inside a popup that is left out for its depth.
    CMenuItem* AddItem(const CTextPiece& id, const CTextPiece& piece);
    // Null for a popup left out for its depth (and for every popup inside it).
    CMenuPopup* BeginPopup(const CTextPiece& piece);
    // True at the menu's own end.
    bool EndPopup(const CTextPiece& closing, const CFileTable& files);
    // The popups left out for their depth that are still open (the outermost counts 1).
    int GetSkippedPopupDepth() const { return m_skippedPopups; }
    void ResetPopupStack();
    const std::vector<CMenuPopup*>& GetPopupStack() const { return m_popupStack; }
    int GetPopupDepth() const { return m_popupDepth; }

    void UpdateFlags() override;
    void SetLocked(bool on) override;
    void SetFinalized(bool on) override;
    void SetSourceEqualsTarget(const CRunContext& run) override;
    void Align(CResourceObject& translated, CUpdateList& counts, bool coordinatesOnly) override;
    bool Leverage(const CRunContext& run, ILeverageMemory& memory) override;
    void UpdateFrom(CResourceObject& previous, CUpdate& update) override;
    void PseudoTranslate(IPseudoTranslator& translator) override;
    void Untranslate(const CRunContext& run) override;
    void CountWords(CWordCountMap& map) override;
    int GetWordCount(bool all) override;
    int GetItemCount() const override;
    int GetChangedWordCount() override;
    void VisitTexts(CResourceTextVisitor& visitor) override;
    void VisitItemMarks(CItemMarkVisitor& visitor) override;
    bool HasTranslation(IProjectStorage* storage) override;
    void AddToMemory(ILeverageMemory& memory) override;
    void QualityCheck(CQA& checker) override;
    void NumberItems(CItemCounters& counters) override;
    bool IsSameResource(const CResourceObject& other) const override;
    int GetMatchScore(const CResourceObject& other, const CFileTable& files) const override;
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override;
    void AddReplacements(IReplacementSet& set) override;

    // Template header of a menu imported from a binary module: 0 MENU, 1 MENUEX.
    WORD TemplateVersion = 0;
    DWORD TemplateHelpId = 0;
    DWORD TemplateOffset = 0;

private:
    std::unique_ptr<CMenuPopup> m_root;
    std::vector<CMenuPopup*> m_popupStack; // the root, then the popups still open (not owned)
    int m_popupDepth = 0;
    int m_skippedPopups = 0;
};
