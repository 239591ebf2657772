#pragma once
// CProfileWriter: writes the Find & Replace history to the application profile.
#include <string_view>

class CProfileWriter {
public:
    virtual ~CProfileWriter() = default;
    // Writes to the application profile; false when the profile could not be written.
    bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view entry, int value);
};
