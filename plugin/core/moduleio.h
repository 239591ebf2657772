#pragma once
// The plug-in's access to a module's resources: reading as a data file and updating, over the
// platform's resource functions.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win32types.h"
#include "plugin/records/records.h"

namespace kestrum {

// A module loaded as a data file for enumeration and reading.
class CModuleReader {
public:
    CModuleReader();
    ~CModuleReader();
    CModuleReader(const CModuleReader&) = delete;
    CModuleReader& operator=(const CModuleReader&) = delete;
    bool Open(const std::string& path);
    void Close();
    // In the order the module's resource directory lists them.
    std::vector<CResId> Types();
    std::vector<CResId> Names(const CResId& type);
    std::vector<WORD> Languages(const CResId& type, const CResId& name);
    // The resource's bytes (valid while the module is open); false when it cannot be found or read.
    bool Read(const CResId& type, const CResId& name, WORD language, const BYTE*& data, DWORD& size);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// An update of a module's resources, committed or discarded as a whole.
class CModuleUpdater {
public:
    CModuleUpdater();
    ~CModuleUpdater();
    CModuleUpdater(const CModuleUpdater&) = delete;
    CModuleUpdater& operator=(const CModuleUpdater&) = delete;
    bool Begin(const std::string& path, bool deleteExisting);
    // No data (nullptr, 0) deletes the resource.
    bool Update(const CResId& type, const CResId& name, WORD language, const BYTE* data, DWORD size);
    bool End(bool discard);
    const std::string& Error() const { return m_error; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_error;
};

} // namespace kestrum
