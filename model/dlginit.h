#pragma once
// DLGINIT data: the initial strings a dialog's controls (combo boxes, mostly) receive when the dialog is
// created. A script writes each string as 16-bit data words; an entry turns them into a readable text
// and a translated text back into the byte count and the data words.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/resourceitem.h"
#include "model/resourceobject.h"
#include "model/transpiece.h"

class CRunContext;

class CArchive;

// The message scripts use for combo-box strings.
constexpr DWORD kDlgInitStringMessage = 0x403;

class CDlgInitString : public CResourceItem {
public:
    // An entry read from a script (or a text entry of a module, whose text the import sets).
    CDlgInitString(CResourceObject* owner, const CTextPiece& controlId, const CTextPiece& length);
    // A binary entry: a module's entry whose message is not the combo-box string message.
    CDlgInitString(CResourceObject* owner, const CTextPiece& controlId, std::vector<BYTE> data,
                   DWORD message);
    const char* GetClassName() const override { return "CDlgInitString"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    bool IsTranslated() const override { return DataPiece.IsTranslated(); }
    bool IsSourceEqualsTarget() const override { return SourceText == TargetText; }
    bool IsBinary() const { return SourceData.has_value(); }
    bool IsLocked() const { return DataPiece.IsLocked(); }

    // Building from a script: data words, the closing "\000" token, the end of the entry.
    void AddDataWord(const CTextPiece& word, const CFileTable& files);
    void ExtendData(const CTextPiece& token, const CFileTable& files);
    void EndEntry(const CRunContext& run, const CTextPiece& last);

    void SetTargetText(const CRunContext& run, const std::string& text, LCID language,
                       const CTextPiece* position);
    void ApplyUpdate(const CRunContext& run, const CTextPiece& target);
    void AlignFrom(CDlgInitString& counterpart, CUpdateList& list);
    // Takes the counterpart's text as the translation (not when Locked); true when a text was taken.
    bool TakeFrom(const CRunContext& run, CDlgInitString& counterpart);
    void SetSourceEqualsTarget(const CRunContext& run);
    bool Leverage(const CRunContext& run, ILeverageMemory& memory);
    bool UpdateFrom(CDlgInitString& previous, CUpdate& update);
    void PseudoTranslate(IPseudoTranslator& translator);
    void Untranslate();
    void ClearTranslation();

    // The entry as one translated text (source text, target text, the data piece's state).
    CTransPiece GetTextPiece() const;
    int GetWordCount(bool all) const { return GetTextPiece().GetWordCount(all); }
    int GetChangedWordCount() const { return GetTextPiece().GetChangedWordCount(); }
    void CountWords(CWordCountMap& map);
    void AddToMemory(ILeverageMemory& memory);
    void QualityCheck(CQA& checker);
    void AddReplacements(IReplacementSet& set);

    bool IsSameEntry(const CDlgInitString& other) const;
    bool MatchesForUpdate(const CDlgInitString& other) const;
    bool MatchesId(const CDlgInitString& other) const {
        return ControlId.MatchesPieceNoCase(other.ControlId);
    }

    // " 0x6e6f, 0x0065" for "one": the data words of a text and its terminating zero byte.
    static std::string DataWords(const std::string& text);

    CTextPiece EntrySpan;
    CTextPiece ControlId;
    CTransPiece LengthPiece;
    CTransPiece DataPiece;
    std::string SourceText;
    std::string TargetText;
    std::optional<std::vector<BYTE>> SourceData;
    std::optional<std::vector<BYTE>> TargetData;
    std::int32_t SourceDataLength = 0;
    std::int32_t TargetDataLength = 0;
    DWORD Message = kDlgInitStringMessage;

private:
    bool m_terminated = false; // the zero byte of the text was read
};

class CDlgInitResource : public CResourceObject {
public:
    CDlgInitResource(int conditional, const CTextPiece& identifier);
    const char* GetClassName() const override { return "CDlgInitResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    // Building from a script; calls outside an open entry are ignored.
    CDlgInitString* AddEntry(const CTextPiece& controlId, const CTextPiece& length, const CFileTable& files);
    void SetEntryData(const CTextPiece& word, const CFileTable& files);
    void SetEntryPosition(const CTextPiece& token, const CFileTable& files);
    void EndEntry(const CRunContext& run, const CTextPiece& last);
    // The import appends the entries it builds.
    CDlgInitString* AppendEntry(std::unique_ptr<CDlgInitString> entry);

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
    int GetItemCount() const override { return int(Entries.size()); }
    int GetChangedWordCount() override;
    void VisitTexts(CResourceTextVisitor& visitor) override;
    bool HasTranslation(IProjectStorage* storage) override;
    void AddToMemory(ILeverageMemory& memory) override;
    void QualityCheck(CQA& checker) override;
    void NumberItems(CItemCounters& counters) override;
    bool IsSameResource(const CResourceObject& other) const override;
    int GetMatchScore(const CResourceObject& other, const CFileTable& files) const override;
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override;
    void AddReplacements(IReplacementSet& set) override;

    std::vector<std::unique_ptr<CDlgInitString>> Entries;

private:
    CDlgInitString* m_open = nullptr;
};
