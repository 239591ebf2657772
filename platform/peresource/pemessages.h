#pragma once
// Messages of the module reader and writer (string table entries) and their formatting.
#include <initializer_list>
#include <string>

namespace peres {

enum PeMessage : unsigned {
    kMsgCannotRead = 61001,
    kMsgTooShort = 61002,
    kMsgNoMz = 61003,
    kMsgPeOutside = 61004,
    kMsgNoPe = 61005,
    kMsgBadOptional = 61006,
    kMsgSectionsOutside = 61007,
    kMsgResourceOutside = 61008,
    kMsgDirOutside = 61009,
    kMsgDirLoop = 61010,
    kMsgDirTooMany = 61011,
    kMsgNameOutside = 61012,
    kMsgDataEntryOutside = 61013,
    kMsgWrongKind = 61014,
    kMsgSignatureRemoved = 61020,
    kMsgWriteFailed = 61021,
    kMsgNoRoomForSection = 61022,
    kMsgResourceUnreadable = 61023,
    kMsgTooLarge = 61024,
    kMsgTempFailed = 61025,
    kMsgUpdateNotOpen = 61026,
};

// The entry's text with each "%s" replaced by the next argument.
std::string FormatPeMessage(unsigned id, std::initializer_list<std::string> args = {});

} // namespace peres
