#pragma once
// Every entry of a STRINGTABLE block (or of a string block of a binary module) is a resource of its
// own whose one text is the entry's string; a #define whose value is a quoted string is the same kind
// of resource with its own text unit, a state byte and a tie-break in matching.
#include <memory>
#include <string>

#include "model/resourceobject.h"
#include "model/transpiece.h"

class CRunContext;

class CArchive;

class CStringTableString : public CResourceObject {
public:
    CStringTableString(int conditional, const CTextPiece& identifier, const CTextPiece& text);
    ~CStringTableString() override = default;

    const char* GetClassName() const override { return "CStringTableString"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    void UpdateFlags() override;
    // {file id * 2 + conditional bit, number within kind, type code, ...}.
    CResourceKey GetKey() const override;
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
    int GetItemCount() const override { return 0; }
    int GetChangedWordCount() override;
    void VisitTexts(CResourceTextVisitor& visitor) override;
    bool HasTranslation(IProjectStorage*) override { return m_text.IsTranslated(); }
    void AddToMemory(ILeverageMemory& memory) override;
    void QualityCheck(CQA& checker) override;
    void NumberItems(CItemCounters& counters) override;
    bool IsSameResource(const CResourceObject& other) const override;
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override;
    void AddReplacements(IReplacementSet& set) override;
    // Stores a typed translation (a Locked text keeps its target).
    virtual void ApplyUpdate(const CRunContext& run, const CTextPiece& target);

    // The source text has a hotkey (the translation and the symbol are not looked at).
    bool HasHotkey() const;
    // The shown text (the translation when translated) holds a printf-style parameter.
    bool HasFormatParams() const;

    CTransPiece& GetText() { return m_text; }
    const CTransPiece& GetText() const { return m_text; }

    // Where a binary module keeps the entry (all 0 for a script entry), held apart with the resource's
    // binary origin: a script's entries have neither.
    const BinaryStringRecord& GetBinaryRecord() const { return GetBinaryStringRecord(); }
    BinaryStringRecord& EditBinaryRecord() { return EditBinaryStringRecord(); }
    void SetBinaryRecord(const BinaryStringRecord& record) { SetBinaryStringRecord(record); }

protected:
    // The text unit of leverage, update and memory collection.
    virtual int GetTextUnit() const { return TextStringTable; }

    CTransPiece m_text;
};

class CHashDefineResource : public CStringTableString {
public:
    CHashDefineResource(int conditional, const CTextPiece& identifier, const CTextPiece& text);

    const char* GetClassName() const override { return "CHashDefineResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    // Candidates with the same state win ties (+1 on a score of 0xC0 or more).
    int GetMatchScore(const CResourceObject& other, const CFileTable& files) const override;
    int GetHighestMatchScore() const override { return CStringTableString::GetHighestMatchScore() + 1; }
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override;

    // 1 once the script refers to the symbol.
    BYTE GetState() const { return m_state; }
    void SetState(BYTE value) { m_state = value; }

protected:
    int GetTextUnit() const override { return TextHashDefine; }

private:
    BYTE m_state = 0;
};
