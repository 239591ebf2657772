#pragma once
// Builders and a recording quality checker for the tests of the resource kinds.
#include <string>
#include <utility>
#include <vector>

#include "model/dialogresource.h"
#include "model/engines.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "model/textmeasure.h"
#include "model/textpiece.h"
#include "tests/support/fakes.h"
#include "tests/support/filekeys.h"

// A piece with a text and, when a file is given, a position on one line of that file.
inline CTextPiece Piece(const std::string& text, const std::string& file = "", unsigned line = 0,
                        unsigned column = 1, int language = 0x409) {
    CTextPiece p(language);
    p.SetText(text);
    if (!file.empty()) {
        p.SetFileKey(GetFileKey(file));
        p.SetPosition(line, line, column, column + unsigned(text.size()));
    }
    return p;
}

// Coordinates on one line, each value at its own column.
inline void SetCoords(CTransCoord& c, int x, int y, int w, int h, const std::string& file = "",
                      unsigned line = 0) {
    c.SetValues(Piece(std::to_string(x), file, line, 10), Piece(std::to_string(y), file, line, 15),
                Piece(std::to_string(w), file, line, 20), Piece(std::to_string(h), file, line, 25));
}

inline CCoordinates Coords(int x, int y, int w, int h) {
    return CCoordinates(Piece(std::to_string(x)), Piece(std::to_string(y)), Piece(std::to_string(w)),
                        Piece(std::to_string(h)));
}

// Appends a control with keyword, id, text, coordinates and optionally class and style.
inline CDialogItem* AddControl(CDialogResource& d, const std::string& keyword, const std::string& id,
                               const std::string& text, int x, int y, int w, int h,
                               const std::string& cls = "", const std::string& style = "") {
    CDialogItem* item = d.AddItem(Piece(keyword), Piece(id));
    item->GetText().GetSource() = Piece(text);
    SetCoords(item->GetCoordinates(), x, y, w, h);
    item->GetClass() = Piece(cls);
    item->GetStyle() = Piece(style);
    return item;
}

inline void Translate(CDialogItem& item, const std::string& target) {
    item.GetText().SetTarget(CAppRun(), Piece(target));
}

// The context a fake checker runs in: built from the current application context.
struct CFakeCheckerContext {
    CRunContext context{RunServicesOf(*AfxGetAppContext())};
};

class CFakeChecker : private CFakeCheckerContext, public CQA {
public:
    CFakeChecker() : CQA(context) {}
    struct Call {
        std::string what;
        CResourceKey key;
        std::string suffix, source, target;
        int limit = 0;
    };
    void CheckText(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                   const CTextPiece* target) override {
        calls.push_back({"text", key, suffix, source.GetText(), target ? target->GetText() : "<none>", 0});
    }
    void CheckVariables(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                        const CTextPiece& target) override {
        calls.push_back({"variables", key, suffix, source.GetText(), target.GetText(), 0});
    }
    void CheckLength(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                     const CTextPiece* target, int limit) override {
        calls.push_back(
            {"length", key, suffix, source.GetText(), target ? target->GetText() : "<none>", limit});
    }
    const CFontSpec* GetSourceFont() const override { return &font; }
    const CFontSpec* GetTargetFont() const override { return &font; }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.what);
        return out;
    }
    CFontSpec font;
    std::vector<Call> calls;
};

// Installs a fixed-metric measurer (6 x 13 pixels, dialog base units 6 x 13) in the current application
// context for one test.
class CMeasurerGuard {
public:
    CMeasurerGuard() : m_app(*AfxGetAppContext()), m_previous(std::exchange(m_app.textMeasurer, &measurer)) {}
    ~CMeasurerGuard() { m_app.textMeasurer = m_previous; }
    CFixedTextMeasurer measurer{6, 13};

private:
    CAppContext& m_app;
    CTextMeasurer* m_previous;
};
