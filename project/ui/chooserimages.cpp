/*
 * Turns picture numbers into standard icons of the application's current style, and builds a
 * folder icon that changes when its item is selected.
 */
#include "project/ui/chooserimages.h"

#include <QApplication>
#include <QStyle>

namespace {

QStyle::StandardPixmap PixmapOf(int index) {
    switch (index) {
    case ImageOpenFolder:
        return QStyle::SP_DirOpenIcon;
    case ImageFolder:
        return QStyle::SP_DirClosedIcon;
    case ImageRemovable:
        return QStyle::SP_DriveFDIcon;
    case ImageFixed:
        return QStyle::SP_DriveHDIcon;
    case ImageRemote:
        return QStyle::SP_DriveNetIcon;
    case ImageCdRom:
        return QStyle::SP_DriveCDIcon;
    // Qt has no standard picture for a RAM disk, so it shares the one of a fixed disk.
    case ImageRamDisk:
        return QStyle::SP_DriveHDIcon;
    case ImageFileChosen:
        return QStyle::SP_DialogApplyButton;
    case ImageFileNotChosen:
        return QStyle::SP_FileIcon;
    // ImageNetwork (7) ends here, as do 8 to 14, which have no name in the enum.
    default:
        return QStyle::SP_DriveNetIcon; // the network root and its containers
    }
}

} // namespace

QIcon CChooserImages::Get(int index) {
    return QApplication::style()->standardIcon(PixmapOf(index));
}

QIcon CChooserImages::Folder() {
    QIcon icon;
    constexpr int kSize = 16;
    // Each picture is filed under an icon mode, so a view swaps closed for open by itself when the
    // row is selected.
    icon.addPixmap(Get(ImageFolder).pixmap(kSize), QIcon::Normal);
    icon.addPixmap(Get(ImageOpenFolder).pixmap(kSize), QIcon::Selected);
    return icon;
}
