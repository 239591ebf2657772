#pragma once
// The replacement set of one regeneration run and the writer of translated scripts.
//
// Every translated text of a script registers its span in the source file together with its
// translation; the writer then copies the script, replacing exactly those spans and copying every
// other byte unchanged. Pieces are collected per source file as they come and put in file order once,
// when the file is written, so registering n pieces and writing the copy costs O(n log n) plus one
// forward pass over the file.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/engines.h"
#include "model/textpiece.h"
#include "parsing/script/codepagemap.h"

class CRCFile;
class CRunContext;

// A span of a source script (the base piece: source text, position, file key) and its translation.
class CReplacePiece : public CTextPiece {
public:
    CReplacePiece() = default;
    CReplacePiece(const CTextPiece& source, const CTextPiece& translation)
        : CTextPiece(source), m_translation(translation) {}
    virtual ~CReplacePiece() = default;
    static std::unique_ptr<CReplacePiece> CreateObject() { return std::make_unique<CReplacePiece>(); }
    const char* GetClassName() const { return "CReplacePiece"; }

    // The text written in place of the span (the old text of the span is not used).
    virtual std::string GetReplacementText(const std::string& oldText) const;
    const CTextPiece& GetTranslation() const { return m_translation; }
    // The name of the resource the text belongs to, for messages (empty when not known).
    const std::string& GetResourceName() const { return m_resourceName; }
    void SetResourceName(const std::string& name) { m_resourceName = name; }

private:
    CTextPiece m_translation;
    std::string m_resourceName;
};

// The replacement pieces of one source script, and the script's path as it was registered. Its
// problems go to the Log of `run`.
class CReplaceList {
public:
    CReplaceList(const CRunContext& run, std::string fileName)
        : m_run(run), m_fileName(std::move(fileName)) {}
    virtual ~CReplaceList() = default;
    CReplaceList(const CReplaceList&) = delete;
    CReplaceList& operator=(const CReplaceList&) = delete;

    // Copies `input` (empty: the list's own file) to `output` with every piece's span replaced. True
    // when the whole copy was written.
    virtual bool WriteTranslatedFile(const std::string& input, const std::string& output);
    // The same copy of the list's script held in memory: `input` is its text, `output` receives the
    // copy. True when every piece lay inside the text.
    bool WriteTranslatedText(const std::string& input, std::string& output);
    // Hooks around the copy; they change nothing here.
    virtual void FilterCopiedText(std::string& text);
    // Takes the piece; false (and the piece is dropped) when it has no usable position, its translation
    // equals its source, or its span already has a translation (a different second translation is
    // logged as a duplicate; the first one stays).
    virtual bool AddPiece(std::unique_ptr<CReplacePiece> piece);
    virtual void EndOutput(std::FILE* output);
    virtual void BeginOutput(std::FILE* output);

    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    // Where the code page in force changes in the file (none: the language's own throughout), as the
    // run's scripts apply their pragmas.
    void SetPageChanges(CCodePageMap::Changes changes) { m_pageChanges = std::move(changes); }
    std::size_t GetCount() const { return m_pieces.size(); }
    bool IsEmpty() const { return m_pieces.empty(); }
    // The pieces in file order (first span in the file first).
    const std::vector<std::unique_ptr<CReplacePiece>>& GetPieces() const;
    // Drops every piece, `between` called between slices of them (the pieces of a large script take a
    // while to give back).
    void ReleasePieces(const std::function<void()>& between);

private:
    // Copies `in` to `write`, replacing every piece's span.
    bool CopyReplacing(CRCFile& in, const std::function<void(const std::string&)>& write);
    // The replacement of `piece` in code page `page`, in force where it stands (0: the language's own,
    // as the translation is kept); a character the page cannot hold is reported.
    std::string InPage(const CReplacePiece& piece, const std::string& replacement, int page) const;
    void SortPieces() const;
    // The last piece of the index on a start line (its index plus one; 0: none), made room for.
    std::uint32_t& LastOnLine(std::uint32_t line) const;
    // The piece registered over the same span as `piece`, or null.
    const CReplacePiece* FindSameSpan(const CReplacePiece& piece) const;
    // Notes the piece at index `index` of the pieces under its start line.
    void IndexPiece(std::size_t index) const;
    void IndexPieces() const;

