/*
 * Stores, copies and hands out the data of an object group. The snap point switch decides whether
 * the point list is archived, copied and returned by GetAnchorSet, on which GetAnchorList relies.
 * The four options travel with CopyFrom but are not archived.
 */
#include "formmodel/groupinfo.h"

#include "formmodel/serialtag.h"

IMPLEMENT_SERIAL(CGroupInfo, RUNTIME_CLASS(CObject), 0)

void CGroupInfo::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << LONG(m_rect.left) << LONG(m_rect.top) << LONG(m_rect.right) << LONG(m_rect.bottom);
        archive.WriteString(m_groupCode);
        archive << DWORD(m_symbol) << BYTE(m_snapPointSwitch);
        if (m_snapPointSwitch) m_snapPoints.GetAnchors().Serialize(archive);
        return;
    }
    const BOOL tagged = tag.Read();
    LONG left, top, right, bottom;
    archive >> left >> top >> right >> bottom;
    m_rect = CRect(left, top, right, bottom);
    // Untagged data ends after the rectangle, so the remaining members keep their previous values.
    if (!tagged) return;
    m_groupCode = archive.ReadString();
    DWORD symbol;
    BYTE snapSwitch;
    archive >> symbol >> snapSwitch;
    m_symbol = BOOL(symbol);
    m_snapPointSwitch = snapSwitch;
    // The list is present in the archive just when the switch byte is non-zero, so the switch has
    // to be read first.
    if (m_snapPointSwitch) m_snapPoints.GetAnchors().Serialize(archive);
}

void CGroupInfo::CopyFrom(const CGroupInfo& other) {
    m_rect = other.m_rect;
    m_groupCode = other.m_groupCode;
    m_symbol = other.m_symbol;
    m_snapPointSwitch = other.m_snapPointSwitch;
    // With the switch off, old points stay in this object, but GetAnchorSet hides them.
    if (m_snapPointSwitch) m_snapPoints.GetAnchors().CopyFrom(other.m_snapPoints.GetAnchors());
    m_firstOption = other.m_firstOption;
    m_secondOption = other.m_secondOption;
    m_thirdOption = other.m_thirdOption;
    m_fourthOption = other.m_fourthOption;
}

CRect& CGroupInfo::GetRect(CRect& rect) const {
    rect = m_rect;
    return rect;
}

CSnapPointSet* CGroupInfo::GetAnchorSet(BOOL) {
    return m_snapPointSwitch ? &m_snapPoints : nullptr;
}

CAnchorFmt* CGroupInfo::GetAnchorList(BOOL own) {
    CSnapPointSet* set = GetAnchorSet(own);
    return set ? &set->GetAnchors() : nullptr;
}
