#pragma once
// Limits of resource formats that every reader and writer of a resource shares, so that whatever one of
// them takes the others can hold and give back.

// Popups nest this deep at most inside a menu (a menu bar's own popups are at depth 1).
constexpr int kMaxMenuPopupDepth = 256;
