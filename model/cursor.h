#pragma once
// CCursor: a cursor file image (.cur); unlike an icon, each image has a hotspot.
#include <memory>
#include <vector>

#include "model/iconcursor.h"

class CCursor : public CIconCursor {
public:
    explicit CCursor(std::vector<BYTE> data) : CIconCursor(std::move(data), true) {}
    std::unique_ptr<CGraphic> Clone() const override;
};
