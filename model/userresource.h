#pragma once
// User-defined resources: a list of strings when read from a script (text form), a block of raw bytes
// when imported from a binary module (binary form); and the translatable string item that text-form
// user resources and version information share.
#include <memory>
#include <optional>
#include <vector>

#include "model/resourceitem.h"
#include "model/resourceobject.h"
#include "model/transpiece.h"

class CRunContext;

class CArchive;

class CUserResourceString : public CResourceItem {
public:
    explicit CUserResourceString(CResourceObject* owner);
    CUserResourceString(CResourceObject* owner, const CTextPiece& text);
    const char* GetClassName() const override { return "CUserResourceString"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    bool IsTranslated() const override { return piece.IsTranslated(); }
    bool IsSourceEqualsTarget() const override { return piece.TestFlags(SourceEqualsTarget); }
    virtual void AddReplacement(IReplacementSet& set) { piece.AddReplacement(set); }
    virtual void AlignFrom(const CTransPiece& counterpart, CUpdateList& list);
    virtual bool Leverage(const CRunContext& run, ILeverageMemory& memory, int kind);
    virtual bool TakeOverFrom(const CTransPiece& previous, CUpdate& update, int kind);
    virtual void PseudoTranslate(IPseudoTranslator& translator) { piece.PseudoTranslate(translator); }
    virtual void CountWords(CWordCountMap& map);
    virtual int GetWordCount(bool all) const { return piece.GetWordCount(all); }
    virtual int GetChangedWordCount() const { return piece.IsLocked() ? 0 : piece.GetChangedWordCount(); }
    virtual void AddToMemory(ILeverageMemory& memory, int kind) { piece.AddToMemory(memory, kind); }

    // The editor's way to set a translation (a Locked piece keeps its target).
    void ApplyUpdate(const CRunContext& run, const CTextPiece& target);
    // Replaces the piece by a fresh one over a copy of `source` (no flags, no target).
    void SetSource(const CTextPiece& source);

    int modified = 0;
    CTransPiece piece;
};

class CUserResource : public CResourceObject {
public:
    CUserResource(int conditional, const CTextPiece& identifier, const CTextPiece& typeName);
    const char* GetClassName() const override { return "CUserResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    // Text form: one string per string token of the body.
    CUserResourceString* AddString(const CTextPiece& text);
    bool IsBinary() const { return !m_fromScript; }
    // Binary form: the module's bytes (the import clears the from-script flag).
    void SetSourceData(std::vector<BYTE> bytes) override { SourceData = std::move(bytes); }
    std::vector<BYTE> GetDataBytes(bool target) const override {
        const std::optional<std::vector<BYTE>>& data = target ? TargetData : SourceData;
        return data ? *data : std::vector<BYTE>();
    }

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
    int GetWordCount(bool) override { return 0; }
    int GetItemCount() const override { return IsBinary() ? 1 : int(Strings.size()); }
    int GetChangedWordCount() override;
    void VisitTexts(CResourceTextVisitor& visitor) override;
    void VisitItemMarks(CItemMarkVisitor& visitor) override;
    bool HasTranslation(IProjectStorage* storage) override;
    void AddToMemory(ILeverageMemory& memory) override;
    void QualityCheck(CQA&) override {}
    void NumberItems(CItemCounters& counters) override;
    bool IsSameResource(const CResourceObject& other) const override;
    int GetMatchScore(const CResourceObject& other, const CFileTable& files) const override;
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override;
    void AddReplacements(IReplacementSet& set) override;

    // Binary form: stores the target in the project's storage object.
    virtual void SaveTarget(IProjectStorage* store);
    // Makes the data of one side available (side 1: the target, a copy of the source when there is
    // none; side 0: the source, from the storage object when the resource has none).
    virtual void PrepareData(IProjectStorage* store, int side);
    bool CompareData(IProjectStorage* store);

    std::vector<std::unique_ptr<CUserResourceString>> Strings;
    CTextPiece TypeName;
    std::optional<std::vector<BYTE>> TargetData;
    std::optional<std::vector<BYTE>> SourceData;
};
