/*
 * Collects the starting folders of a chooser, each with an image for its kind. The root and home
 * folders come first, followed by the mounted volumes that pass a filter on file system type and
 * one on path. A path already listed is skipped, so the first entry decides its image.
 */
#include "project/ui/folderroots.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include "project/ui/chooserimages.h"

bool CFolderRoots::IsPseudo(const QString& fsType) {
    static const QStringList pseudo = {"proc",      "sysfs",           "devtmpfs",    "devpts",     "cgroup",
                                       "cgroup2",   "securityfs",      "pstore",      "debugfs",    "tracefs",
                                       "mqueue",    "hugetlbfs",       "configfs",    "fusectl",    "bpf",
                                       "autofs",    "binfmt_misc",     "efivarfs",    "rpc_pipefs", "nsfs",
                                       "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal", "none"};
    return pseudo.contains(fsType);
}

namespace {

// Mounts the system makes for itself (run-time state, devices, kernel views), and bind mounts of
// single files: no place a translator keeps files.
bool IsSystemMount(const QString& rootPath) {
    // Must precede the loop, whose "/run" entry would otherwise drop removable media mounted below
    // it.
    if (rootPath.startsWith("/run/media/")) return false;
    // Adding the slash keeps a folder such as "/development" from counting as part of "/dev".
    for (const char* system : {"/proc", "/sys", "/dev", "/run"})
        if (rootPath == system || rootPath.startsWith(QString::fromLatin1(system) + "/")) return true;
    return !QFileInfo(rootPath).isDir();
}

} // namespace

int CFolderRoots::ImageOf(const QString& rootPath, const QString& fsType) {
    static const QStringList remote = {"nfs",   "nfs4", "cifs", "smb3",  "smbfs", "fuse.sshfs",
                                       "sshfs", "9p",   "afs",  "ncpfs", "davfs", "fuse.davfs2"};
    // Types are tested before paths, so a disc with iso9660 under "/media/" gets the CD-ROM image
    // and not the removable one.
    if (fsType == "iso9660" || fsType == "udf") return ImageCdRom;
    if (remote.contains(fsType)) return ImageRemote;
    if (fsType == "tmpfs" || fsType == "ramfs") return ImageRamDisk;
    if (rootPath.startsWith("/media/") || rootPath.startsWith("/run/media/")) return ImageRemovable;
    return ImageFixed;
}

std::vector<CFolderRoot> CFolderRoots::List() {
    std::vector<CFolderRoot> roots;
    QStringList seen;
    auto add = [&](const QString& path, int image) {
        if (path.isEmpty() || seen.contains(path)) return;
        seen.push_back(path);
        roots.push_back({path, image});
    };
    add(QStringLiteral("/"), ImageFixed);
    // A home folder that is a mount of its own keeps this fixed image, because its volume is later
    // skipped as seen.
    add(QDir::homePath(), ImageFixed);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) continue;
        const QString fsType = QString::fromLatin1(volume.fileSystemType());
        // tmpfs is not among the pseudo types: one mounted at "/tmp" is listed as a RAM disk,
        // while one at "/dev/shm" is dropped for its path.
        if (IsPseudo(fsType) || IsSystemMount(volume.rootPath())) continue;
        add(volume.rootPath(), ImageOf(volume.rootPath(), fsType));
    }
    return roots;
}
