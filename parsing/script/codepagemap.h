#pragma once
// CCodePageMap: where the code page in force changes in the files a parse read, as the lexer met the
// changes (a "#pragma code_page" line, a file with a byte-order mark, the way into an include and back
// out of it). The writer of translated copies looks up the page in force at each text it replaces, so
// that no file is read a second time to find it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/win32types.h"

// From (line, column) of its file on, `page` is in force (0: the language's own page).
struct CCodePageChange {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    int page = 0;
};

class CCodePageMap {
public:
    using Changes = std::vector<CCodePageChange>;

    // The parse reads `fileKey`: the file becomes known, with the language's page from its start until a
    // change is noted. Nothing happens for a file the map knows already.
    void BeginFile(DWORD fileKey) { m_files.try_emplace(fileKey); }
    // From (line, column) of `fileKey` on, `page` is in force. Ignored when that page is in force there
    // already, or when the position is before the file's last change (a part read again); a change
    // noted at the same position is replaced.
    void Note(DWORD fileKey, std::uint32_t line, std::uint32_t column, int page);

    bool Knows(DWORD fileKey) const { return m_files.count(fileKey) != 0; }
    // The page in force at (line, column) of the file; 0 when no change comes before it.
    int PageAt(DWORD fileKey, std::uint32_t line, std::uint32_t column) const;
    // The changes of a known file in file order; null for a file the map does not know.
    const Changes* ChangesOf(DWORD fileKey) const;

    // True when some file's page changes from the language's somewhere.
    bool HasChanges() const { return m_changeCount != 0; }

    // A text on `line` of `fileKey` keeps the bytes of `page`, in force there, because the language's
    // page cannot hold it (or the bytes are not valid in `page`).
    void NoteKeptText(DWORD fileKey, std::uint32_t line, int page);
    // The page of the texts kept on `line` of the file; 0 when none is kept there.
    int KeptPageOn(DWORD fileKey, std::uint32_t line) const;
    bool HasKeptTexts() const { return m_keptCount != 0; }

    // Takes over what `newer` knows: each file it knows gets its changes, in place of the ones here.
    void Replace(const CCodePageMap& newer);
    void Clear() {
        m_files.clear();
        m_changeCount = m_keptCount = 0;
    }
    bool Empty() const { return m_files.empty(); }

private:
    struct CKeptText {
        std::uint32_t line;
        int page;
    };
    struct CFilePages {
        Changes changes;
        std::vector<CKeptText> kept; // in file order
    };
    void Count();
    std::unordered_map<DWORD, CFilePages> m_files;
    std::size_t m_changeCount = 0, m_keptCount = 0;
};

// The page in force at (line, column) by a file's changes in file order.
int PageAt(const CCodePageMap::Changes& changes, std::uint32_t line, std::uint32_t column);
