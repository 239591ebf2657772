#include "plugin/core/moduleio.h"

namespace kestrum {

struct CModuleReader::Impl {};
struct CModuleUpdater::Impl {};

CModuleReader::CModuleReader() = default;
CModuleReader::~CModuleReader() = default;
bool CModuleReader::Open(const std::string&) { return false; }
void CModuleReader::Close() {}
std::vector<CResId> CModuleReader::Types() { return {}; }
std::vector<CResId> CModuleReader::Names(const CResId&) { return {}; }
std::vector<WORD> CModuleReader::Languages(const CResId&, const CResId&) { return {}; }
bool CModuleReader::Read(const CResId&, const CResId&, WORD, const BYTE*&, DWORD&) { return false; }

CModuleUpdater::CModuleUpdater() = default;
CModuleUpdater::~CModuleUpdater() = default;
bool CModuleUpdater::Begin(const std::string&, bool) { return false; }
bool CModuleUpdater::Update(const CResId&, const CResId&, WORD, const BYTE*, DWORD) { return false; }
bool CModuleUpdater::End(bool) { return false; }

} // namespace kestrum
