#pragma once
// A copy of the public corpus that windres compiles: stand-ins for the files the corpus lacks.
#include <filesystem>
#include <set>
#include <string>

// The script copy prepared for windres. Two things stand in for what the corpus lacks:
// - every file a resource statement names that is not there gets a valid stand-in of its kind. The
//   names are written with backslashes, which windres on this system takes as part of a file name,
//   so the stand-in (or a copy of the file when it does exist) goes into the script's folder under the
//   name exactly as written;
// - every header the script includes that is not there gets a stand-in: empty, except for the headers
//   whose names the scripts need as numbers or texts: the version header (the version numbers and
//   texts of the VERSIONINFO statement) and the two headers of lexer and style names (the ids of two
//   string tables; one number each, none that the corpus headers use, so that no entry of the
//   table replaces another).
// windres also wants the comma between a MENUITEM's text and its identifier, which the resource
// compiler of the platform leaves optional and our grammar reads without (one Japanese item is written
// so); the copy gets that comma.
class CCompilableCopy {
public:
    // Copies the corpus folder `corpus` to `into`.
    CCompilableCopy(const std::filesystem::path& corpus, const std::filesystem::path& into);

    // The copy of the corpus script `relative`, made compilable; its folder is windres's include folder.
    std::string Prepare(const std::string& relative);

private:
    void SupplyHeaders(const std::filesystem::path& file, const std::string& text, const std::string& script);
    std::string HeaderStandIn(const std::string& name, const std::string& script);
    std::string NumberedNames(const std::string& script, const std::string& prefix);
    // The line with a comma put between a MENUITEM's quoted text and an identifier that follows it.
    static std::string WithMenuItemComma(std::string line);
    static std::string WithMenuItemCommas(const std::string& text);

    std::filesystem::path m_corpus, m_root;
    std::set<long> m_used;
    long m_next = 30000;
};
