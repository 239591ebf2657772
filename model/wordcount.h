#pragma once
// The word counter behind every statistics figure, and the per-file word-count record that the
// translated pieces fill.
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/win32types.h"

class CFileTable;
class CTextPiece;

// Words of the text; texts in Chinese, Japanese and Korean count characters.
int CountWords(const std::string& text, LCID language);
// Words of a piece's text. A text kept in another code page than its language's is counted by its
// characters: one that holds Chinese, Japanese or Korean characters as a text of the language of a
// double-byte page that holds it, any other as a text of a single-byte language.
int CountWords(const CTextPiece& piece);

// Word counts of one source file.
class CWordCountUnit {
public:
    CWordCountUnit() = default;
    explicit CWordCountUnit(std::string name) : fileName(std::move(name)) {}

    std::string fileName;
    int sourceWords = 0;           // words of the source texts
    int targetWords = 0;           // words of the targets that differ from their source
    int translatedSourceWords = 0; // source words of the pieces whose target differs and has words
};

// Word-count records keyed by upper-cased file name, the names those of the file table of its run. The
// map owns its records.
class CWordCountMap : public std::map<std::string, CWordCountUnit> {
public:
    explicit CWordCountMap(const CFileTable& files) : m_files(&files) {}
    const CFileTable& Files() const { return *m_files; }
    // The record of the file of `fileKey` (none: 0), made on first use. The file's name is read from the
    // file table and upper-cased once per key, not once per text counted.
    CWordCountUnit& UnitOfFile(DWORD fileKey);

private:
    const CFileTable* m_files;
    std::unordered_map<DWORD, std::string> m_keyNames; // file key -> upper-cased name
};
