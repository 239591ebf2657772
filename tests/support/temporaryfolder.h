#pragma once
// The process's temporary folder (TMPDIR, which the program's temporary files follow) pointed at a
// folder of a test's own while the object stands.
#include <cstdlib>
#include <optional>
#include <string>

class CTemporaryFolder {
public:
    explicit CTemporaryFolder(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) m_old = old;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~CTemporaryFolder() {
        if (m_old)
            setenv("TMPDIR", m_old->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

private:
    std::optional<std::string> m_old;
};