    const CRunContext& m_run;
    std::string m_fileName;
    CCodePageMap::Changes m_pageChanges;
    // Pieces in registration order until sorted; the sort is stable, so among pieces starting at one
    // point the earlier registration comes first.
    mutable std::vector<std::unique_ptr<CReplacePiece>> m_pieces;
    mutable bool m_sorted = true;
    // The pieces by their start lines, which the spans of one list share only a few at a time: per
    // line the last piece (its index plus one; 0: none) and per piece the one before it on its line.
    // The lines beyond the table's reach are hashed.
    static constexpr std::size_t kTableLines = std::size_t(1) << 22;
    mutable std::vector<std::uint32_t> m_lastOnLine;
    mutable std::vector<std::uint32_t> m_earlierOnLine;
    mutable std::unordered_map<std::uint32_t, std::uint32_t> m_farLastOnLine;
};

// Copies a source script to a temporary file before it is read (the project's storage object).
class IScriptCopier {
public:
    virtual ~IScriptCopier() = default;
    // Copies `from` over `to`; false when the copy failed.
    virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
};

// The replacement lists of one regeneration run, one per source script.
class CReplaceListSet : public IReplacementSet {
public:
    // `copier` may be null (scripts are read in place); `baseFolder` is the common folder of the
    // run's sources (empty: the folder of the first script). The writing is logged, and its questions
    // asked, in `run`.
    CReplaceListSet(const CRunContext& run, IScriptCopier* copier, std::string baseFolder);
    ~CReplaceListSet() override;
    CReplaceListSet(const CReplaceListSet&) = delete;
    CReplaceListSet& operator=(const CReplaceListSet&) = delete;

    // Registers a source script, so that it is copied even when none of its texts is translated.
    void AddFile(const std::string& path);
    // Registers a translation over the span of `source`; the pieces are copied.
    bool AddReplacement(const CTextPiece& source, const CTextPiece& translation) override;
    // Where the code page in force changes in the files the parses read (none: every file is searched
    // for its pragmas when it is written). A file the map does not know is searched.
    void SetCodePageMap(const CCodePageMap* map) { m_pageMap = map; }
    // The resource whose texts are registered next (named in messages about them).
    void SetResourceName(const std::string& name) { m_resourceName = name; }
    const CRunContext& Run() const { return m_run; }
    // Writes the translated copy of every registered script below `outputFolder`. Returns the number
    // of copies written completely. `nextCopy`, when given, is asked before each copy: false stops the
    // writing there (the copies before it stay written).
    int WriteFiles(const std::string& outputFolder, const std::function<bool()>& nextCopy = nullptr);
    // The copies are written below `folder` instead, at the places they have below the output folder,
    // which the messages still name (a run that moves them there once it is complete). Empty: below the
    // output folder.
    void SetWriteFolder(const std::string& folder) { m_writeFolder = folder; }
    // The copies the last WriteFiles began but could not write (each one is in the Log).
    int GetFailedCount() const { return m_failed; }
    // Drops the pieces of every list (CReplaceList::ReleasePieces), the lists and files staying.
    void ReleasePieces(const std::function<void()>& between);

    CReplaceList* FindList(const std::string& path) const;
    std::size_t GetFileCount() const { return m_lists.size(); }
    const std::string& GetBaseFolder() const { return m_baseFolder; }

private:
    // Gives each list the changes of the page in force in its file.
    void SetPageChanges();
    // The list of the script a source piece stands in.
    CReplaceList& ListOf(const CTextPiece& source);

    const CRunContext& m_run;
    IScriptCopier* m_copier;
    const CCodePageMap* m_pageMap = nullptr;
    std::string m_baseFolder;
    std::string m_writeFolder;
    std::string m_resourceName;
    std::map<std::string, std::unique_ptr<CReplaceList>> m_lists; // upper-cased path -> list
    // The list the last piece went to, by its file key (the pieces of one resource share a file).
    DWORD m_lastFileKey = 0;
    CReplaceList* m_lastList = nullptr;
    int m_failed = 0;
};

// Where the copy of `source` goes: `outputFolder` followed by the part of `source` below
// `baseFolder`, as a canonical path. Empty when the source does not lie below the base folder or the
// result would leave the output folder. Folders may be given with or without a trailing separator
// and in any spelling of the same place (`.`, `..`, doubled separators, symbolic links).
std::string MakeContainedOutputPath(const std::string& source, const std::string& baseFolder,
                                    const std::string& outputFolder);
// True when both name the same existing file, or the same canonical path.
bool IsSameFile(const std::string& a, const std::string& b);
