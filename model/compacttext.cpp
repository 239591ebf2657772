/*
 * Manages where a text's bytes live: inside the object, in a heap or arena buffer of its own, or
 * in arena bytes shared with other texts. Growing operations get room from NewBuffer, fill it and
 * hand it to Adopt, which lets the old bytes go. Shared bytes are not written: a text leaves them
 * before it changes. Sharing takes two steps, OfferBytes on the source and then AssignSharing on
 * the reader.
 */
#include "model/compacttext.h"

#include "model/arenascope.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <stdexcept>

std::size_t CCompactText::capacity() const noexcept {
    if (!HasBuffer()) return kInline;
    // Reporting no spare room keeps shared bytes from being appended to in place.
    if (IsShared()) return m_rep.heap.size;
    const std::uint32_t room = m_rep.heap.roomAndTag & kRoomUnknown;
    // A room too large for its bit field is stored as kRoomUnknown, so the larger of that value
    // and the size is a lower bound that is certain to exist.
    return room == kRoomUnknown ? std::max<std::size_t>(room, m_rep.heap.size) : room;
}

CCompactText::Buffer CCompactText::NewBuffer(std::size_t room) {
    // The size field has 32 bits. The extra byte allocated below holds the terminating zero.
    if (room > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a text of the model is longer than 4 GB");
    if (CArena* arena = CArenaScope::Current())
        return {static_cast<char*>(arena->Allocate(room + 1, 1)), kArenaTag};
    return {new char[room + 1], kHeapTag};
}

// Takes over a filled buffer. The old bytes are released here, so callers must have copied what
// they need from them first; `length` may not exceed `room`.
void CCompactText::Adopt(Buffer buffer, std::size_t length, std::size_t room) noexcept {
    buffer.bytes[length] = '\0';
    Release();
    m_rep.heap.ptr = buffer.bytes;
    m_rep.heap.size = static_cast<std::uint32_t>(length);
    m_rep.heap.roomAndTag = static_cast<std::uint32_t>(std::min<std::size_t>(room, kRoomUnknown)) |
                            (std::uint32_t(buffer.tag) << 24);
}

CCompactText& CCompactText::AssignToBuffer(const char* text, std::size_t length) {
    // Shared bytes are let go (they stay readable: the text may lie in them) for room of its own.
    if (IsShared()) SetInline(0);
    if (length <= capacity()) {
        // memmove, because the source may overlap the text's own buffer.
        if (length != 0) std::memmove(Bytes(), text, length); // an empty view may hold no pointer
        SetSize(length);
        return *this;
    }
    // The new buffer is filled before the old one goes: the text may lie in it.
    const Buffer buffer = NewBuffer(length);
    std::memcpy(buffer.bytes, text, length);
    Adopt(buffer, length, length);
    return *this;
}

CCompactText& CCompactText::AppendToBuffer(const char* text, std::size_t length) {
    Unshare();
    const std::size_t old = size();
    const std::size_t total = old + length;
    if (total <= capacity()) {
        if (length != 0) std::memmove(Bytes() + old, text, length);
        SetSize(total);
        return *this;
    }
    // Doubling keeps repeated short appends from copying the text each time: with 100 bytes held,
    // adding 10 makes room for 200, while adding 150 makes room for 250.
    const std::size_t room = std::max(total, 2 * old);
    const Buffer buffer = NewBuffer(room);
    std::memcpy(buffer.bytes, data(), old);
    // The source may be part of this very text, which still exists until Adopt.
    std::memcpy(buffer.bytes + old, text, length);
    Adopt(buffer, total, room);
    return *this;
}

void CCompactText::reserve(std::size_t room) {
    Unshare();
    if (room <= capacity()) return;
    const std::size_t length = size();
    const Buffer buffer = NewBuffer(room);
    std::memcpy(buffer.bytes, data(), length);
    Adopt(buffer, length, room);
}

void CCompactText::ShareBytesOf(CCompactText& other) {
    if (&other == this) return;
    other.OfferBytes();
    AssignSharing(other);
}

void CCompactText::OfferBytes() noexcept {
    // The room goes, so that the text never writes its bytes again.
    if (InlineTag() == kArenaTag) m_rep.heap.roomAndTag = std::uint32_t(kSharedTag) << 24;
}

void CCompactText::AssignSharing(const CCompactText& other) {
    if (&other == this) return;
    if (!other.IsShared()) {
        assign(other.view());
        return;
    }
    Release();
    // Copies pointer, size and tag, not the text. No readers are counted, so the arena has to
    // outlive every text that shares the bytes.
    std::memcpy(static_cast<void*>(&m_rep), &other.m_rep, sizeof m_rep);
}

void CCompactText::CopyOwnBytes() {
    // Pointer and size are saved first, since the inline form overwrites the same storage.
    const char* const bytes = m_rep.heap.ptr;
    const std::size_t length = m_rep.heap.size;
    SetInline(0);
    if (length <= kInline) {
        CopyShort(m_rep.bytes, bytes, length);
        SetInline(length);
        return;
    }
    const Buffer buffer = NewBuffer(length);
    std::memcpy(buffer.bytes, bytes, length);
    Adopt(buffer, length, length);
}

std::string CCompactText::Join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
}

std::ostream& operator<<(std::ostream& out, const CCompactText& text) {
    return out << text.view();
}
