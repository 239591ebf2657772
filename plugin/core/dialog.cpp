// Decoding and encoding of dialog templates (DIALOG and DIALOGEX).
#include <cstring>

#include "plugin/core/codec.h"
#include "plugin/core/problem.h"
#include "plugin/records/records.h"
#include "resources/stringids.h"

using namespace kestrum;

namespace {

// Tested by both LoadTemplate and BuildTemplate, so a font block is read and written under the
// same condition.
constexpr DWORD DS_SETFONT = 0x40;

// A name or number: 0xFFFF followed by the number, or a zero-terminated text.
bool ReadNameOrOrdinal(CByteReader& r, BOOL& ordinal, WORD& id, std::string& text, UINT codePage) {
    WORD first = 0;
    if (!r.PeekWord(first)) return r.Skip(2); // fails
    // FF FF 65 00 gives the number 101, while a lone zero word is an empty text. For a text, id
    // keeps its former value.
    if (first == 0xFFFF) {
        ordinal = 1;
        text.clear();
        return r.Skip(2) && r.Word(id);
    }
    ordinal = 0;
    return r.Text(text, codePage);
}

bool WriteNameOrOrdinal(CByteWriter& w, BOOL ordinal, WORD id, const std::string& text, UINT codePage) {
    if (ordinal) return w.Word(0xFFFF) && w.Word(id);
    return w.Text(text, codePage);
}

// Reads one control from an already aligned position. The two formats differ in the order of the
// style fields and in the width of the identifier. On failure the fields read so far stay set.
bool ReadControl(CByteReader& r, CONTROL& c, bool extended, UINT codePage) {
    if (extended) {
        DWORD id = 0;
        if (!(r.Dword(c.m_dwHelpID) && r.Dword(c.m_dwExStyle) && r.Dword(c.m_dwStyle) && r.Short(c.m_x) &&
              r.Short(c.m_y) && r.Short(c.m_cx) && r.Short(c.m_cy) && r.Dword(id)))
            return false;
        // The 32-bit identifier is kept in two halves, which BuildTemplate joins again: 0x00010005
        // becomes 5 and 1.
        c.m_wId = LOWORD(id);
        c.m_wIdHigh = HIWORD(id);
    } else {
        if (!(r.Dword(c.m_dwStyle) && r.Dword(c.m_dwExStyle) && r.Short(c.m_x) && r.Short(c.m_y) &&
              r.Short(c.m_cx) && r.Short(c.m_cy) && r.Word(c.m_wId)))
            return false;
    }
    // Class: a number after one or two 0xFFFF markers, or a text.
    WORD first = 0;
    if (!r.PeekWord(first)) return r.Skip(2);
    if (first == 0xFFFF) {
        c.m_bClassOrdinal = 1;
        r.Skip(2);
        WORD next = 0;
        // The second marker is remembered so that encoding gives the same bytes: FF FF FF FF 80 00
        // is class 0x80 with the flag set, FF FF 80 00 the same class without it.
        if (r.PeekWord(next) && next == 0xFFFF) {
            c.m_bClassDoubleMarker = 1;
            r.Skip(2);
        }
        if (!r.Word(c.m_wClassId)) return false;
    } else if (!r.Text(c.m_strClass, codePage)) {
        return false;
    }
    if (!ReadNameOrOrdinal(r, c.m_bTitleOrdinal, c.m_wTitleId, c.m_strTitle, codePage)) return false;
    // This count is in bytes, not words, and a block of that length follows directly, without
    // padding.
    if (!r.Word(c.m_wExtraCount)) return false;
    return c.m_wExtraCount == 0 || r.CopyBlock(c.m_wExtraCount, c.m_pExtra);
}

} // namespace

