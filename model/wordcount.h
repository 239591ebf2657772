#pragma once
// The word counter behind every statistics figure, and the per-file word-count record that the
// translated pieces fill.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/win32types.h"

class CFileTable;
class CTextPiece;

// Words of the text; texts in Chinese, Japanese and Korean count characters.
int CountWords(std::string_view text, LCID language);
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
    using Records = std::map<std::string, CWordCountUnit>;

    explicit CWordCountMap(const CFileTable& files) : m_files(&files) {}
    // A copy finds its own records: the keys' records it remembers are the original's.
    CWordCountMap(const CWordCountMap& other) : Records(other), m_files(other.m_files) {}
    CWordCountMap& operator=(const CWordCountMap& other);
    // The records move with their nodes; the map moved from is left empty.
    CWordCountMap(CWordCountMap&& other) noexcept;
    CWordCountMap& operator=(CWordCountMap&& other) noexcept;
    ~CWordCountMap() = default;

    const CFileTable& Files() const { return *m_files; }
    // The record of the file of `fileKey` (none: 0), made on first use. The file's name is read from the
    // file table and upper-cased once per key; later texts of the key find the record by the key alone.
    CWordCountUnit& UnitOfFile(DWORD fileKey);
    // Every record removed.
    void clear() noexcept;

private:
    const CFileTable* m_files;
    // The record of each file key met, and of the last one: the texts of a file come one after another.
    std::unordered_map<DWORD, CWordCountUnit*> m_keyUnits;
    DWORD m_lastKey = 0;
    CWordCountUnit* m_lastUnit = nullptr;
};
