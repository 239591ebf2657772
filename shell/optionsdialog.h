#pragma once
// The program's settings store. This holder stands for the Options dialog until its pages exist: it
// loads the language list when it is created and answers every settings group from the profile
// section "Options", giving the group's default when the stored value is missing or malformed.
#include <string>
#include <string_view>

#include "platform/core/appcontext.h"

class COptionsDialog : public CSettingsReader {
public:
    // Loads the language list (written with the built-in languages when the registry has none).
    explicit COptionsDialog(std::string programFolder = {});
    ~COptionsDialog() override;

    std::string GetValue(std::string_view name) const override;
    // The default of a settings group or value ("" when the name is unknown).
    std::string GetDefault(std::string_view name) const;
    // The binary parser report's file name; ".htm" appended when it has no '.'.
    std::string GetBinaryReportName() const;

private:
    std::string programFolder_; // ends with a separator
};
