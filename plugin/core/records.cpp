// Construction, destruction, navigation and the raw codecs of the shared records.
#include "plugin/records/records.h"

#include <cstdio>

#include "plugin/core/codec.h"
#include "plugin/core/heap.h"

using namespace kestrum;

CResWin32Item::~CResWin32Item() { m_lstRecords.DeleteElements(); }

CResWin32Type::~CResWin32Type() { m_lstItems.DeleteElements(); }

void CParseResults::Clear()
{
    m_lstContainers.DeleteElements();
    m_lstReport.DeleteElements();
}

namespace {

BOOL LoadBytes(CResWin32Base& record, const BYTE* data, DWORD size, DWORD& sizeField)
{
    delete[] record.m_pData;
    record.m_pData = CopyOwnedBlock(data, size);
    sizeField = record.m_pData ? size : 0;
    return TRUE;
}

UINT BuildBytes(const BYTE* data, DWORD stored, BYTE** buffer, DWORD* size, CPrivateHeap* heap)
{
    BYTE* start = AllocBuildBuffer(heap, std::size_t(stored) + 4, buffer);
    if (!start)
        return BUILD_ABORT;
    if (data && stored > 0)
        std::memcpy(start, data, stored);
    *size = data ? stored : 0;
    return BUILD_DONE;
}

} // namespace

BOOL CResourceWin32::LoadRaw(const CResId&, const BYTE* data, DWORD size) { return LoadBytes(*this, data, size, m_nSize); }

UINT CResourceWin32::BuildRaw(BYTE** buffer, DWORD* size, CPrivateHeap* heap)
{
    return BuildBytes(m_pData, m_nSize, buffer, size, heap);
}

BOOL CImageWin32::LoadImage(const CResId&, const BYTE* data, DWORD size) { return LoadBytes(*this, data, size, m_nImageSize); }

UINT CImageWin32::BuildImage(BYTE** buffer, DWORD* size, CPrivateHeap* heap)
{
    return BuildBytes(m_pData, m_nImageSize, buffer, size, heap);
}

CONTROL::~CONTROL() { delete[] m_pExtra; }


KEYDATA::~KEYDATA()
{
    if (m_pChildren) {
        m_pChildren->DeleteElements();
        delete m_pChildren;
    }
    // The block is owned by the node whichever kind of value it holds.
    delete[] m_pValue;
}

namespace {

bool SameId(BOOL nodeNumeric, WORD nodeId, const std::string& nodeName, const CResId& arg)
{
    if (nodeNumeric)
        return arg.m_bNumeric && arg.m_nId == nodeId;
    return !arg.m_bNumeric && arg.m_strName == nodeName;
}

bool IsNeutral(DWORD language)
{
    const DWORD lang = language & 0xFFFF;
    return lang == 0 || lang == 0x400 || lang == 0x800;
}

} // namespace

CResWin32Base* CContainerWin32::FindRecord(const CResId& type, const CResId& name, DWORD language, DWORD flags)
{
    for (CResWin32Type* t : m_lstTypes) {
        if (!SameId(t->m_bNumeric, t->m_nId, t->m_strName, type))
            continue;
        for (CResWin32Item* item : t->m_lstItems) {
            if (!SameId(item->m_bNumeric, item->m_nId, item->m_strName, name))
                continue;
            for (CResWin32Base* record : item->m_lstRecords) {
                const DWORD lang = record->m_nLanguage & 0xFFFF;
                if (lang == (language & 0xFFFF) || ((flags & 1) && IsNeutral(lang)))
                    return record;
            }
        }
    }
    return nullptr;
}

void CContainerWin32::EnumerateRecords(EnumRecordsProc callback, void* user)
{
    if (!callback)
        return;
    callback(m_strPath, 0, nullptr, user);
    for (CResWin32Type* t : m_lstTypes) {
        if (t->m_strDisplay.empty())
            continue;
        callback(t->m_strDisplay, 1, nullptr, user);
        for (CResWin32Item* item : t->m_lstItems) {
            for (CResWin32Base* record : item->m_lstRecords) {
                char suffix[16];
                std::snprintf(suffix, sizeof suffix, " (0x%04X)", unsigned(record->m_nLanguage & 0xFFFF));
                callback(item->m_strDisplay + suffix, 2, record, user);
            }
        }
    }
}
