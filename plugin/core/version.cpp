// Decoding and encoding of version information: a tree of length-prefixed nodes.
#include <algorithm>

#include "plugin/core/codec.h"
#include "plugin/core/problem.h"
#include "plugin/records/records.h"
#include "resources/stringids.h"

using namespace kestrum;

namespace {

// The root's value is written with exactly this many bytes: WriteNode fills a shorter m_pValue up
// with zeros and cuts a longer one.
constexpr std::size_t kFixedInfoSize = 52;

// Reads the node at the reader's position, whose bytes must end by `limit`; decodes its children
// while `level` is below 3. On success the position is past the node, at the next 4-byte boundary.
bool ReadNode(CByteReader& r, std::size_t limit, KEYDATA& node, int level, UINT codePage) {
    const std::size_t start = r.Pos();
    WORD length = 0, valueLength = 0, type = 0;
    if (!(r.Word(length) && r.Word(valueLength) && r.Word(type))) return false;
    // Six bytes are the three header words just read, so a smaller length could not hold even
    // those. The limit keeps a child inside its parent: a child at 40 with length 30 fails against
    // a limit of 64, since 70 > 64.
    if (length < 6 || start + length > limit) return false;
    const std::size_t end = start + length;
    // Offsets in n count from the node's first byte, so n begins 6 bytes back and then skips the
    // header that r has already read.
    CByteReader n(r.Here() - 6, length); // the node alone: nothing beyond it is read
    n.Seek(6);
    if (!n.Text(node.m_strKey, codePage)) return false;
    n.AlignDword();
    if (level == 0) {
        node.m_bText = 0;
        const std::size_t room = n.Pos() < length ? length - n.Pos() : 0;
        // An overlong value length shortens the value instead of failing the node: with length 60
        // and the value at 40, a stated 52 gives 20 bytes.
        const std::size_t bytes = std::min<std::size_t>(valueLength, room);
        if (!n.CopyBlock(bytes, node.m_pValue)) return false;
        node.m_nValueSize = DWORD(bytes);
    } else {
        node.m_bText = type != 0 ? 1 : 0;
        if (type != 0) {
            // A text value is counted in UTF-16 units, not bytes, so the room is halved: 10 bytes
            // left allow at most 5 units.
            const std::size_t room = n.Pos() < length ? (length - n.Pos()) / 2 : 0;
            const std::size_t units = std::min<std::size_t>(valueLength, room);
            if (units > 0 && !n.CountedText(units, node.m_strValue, codePage)) return false;
            // A lone terminator and a missing value both leave m_strValue empty; this flag tells
            // them apart for WriteNode.
            node.m_bEmptyWithTerminator = units > 0 && node.m_strValue.empty() ? 1 : 0;
        } else {
            const std::size_t room = n.Pos() < length ? length - n.Pos() : 0;
            const std::size_t bytes = std::min<std::size_t>(valueLength, room);
            if (bytes > 0 && !n.CopyBlock(bytes, node.m_pValue)) return false;
            node.m_nValueSize = node.m_pValue ? DWORD(bytes) : 0;
        }
    }
    n.AlignDword();
    if (level < 3) {
        std::size_t lastChildEnd = 0;
        // Fewer than 6 bytes cannot hold another header and are left as padding. The loop ends
        // because a child that decodes has a length of at least 6.
        while (n.Pos() + 6 <= length) {
            auto* child = new KEYDATA;
            if (!node.m_pChildren) node.m_pChildren = new T_LST_KEYDATA;
            // The child joins the list before it is decoded, so that after a failure the tree
            // still owns it and KEYDATA's destructor frees it.
            node.m_pChildren->AddTail(child);
            const std::size_t childStart = n.Pos();
            WORD childLength = 0;
            // The length is peeked because ReadNode must start at the header, and it returns past
            // the padding, where the child's unpadded end is no longer known.
            n.PeekWord(childLength);
            if (!ReadNode(n, length, *child, level + 1, codePage)) return false;
            lastChildEnd = childStart + childLength;
        }
        // With the last child ending at 90, a node length of 92 sets the flag and a length of 90
        // does not.
        node.m_bLengthWithPadding = lastChildEnd != 0 && length > lastChildEnd ? 1 : 0;
    }
    r.Seek(end);
    r.AlignDword();
    return true;
}

// Writes a node and its subtree; wLength is patched once the node is complete.
void WriteNode(CByteWriter& w, const KEYDATA& node, bool root, UINT codePage, bool& tooLong) {
    w.AlignDword();
    const std::size_t start = w.Pos();
    const bool hasChildren = node.m_pChildren && !node.m_pChildren->IsEmpty();
    w.Word(0); // wLength, set below
    std::size_t valueLengthAt = w.Pos();
    w.Word(0);
    w.Word(WORD(node.m_bText ? 1 : 0));
    w.Text(node.m_strKey, codePage);
    w.AlignDword();
    WORD valueLength = 0;
    if (root) {
        BYTE fixed[kFixedInfoSize] = {};
        if (node.m_pValue)
            std::memcpy(fixed, node.m_pValue, std::min<std::size_t>(node.m_nValueSize, kFixedInfoSize));
        w.Bytes(fixed, kFixedInfoSize);
        valueLength = WORD(kFixedInfoSize);
    } else if (!hasChildren) {
        if (node.m_bText) {
            if (!node.m_strValue.empty()) {
                const std::size_t before = w.Pos();
                w.Text(node.m_strValue, codePage);
                // The units are measured from what was written, since the text's byte count in the
                // code page need not match its UTF-16 length.
                valueLength = WORD((w.Pos() - before) / 2);
            } else if (node.m_bEmptyWithTerminator) {
                w.Word(0);
                valueLength = 1;
            }
        } else if (node.m_pValue && node.m_nValueSize > 0) {
            w.Bytes(node.m_pValue, node.m_nValueSize);
            valueLength = WORD(node.m_nValueSize);
        }
    }
    if (hasChildren) {
        for (const KEYDATA* child : *node.m_pChildren) {
            // Running out of room ends the walk with tooLong still false, which keeps a full
            // buffer apart from a node that no buffer size could help.
            if (w.Overflow()) return;
            if (!child) continue;
            WriteNode(w, *child, false, codePage, tooLong);
            if (tooLong) return;
        }
    }
    // This must precede the length computation. If the children end at 90, the node counts 92 with
    // the flag and 90 without it; in the latter case the next node's own alignment adds the
    // padding outside this length.
    if (hasChildren && node.m_bLengthWithPadding) w.AlignDword();
    if (w.Overflow()) return;
    if (w.Pos() - start > 0xFFFF) {
        tooLong = true; // a length word cannot count the node
        return;
    }
    w.PatchWord(start, WORD(w.Pos() - start));
    w.PatchWord(valueLengthAt, valueLength);
}

} // namespace

BOOL CVersionWin32::LoadTree(const CResId&, const BYTE* data, DWORD size) {
    const UINT codePage = RecordCodePage(*this);
    // Null data is read as zero bytes, so the first header word fails and the load returns FALSE.
    CByteReader r(data, data ? size : 0);
    // Only the root node is decoded; bytes after its stated length are ignored. On failure m_root
    // keeps the nodes read so far.
    if (!ReadNode(r, r.Size(), m_root, 0, codePage)) {
        SetDecodeProblem(FormatProblem(IDS_VERSION_RESOURCE_MALFORMED));
        return FALSE;
    }
    return TRUE;
}

UINT CVersionWin32::BuildTree(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    return BuildGrowing(m_nRetry, buffer, size, heap, [this](CByteWriter& w) -> std::optional<std::size_t> {
        bool tooLong = false;
        WriteNode(w, m_root, true, RecordCodePage(*this), tooLong);
        if (tooLong) return std::nullopt; // written, the resource would be damaged
        return w.Pos();
    });
}
