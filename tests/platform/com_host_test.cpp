// A COM host: the test server library is registered with the registration tool (another process),
// then created through CoCreateInstance by this program, which does not link it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pe_support.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "tests/platform/comserver/testserver.h"
#include "tests/support/fakes.h"

namespace {

std::string BuildDir() {
    if (const char* b = std::getenv("TRAMVIK_BUILD")) return b;
    // tests/test_platform lives one folder below the top of the build folder.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

// Points this process's registry store and that of the programs it starts at a fresh folder.
class ScopedRegistry {
public:
    ScopedRegistry() {
        const char* old = std::getenv("TRAMVIK_CONFIG_HOME");
        if (old) m_oldHome = old;
        m_hadHome = old != nullptr;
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

private:
    CTempDir m_dir;
    std::string m_oldHome, m_oldFile;
    bool m_hadHome = false;
};

class ComHost : public ::testing::Test {
protected:
    void SetUp() override {
        m_tool = BuildDir() + "/tramvik-regsvr";
        m_server = BuildDir() + "/tests/test_com_server.so";
        if (access(m_tool.c_str(), X_OK) != 0 || access(m_server.c_str(), R_OK) != 0)
            GTEST_SKIP() << "tramvik-regsvr or the test server is not built";
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }
    void TearDown() override {
        if (!IsSkipped()) CoUninitialize();
    }
    petest::RunResult Tool(std::vector<std::string> args) {
        args.insert(args.begin(), m_tool);
        return petest::Run(args, 60, {}, {}, true);
    }
    ScopedRegistry m_registry;
    std::string m_tool, m_server;
};

TEST_F(ComHost, RegisterCreateFreeUnregister) {
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              REGDB_E_CLASSNOTREG);

    auto reg = Tool({"/s", m_server});
    ASSERT_EQ(reg.exitCode, 0) << reg.out;
    EXPECT_EQ(reg.out, "");
    auto found = com::FindInprocServer(CLSID_TestGreeter);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->serverPath, std::filesystem::canonical(m_server).string());
    EXPECT_EQ(found->threadingModel, "Both");
    CLSID byName{};
    EXPECT_EQ(CLSIDFromProgID(kTestGreeterProgId, &byName), S_OK);
    EXPECT_EQ(byName, CLSID_TestGreeter);

    // Create, ask for the class's interface, use it, release both.
    IUnknown* unknown = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&unknown)),
              S_OK);
    ASSERT_TRUE(unknown);
    ITestGreeter* greeter = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_ITestGreeter, reinterpret_cast<void**>(&greeter)), S_OK);
    void* none = &none;
    EXPECT_EQ(unknown->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    char text[32];
    EXPECT_EQ(greeter->Greet("Tramvik", text, sizeof text), S_OK);
    EXPECT_STREQ(text, "Hello, Tramvik");
    EXPECT_EQ(greeter->LiveObjects(), 1u);
    EXPECT_EQ(com::LoadedServerCount(), 1);
    // Aggregation is refused by the factory; an unknown class of a registered library is not available.
    EXPECT_EQ(CoCreateInstance(CLSID_TestGreeter, unknown, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              CLASS_E_NOAGGREGATION);

    // While an object lives, the library stays loaded.
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::LoadedServerCount(), 1);
    greeter->Release();
    unknown->Release();
    // A lock held through the class factory keeps it loaded too.
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestGreeter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->LockServer(TRUE);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::LoadedServerCount(), 1);
    ASSERT_EQ(CoGetClassObject(CLSID_TestGreeter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->LockServer(FALSE);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::LoadedServerCount(), 0);

    // Unregistering removes the class: creation fails again.
    auto unreg = Tool({"/u", "/s", m_server});
    ASSERT_EQ(unreg.exitCode, 0) << unreg.out;
    EXPECT_FALSE(com::FindInprocServer(CLSID_TestGreeter));
    EXPECT_EQ(CLSIDFromProgID(kTestGreeterProgId, &byName), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ComHost, RegistrationFromTheProgramAndUnloadAtUninitialize) {
    // The program runs the tool the way its start-up does: by absolute path, silently.
    EXPECT_EQ(com::RunRegistrationTool(m_tool, m_server, false, true), 0);
    EXPECT_TRUE(com::FindInprocServer(CLSID_TestGreeter));
    EXPECT_EQ(com::RunRegistrationTool("tramvik-regsvr", m_server, false, true), -1); // not an absolute path
    EXPECT_TRUE(com::RegistrationToolPath().ends_with("/tramvik-regsvr"));

    IUnknown* unknown = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&unknown)),
              S_OK);
    unknown->Release();
    EXPECT_EQ(com::LoadedServerCount(), 1);
    // The last uninitialisation of the process unloads what may be unloaded.
    CoUninitialize();
    EXPECT_EQ(com::LoadedServerCount(), 0);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(com::RunRegistrationTool(m_tool, m_server, true, true), 0);
    EXPECT_FALSE(com::FindInprocServer(CLSID_TestGreeter));
}

TEST_F(ComHost, ToolAndLoaderReportBadServers) {
    CTempDir dir;
    WriteFileBytes(dir.File("junk.so"), "not a library");
    auto r = Tool({dir.File("junk.so")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.out.find("junk.so"), std::string::npos) << r.out;
    EXPECT_EQ(Tool({"/s", dir.File("missing.so")}).exitCode, 3);
    EXPECT_EQ(Tool({}).exitCode, 1);
    EXPECT_EQ(Tool({"/x", m_server}).exitCode, 1);
    // A library without the entry points: the registration tool itself is no library, use libm.
    const char* libm = "/lib/x86_64-linux-gnu/libm.so.6";
    if (access(libm, R_OK) == 0) {
        EXPECT_EQ(Tool({libm}).exitCode, 4);
    }

    // A class registered with a path that cannot be loaded, or a library that is no server.
    constexpr CLSID other = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_EQ(com::RegisterInprocServer(other, "Broken", dir.File("junk.so"), "", ""), S_OK);
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), CO_E_DLLNOTFOUND);
    if (access(libm, R_OK) == 0) {
        ASSERT_EQ(com::RegisterInprocServer(other, "Broken", libm, "", ""), S_OK);
        EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), CO_E_ERRORINDLL);
    }
    // The test server asked for a class it does not serve.
    ASSERT_EQ(com::RegisterInprocServer(other, "Wrong", m_server, "Apartment", ""), S_OK);
    EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(com::UnregisterInprocServer(other, ""), S_OK);
    EXPECT_FALSE(com::FindInprocServer(other));
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::LoadedServerCount(), 0);
}

} // namespace
