#pragma once
// Whether a file written through a temporary file renamed over it is flushed to the disk before the
// rename. A file that only lives while the program uses it (removed when done, never read after a
// crash) need not wait for the disk: on a busy disk a flush takes the better part of a second.
enum class FileFlush { ToDisk, NotNeeded };
