#pragma once
// Dialogs and controls built by hand for the tests of the dialog editor's core, and the metrics of the
// worked example: base units 6 x 13, frame 3 x 3, caption 18.
#include <string>

#include "dialogeditor/core/dialogmetrics.h"
#include "model/coordinates.h"
#include "model/dialogresource.h"
#include "model/update.h"
#include "tests/support/apprun.h"

namespace dlgtest {

inline CDialogMetrics ExampleMetrics() {
    CDialogMetrics m;
    m.baseUnitX = 6;
    m.baseUnitY = 13;
    m.frameWidth = 3;
    m.frameHeight = 3;
    m.captionHeight = 18;
    return m;
}

inline CTextPiece Piece(const std::string& text) {
    CTextPiece p(0x409);
    p.SetText(text);
    return p;
}

// A set of four pieces; "" leaves a value empty.
inline CCoordinates Coords(const std::string& x, const std::string& y, const std::string& w,
                           const std::string& h) {
    return CCoordinates(Piece(x), Piece(y), Piece(w), Piece(h));
}

inline CDialogItem* AddControl(CDialogResource& dialog, const std::string& keyword, const std::string& text,
                               const CCoordinates& source, const std::string& cls = "",
                               const std::string& style = "", const std::string& exStyle = "") {
    CDialogItem* item = dialog.AddItem(Piece(keyword), Piece("IDC_ITEM"));
    item->GetText().GetSource() = Piece(text);
    item->GetCoordinates().SetValues(source.GetX(), source.GetY(), source.GetWidth(), source.GetHeight());
    item->GetClass() = Piece(cls);
    item->GetStyle() = Piece(style);
    item->GetExStyle() = Piece(exStyle);
    return item;
}

// The values of a set as "x,y,w,h" (symbol or text of each piece).
inline std::string Values(const CCoordinates& c) {
    return c.GetX().GetSymbolOrText() + "," + c.GetY().GetSymbolOrText() + "," +
           c.GetWidth().GetSymbolOrText() + "," + c.GetHeight().GetSymbolOrText();
}

// `record` given `target` as its translation.
inline void Translate(CTransCoord& record, const CCoordinates& target) {
    CTestUpdateList scratch;
    record.ApplyUpdate(target, scratch);
}

} // namespace dlgtest
