#pragma once
// Glossary definition files (.gdf): the import settings of a glossary file (format, separators and both
// field lists, not the glossary's own path) as CR LF text:
//
//   Tramvik Glossary Definition 1
//   FORMAT <TAB> format
//   DELIMITER <TAB> index
//   QUALIFIER <TAB> index
//   QFIELD <TAB> kind <TAB> fixed <TAB> marker <TAB> text     (one line per termbase field, in order)
//   CFIELD <TAB> kind <TAB> fixed <TAB> text                  (one line per custom field, in order)
//
// Markers and texts are escaped as the fields of leverage memory files.
#include <string>

#include "project/glossary.h"

namespace gdffile {

inline constexpr const char* kHeader = "Tramvik Glossary Definition 1";

enum class ReadResult { Ok, CannotOpen, Malformed };

// The file's text for the settings.
std::string Format(const GlossaryImportSettings& settings);
// Reads the whole text into `settings` (format, separators, both lists; the file path is kept), or
// nothing: a malformed text leaves `settings` unchanged and answers false.
bool Parse(const std::string& text, GlossaryImportSettings& settings);
// Reads a file: CannotOpen when it cannot be read, Malformed as Parse.
ReadResult Read(const std::string& path, GlossaryImportSettings& settings);
// Writes through a temporary file renamed over `path`; false with `error`, the old file as it was.
bool Write(const std::string& path, const GlossaryImportSettings& settings, std::string& error);

} // namespace gdffile
