#pragma once
// Helpers of the post-parse passes that tests and other parts use on their own.
#include <string>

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
