#pragma once
// A group record: the rectangle, code name and snap points of a group of form objects, held by one
// member of the group. What the options mean to the layout view: the first option is "locked" (mouse
// selection passes over the members), the second "deletable", the third "resizable as a whole", the
// fourth lets the members answer cursor queries; the symbol switch marks a "protected" group.
#include <string>

#include "formmodel/snappoints.h"
#include "platform/core/archive.h"
#include "platform/framework/geometry.h"

class CGroupInfo : public CObject {
    DECLARE_SERIAL(CGroupInfo)
public:
    static constexpr int kSchema = 0;

    CGroupInfo() = default;
    CGroupInfo(const CGroupInfo&) = delete;
    CGroupInfo& operator=(const CGroupInfo&) = delete;

    void Serialize(CArchive& archive) override;
    virtual void CopyFrom(const CGroupInfo& other);
    virtual CRect& GetRect(CRect& rect) const;
    virtual BOOL GetSymbol() const { return m_symbol; }
    // The snap points while the switch is on, else null.
    virtual CSnapPointSet* GetAnchorSet(BOOL own);
    virtual CAnchorFmt* GetAnchorList(BOOL own);
    virtual BOOL GetFirstOption() const { return m_firstOption; }
    virtual BOOL IsFirstOptionOff() const { return !m_firstOption; }
    virtual BOOL GetSecondOption() const { return m_secondOption; }
    virtual BOOL GetThirdOption() const { return m_thirdOption; }
    virtual BOOL GetFourthOption() const { return m_fourthOption; }

    CRect m_rect;
    std::string m_groupCode;
    BOOL m_symbol = FALSE;
    BOOL m_snapPointSwitch = TRUE; // read back as the stored byte (0 to 255)
    CSnapPointSet m_snapPoints;
    BOOL m_firstOption = FALSE;
    BOOL m_secondOption = TRUE;
    BOOL m_thirdOption = TRUE;
    BOOL m_fourthOption = TRUE;
};
