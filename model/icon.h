#pragma once
// CIcon: an icon file image (.ico).
#include <memory>
#include <vector>

#include "model/iconcursor.h"

class CIcon : public CIconCursor {
public:
    explicit CIcon(std::vector<BYTE> data) : CIconCursor(std::move(data), false) {}
    std::unique_ptr<CGraphic> Clone() const override;
};
