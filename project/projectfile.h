#pragma once
// CProjectFile: the project file (".loc"), one SQLite database that holds the whole project: its
// settings, counters, files and include relations, every resource list with the resources' stored
// bodies in order, image and binary data, and the leverage sources.
//
// A save writes the whole project into a new temporary file in the project's folder and renames it
// over the old file only when every step succeeded; a failure leaves the old file as it was. An open
// reads the whole file read-only and decodes everything before the project takes any of it.
#include <cstddef>
#include <cstdint>
#include <string>

class CProject;
class CRunContext;

// What identifies the file we read or wrote last, to notice a change made on disk by someone else.
struct CProjectFileStamp {
    bool known = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const CProjectFileStamp&, const CProjectFileStamp&) = default;
};

// The times of one save, for the benchmark.
struct CProjectSaveTimes {
    double write = 0; // the temporary file written and closed
    double sync = 0;  // its data and the folder flushed to the disk
};

class CProjectFile {
public:
    // The newest format this program writes; every older one stays readable.
    // Format 1 stores the numbers of the resources' bodies in fixed width, format 2 in variable length.
    // Format 3 adds the code page of a text kept in another page than its language's. A save writes the
    // oldest compact format its bodies fit (a project without such a text stays format 2, which an older
    // build opens), and each newer revision of the bodies' layout takes the next number.
    static constexpr int kFormatVersion = 3;
    static constexpr int kFirstCompactFormat = 2;
    static constexpr int FormatForRevision(int revision) { return kFirstCompactFormat + revision; }
    // The SQLite application id of a Tramvik project ("TVLC").
    static constexpr std::int32_t kApplicationId = 0x54564C43;
    // Resources stored in one row of the resources table at most.
    static constexpr int kChunkSize = 512;
    // The most bytes of resource bodies in one row: a row then fits in one 64 KiB database page, which an
    // open reads in place (a resource larger than that alone takes a row of its own).
    static constexpr std::size_t kChunkBytes = 65000;

    // The steps of a save, for the tests' injected failures (the application context's saveFault).
    enum SaveStep { StepCreate, StepWrite, StepCommit, StepClose, StepSync, StepRename, StepSyncFolder };

    // Writes the whole project to `path`. `stamp` is what we last read or wrote there (a different file
    // there now is not replaced) and becomes the new file's. False with a message in `error`.
    // The save shows its progress and meets injected failures in the run's context.
    static bool Save(const CRunContext& run, CProject& project, const std::string& path,
                     CProjectFileStamp& stamp, std::string& error, CProjectSaveTimes* times = nullptr);
    // Reads the project at `path` into `project` (which is replaced only when the whole file was read).
    // False with a message in `error`; the project is then as it was. Source files that are gone are
    // named in the run's Log pane.
    static bool Load(const CRunContext& run, CProject& project, const std::string& path,
                     CProjectFileStamp& stamp, std::string& error);

    // The stamp of the file at `path` (not known when there is none).
    static CProjectFileStamp StampOf(const std::string& path);
};
