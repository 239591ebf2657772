#pragma once
// A text of the model held in 16 bytes: up to 15 bytes in place, a longer one on the heap (or in the
// arena in force where it was made, see CArenaScope) with its length and room beside the pointer. Two
// texts that read the same may share bytes in an arena (see ShareBytesOf): neither writes them again,
// each takes bytes of its own for its next text. Read as a
// std::string would be (size, data, c_str, find, substr, comparison, iteration) and converted implicitly to
// std::string and std::string_view, so that code written against a `const std::string&` reads it unchanged.
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

class CCompactText {
public:
    using value_type = char;
    using size_type = std::size_t;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr std::size_t npos = std::string::npos;

    CCompactText() noexcept { SetInline(0); }
    explicit CCompactText(std::string_view text) {
        SetInline(0);
        assign(text);
    }
    // Implicit from a literal, so that `condition ? piece.GetText() : ""` reads as it did.
    CCompactText(const char* text) : CCompactText(std::string_view(text)) {}
    CCompactText(const CCompactText& other) {
        // A text in place is copied as its 16 bytes; one in a buffer gets a buffer of its own.
        if (!other.HasBuffer()) {
            std::memcpy(static_cast<void*>(&m_rep), &other.m_rep, sizeof m_rep);
            return;
        }
        SetInline(0);
        assign(other.view());
    }
    CCompactText(CCompactText&& other) noexcept {
        std::memcpy(static_cast<void*>(&m_rep), &other.m_rep, sizeof m_rep);
        other.SetInline(0);
    }
    CCompactText& operator=(const CCompactText& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    CCompactText& operator=(CCompactText&& other) noexcept {
        if (this != &other) {
            Release();
            std::memcpy(static_cast<void*>(&m_rep), &other.m_rep, sizeof m_rep);
            other.SetInline(0);
        }
        return *this;
    }
    CCompactText& operator=(std::string_view text) { return assign(text); }
    CCompactText& operator=(const char* text) { return assign(std::string_view(text)); }
    ~CCompactText() { Release(); }

    // --- reading ---
    std::size_t size() const noexcept { return HasBuffer() ? m_rep.heap.size : kInline - InlineTag(); }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    const char* data() const noexcept { return HasBuffer() ? m_rep.heap.ptr : m_rep.bytes; }
    const char* c_str() const noexcept { return data(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    const char* cbegin() const noexcept { return begin(); }
    const char* cend() const noexcept { return end(); }
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    char at(std::size_t i) const { return std::string_view(*this).at(i); }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }
    std::string_view view() const noexcept { return {data(), size()}; }
    std::string str() const { return std::string(data(), size()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept { return view().find(s, pos); }
    std::size_t find(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
    std::size_t find(const char* s, std::size_t pos, std::size_t n) const { return view().find(s, pos, n); }
    std::size_t rfind(std::string_view s, std::size_t pos = npos) const noexcept {
        return view().rfind(s, pos);
    }
    std::size_t rfind(char c, std::size_t pos = npos) const noexcept { return view().rfind(c, pos); }
    std::size_t find_first_of(std::string_view s, std::size_t pos = 0) const noexcept {
        return view().find_first_of(s, pos);
    }
    std::size_t find_first_of(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
    std::size_t find_last_of(std::string_view s, std::size_t pos = npos) const noexcept {
        return view().find_last_of(s, pos);
    }
    std::size_t find_last_of(char c, std::size_t pos = npos) const noexcept { return view().rfind(c, pos); }
    std::size_t find_first_not_of(std::string_view s, std::size_t pos = 0) const noexcept {
        return view().find_first_not_of(s, pos);
    }
    std::size_t find_first_not_of(char c, std::size_t pos = 0) const noexcept {
        return view().find_first_not_of(c, pos);
    }
    std::size_t find_last_not_of(std::string_view s, std::size_t pos = npos) const noexcept {
        return view().find_last_not_of(s, pos);
    }
    std::size_t find_last_not_of(char c, std::size_t pos = npos) const noexcept {
        return view().find_last_not_of(c, pos);
    }
    std::string substr(std::size_t pos = 0, std::size_t n = npos) const {
        return std::string(view().substr(pos, n));
    }
    int compare(std::string_view s) const noexcept { return view().compare(s); }
    int compare(std::size_t pos, std::size_t n, std::string_view s) const {
        return view().compare(pos, n, s);
    }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool starts_with(char c) const noexcept { return view().starts_with(c); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
    bool ends_with(char c) const noexcept { return view().ends_with(c); }

    // --- writing (a buffer is kept for the next text while it has room; a new one comes from the arena in
    // force, else from the heap) ---
    CCompactText& assign(std::string_view text) { return assign(text.data(), text.size()); }
    CCompactText& assign(const char* text, std::size_t length) {
        // Most texts of a script are short: they are copied without a call, in place or into the
        // buffer the text keeps (whose room is never below kInline + 1).
        if (length <= kInline) {
            if (!HasBuffer()) {
                CopyShort(m_rep.bytes, text, length);
                SetInline(length);
                return *this;
            }
            // Shared bytes have room 0, so that no length passes; an empty text is left to the call.
            if (length - 1 < (m_rep.heap.roomAndTag & kRoomUnknown)) {
                CopyShort(m_rep.heap.ptr, text, length);
                m_rep.heap.size = static_cast<std::uint32_t>(length);
                m_rep.heap.ptr[length] = '\0';
                return *this;
            }
        }
        return AssignToBuffer(text, length);
    }
    CCompactText& append(std::string_view text) { return append(text.data(), text.size()); }
    CCompactText& append(const char* text, std::size_t length) {
        // A text in a buffer of its own with room for the bytes takes them without a call (the bytes may
        // be its own: they stay where they are until copied).
        if ((InlineTag() | 1) == kArenaTag) {
            const std::size_t old = m_rep.heap.size, total = old + length;
            if (total <= (m_rep.heap.roomAndTag & kRoomUnknown)) {
                if (length != 0) std::memmove(m_rep.heap.ptr + old, text, length);
                m_rep.heap.size = static_cast<std::uint32_t>(total);
                m_rep.heap.ptr[total] = '\0';
                return *this;
            }
        }
        return AppendToBuffer(text, length);
    }
    CCompactText& operator+=(std::string_view text) { return append(text); }
    CCompactText& operator+=(char c) { return append(&c, 1); }
    void push_back(char c) { append(&c, 1); }
    // Empties the text; bytes of its own stay for the next text, shared ones are let go.
    void clear() noexcept {
        if ((InlineTag() | 1) == kArenaTag) {
            m_rep.heap.size = 0;
            m_rep.heap.ptr[0] = '\0';
        } else {
            SetInline(0);
        }
    }
    void reserve(std::size_t room);
    std::size_t capacity() const noexcept;

    // Reads as `other` from now on, holding the same bytes in an arena instead of bytes of its own, when
    // `other` keeps its bytes in an arena (else takes a copy as assign does). The caller vouches that the
    // arena outlives this text as it outlives `other`; from then on neither text writes those bytes.
    void ShareBytesOf(CCompactText& other);
    // Lets other texts share this text's bytes when they are in an arena: from now on it reads them
    // as shared ones (see ShareBytesOf), and never writes them.
    void OfferBytes() noexcept;
    // Reads as `other`, holding the same bytes when `other` holds shared ones (else takes a copy as
    // assign does); `other` is left as it is. The caller vouches for the arena as for ShareBytesOf.
    void AssignSharing(const CCompactText& other);
    // The text holds bytes in an arena that another text may read too.
    bool IsShared() const noexcept { return InlineTag() == kSharedTag; }

    // --- comparison and joining ---
    // One form each (the other side taken as a view), so that a literal on either side is not ambiguous.
    friend bool operator==(const CCompactText& a, std::string_view b) noexcept { return a.view() == b; }
    // Two texts: an exact match, so that the form above and its reversed form do not both apply.
    template <class T>
    requires std::is_same_v<T, CCompactText>
    friend bool operator==(const CCompactText& a, const T& b) noexcept { return a.view() == b.view(); }
    friend std::strong_ordering operator<=>(const CCompactText& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    template <class T>
    requires std::is_convertible_v<const T&, std::string_view>
    friend std::string operator+(const CCompactText& a, const T& b) {
        return Join(a.view(), std::string_view(b));
    }
    template <class T>
    requires(std::is_convertible_v<const T&, std::string_view> &&
             !std::is_same_v<T, CCompactText>) friend std::string
    operator+(const T& a, const CCompactText& b) {
        return Join(std::string_view(a), b.view());
    }
    friend std::string operator+(const CCompactText& a, char b) {
        return Join(a.view(), std::string_view(&b, 1));
    }
    friend std::string operator+(char a, const CCompactText& b) {
        return Join(std::string_view(&a, 1), b.view());
    }
    friend std::ostream& operator<<(std::ostream& out, const CCompactText& text);

private:
    static constexpr std::size_t kInline = 15;
    // The last byte: 15 minus the length for a text in place (so that 15 bytes end with their zero),
    // kHeapTag for a text on the heap, kArenaTag for one in an arena (never freed by the text), kSharedTag
    // for one in an arena that other texts may read (never written or freed by the text; its room is 0).
    static constexpr unsigned char kHeapTag = 0x80;
    static constexpr unsigned char kArenaTag = 0x81;
    static constexpr unsigned char kSharedTag = 0x82;
    static_assert((kHeapTag | 1) == kArenaTag, "clear tells a buffer of its own by one test");
    // Room on the heap is kept in the low 24 bits of the last word; kRoomUnknown: at least that much.
    static constexpr std::uint32_t kRoomUnknown = 0xFFFFFF;
    static_assert(std::endian::native == std::endian::little,
                  "the tag byte is the top byte of the room word");

    static std::string Join(std::string_view a, std::string_view b);
    // Copies `length` bytes (at most kInline) from `in` to `out`, which may overlap: every byte is
    // read before any is written.
    static void CopyShort(char* out, const char* in, std::size_t length) noexcept {
        if (length >= 8) {
            std::uint64_t head, tail;
            std::memcpy(&head, in, 8);
            std::memcpy(&tail, in + length - 8, 8);
            std::memcpy(out, &head, 8);
            std::memcpy(out + length - 8, &tail, 8);
        } else if (length >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, in, 4);
            std::memcpy(&tail, in + length - 4, 4);
            std::memcpy(out, &head, 4);
            std::memcpy(out + length - 4, &tail, 4);
        } else if (length != 0) {
            const char first = in[0], middle = in[length / 2], last = in[length - 1];
            out[0] = first;
            out[length / 2] = middle;
            out[length - 1] = last;
        }
    }
    // append for a text in place, with shared bytes, or one that outgrows its room.
    CCompactText& AppendToBuffer(const char* text, std::size_t length);
    // assign for a text in a buffer, or one that no longer fits in place.
    CCompactText& AssignToBuffer(const char* text, std::size_t length);
    // Gives up shared bytes for a copy of its own of the same text, before the text is written.
    void Unshare() {
        if (IsShared()) [[unlikely]]
            CopyOwnBytes();
    }
    void CopyOwnBytes();
    unsigned char InlineTag() const noexcept { return static_cast<unsigned char>(m_rep.bytes[kInline]); }
    // The text is in a buffer of its own (on the heap or in an arena) rather than in place.
    bool HasBuffer() const noexcept { return InlineTag() >= kHeapTag; }
    void SetInline(std::size_t length) noexcept {
        m_rep.bytes[length] = '\0';
        m_rep.bytes[kInline] = static_cast<char>(kInline - length);
    }
    // Sets the length within the present room and ends the text with its zero.
    void SetSize(std::size_t length) noexcept {
        if (HasBuffer()) {
            m_rep.heap.size = static_cast<std::uint32_t>(length);
            m_rep.heap.ptr[length] = '\0';
        } else {
            SetInline(length);
        }
    }
    char* Bytes() noexcept { return HasBuffer() ? m_rep.heap.ptr : m_rep.bytes; }
    // A buffer of `room` bytes and the closing zero, from the arena in force or else the heap, and the
    // tag that says which; a text over 4 GB is refused.
    struct Buffer {
        char* bytes;
        unsigned char tag;
    };
    static Buffer NewBuffer(std::size_t room);
    // Takes the buffer (holding `length` bytes, room for `room`) in place of the present one.
    void Adopt(Buffer buffer, std::size_t length, std::size_t room) noexcept;
    void Release() noexcept {
        if (InlineTag() == kHeapTag) delete[] m_rep.heap.ptr;
    }

    struct Heap {
        char* ptr;
        std::uint32_t size;
        std::uint32_t roomAndTag;
    };
    union Rep {
        Heap heap;
        char bytes[16];
    } m_rep;
};
static_assert(sizeof(CCompactText) == 16);
