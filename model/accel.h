#pragma once
// Accelerator tables: each entry keeps its key and its option keywords as two translatable texts; the
// command id is not translated.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/resourceitem.h"
#include "model/resourceobject.h"
#include "model/transpiece.h"

class CRunContext;

class CArchive;

// Accelerator flag word bits.
enum : WORD {
    AccelVirtKey = 0x01,
    AccelNoInvert = 0x02,
    AccelShift = 0x04,
    AccelControl = 0x08,
    AccelAlt = 0x10
};

struct CVirtualKeyName {
    DWORD code;
    const char* name; // null for an empty slot
};

class CAccelItem : public CResourceItem {
public:
    CAccelItem(CResourceObject* owner, const CTextPiece& id);
    const char* GetClassName() const override { return "CAccelItem"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    bool IsTranslated() const override;
    bool IsSourceEqualsTarget() const override;
    virtual void SetLocked(bool on);
    virtual void SetSourceEqualsTarget(const CRunContext& run);
    virtual void SetFinalized(bool on);

    // The texts of a binary entry.
    bool SetSourceKey(WORD key, WORD flags);
    // The texts of a script entry: the key between its quotes and the options joined by ", ".
    void SetSourcePieces(const CTextPiece& key, const CTextPiece& flags);
    std::pair<WORD, WORD> GetSourceKey() const;
    std::pair<WORD, WORD> GetTargetKey() const;
    void SetTargetKey(const CRunContext& run, WORD key, WORD flags);
    bool SetTargetPieces(const CRunContext& run, const CTextPiece& key, const CTextPiece& flags);
    std::pair<CTextPiece, CTextPiece> GetSourcePieces() const;
    std::pair<CTextPiece, CTextPiece> GetTargetPieces() const;
    std::string GetRowSymbolOrText() const { return IdPiece.GetSymbolOrText(); }
    bool HasVirtKey(bool target) const { return FlagsContain(target, "VIRTKEY"); }
    bool HasShift(bool target) const { return FlagsContain(target, "SHIFT"); }
    bool HasControl(bool target) const { return FlagsContain(target, "CONTROL"); }
    bool HasAlt(bool target) const { return FlagsContain(target, "ALT"); }
    bool HasNoInvert(bool target) const { return FlagsContain(target, "NOINVERT"); }
    // The regenerated script's key and options: a key name or number stands bare, a character or a
    // caret key between double quotes (a bare key of one character counts as quoted); an entry without
    // options gets its comma before the new ones.
    void AddReplacements(IReplacementSet& set);
    // Whether the script writes a key between double quotes: one character or a caret key.
    static bool IsQuotedKey(const std::string& text);
    // The key between double quotes, a quote doubled and a backslash escaped.
    static std::string QuotedKey(const std::string& key);
    // Align: the counterpart's source key and flags become the targets.
    void AlignFrom(const CRunContext& run, const CAccelItem& counterpart);
    // Update: the previous version's translation, when it has one.
    void TakeOverFrom(const CRunContext& run, const CAccelItem& previous);

    static std::string FlagsText(WORD flags);
    static WORD FlagsFromText(const std::string& text);
    static std::string KeyText(WORD key, bool virtKey);
    // The key code of a key text; 0 for a caret key that CaretKeyCode refuses.
    static WORD KeyFromText(const std::string& text);
    // A key text that starts with a caret names a control character.
    static bool IsCaretKey(const std::string& text);
    // The control code of a caret key: a letter of either case after the caret gives the code of its
    // capital minus 64 ("^C" and "^c" give 3), and so do @ [ \ ] ^ _ (0 and 27 to 31). False for
    // any other text.
    static bool CaretKeyCode(const std::string& text, WORD& code);
    // True when `text` is no caret key or a valid one; otherwise false with the reason in `message`.
    static bool CheckKeyText(const std::string& text, std::string* message);
    // The 182 slots of virtual-key names.
    static const CVirtualKeyName* GetVirtualKeyTable();
    static constexpr int kVirtualKeySlots = 182;

    // Entry record as the system lays it out.
    BYTE entryFlags = 0;
    WORD entryKey = 0;
    WORD entryCommand = 0;
    CTextPiece IdPiece;
    CTransPiece KeyPiece;
    CTransPiece FlagsPiece;
    const CVirtualKeyName* VirtualKeyTable;
    bool modified = false;

private:
    bool FlagsContain(bool target, const char* word) const;
    void AddFlagsReplacement(IReplacementSet& set);
    void AddKeyReplacement(IReplacementSet& set);
    bool IsLockedEntry() const { return KeyPiece.IsLocked() || FlagsPiece.IsLocked(); }
};

class CAccelResource : public CResourceObject {
public:
    CAccelResource(int conditional, const CTextPiece& identifier);
    const char* GetClassName() const override { return "CAccelResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    CAccelItem* AddEntry(std::unique_ptr<CAccelItem> entry);

    void UpdateFlags() override;
    void SetLocked(bool on) override;
    void SetFinalized(bool on) override;
    void SetSourceEqualsTarget(const CRunContext& run) override;
    void Align(CResourceObject& translated, CUpdateList& counts, bool coordinatesOnly) override;
    bool Leverage(const CRunContext&, ILeverageMemory&) override { return true; }
    void UpdateFrom(CResourceObject& previous, CUpdate& update) override;
    void PseudoTranslate(IPseudoTranslator&) override {}
    void Untranslate(const CRunContext& run) override;
    void CountWords(CWordCountMap&) override {}
    int GetWordCount(bool) override { return 0; }
    int GetItemCount() const override { return int(Entries.size()); }
    void VisitItemMarks(CItemMarkVisitor& visitor) override;
    int GetChangedWordCount() override { return 0; }
    bool HasTranslation(IProjectStorage* storage) override;
    void AddToMemory(ILeverageMemory&) override {}
    void QualityCheck(CQA&) override {}
    void NumberItems(CItemCounters& counters) override;
    bool IsSameResource(const CResourceObject& other) const override;
    int GetMatchScore(const CResourceObject& other, const CFileTable& files) const override;
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override { return nullptr; }
    void AddReplacements(IReplacementSet& set) override;

    std::vector<std::unique_ptr<CAccelItem>> Entries;
};
