#include "shell/optionsstore.h"

COptionsStore::COptionsStore(std::string programFolder)
{
    if (!programFolder.empty())
        SetOptProgramFolder(std::move(programFolder));
    auto make = [this](auto page) {
        auto* raw = page.get();
        pages_.push_back(std::move(page));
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

    entries_ = {
        {3459, nullptr, 0},          {3469, m_pTranslating, 1},    {3456, m_pProject, 1},
        {3457, m_pFonts, 1},         {3458, m_pGlossaryExport, 1}, {3460, m_pLeverage, 1},
        {3462, nullptr, 1},          {3454, nullptr, 2},           {3463, m_pBinaryParser, 3},
        {3461, m_pBinaryOutput, 3},  {3466, nullptr, 2},           {3463, m_pRcParser, 3},
        {3461, m_pRcOutput, 3},      {3464, m_pPseudoTranslate, 1}, {3468, m_pStatistics, 1},
        {3470, m_pUpdating, 1},
    };
    LoadAll();
}

COptionsStore::~COptionsStore() = default;

std::vector<COptTab*> COptionsStore::Pages() const
{
    std::vector<COptTab*> out;
    for (const COptionsTreeEntry& e : entries_)
        if (e.Page)
            out.push_back(e.Page);
    return out;
}

void COptionsStore::LoadAll()
{
    for (COptTab* p : Pages())
        p->Load();
}

void COptionsStore::StoreAll()
{
    for (COptTab* p : Pages())
        p->Store();
}

void COptionsStore::SetDefaultsAll()
{
    for (COptTab* p : Pages())
        p->SetDefaults();
}

COptTab* COptionsStore::ValidateAll()
{
    for (COptTab* p : Pages())
        if (!p->Validate())
            return p;
    return nullptr;
}

std::string COptionsStore::GetValue(std::string_view name) const
{
    std::string value;
    for (COptTab* p : Pages())
        if (p->GetValue(name, value))
            return value;
    return {};
}

std::vector<std::string> COptionsStore::ValueNames() const
{
    std::vector<std::string> names;
    for (COptTab* p : Pages())
        for (std::string& n : p->ValueNames())
            names.push_back(std::move(n));
    return names;
}

std::string COptionsStore::GetBinaryReportName() const
{
    return m_pBinaryParser->GetReportName();
}
