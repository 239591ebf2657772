#pragma once
// The settings store behind the Options dialog: one page object per settings group, loaded from the
// profile when the store is created and written back only when the dialog closes with OK. Every part
// of the program reads a setting from the page that owns it, through the settings reader or directly.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/appcontext.h"
#include "shell/optpages.h"

// One row of the dialog's page tree: a label, a level and the page it shows (none for a group row).
struct COptionsTreeEntry {
    UINT LabelId = 0;
    COptTab* Page = nullptr; // owned by the store
    int Level = 0;
};

class COptionsStore : public CSettingsReader {
public:
    // Builds every page and loads it from the profile. A program folder given here is the one the
    // pages' defaults use.
    explicit COptionsStore(std::string programFolder = {});
    ~COptionsStore() override;
    COptionsStore(const COptionsStore&) = delete;
    COptionsStore& operator=(const COptionsStore&) = delete;

    // The current value of a settings group or "Options" value as its page holds it; empty when no
    // page owns the name.
    std::string GetValue(std::string_view name) const override;
    // A switch of a switch page read from its members; other groups through GetValue.
    bool GetSwitch(std::string_view group, std::size_t index) const override;
    // The names of every "Options" value the pages own, in page-tree order.
    std::vector<std::string> ValueNames() const;
    // The binary parser report's file name; ".htm" appended when it has no '.'.
    std::string GetBinaryReportName() const;

    // The page-tree rows, in order; and the pages of the rows that have one, in row order.
    const std::vector<COptionsTreeEntry>& Entries() const { return m_entries; }
    std::vector<COptTab*> Pages() const;

    // Page operations over every page in row order.
    void LoadAll();
    void StoreAll();
    void SetDefaultsAll();
    // Validates every page in row order; the first page that refuses, or null.
    COptTab* ValidateAll();

    // The pages, as the rest of the program reaches them.
    COptLeverageTab* m_pLeverage = nullptr;
    COptTranslatingTab* m_pTranslating = nullptr;
    COptPseudoTranslateTab* m_pPseudoTranslate = nullptr;
    COptFontsTab* m_pFonts = nullptr;
    COptGlossaryExportTab* m_pGlossaryExport = nullptr;
    COptStatisticsTab* m_pStatistics = nullptr;
    COptProjectTab* m_pProject = nullptr;
    COptRcParserTab* m_pRcParser = nullptr;
    COptRcOutputTab* m_pRcOutput = nullptr;
    COptBinaryOutputTab* m_pBinaryOutput = nullptr;
    COptBinaryParserTab* m_pBinaryParser = nullptr;
    COptUpdatingTab* m_pUpdating = nullptr;

private:
    std::vector<std::unique_ptr<COptTab>> m_pages;
    std::vector<COptionsTreeEntry> m_entries;
    std::vector<const COptSwitchTab*> m_switchPages;
};
