#pragma once
// Helpers of the shell tests: a private registry for one test (also seen by the programs it starts),
// the build folder, and a started application.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/com/com.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "shell/app.h"
#include "shell/logindialog.h"
#include "tests/support/fakes.h"

namespace shelltest {

inline std::string BuildDir() {
    if (const char* b = std::getenv("TRAMVIK_BUILD")) return b;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

// Points the registry store of this process, and of the programs it starts, at a fresh folder.
class ScopedRegistry {
public:
    ScopedRegistry() {
        const char* old = std::getenv("TRAMVIK_CONFIG_HOME");
        m_hadHome = old != nullptr;
        if (old) m_oldHome = old;
        m_oldFile = CRegistry::Instance().FilePath();
        setenv("TRAMVIK_CONFIG_HOME", m_dir.Path().c_str(), 1);
        CRegistry::Instance().Open(m_dir.File("registry.dat"));
    }
    ~ScopedRegistry() {
        if (m_hadHome)
            setenv("TRAMVIK_CONFIG_HOME", m_oldHome.c_str(), 1);
        else
            unsetenv("TRAMVIK_CONFIG_HOME");
        CRegistry::Instance().Open(m_oldFile);
    }
    const CTempDir& Dir() const { return m_dir; }

private:
    CTempDir m_dir;
    std::string m_oldHome, m_oldFile;
    bool m_hadHome = false;
};

// Marks a class as registered the way the registration tool does (its class key and InprocServer32).
inline void RegisterClassKeys(const CLSID& clsid) {
    const std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + GuidToString(clsid);
    CRegistry::Instance().CreateKey(key + "\\InprocServer32");
}

// A login that types the name and presses OK on the real dialog.
inline std::function<bool(CLoginDialog&)> ScriptedLogin(const std::string& name) {
    return [name](CLoginDialog& dialog) {
        dialog.Create();
        if (auto* edit = dialog.GetNameEdit()) edit->setProperty("text", QString::fromStdString(name));
        dialog.OnOK();
        return dialog.result() == IDOK;
    };
}

// Deletes the main frame's widgets before the next test.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

} // namespace shelltest
