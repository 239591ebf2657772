#pragma once
// Helpers of the project tests: scripts and module files on disk, an import of modules that stands in
// for the plug-in, and a dump of a project's resources and indexes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "plugin/records/iparse.h"
#include "project/parsedriver.h"
#include "tests/support/testmodules.h"

class CProject;

namespace projecttest {

// A file that passes the module test: "MZ", the offset 64 at byte 60, "PE\0\0" there.
std::string ModuleBytes();
// A piece of `file` holding `text` at `line`.
CTextPiece Piece(const std::string& text, const std::string& file, std::uint32_t line = 1);

// Stands in for the binary bridge of the application context installed when it is made, while it lives:
// each module gives `dialogs` dialogs read from the
// module and `conditional` more in the conditional list; a module whose name holds "bad" fails; with
// `refuse` the import cannot run at all.
class CFakeImport {
public:
    CFakeImport(int dialogs, int conditional);
    ~CFakeImport();
    std::vector<std::vector<std::string>> calls;
    bool refuse = false;

private:
    int m_dialogs;
    int m_conditional;
    CAppContext& m_app;
    decltype(CAppContext::importModules) m_previous;
};

// A fixture base whose suite runs with the parser plug-in registered (in a registry of its own).
template <class Base = ::testing::Test> class CPluginSuite : public Base {
protected:
    static void SetUpTestSuite() { s_plugin = new CRegisteredPlugin(kParserPluginFileName); }
    static void TearDownTestSuite() {
        delete s_plugin;
        s_plugin = nullptr;
    }
    static inline CRegisteredPlugin* s_plugin = nullptr;
};

// Every resource of the project (the complete store dump) and the project's index and file states.
std::string Dump(CProject& project);

} // namespace projecttest
