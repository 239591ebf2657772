// Fuzz target: the plug-in's resource decoders. The first byte picks the resource kind; the rest is
// the resource's bytes. Whatever decodes must encode, and what it encodes must decode and encode to the
// same bytes again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/win32restypes.h"
#include "plugin/core/heap.h"
#include "plugin/core/parse.h"
#include "plugin/core/problem.h"

using namespace kestrum;

namespace {

// The kinds the plug-in decodes; 0 stands for a kind it keeps as raw bytes.
const unsigned kKinds[] = {RT_CURSOR,      RT_BITMAP,       RT_ICON,       RT_MENU,    RT_DIALOG,  RT_STRING,
                           RT_ACCELERATOR, RT_GROUP_CURSOR, RT_GROUP_ICON, RT_VERSION, RT_DLGINIT, 0};
constexpr WORD kLanguage = 0x0409;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Decodes `bytes` as a resource of `kind` and encodes it; false when it does not decode or encode.
bool RoundTrip(unsigned kind, const std::vector<BYTE>& bytes, std::vector<BYTE>& encoded) {
    // An exact-size copy, so that a read past the end is caught.
    std::unique_ptr<BYTE[]> copy(new BYTE[bytes.empty() ? 1 : bytes.size()]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    std::unique_ptr<CResourceWin32> record(CreateRecordForType(kind, true));
    record->m_nLanguage = kLanguage;
    TakeDecodeProblem();
    if (!record->Load(CResId(1), copy.get(), DWORD(bytes.size()))) return false;
    CPrivateHeap heap;
    BYTE* buffer = nullptr;
    DWORD size = 0;
    const UINT result = record->Build(&buffer, &size, &heap);
    encoded.clear();
    if ((result & BUILD_DONE) && buffer) {
        // Build hands out a buffer whose data starts at the next 4-byte boundary.
        const auto address = reinterpret_cast<std::uintptr_t>(buffer);
        const BYTE* start = buffer + (((address + 3) & ~std::uintptr_t(3)) - address);
        encoded.assign(start, start + size);
    }
    if (buffer) heap.Free(buffer);
    return (result & BUILD_DONE) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned kind = kKinds[data[0] % std::size(kKinds)];
    const std::vector<BYTE> bytes(data + 1, data + size);
    std::vector<BYTE> first, second;
    if (!RoundTrip(kind, bytes, first)) return 0;
    Check(RoundTrip(kind, first, second));
    Check(first == second);
    return 0;
}
