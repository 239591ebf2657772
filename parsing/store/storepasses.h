#pragma once
// CStorePasses: the passes over a resource store after its scripts are parsed, and the helpers of
// those passes that tests and other parts use on their own.
#include <map>
#include <string>

class CResourceObject;
class CResourceStore;
class CRunContext;

class CStorePasses {
public:
    // The passes report to the panes of `run`.
    CStorePasses(const CRunContext& run, CResourceStore& store);

    // Registers `files` (upper-cased path -> path) and drops the files that hold no resource; the number
    // dropped.
    int DropFilesWithoutResources(const std::map<std::string, std::string>& files);
    // Turns the ACCELERATORS, BITMAP, CURSOR and ICON statements the grammar left as user resources into
    // accelerator tables and images read from their files.
    void ScanRCStatements();
    void ScanVersionInfo();
    void FinishMenus();

private:
    void ConvertImageStatement(const CResourceObject& statement, bool conditional, const std::string& type,
                               const std::string& line, const std::string& scriptPath);

    const CRunContext& m_run;
    CResourceStore& m_store;
};

// Where the image file named by a BITMAP, CURSOR or ICON statement lies.
struct CImageNameResult {
    enum Status { Found, Missing, NoFileInfo, NoQuotePair, Unc };
    Status status = Missing;
    std::string name; // the name as the statement gives it ('\' read as '/')
    std::string path; // the existing file, when found
};

// Reads the file name of an image statement's line (the text between the last two double quotes, or
// after the last blank) and finds the file: a path with a folder part relative to the script's folder,
// a bare name beside the script and then, as the settings ask, along INCLUDE and PATH. A name that
// does not exist with its exact case is matched ignoring case.
CImageNameResult ResolveImageFileName(const std::string& statementLine, const std::string& scriptPath,
                                      bool searchInclude, bool searchPath);

// The existing file at `path`, each component matched ignoring case where the exact one is missing;
// empty when there is none.
std::string FindFileIgnoringCase(const std::string& path);
