#pragma once
// The roots of the folder trees in place of drive letters: "/", the user's home folder and each
// mounted volume, with pseudo file systems left out. A volume's picture follows its kind.
#include <QString>
#include <vector>

struct CFolderRoot {
    QString path;  // as shown: "/", "/home/ann", "/media/ann/USB"
    int image = 0; // ChooserImage
};

class CFolderRoots {
public:
    // "/", the home folder, then the mounted volumes in the order the system reports them; each path
    // once.
    static std::vector<CFolderRoot> List();
    // The picture of a volume mounted at `rootPath` with file system `fsType`.
    static int ImageOf(const QString& rootPath, const QString& fsType);
    // File systems that hold no user files (proc, sysfs, cgroup, ...).
    static bool IsPseudo(const QString& fsType);
};
