// The codec dispatch of the shared records, and the raw codecs.
#include "plugin/records/records.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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
    // A new empty record of the kind's class.
    CResWin32Base* (*make)();
    // The kind decodes its bytes into fields (and so keeps the bytes it read).
    bool decodes;
};

template <class Record, BOOL (Record::*Load)(const CResId&, const BYTE*, DWORD),
          UINT (Record::*Build)(BYTE**, DWORD*, CPrivateHeap*)>
constexpr KindCodec CodecOf(RecordKind kind, bool decodes) {
    return {kind,
            [](CResWin32Base& record, const CResId& name, const BYTE* data, DWORD size) {
                return (static_cast<Record&>(record).*Load)(name, data, size);
            },
            [](CResWin32Base& record, BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
                return (static_cast<Record&>(record).*Build)(buffer, size, heap);
            },
            []() -> CResWin32Base* { return new Record; }, decodes};
}

constexpr KindCodec kKindCodecs[] = {
    CodecOf<CResourceWin32, &CResourceWin32::LoadRaw, &CResourceWin32::BuildRaw>(RecordKind::Raw, false),
    CodecOf<CImageWin32, &CImageWin32::LoadImage, &CImageWin32::BuildImage>(RecordKind::Image, false),
    CodecOf<CDialogWin32, &CDialogWin32::LoadTemplate, &CDialogWin32::BuildTemplate>(RecordKind::Dialog,
                                                                                     true),
    CodecOf<CMenuWin32, &CMenuWin32::LoadTemplate, &CMenuWin32::BuildTemplate>(RecordKind::Menu, true),
    CodecOf<CStringRes, &CStringRes::LoadBlock, &CStringRes::BuildBlock>(RecordKind::StringBlock, true),
    CodecOf<CVersionWin32, &CVersionWin32::LoadTree, &CVersionWin32::BuildTree>(RecordKind::Version, true),
};

const KindCodec& CodecFor(RecordKind kind) {
    for (const KindCodec& codec : kKindCodecs)
        if (codec.kind == kind) return codec;
    return kKindCodecs[0];
}

} // namespace

namespace {

// The bytes an encoder gives for the record (growing its buffer as it asks); none when it cannot.
std::optional<std::vector<BYTE>> Encoded(const KindCodec& codec, CResWin32Base& record, CPrivateHeap* heap) {
    for (;;) {
        BYTE* buffer = nullptr;
        DWORD size = 0;
        const UINT bits = codec.build(record, &buffer, &size, heap);
        if (bits & BUILD_DONE) {
            const auto address = reinterpret_cast<std::uintptr_t>(buffer);
            const BYTE* start = buffer + (((address + 3) & ~std::uintptr_t(3)) - address);
            std::vector<BYTE> bytes(start, start + size);
            heap->Free(buffer);
            return bytes;
        }
        if (buffer) heap->Free(buffer);
        if ((bits & BUILD_ABORT) || !(bits & BUILD_RETRY_LARGER)) return std::nullopt;
        ++record.m_nRetry;
    }
}

// True when the record's fields encode exactly as the bytes it loaded do once decoded again: nothing
// that Build writes was changed since, so the loaded bytes (with whatever layout freedoms the encoder
// does not reproduce) stand for the record.
bool Unchanged(const KindCodec& codec, CResWin32Base& record, const BYTE* encoded, DWORD size,
               CPrivateHeap* heap) {
    std::unique_ptr<CResWin32Base> fresh(codec.make());
    fresh->m_nLanguage = record.m_nLanguage;
    fresh->m_nCodePage = record.m_nCodePage;
    fresh->m_nRetry = record.m_nRetry;
    const std::vector<BYTE>& loaded = record.m_loadedBytes;
    if (!codec.load(*fresh, CResId(WORD(0)), loaded.data(), DWORD(loaded.size()))) return false;
    const std::optional<std::vector<BYTE>> again = Encoded(codec, *fresh, heap);
    return again && again->size() == size && std::equal(again->begin(), again->end(), encoded);
}

} // namespace

BOOL CResWin32Base::Load(const CResId& name, const BYTE* data, DWORD size) {
    const KindCodec& codec = CodecFor(Kind());
    m_loadedBytes.clear();
    const BOOL loaded = codec.load(*this, name, data, size);
    if (loaded && codec.decodes && data) m_loadedBytes.assign(data, data + size);
    return loaded;
}

UINT CResWin32Base::Build(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    const KindCodec& codec = CodecFor(Kind());
    const UINT bits = codec.build(*this, buffer, size, heap);
    if (bits != BUILD_DONE || m_loadedBytes.empty() || !heap) return bits;
    const auto address = reinterpret_cast<std::uintptr_t>(*buffer);
    const BYTE* start = *buffer + (((address + 3) & ~std::uintptr_t(3)) - address);
    if (!Unchanged(codec, *this, start, *size, heap)) return bits;
    heap->Free(*buffer);
    return BuildBytes(m_loadedBytes.data(), DWORD(m_loadedBytes.size()), buffer, size, heap);
}