// Keeps a raw copy of the template beside the decoded fields, even when decoding fails. The old
// copy is freed first, so data must not point into m_pData. After FALSE the record may hold new
// header fields and some of the controls.
BOOL CDialogWin32::LoadTemplate(const CResId&, const BYTE* data, DWORD size) {
    delete[] m_pData;
    m_pData = CopyOwnedBlock(data, size);
    m_nSize = m_pData ? size : 0;
    m_lstControls.DeleteElements();

    const UINT codePage = RecordCodePage(*this);
    CByteReader r(data, data ? size : 0);
    bool ok = true;
    WORD w0 = 0, w1 = 0;
    ok = r.Word(w0) && r.Word(w1);
    // A classic template starts with its style, so the second word is the style's high half: 40 00
    // C8 80 gives w0 = 0x0040, w1 = 0x80C8 and the style 0x80C80040. A high half of 0xFFFF marks
    // the extended layout instead.
    if (ok && w1 == 0xFFFF) {
        m_bExtended = 1;
        m_wDlgVer = w0;
        m_wSignature = w1;
        ok = r.Dword(m_dwHelpID) && r.Dword(m_dwExStyle) && r.Dword(m_dwStyle);
    } else if (ok) {
        m_bExtended = 0;
        m_dwStyle = DWORD(w0) | (DWORD(w1) << 16);
        ok = r.Dword(m_dwExStyle);
    }
    // From here each step runs only while ok holds, so the first shortage skips the rest of the
    // header.
    ok = ok && r.Word(m_wItemCount) && r.Short(m_x) && r.Short(m_y) && r.Short(m_cx) && r.Short(m_cy);
    ok = ok && ReadNameOrOrdinal(r, m_bMenuOrdinal, m_wMenuId, m_strMenu, codePage);
    ok = ok && ReadNameOrOrdinal(r, m_bClassOrdinal, m_wClassId, m_strClass, codePage);
    ok = ok && r.Text(m_strTitle, codePage);
    if (ok && (m_dwStyle & DS_SETFONT)) {
        ok = r.Word(m_wPointSize);
        if (ok && m_bExtended) ok = r.Word(m_wWeight) && r.Byte(m_bItalic) && r.Byte(m_bCharSet);
        ok = ok && r.Text(m_strFont, codePage);
    }
    if (!ok) {
        SetDecodeProblem(FormatProblem(IDS_DIALOG_HEADER_CUT_SHORT));
        return FALSE;
    }
    for (int i = 0; i < m_wItemCount; ++i) {
        // Controls start on multiples of 4 counted from the template's start, e.g. 50 moves to 52.
        // The move may pass the end of the data; the next read then fails.
        r.AlignDword();
        auto* control = new CONTROL;
        // Added before it is read, so the list owns the control even if ReadControl fails halfway.
        m_lstControls.AddTail(control);
        if (!ReadControl(r, *control, m_bExtended != 0, codePage)) {
            SetDecodeProblem(FormatProblem(IDS_DIALOG_CONTROL_CUT_SHORT, i + 1, m_wItemCount));
            return FALSE;
        }
    }
    return TRUE;
}

// BuildGrowing may run this lambda several times, each time on a fresh buffer, so it must only
// read the record. The results of the single writes are ignored because an overflow stays marked
// in the writer.
UINT CDialogWin32::BuildTemplate(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    const UINT codePage = RecordCodePage(*this);
    return BuildGrowing(m_nRetry, buffer, size, heap, [&](CByteWriter& w) -> std::optional<std::size_t> {
        if (m_bExtended) {
            w.Word(m_wDlgVer);
            w.Word(m_wSignature);
            w.Dword(m_dwHelpID);
            w.Dword(m_dwExStyle);
            w.Dword(m_dwStyle);
        } else {
            w.Dword(m_dwStyle);
            w.Dword(m_dwExStyle);
        }
        // The stored count goes out, not the length of the list, so code that adds or removes
        // controls must keep m_wItemCount in step.
        w.Word(m_wItemCount);
        w.Word(WORD(m_x));
        w.Word(WORD(m_y));
        w.Word(WORD(m_cx));
        w.Word(WORD(m_cy));
        WriteNameOrOrdinal(w, m_bMenuOrdinal, m_wMenuId, m_strMenu, codePage);
        WriteNameOrOrdinal(w, m_bClassOrdinal, m_wClassId, m_strClass, codePage);
        w.Text(m_strTitle, codePage);
        // The font block goes with the style bit that tells readers of the template to expect it.
        if (m_dwStyle & DS_SETFONT) {
            w.Word(m_wPointSize);
            if (m_bExtended) {
                w.Word(m_wWeight);
                w.Byte(m_bItalic);
                w.Byte(m_bCharSet);
            }
            w.Text(m_strFont, codePage);
        }
        for (CONTROL* c : m_lstControls) {
            if (!c) continue;
            w.AlignDword();
            if (m_bExtended) {
                w.Dword(c->m_dwHelpID);
                w.Dword(c->m_dwExStyle);
                w.Dword(c->m_dwStyle);
            } else {
                w.Dword(c->m_dwStyle);
                w.Dword(c->m_dwExStyle);
            }
            w.Word(WORD(c->m_x));
            w.Word(WORD(c->m_y));
            w.Word(WORD(c->m_cx));
            w.Word(WORD(c->m_cy));
            if (m_bExtended)
                w.Dword(DWORD(c->m_wId) | (DWORD(c->m_wIdHigh) << 16));
            else
                w.Word(c->m_wId);
            if (c->m_bClassOrdinal) {
                w.Word(0xFFFF);
                if (c->m_bClassDoubleMarker) w.Word(0xFFFF);
                w.Word(c->m_wClassId);
            } else {
                w.Text(c->m_strClass, codePage);
            }
            WriteNameOrOrdinal(w, c->m_bTitleOrdinal, c->m_wTitleId, c->m_strTitle, codePage);
            w.Word(c->m_wExtraCount);
            if (c->m_wExtraCount > 0) {
                // The last branch passes nullptr only when the block is known not to fit: Bytes
                // then marks the overflow and returns before it touches the pointer.
                if (c->m_pExtra)
                    w.Bytes(c->m_pExtra, c->m_wExtraCount);
                else if (w.Fits(c->m_wExtraCount)) // no block: zero bytes keep the template consistent
                    w.Bytes(std::string(c->m_wExtraCount, '\0').data(), c->m_wExtraCount);
                else
                    w.Bytes(nullptr, c->m_wExtraCount);
            }
            // After an overflow no later write can succeed, so the remaining controls are left for
            // the next, larger buffer.
            if (w.Overflow()) break;
        }
        // Padding comes before each control, so none follows the last one.
        return w.Pos();
    });
}
