// The paint control's dimensions dialog: resizing, changing the depth, cropping and new images.
#include "imageeditor/bitmapdimensiondlg.h"
#include "imageeditor/paintctrl.h"

namespace {
// Runs the dialog that asks for width, height and colour depth, and applies the answer to the
// current image or to a fresh one. A resize works on the image in place, behind an undo step,
// while a new image goes through SetImage. With no image present, ShowDimensionsDialog hands over
// to NewImage.
constexpr int kDefaultSide = 32;
constexpr int kDefaultDepth = 8;
} // namespace

bool CPntCtrl::RunDimensionsDialog(CBitmapDimensionDlg& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

BOOL CPntCtrl::ShowDimensionsDialog() {
    if (!HasImage()) return NewImage(-1, -1, -1);
    CBitmapDimensionDlg dialog(this);
    dialog.Init(m_image.GetWidth(), m_image.GetHeight(), m_image.GetBitsPerPixel());
    dialog.AllowCrop(m_selectionShown && m_selection != m_image.GetBounds());
    if (!RunDimensionsDialog(dialog)) return FALSE;
    PushUndo();
    CSize size(dialog.GetWidth(), dialog.GetHeight());
    CPoint origin(0, 0);
    // A crop takes its size and origin from the selection and only the depth from the dialog: a 10
    // x 8 selection at (3, 5) gives a 10 x 8 image starting there.
    if (dialog.GetCrop()) {
        size = m_selection.Size();
        origin = m_selection.TopLeft();
    }
    const BOOL resized = m_image.Resize(size.cx, size.cy, 1, dialog.GetBitsPerPixel(), origin);
    SetModified(TRUE);
    UpdateScrollBars();
    ResetSelection();
    Redraw();
    return resized;
}

BOOL CPntCtrl::NewImage(int width, int height, int bitsPerPixel) {
    CBitmapDimensionDlg dialog(this);
    // Each negative argument is replaced on its own, so (-1, 16, -1) offers 32 x 16 at 8 bits.
    dialog.Init(width < 0 ? kDefaultSide : width, height < 0 ? kDefaultSide : height,
                bitsPerPixel < 0 ? kDefaultDepth : bitsPerPixel);
    if (!RunDimensionsDialog(dialog)) return FALSE;
    CDIBSection fresh; // white, the default palette
    if (!fresh.Create(dialog.GetWidth(), dialog.GetHeight(), 1, dialog.GetBitsPerPixel(), nullptr))
        return FALSE;
    return SetImage(fresh.GetBitmap()); // treated like a loaded image
}
