// The codec dispatch of the shared records, and the raw codecs.
#include "plugin/records/records.h"

#include "plugin/core/codec.h"
#include "plugin/core/heap.h"

using namespace kestrum;

namespace {

BOOL LoadBytes(CResWin32Base& record, const BYTE* data, DWORD size, DWORD& sizeField) {
    delete[] record.m_pData;
    record.m_pData = CopyOwnedBlock(data, size);
    sizeField = record.m_pData ? size : 0;
    return TRUE;
}

UINT BuildBytes(const BYTE* data, DWORD stored, BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    BYTE* start = AllocBuildBuffer(heap, std::size_t(stored) + 4, buffer);
    if (!start) return BUILD_ABORT;
    if (data && stored > 0) std::memcpy(start, data, stored);
    *size = data ? stored : 0;
    return BUILD_DONE;
}

} // namespace

BOOL CResourceWin32::LoadRaw(const CResId&, const BYTE* data, DWORD size) {
    return LoadBytes(*this, data, size, m_nSize);
}

UINT CResourceWin32::BuildRaw(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    return BuildBytes(m_pData, m_nSize, buffer, size, heap);
}

BOOL CImageWin32::LoadImage(const CResId&, const BYTE* data, DWORD size) {
    return LoadBytes(*this, data, size, m_nImageSize);
}

UINT CImageWin32::BuildImage(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    return BuildBytes(m_pData, m_nImageSize, buffer, size, heap);
}

namespace {

// The codec of one record kind, over the members of the record class that carries it.
struct KindCodec {
    RecordKind kind;
    BOOL (*load)(CResWin32Base& record, const CResId& name, const BYTE* data, DWORD size);
    UINT (*build)(CResWin32Base& record, BYTE** buffer, DWORD* size, CPrivateHeap* heap);
};

template <class Record, BOOL (Record::*Load)(const CResId&, const BYTE*, DWORD),
          UINT (Record::*Build)(BYTE**, DWORD*, CPrivateHeap*)>
constexpr KindCodec CodecOf(RecordKind kind) {
    return {kind,
            [](CResWin32Base& record, const CResId& name, const BYTE* data, DWORD size) {
                return (static_cast<Record&>(record).*Load)(name, data, size);
            },
            [](CResWin32Base& record, BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
                return (static_cast<Record&>(record).*Build)(buffer, size, heap);
            }};
}

constexpr KindCodec kKindCodecs[] = {
    CodecOf<CResourceWin32, &CResourceWin32::LoadRaw, &CResourceWin32::BuildRaw>(RecordKind::Raw),
    CodecOf<CImageWin32, &CImageWin32::LoadImage, &CImageWin32::BuildImage>(RecordKind::Image),
    CodecOf<CDialogWin32, &CDialogWin32::LoadTemplate, &CDialogWin32::BuildTemplate>(RecordKind::Dialog),
    CodecOf<CMenuWin32, &CMenuWin32::LoadTemplate, &CMenuWin32::BuildTemplate>(RecordKind::Menu),
    CodecOf<CStringRes, &CStringRes::LoadBlock, &CStringRes::BuildBlock>(RecordKind::StringBlock),
    CodecOf<CVersionWin32, &CVersionWin32::LoadTree, &CVersionWin32::BuildTree>(RecordKind::Version),
};

const KindCodec& CodecFor(RecordKind kind) {
    for (const KindCodec& codec : kKindCodecs)
        if (codec.kind == kind) return codec;
    return kKindCodecs[0];
}

} // namespace

BOOL CResWin32Base::Load(const CResId& name, const BYTE* data, DWORD size) {
    return CodecFor(Kind()).load(*this, name, data, size);
}

UINT CResWin32Base::Build(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    return CodecFor(Kind()).build(*this, buffer, size, heap);
}
