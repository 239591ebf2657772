/*
 * Stands in for the translation memory, pseudo translator and replacement set behind their
 * interfaces. A test presets the public answer fields, runs the code under test and then reads the
 * vectors, which grow in call order and are not cleared here. The project class records nothing
 * and only supplies its languages while it lives.
 */
#pragma once
// Recording engines for the tests of the text types.
#include <map>
#include <string>
#include <vector>

#include "model/engines.h"
#include "model/projectinfo.h"
#include "model/textpiece.h"
#include "tests/support/apprun.h"
#include "tests/support/filekeys.h"

class CFakeMemory : public ILeverageMemory {
public:
    bool Leverage(const CRunContext&, CCodePageString& text, int kind) override {
        // Noted before the search, so misses are recorded too; the kind has no influence on the
        // match, and a miss leaves the text as it was.
        lookups.push_back(kind);
        auto it = units.find(text.GetText());
        if (it == units.end()) return false;
        text.SetText(it->second);
        return true;
    }
    bool LeverageSize(const CRunContext&, std::string& width, std::string& height) override {
        // The width alone decides: with only newHeight set, nothing is handed out.
        if (newWidth.empty()) return false;
        width = newWidth;
        height = newHeight;
        return true;
    }
    LCID GetTargetLcid() const override { return 1031; }
    void AddUnit(int kind, const CTextPiece& source, const CTextPiece& target, int, int) override {
        added.push_back({kind, source.GetText(), target.GetText()});
    }
    bool IsGlossary() const override { return glossary; }

    struct Unit {
        int kind;
        std::string source, target;
    };
    std::map<std::string, std::string> units; // source -> translation
    std::vector<int> lookups;
    std::vector<Unit> added;
    std::string newWidth, newHeight;
    bool glossary = false;
};

// The holder is the first base because bases are built in list order and the interface's
// constructor takes appRun.
class CFakePseudo : private CAppRunHolder, public IPseudoTranslator {
public:
    CFakePseudo() : IPseudoTranslator(appRun) {}
    int GetIdNumber(const std::string& name) override {
        names.push_back(name);
        return 7;
    }
    void Translate(CCodePageString& text) override {
        seenLines.push_back(currentLine);
        // Brackets pile up: "Open" becomes "[Open]", and a second pass gives "[[Open]]".
        text.SetText("[" + text.GetText() + "]");
    }
    std::vector<std::string> names;
    std::vector<int> seenLines;
};

class CFakeReplacements : private CAppRunHolder, public IReplacementSet {
public:
    CFakeReplacements() : IReplacementSet(appRun) {}
    bool AddReplacement(const CTextPiece& source, const CTextPiece& replacement) override {
        // A refused pair enters neither vector, so spans[i] and texts[i] belong together.
        if (!source.HasPosition(TestFiles()) || source.MatchesPiece(replacement)) return false;
        spans.push_back(source);
        texts.push_back(replacement.GetText());
        return true;
    }
    std::vector<CTextPiece> spans;
    std::vector<std::string> texts;
};

// Is the application context's open project, with the given languages, for the lifetime of the object.
class CFakeProject : public CProjectInfo {
public:
    CFakeProject(LCID source, LCID target) : m_source(source), m_target(target), m_open(this) {}
    LCID GetSourceLcid() const override { return m_source; }
    LCID GetTargetLcid() const override { return m_target; }

private:
    LCID m_source, m_target;
    // Must stay the last member: it is built after the languages are set and destroyed before
    // them.
    COpenProjectScope m_open;
};
