// Decoding and encoding of string blocks (16 counted UTF-16 strings).
#include "plugin/core/codec.h"
#include "plugin/core/problem.h"
#include "plugin/core/textconv.h"
#include "plugin/records/records.h"
#include "resources/stringids.h"

using namespace kestrum;

BOOL CStringRes::LoadBlock(const CResId& name, const BYTE* data, DWORD size) {
    m_nBlock = name.m_bNumeric ? name.m_nId : 0;
    m_wCount = 0;
    const UINT codePage = RecordCodePage(*this);
    CByteReader r(data, data ? size : 0);
    for (DWORD index = 0; index < 16; ++index) {
        WORD length = 0;
        std::string text;
        if (!r.Word(length) || !r.CountedText(length, text, codePage)) {
            SetDecodeProblem(FormatProblem(IDS_STRING_BLOCK_WRONG_SIZE, int(size)));
            return FALSE;
        }
        if (length == 0) continue;
        CStringItem& item = m_items[index];
        item.m_strText = text;
        item.m_strText2 = text;
        item.m_nBlock = m_nBlock;
        item.m_nIndex = index;
        item.m_nMarker = 0xFFFF;
        item.m_bPresent = 1;
        item.m_nReserved1 = 0;
        item.m_nReserved2 = 0;
        ++m_wCount;
    }
    return TRUE;
}

UINT CStringRes::BuildBlock(BYTE** buffer, DWORD* size, CPrivateHeap* heap) {
    const UINT codePage = RecordCodePage(*this);
    return BuildGrowing(m_nRetry, buffer, size, heap, [&](CByteWriter& w) -> std::optional<std::size_t> {
        for (const CStringItem& item : m_items) {
            const std::u16string wide = AnsiToWide(item.m_strText, codePage);
            // A string longer than a length word can count is refused, never cut: the write stops (the
            // exporter refuses such a text with a message before it gets here).
            if (wide.size() > kMaxStringUnits) return std::nullopt;
            const std::size_t units = wide.size();
            if (!w.Reserve(2 + units * 2 + 1)) break;
            w.Word(WORD(units));
            for (std::size_t i = 0; i < units; ++i)
                w.Word(WORD(wide[i]));
        }
        return w.Pos();
    });
}
