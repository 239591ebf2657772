#pragma once
// Helpers of the project tests: scripts and module files on disk, an import of modules that stands in
// for the plug-in, and a dump of a project's resources and indexes.
#include <memory>
#include <string>
#include <vector>

#include "parsing/store/resourcestore.h"
#include "project/parsedriver.h"

class CProject;

namespace projecttest {

// A file that passes the module test: "MZ", the offset 64 at byte 60, "PE\0\0" there.
std::string ModuleBytes();
// A piece of `file` holding `text` at `line`.
CTextPiece Piece(const std::string& text, const std::string& file, std::uint32_t line = 1);

// Stands in for the binary bridge while it lives: each module gives `dialogs` dialogs read from the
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
    CSourceFileParser::ModuleImport m_previous;
};

// Every resource of the project (the complete store dump) and the project's index and file states.
std::string Dump(CProject& project);

} // namespace projecttest
