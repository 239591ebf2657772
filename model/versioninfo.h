#pragma once
// Version information: StringFileInfo blocks (one per language and code page, thirteen named value
// slots each), the VarFileInfo translation list and the fixed part of a module's version resource.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/userresource.h"

class CRunContext;

class CArchive;

constexpr int kVersionStringSlots = 13;

// The name of slot i with its double quotes ("\"CompanyName\""); empty outside 0..12.
std::string GetVersionStringName(int slot);

class CVersionStringBlock : public CResourceItem {
public:
    CVersionStringBlock(CResourceObject* owner, const CTextPiece& key, const std::string& keyText);
    const char* GetClassName() const override { return "CVersionStringBlock"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    bool IsTranslated() const override;
    bool IsSourceEqualsTarget() const override;
    virtual int GetWordCount(bool all) const;
    virtual int GetItemCount() const;
    virtual int GetChangedWordCount() const;
    virtual void SetLocked(bool on);
    virtual void SetFinalized(bool on);
    virtual void SetSourceEqualsTarget(const CRunContext& run);
    virtual bool IsLeveraged() const;
    virtual bool IsLocked() const;
    virtual bool IsFinalized() const;

    // Files one VALUE of the block into its slot; other names are reported and dropped.
    void ParseString(const CRunContext& run, const CTextPiece& name, const CTextPiece& value);
    void Untranslate();
    void CountWords(CWordCountMap& map);
    bool UpdateFrom(CVersionStringBlock& previous, CUpdate& update);
    bool Leverage(const CRunContext& run, ILeverageMemory& memory);
    bool AlignFrom(CVersionStringBlock& counterpart, CUpdateList& list);
    bool IsSameBlock(const CVersionStringBlock& other) const;
    bool HasSameNames(const CVersionStringBlock& other) const;
    void QualityCheck(CQA& checker);
    void AddToMemory(ILeverageMemory& memory);
    void PseudoTranslate(IPseudoTranslator& translator);
    void AddReplacements(IReplacementSet& set);
    CFlags GetFlags() const;
    bool IsModified() const;
    void NumberItems(CItemCounters& counters);

    bool IsFilled(int slot) const { return !Values[std::size_t(slot)]->piece.GetText().empty(); }
    // The language identifier of the block's key (its first four hexadecimal digits).
    LCID GetLanguage() const;

    CTransPiece KeyPiece;
    std::string KeyText;
    std::array<std::unique_ptr<CUserResourceString>, kVersionStringSlots> Values;
    std::array<CTransPiece, kVersionStringSlots> Names;
};

class CVersionInfoResource : public CResourceObject {
public:
    CVersionInfoResource(int conditional, const CTextPiece& identifier);
    const char* GetClassName() const override { return "CVersionInfoResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    // A new block under its key text, made the current block; an existing block of that key text is
    // made current and returned instead.
    CVersionStringBlock* AddBlock(const CTextPiece& key, const std::string& keyText);
    CVersionStringBlock* GetCurrentBlock() const { return m_currentBlock; }
    // Appends the translation pair (low word language, high word code page) as "0x%x, %i".
    void AddTranslation(DWORD value);
    // Appends a translation pair as the script wrote it ("0x409, 1200"), for the store's second pass.
    CUserResourceString* AddTranslationString(const CTextPiece& piece);
    // One value per translation string: (code page << 16) | language.
    std::vector<DWORD> GetTranslationValues(bool useTarget) const;
    void SetTranslationTarget(const CRunContext& run, const std::string& text, const CTextPiece& piece);
    bool CheckModified();
    std::int32_t GetEndLine() const { return m_endLine; }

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
    void EndDefinition(const CTextPiece& closing) override;

    // Blocks by key text (deterministic order).
    std::map<std::string, std::unique_ptr<CVersionStringBlock>> Blocks;
    std::vector<std::unique_ptr<CUserResourceString>> Translations;
    // VS_FIXEDFILEINFO of a resource imported from a binary module.
    std::array<DWORD, 13> FixedInfo{};

private:
    CVersionStringBlock* m_currentBlock = nullptr;
    std::int32_t m_endLine = 0;
};
