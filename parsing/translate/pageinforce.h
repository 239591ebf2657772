#pragma once
// The code page in force in the scripts of a regeneration run, as the resource compiler applies
// "#pragma code_page" lines: from the line on, also into the files included after it and back out of
// them, "code_page(DEFAULT)" giving the language's page back (0 here). A pragma or an #include in a
// branch of a conditional not taken counts for nothing. The parse notes these changes
// itself (CCodePageMap); this search of the files serves the scripts no parse of the session read,
// those of a project opened from its file.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CRunContext;

namespace pageinforce {

// From the line after `afterLine` on (0: from the file's start), `page` is in force.
struct CPageChange {
    int afterLine;
    int page;
};

// The changes of the page in force in each of `files` (a run's scripts, read from disk) that has any:
// the main scripts (those no other of them includes) start with 0, an included one with the page in
// force at its #include line, and a pragma or an #include whose file changed the page changes it from
// the next line on. Keys are the paths as given. Costs one search of each file when none holds a
// pragma. A condition's problems are reported to the panes of `run`.
std::map<std::string, std::vector<CPageChange>> PageChanges(const CRunContext& run,
                                                            const std::vector<std::string>& files);

// The page in force on `line` by a file's changes.
int PageAt(const std::vector<CPageChange>& changes, int line);

} // namespace pageinforce
