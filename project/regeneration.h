#pragma once
// The regeneration run: translated copies of every project file (scripts with their image files, and
// modules) written below an output folder. CProject::CreateOutputFiles asks about existing outputs, then
// CreateOutputFilesWorker writes them under a progress dialog with Cancel, into a staging folder whose
// files take their places once the whole run is written.
#include <map>
#include <set>
#include <string>
#include <vector>

class CProject;
class CRunContext;

// What the worker of one run needs.
struct CRegenerationRun {
    // The longest common folder of the project's files and the files between, with a separator: the
    // output mirrors the sources' tree from here.
    std::string commonFolder;
    std::string outputFolder; // with a separator
    // Where the writers put the outputs, with a separator: a staging folder inside the output folder,
    // or the output folder itself (empty: the output folder).
    std::string writeFolder;
    // The source files whose output the user declined: upper-cased path -> path.
    std::map<std::string, std::string> declinedFiles;
    // The files between a script and its translated includes, copied unchanged, and not declined:
    // upper-cased path -> path.
    std::map<std::string, std::string> betweenFiles;
    // The image files (upper-cased paths) whose output the user declined.
    std::set<std::string> declinedImages;
    // Outputs left out because each would replace one of the run's own source files.
    std::vector<std::string> replacingSources;
    // Files the worker could not write.
    int failedFiles = 0;
};

// Writes the run's outputs below its write folder: modules first, then scripts and (when "RC Output"
// has Graphics on) image files, leaving out what was declined. The project is unchanged. False when the
// user stopped the run with the progress dialog's Cancel.
bool CreateOutputFilesWorker(const CRunContext& context, CProject& project, CRegenerationRun& run);

// Both name the same folder, whatever the spelling (trailing separator, `.`, `..`, symbolic links,
// letter case). False when either is empty.
bool IsSameFolder(const std::string& a, const std::string& b);
// The folder with one separator at its end (none added when it has one).
std::string WithSeparator(const std::string& folder);
// The message box that refuses the source folder as output folder.
void RefuseSourceFolder(const CRunContext& context);
