#include "dialogeditor/core/coordinatewriter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "model/update.h"

namespace {

CTextPiece NumberPiece(int value, const CTextPiece& like) {
    CTextPiece piece(like.GetLanguage());
    piece.SetText(std::to_string(value));
    return piece;
}

// The number a piece reads as: atoi of its symbol or text (a symbol or other text counts 0).
int ReadNumber(const CTextPiece& piece) {
    const long long v = std::strtoll(piece.GetSymbolOrText().c_str(), nullptr, 10);
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

// The four pieces of a set, x, y, width, height.
std::vector<const CTextPiece*> PiecesOf(const CCoordinates& set) {
    return {&set.GetX(), &set.GetY(), &set.GetWidth(), &set.GetHeight()};
}

std::vector<bool> KeptFlags(bool isDialog, bool isComboBox, bool isIcon) {
    return {isDialog, isDialog, isIcon, isComboBox || isIcon};
}

void Apply(CTransCoord& record, const std::vector<CTextPiece>& pieces) {
    CUpdateList scratch; // counts nobody reads
    record.ApplyUpdate(CCoordinates(pieces[0], pieces[1], pieces[2], pieces[3]), scratch);
}

} // namespace

bool CCoordinateWriter::IsIconStatic(const CDialogItem& item) {
    return item.GetStyle().GetSymbolOrText().find("SS_ICON") != std::string::npos;
}

std::vector<int> CCoordinateWriter::Convert(const CRect& r) const {
    return {m_layout.UnscaleX(r.left), m_layout.UnscaleY(r.top), m_layout.UnscaleX(r.Width()),
            m_layout.UnscaleY(r.Height())};
}

bool CCoordinateWriter::StoreItemCoordinates(const CRect& clientRect, CTransCoord& record, bool isDialog,
                                             bool isComboBox, bool isIcon) {
    // Copied: applying the update replaces the target set the reference may be.
    const CCoordinates reference = ReferenceCoordinates(record);
    const std::vector<const CTextPiece*> referencePieces = PiecesOf(reference);
    const std::vector<int> values = Convert(clientRect);
    const std::vector<bool> kept = KeptFlags(isDialog, isComboBox, isIcon);
    std::vector<CTextPiece> pieces;
    bool changed = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CTextPiece& old = *referencePieces[i];
        // A kept value, or one that reads as it did, keeps its piece: a symbol or expression stays.
        if (kept[i] || values[i] == ReadNumber(old)) {
            pieces.push_back(old);
            continue;
        }
        pieces.push_back(NumberPiece(values[i], old));
        changed = true;
    }
    Apply(record, pieces);
    if (changed) m_dialog.SetModified(true);
    return changed;
}

bool CCoordinateWriter::StoreAllCoordinates(const CRect& outerRect, const std::vector<CObjectRect>& objects) {
    bool changed = StoreItemCoordinates(m_layout.DialogClientRect(outerRect), m_dialog.GetCoordinates(), true,
                                        false, false);
    for (const auto& [viewRect, item] : objects) {
        if (!item) continue;
        CRect rect = viewRect;
        m_layout.ViewToClient(rect);
        changed |=
            StoreItemCoordinates(rect, item->GetCoordinates(), false, IsComboBox(*item), IsIconStatic(*item));
    }
    return changed;
}

void CCoordinateWriter::RectToCoordinates(const CRect& clientRect, CTransCoord& record) const {
    const std::vector<const CTextPiece*> like = PiecesOf(ReferenceCoordinates(record));
    const std::vector<int> values = Convert(clientRect);
    std::vector<CTextPiece> pieces;
    for (std::size_t i = 0; i < values.size(); ++i)
        pieces.push_back(NumberPiece(values[i], *like[i]));
    Apply(record, pieces);
}
