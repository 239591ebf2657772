#pragma once
// One DIALOG or DIALOGEX resource: caption, coordinates, font, styles, the binary dialog header kept
// for binary modules, and the ordered list of its controls. Besides the resource hooks it matches two
// versions of a dialog (update, align, match score) and checks its quality with the text fit.
#include <memory>
#include <string>
#include <vector>

#include "model/coordinates.h"
#include "model/dialogitem.h"
#include "model/resourceobject.h"
#include "model/sharedemptypieces.h"
#include "model/transpiece.h"

class CRunContext;

class CArchive;

// The binary module's dialog header, kept for writing the module back.
struct CBinaryDialogHeader {
    std::string menuName;
    std::string className;
    std::string faceName;
    WORD templateVersion = 0;
    WORD signature = 0;
    DWORD helpId = 0;
    WORD menuId = 0;
    WORD classId = 0;
    WORD pointSize = 0;
    WORD weight = 0;
    WORD italic = 0;
    WORD charset = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD menuIsNumeric = 0;
    DWORD classIsNumeric = 0;
    WORD controlCount = 0;
};

class CDialogResource : public CResourceObject {
public:
    CDialogResource(int conditional, const CTextPiece& identifier);
    ~CDialogResource() override;

    const char* GetClassName() const override { return "CDialogResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    // --- resource hooks ---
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
    int GetItemCount() const override { return static_cast<int>(m_items.size()); }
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
    // An empty caption, or one written as an empty quoted string, is locked.
    void EndDefinition(const CTextPiece& closing) override;

    // Number of controls whose text has a hotkey.
    int CountHotkeys() const;

    // --- controls ---
    // Appends a control (the dialog becomes its owner) and makes it the current item.
    CDialogItem* AddItem(std::unique_ptr<CDialogItem> item);
    // Builds a control of this dialog from its keyword and identifier and appends it.
    CDialogItem* AddItem(const CTextPiece& keyword, const CTextPiece& identifier);
    // The control most recently added (the parser gives it its coordinates, class and styles).
    CDialogItem* GetCurrentItem() const { return m_currentItem; }
    const std::vector<std::unique_ptr<CDialogItem>>& GetItems() const { return m_items; }
    // The empty class and style pieces its controls share.
    const CSharedEmptyPieces& GetEmptyPieces() const { return m_emptyPieces; }
    CDialogItem* GetItem(std::size_t index) const { return m_items[index].get(); }

    // --- fields ---
    CTransCoord& GetCoordinates() { return m_coords; }
    const CTransCoord& GetCoordinates() const { return m_coords; }
    CTransPiece& GetCaption() { return m_caption; }
    const CTransPiece& GetCaption() const { return m_caption; }
    CTransPiece& GetFontName() { return m_fontName; }
    const CTransPiece& GetFontName() const { return m_fontName; }
    CTransPiece& GetFontSize() { return m_fontSize; }
    const CTransPiece& GetFontSize() const { return m_fontSize; }
    CTextPiece& GetStyle() { return m_style; }
    CTextPiece& GetExStyle() { return m_exStyle; }

    CBinaryDialogHeader header;

    // Pairs the controls of two groups by the smallest total coordinate distance: for every item of
    // `groupA` the index of its partner in `groupB`, or -1. Returns the total cost.
    static float PairDialogItems(const std::vector<CDialogItem*>& groupA,
                                 const std::vector<CDialogItem*>& groupB, std::vector<int>& partners);
    // Whether a positive pairing cost is worth reporting as an inconsistency.
    static bool HasReportableCost(const std::vector<CDialogItem*>& groupA,
                                  const std::vector<CDialogItem*>& groupB);

private:
    CDialogItem* m_currentItem = nullptr;
    CTransCoord m_coords;
    CTransPiece m_caption;
    CTransPiece m_fontName;
    CTransPiece m_fontSize;
    CTextPiece m_style;
    CTextPiece m_exStyle;
    CSharedEmptyPieces m_emptyPieces; // before the controls that refer to them
    std::vector<std::unique_ptr<CDialogItem>> m_items;
};
