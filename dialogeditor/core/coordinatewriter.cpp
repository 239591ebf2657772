#include "dialogeditor/core/coordinatewriter.h"

#include <algorithm>
#include <array>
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

// The four values of a set, in the order x, y, width, height.
using CoordinatePieces = std::array<const CTextPiece*, 4>;
using CoordinateValues = std::array<int, 4>;

// The four pieces of a set.
CoordinatePieces PiecesOf(const CCoordinates& set) {
    return {&set.GetX(), &set.GetY(), &set.GetWidth(), &set.GetHeight()};
}

// Which values a record keeps instead of converting them.
std::array<bool, 4> KeptFlags(bool isDialog, bool isComboBox, bool isIcon) {
    return {isDialog, isDialog, isIcon, isComboBox || isIcon};
}

void Apply(CTransCoord& record, const std::array<CTextPiece, 4>& pieces) {
    record.SetTranslated(CCoordinates(pieces[0], pieces[1], pieces[2], pieces[3]));
}

} // namespace

bool CCoordinateWriter::IsIconStatic(const CDialogItem& item) {
    return item.GetStyle().GetSymbolOrText().find("SS_ICON") != std::string::npos;
}

CoordinateValues CCoordinateWriter::Convert(const CRect& r) const {
    return {m_layout.UnscaleX(r.left), m_layout.UnscaleY(r.top), m_layout.UnscaleX(r.Width()),
            m_layout.UnscaleY(r.Height())};
}

bool CCoordinateWriter::StoreItemCoordinates(const CRect& clientRect, CTransCoord& record, bool isDialog,
                                             bool isComboBox, bool isIcon) {
    // Copied: applying the update replaces the target set the reference may be.
    const CCoordinates reference = ReferenceCoordinates(record);
    const CoordinatePieces referencePieces = PiecesOf(reference);
    const CoordinateValues values = Convert(clientRect);
    const std::array<bool, 4> kept = KeptFlags(isDialog, isComboBox, isIcon);
    std::array<CTextPiece, 4> pieces;
    bool changed = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CTextPiece& old = *referencePieces[i];
        // A kept value, or one that reads as it did, keeps its piece: a symbol or expression stays.
        if (kept[i] || values[i] == ReadNumber(old)) {
            pieces[i] = old;
            continue;
        }
        pieces[i] = NumberPiece(values[i], old);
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
    const CoordinatePieces like = PiecesOf(ReferenceCoordinates(record));
    const CoordinateValues values = Convert(clientRect);
    std::array<CTextPiece, 4> pieces;
    for (std::size_t i = 0; i < values.size(); ++i)
        pieces[i] = NumberPiece(values[i], *like[i]);
    Apply(record, pieces);
}
