/*
 * Passes text and number entries on to the platform's profile functions unchanged and returns
 * their success or failure.
 */
#include "project/profilewriter.h"

#include "platform/registry/profile.h"

bool CProfileWriter::WriteString(std::string_view section, std::string_view entry, std::string_view value) {
    return WriteProfileString(section, entry, value);
}

bool CProfileWriter::WriteInt(std::string_view section, std::string_view entry, int value) {
    return WriteProfileInt(section, entry, value);
}
