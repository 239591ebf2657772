#pragma once
// Helpers of the options tests: a private registry file for one test, and a QApplication when the
// test program has none yet.
#include <QApplication>
#include <string>

#include "platform/registry/registry.h"
#include "tests/support/fakes.h"

namespace optionstest {

class PrivateRegistry {
public:
    PrivateRegistry() : m_oldFile(CRegistry::Instance().FilePath()) {
        CRegistry::Instance().Open(m_dir.File("registry.dat"));
    }
    ~PrivateRegistry() { CRegistry::Instance().Open(m_oldFile); }
    const CTempDir& Dir() const { return m_dir; }

private:
    CTempDir m_dir;
    std::string m_oldFile;
};

inline void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_shell";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

} // namespace optionstest
