/*
 * Builds the settings pages, arranges them in the tree of the dialog and answers setting lookups
 * from them. m_pages owns the page objects, while the named members, the tree entries and the
 * switch list hold plain pointers to them that stay good as long as the store lives. Loading,
 * storing, validating and looking up by name all walk Pages(), so the order of the tree entries is
 * also the order of these operations.
 */
#include "shell/optionsstore.h"
#include "resources/stringids.h"

COptionsStore::COptionsStore(std::string programFolder) {
    // Set before any page is made, as the pages' defaults use it; an empty argument leaves the
    // current folder as it is.
    if (!programFolder.empty()) SetOptProgramFolder(std::move(programFolder));
    auto make = [this](auto page) {
        // The pointer is taken before the move and stays valid, since moving a unique_ptr does not
        // move its page.
        auto* raw = page.get();
        m_pages.push_back(std::move(page));
        return raw;
    };
    m_pTranslating = make(std::make_unique<COptTranslatingTab>());
    m_pProject = make(std::make_unique<COptProjectTab>());
    m_pFonts = make(std::make_unique<COptFontsTab>());
    m_pGlossaryExport = make(std::make_unique<COptGlossaryExportTab>());
    m_pLeverage = make(std::make_unique<COptLeverageTab>());
    m_pBinaryParser = make(std::make_unique<COptBinaryParserTab>());
    m_pBinaryOutput = make(std::make_unique<COptBinaryOutputTab>());
    m_pRcParser = make(std::make_unique<COptRcParserTab>());
    m_pRcOutput = make(std::make_unique<COptRcOutputTab>());
    m_pPseudoTranslate = make(std::make_unique<COptPseudoTranslateTab>());
    m_pStatistics = make(std::make_unique<COptStatisticsTab>());
    m_pUpdating = make(std::make_unique<COptUpdatingTab>());

    // A page missing from this table would still be created and owned but never loaded, stored or
    // validated, because Pages() reads only these rows. Rows without a page are group headings,
    // and the level gives the depth: the two parsing rows share a label but sit under different
    // parsers.
    m_entries = {
        {IDS_PAGE_OPTIONS, nullptr, 0},
        {IDS_PAGE_ALIGNING_TRANSLATIONS, m_pTranslating, 1},
        {IDS_PAGE_DEFAULT_PROJECT, m_pProject, 1},
        {IDS_PAGE_FONTS, m_pFonts, 1},
        {IDS_PAGE_GLOSSARY_EXPORT, m_pGlossaryExport, 1},
        {IDS_PAGE_LEVERAGE, m_pLeverage, 1},
        {IDS_PAGE_PARSERS, nullptr, 1},
        {IDS_PAGE_BINARY_PARSER, nullptr, 2},
        {IDS_PAGE_PARSING, m_pBinaryParser, 3},
        {IDS_PAGE_REGENERATION, m_pBinaryOutput, 3},
        {IDS_PAGE_RC_PARSER, nullptr, 2},
        {IDS_PAGE_PARSING, m_pRcParser, 3},
        {IDS_PAGE_REGENERATION, m_pRcOutput, 3},
        {IDS_PAGE_PSEUDO_TRANSLATION, m_pPseudoTranslate, 1},
        {IDS_PAGE_STATISTICS, m_pStatistics, 1},
        {IDS_PAGE_UPDATING, m_pUpdating, 1},
    };
    // Needs the finished table above, since Pages() is built from it.
    for (COptTab* page : Pages())
        if (const auto* switches = dynamic_cast<const COptSwitchTab*>(page))
            m_switchPages.push_back(switches);
    LoadAll();
}

COptionsStore::~COptionsStore() = default;

std::vector<COptTab*> COptionsStore::Pages() const {
    std::vector<COptTab*> out;
    for (const COptionsTreeEntry& e : m_entries)
        if (e.Page) out.push_back(e.Page);
    return out;
}

void COptionsStore::LoadAll() {
    for (COptTab* p : Pages())
        p->Load();
}

void COptionsStore::StoreAll() {
    for (COptTab* p : Pages())
        p->Store();
}

void COptionsStore::SetDefaultsAll() {
    for (COptTab* p : Pages())
        p->SetDefaults();
}

COptTab* COptionsStore::ValidateAll() {
    // Stops at the first refusal, so later pages are not asked.
    for (COptTab* p : Pages())
        if (!p->Validate()) return p;
    return nullptr;
}

// The first page in row order that knows the name answers.
std::string COptionsStore::GetValue(std::string_view name) const {
    std::string value;
    for (COptTab* p : Pages())
        if (p->GetValue(name, value)) return value;
    return {};
}

// A group that belongs to no switch page falls back to the base class.
bool COptionsStore::GetSwitch(std::string_view group, std::size_t index) const {
    // The passes ask for a switch per resource or per text: no group is written out for it.
    for (const COptSwitchTab* page : m_switchPages)
        if (page->GroupName() == group) return page->IsSwitchOn(index);
    return CSettingsReader::GetSwitch(group, index);
}

std::vector<std::string> COptionsStore::ValueNames() const {
    std::vector<std::string> names;
    for (COptTab* p : Pages())
        for (std::string& n : p->ValueNames())
            names.push_back(std::move(n));
    return names;
}

std::string COptionsStore::GetBinaryReportName() const {
    return m_pBinaryParser->GetReportName();
}
