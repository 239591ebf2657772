#pragma once
// The leverage memory file (".lev"): a text file of three header lines, the second carrying the source
// and target LCIDs in decimal, then one unit a line: tag, control width, control height, source file
// name, target file name, source text, target text, separated by TABs. The texts are the units' pieces
// (unquoted, hotkey kept) as raw bytes in the code page of their side; inside a field a backslash, TAB,
// CR, LF and NUL are written "\\", "\t", "\r", "\n" and "\0", byte by byte, so a trail byte 0x5C of a
// double-byte character survives. Lines end with CR LF; a lone LF is accepted.
#include <string>

#include "platform/core/fileflush.h"
#include "platform/core/win32types.h"

class CFileTable;
class CLeverageUnitStore;

// The languages of the second header line.
struct CLevFileHeader {
    LCID sourceLcid = 0;
    LCID targetLcid = 0;
};

namespace levfile {

// The file-dialog filter of leverage memory files.
extern const char* const kFileFilter;

// Reads the whole file into `units` (in the header's languages) and `header`. On a fault answers false
// with the message in `error`; `units` and `header` may then hold part of the file, so read into fresh
// objects.
bool Read(const std::string& path, CLevFileHeader& header, CLeverageUnitStore& units, CFileTable& files,
          std::string& error);
// Reads the bytes of a whole file (`name` stands for it in a message), as Read does.
bool Parse(const std::string& text, const std::string& name, CLevFileHeader& header,
           CLeverageUnitStore& units, CFileTable& files, std::string& error);
// The bytes of a file holding the header and the units.
std::string Format(const CLevFileHeader& header, const CLeverageUnitStore& units, const CFileTable& files);
// Writes the file through a temporary file renamed over it (flushed to the disk unless `flush` says it
// is not needed); on failure answers false with `error` and the old file stays as it was.
bool Write(const std::string& path, const CLevFileHeader& header, const CLeverageUnitStore& units,
           const CFileTable& files, std::string& error, FileFlush flush = FileFlush::ToDisk);
// True when no file is at `path`, when it is empty, or when it begins with the header's first line:
// a file that may be replaced by a new memory.
bool MayReplace(const std::string& path);

// A field's bytes with backslash, TAB, CR, LF and NUL escaped; and back (false for a stray backslash).
std::string EscapeField(const std::string& bytes);
bool UnescapeField(const std::string& field, std::string& bytes);

} // namespace levfile
