#pragma once
// The pictures of the folder trees and file lists of the choosers, by their place in the image list:
// folders, the kinds of volume, the network root and the chosen state of a file. They come from the
// style's standard icons.
#include <QIcon>

enum ChooserImage : int {
    ImageOpenFolder = 0,
    ImageFolder = 1,
    ImageRemovable = 2,
    ImageFixed = 3,
    ImageRemote = 4,
    ImageCdRom = 5,
    ImageRamDisk = 6,
    ImageNetwork = 7,
    ImageFileNotChosen = 15,
    ImageFileChosen = 16,
    ChooserImageCount = 17,
};

class CChooserImages {
public:
    // The picture at `index` (0 to 16).
    static QIcon Get(int index);
    // A folder: closed, and open while it is the selected item.
    static QIcon Folder();
};
