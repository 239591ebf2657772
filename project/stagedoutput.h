#pragma once
// The outputs of one regeneration run, written into a hidden folder inside the output folder and moved
// to their places only when the whole run succeeded: a run that is cancelled leaves every file of the
// output folder as it was, and no output is ever half written in its place.
#include <functional>
#include <string>
#include <vector>

class CStagedOutput {
public:
    // `outputFolder` ends with a separator.
    explicit CStagedOutput(std::string outputFolder);
    // Removes whatever is still staged (as Discard).
    ~CStagedOutput();
    CStagedOutput(const CStagedOutput&) = delete;
    CStagedOutput& operator=(const CStagedOutput&) = delete;

    // Makes the staging folder (and the output folder when it is missing). False when it cannot be
    // made: the run then writes in place and GetFolder names the output folder.
    bool Begin();
    // The folder the run writes below, with a separator.
    const std::string& GetFolder() const { return m_staging.empty() ? m_output : m_staging; }
    bool IsStaged() const { return !m_staging.empty(); }
    // Copies an existing file below the output folder to its place below the staging folder, for a
    // writer that works on the earlier output. False when it is not there or could not be copied.
    bool Bring(const std::string& output);
    // Moves every staged file to the same place below the output folder, replacing what is there,
    // except a place `mayReplace` refuses. Returns the places that did not get their file; the staging
    // folder is gone afterwards.
    std::vector<std::string> Commit(const std::function<bool(const std::string& path)>& mayReplace);
    // Removes the staged files, and the folders Begin made for them when they are empty.
    void Discard();

private:
    std::string m_output;
    std::string m_staging;                  // empty: not staged
    std::vector<std::string> m_madeFolders; // made by Begin, the innermost last
};
