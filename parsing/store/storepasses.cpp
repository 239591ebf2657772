// The passes that follow the parse of a request's scripts: dropping files that contributed nothing,
// converting the statements the grammar reads only in outline (BITMAP, CURSOR, ICON, ACCELERATORS) by
// going back to the script text, and reading the Translation values of VarFileInfo blocks.
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

#include "model/graphic.h"
#include "model/graphicresource.h"
#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/rcfile.h"
#include "parsing/script/rctokenlist.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/scriptblockreader.h"
#include "parsing/store/storepasses.h"
#include "platform/core/filetable.h"
#include "platform/core/resstrings.h"

#include "model/accel.h"
#include "model/menu.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "platform/core/asciicase.h"
#include "resources/stringids.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name of an entry of `folder` equal to `name` ignoring case; empty when there is none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    const std::string wanted = AsciiUpper(name);
    while (dirent* e = readdir(dir)) {
        if (AsciiUpper(e->d_name) == wanted) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string TypeTextOf(const CResourceObject* r) {
    if (auto* user = dynamic_cast<const CUserResource*>(r)) return user->TypeName.GetSymbolOrText();
    return {};
}

bool IsOutlineType(const std::string& type) {
    return type == "BITMAP" || type == "CURSOR" || type == "ICON" || type == "ACCELERATORS";
}

} // namespace

std::string GetImageFilePath(const CResourceObject& resource) {
    if (auto* image = dynamic_cast<const CGraphicResource*>(&resource)) return image->FileName;
    return {};
}

std::string FindFileIgnoringCase(const std::string& path) {
    if (path.empty()) return {};
    if (IsRegularFile(path)) return path;
    // Walk the components, taking each as it exists or by a match that ignores case.
    std::string result = path[0] == '/' ? "/" : "";
    std::size_t pos = path[0] == '/' ? 1 : 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        const std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string candidate = result + part;
        struct stat st {};
        if (part != "." && part != ".." && stat(candidate.c_str(), &st) != 0) {
            const std::string entry = FindEntryNoCase(result.empty() ? "." : result, part);
            if (entry.empty()) return {};
            candidate = result + entry;
        }
        result = candidate;
        if (next < path.size()) result += '/';
    }
    return IsRegularFile(result) ? result : std::string();
}

CImageNameResult ResolveImageFileName(const std::string& statementLine, const std::string& scriptPath,
                                      bool searchInclude, bool searchPath) {
    CImageNameResult result;
    std::string line = statementLine;
    while (!line.empty() &&
           (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    std::string name;
    const std::size_t lastQuote = line.rfind('"');
    if (lastQuote == std::string::npos) {
        const std::size_t blank = line.find_last_of(" \t");
        if (blank == std::string::npos) {
            result.status = CImageNameResult::NoFileInfo;
            return result;
        }
        name = line.substr(blank + 1);
    } else {
        const std::size_t firstQuote = lastQuote == 0 ? std::string::npos : line.rfind('"', lastQuote - 1);
        if (firstQuote == std::string::npos) {
            result.status = CImageNameResult::NoQuotePair;
            return result;
        }
        name = line.substr(firstQuote + 1, lastQuote - firstQuote - 1);
    }
    // A doubled backslash (the escape inside a quoted name) is one separator.
    std::string unescaped;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 1 < name.size() && name[i + 1] == '\\') ++i;
        unescaped += name[i];
    }
    name = unescaped;
    if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {
        result.status = CImageNameResult::Unc;
        result.name = name;
        return result;
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    result.name = name;
    std::string folder = GetFolderWithSlash(scriptPath);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::string found;
    const bool hasDrive =
        name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
    if (hasDrive || (!name.empty() && name[0] == '/')) {
        found = FindFileIgnoringCase(name);
    } else if (GetFileNamePart(name) != name) {
        found = FindFileIgnoringCase(folder + name);
    } else {
        // A bare name lies beside the script, as the resource compiler finds it; then along the
        // search paths the settings switch on.
        found = FindFileIgnoringCase(folder + name);
        std::string paths;
        if (searchInclude) {
            if (const char* v = std::getenv("INCLUDE")) paths = v;
        }
        if (searchPath) {
            if (const char* v = std::getenv("PATH")) paths += (paths.empty() ? "" : ";") + std::string(v);
        }
        std::string rest = paths;
        while (found.empty() && !rest.empty()) {
            const std::size_t semi = rest.find(';');
            std::string entry = rest.substr(0, semi);
            rest = semi == std::string::npos ? std::string() : rest.substr(semi + 1);
            // Both separators are taken: ';' of the Windows form, ':' of a Linux PATH.
            std::string sub = entry;
            while (found.empty()) {
                const std::size_t colon = sub.find(':');
                std::string e = sub.substr(0, colon);
                sub = colon == std::string::npos ? std::string() : sub.substr(colon + 1);
                if (!e.empty()) {
                    std::replace(e.begin(), e.end(), '\\', '/');
                    if (e.back() != '/') e += '/';
                    found = FindFileIgnoringCase(e + name);
                }
                if (sub.empty()) break;
            }
        }
    }
    result.path = found;
    result.status = found.empty() ? CImageNameResult::Missing : CImageNameResult::Found;
    return result;
}

// ---------------------------------------------------------------------------------------------------

CStorePasses::CStorePasses(const CRunContext& run, CResourceStore& store) : m_run(run), m_store(store) {}

int CStorePasses::DropFilesWithoutResources(const std::map<std::string, std::string>& files) {
    // The files' keys first: most resources share a few files, whose names are spelled once each.
    std::unordered_set<DWORD> usedKeys;
    m_store.BeginIteration(RK_ALL);
    while (CResourceObject* r = m_store.GetNextResource())
        usedKeys.insert(r->GetIdentifier().GetFileKey());
    std::unordered_set<std::string> used;
    for (const DWORD key : usedKeys)
        used.insert(key ? AsciiUpper(m_run.Files().NameOf(key)) : std::string());
    for (const auto& [key, path] : files)
        m_store.AddFileName(key, path);
    int dropped = 0;
    const std::map<std::string, std::string> names = m_store.GetFileNames();
    for (const auto& [key, path] : names) {
        if (used.count(key)) continue;
        LogMessage(m_run, resmodel::Format(
                              "The RC file %s has no resources and so will not be included in the project",
                              path.c_str()));
        m_store.RemoveFileName(key);
        ++dropped;
    }
    return dropped;
}

void CStorePasses::FinishMenus() {
    for (CResourceObject* r : m_store.GetResources(TypeMenu))
        if (auto* menu = dynamic_cast<CMenuResource*>(r)) menu->ResetPopupStack();
}

namespace {

struct WorkItem {
    CResourceObject* resource;
    DWORD fileKey;
    std::uint32_t line;
    bool conditional;
    std::string type;
};

CTextPiece PieceOf(const CRCToken& first, const CRCToken& last, const std::string& text, int startChar,
                   int endChar, LCID language, DWORD fileKey) {
    CTextPiece piece(language);
    piece.SetText(text);
    piece.SetPosition(std::uint32_t(first.startLine), std::uint32_t(last.endLine), std::uint32_t(startChar),
                      std::uint32_t(endChar));
    piece.SetFileKey(fileKey);
    return piece;
}

bool IsComma(const CRCToken* token) {
    return token && token->text == ",";
}

// Reads the entries of an ACCELERATORS statement from its line on: "key, id" followed by options, each
// after a comma. False when the tokens end before the END of the table or an entry is not of that form.
bool ReadAccelerators(const CRunContext& run, CScriptBlockReader& reader, CAccelResource& table,
                      LCID language) {
    const CRCToken* t = nullptr;
    while ((t = reader.Next()) && !CScriptBlockReader::IsBegin(*t)) {
    }
    if (!t) return false;
    const DWORD fileKey = table.GetIdentifier().GetFileKey();
    for (;;) {
        const CRCToken* key = reader.Next();
        if (!key || CScriptBlockReader::IsBegin(*key)) return false;
        if (CScriptBlockReader::IsEnd(*key)) return true;
        std::string keyText = key->text;
        int start = key->startChar, end = key->endChar;
        if (keyText.size() >= 2 && keyText.front() == '"' && keyText.back() == '"') {
            keyText = keyText.substr(1, keyText.size() - 2);
            ++start;
            --end;
        }
        CTextPiece keyPiece = PieceOf(*key, *key, keyText, start, end, language, fileKey);
        // A caret key without a control code is named; the entry stays (key code 0), so nothing is lost.
        std::string refused;
        if (!CAccelItem::CheckKeyText(keyText, &refused))
            ReportParseError(run, refused + "\n", sevError, &keyPiece);
        if (!IsComma(reader.Next())) return false;
        const CRCToken* id = reader.Next();
        if (!id || id->text == "," || CScriptBlockReader::IsEnd(*id)) return false;
        CTextPiece idPiece = PieceOf(*id, *id, id->text, id->startChar, id->endChar, language, fileKey);
        // The options, each after a comma; an entry may have none.
        std::string options;
        const CRCToken* first = nullptr;
        const CRCToken* last = id;
        const CRCToken* sep = nullptr;
        for (sep = reader.Next(); IsComma(sep); sep = reader.Next()) {
            const CRCToken* option = reader.Next();
            if (!option || option->text == "," || CScriptBlockReader::IsEnd(*option)) return false;
            if (!first) first = option;
            last = option;
            options += (options.empty() ? "" : ", ") + option->text;
        }
        if (!sep) return false;
        reader.Back(); // the token after the entry starts the next one
        CTextPiece optionsPiece =
            first ? PieceOf(*first, *last, options, first->startChar, last->endChar, language, fileKey)
                  : PieceOf(*id, *id, options, id->endChar, id->endChar, language, fileKey);
        auto item = std::make_unique<CAccelItem>(&table, idPiece);
        item->SetSourcePieces(keyPiece, optionsPiece);
        table.AddEntry(std::move(item));
    }
}

// Reads the VALUE statements of a VarFileInfo block from its line on; each pair of values after the key
// becomes a Translation item of `version`. False when the block does not open before `endLine` or its
// tokens end inside a statement.
bool ReadTranslations(CScriptBlockReader& reader, CVersionInfoResource& version, int endLine) {
    const CTextPiece& id = version.GetIdentifier();
    const CRCToken* t = nullptr;
    while ((t = reader.Next()) && t->startLine <= endLine && !CScriptBlockReader::IsBegin(*t)) {
    }
    if (!t || t->startLine > endLine) return false;
    for (;;) {
        const CRCToken* value = reader.Next();
        if (!value || CScriptBlockReader::IsBegin(*value)) return false;
        if (CScriptBlockReader::IsEnd(*value)) return true;
        const CRCToken* key = reader.Next(); // the key after VALUE
        if (!key) return false;
        const CRCToken* comma = nullptr;
        for (comma = reader.Next(); IsComma(comma); comma = reader.Next()) {
            const CRCToken* first = reader.Next();
            const CRCToken* second = IsComma(reader.Next()) ? reader.Next() : nullptr;
            if (!first || !second || second->text == "," || CScriptBlockReader::IsEnd(*second)) return false;
            CTextPiece piece = PieceOf(*first, *second, first->text + ", " + second->text, first->startChar,
                                       second->endChar, id.GetLanguage(), id.GetFileKey());
            version.AddTranslationString(piece)->modified = 1;
        }
        if (!comma) return false;
        reader.Back();
    }
}

} // namespace

void CStorePasses::ConvertImageStatement(const CResourceObject& statement, bool conditional,
                                         const std::string& type, const std::string& line,
                                         const std::string& scriptPath) {
    const CTextPiece& id = statement.GetIdentifier();
    const CImageNameResult found =
        ResolveImageFileName(line, scriptPath, IsSwitchOn(m_run, switches::RcParser::SearchIncludePaths),
                             IsSwitchOn(m_run, switches::RcParser::SearchPathPaths));
    switch (found.status) {
    case CImageNameResult::NoFileInfo:
        ReportParseError(m_run,
                         resmodel::Format("Could not find file info at line %u in file %s\n",
                                          id.GetStartLine(), scriptPath.c_str()),
                         sevError);
        return;
    case CImageNameResult::NoQuotePair:
        ReportParseError(m_run,
                         resmodel::Format("Could not find quote pair at line %u in file %s\n",
                                          id.GetStartLine(), scriptPath.c_str()),
                         sevError);
        return;
    case CImageNameResult::Unc:
        ReportParseError(
            m_run, resmodel::Format(LoadResString(IDS_UNC_PATH_NOT_SUPPORTED).c_str(), found.name.c_str()),
            sevNote);
        return;
    case CImageNameResult::Missing:
        // Reported, so that the resource is not lost without a word.
        ReportParseError(m_run, "Could not open file " + found.name + "\n", sevError, &id);
        return;
    case CImageNameResult::Found:
        break;
    }
    std::ifstream in(found.path, std::ios::binary);
    if (!in) {
        ReportParseError(m_run, "Could not open file " + found.path + "\n", sevError, &id);
        return;
    }
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<CGraphicResource> image;
    const char* invalid = "";
    if (type == "BITMAP") {
        image = std::make_unique<CBitmapResource>(conditional ? 1 : 0, id);
        invalid = "Invalid bitmap: ";
    } else if (type == "CURSOR") {
        image = std::make_unique<CCursorResource>(conditional ? 1 : 0, id);
        invalid = "Invalid cursor: ";
    } else {
        image = std::make_unique<CIconResource>(conditional ? 1 : 0, id);
        invalid = "Invalid icon: ";
    }
    std::unique_ptr<CGraphic> check = image->CreateImage(bytes);
    if (!check || !check->Validate()) {
        ReportParseError(m_run, invalid + id.GetDisplayText(), sevError, &id);
        return;
    }
    image->SetSourceData(std::move(bytes));
    image->FileName = found.path;
    image->SetModified(false);
    // Into the conditional list or the list of the image's kind.
    m_store.FileNewResource(image.release(), false, conditional);
}

void CStorePasses::ScanRCStatements() {
    std::vector<WorkItem> work;
    for (const char* type : {"ACCELERATORS", "BITMAP", "CURSOR", "ICON"})
        for (CResourceObject* r : m_store.TakeUserResources(type))
            work.push_back(
                {r, r->GetIdentifier().GetFileKey(), r->GetIdentifier().GetStartLine(), false, type});
    for (CResourceObject* r : m_store.TakeConditional([](const CResourceObject& r) {
             return IsOutlineType(r.GetTypeCode() == 3 ? TypeTextOf(&r) : std::string());
         })) {
        const std::string type = TypeTextOf(r);
        work.push_back({r, r->GetIdentifier().GetFileKey(), r->GetIdentifier().GetStartLine(), true, type});
    }
    std::stable_sort(work.begin(), work.end(), [](const WorkItem& a, const WorkItem& b) {
        return a.fileKey != b.fileKey ? a.fileKey < b.fileKey : a.line < b.line;
    });
    // A table in a branch taken that has entries in a branch not taken also left a conditional copy of
    // itself: the table read from the same statement already holds what the resource compiler sees.
    std::set<std::pair<DWORD, std::uint32_t>> activeTables;
    for (const WorkItem& item : work)
        if (!item.conditional && item.type == "ACCELERATORS") activeTables.insert({item.fileKey, item.line});
    std::erase_if(work, [&](const WorkItem& item) {
        const bool copy = item.conditional && item.type == "ACCELERATORS" &&
                          activeTables.count({item.fileKey, item.line}) != 0;
        if (copy) delete item.resource;
        return copy;
    });
    std::unique_ptr<CRCFile> file;
    DWORD openKey = 0;
    for (WorkItem& item : work) {
        std::unique_ptr<CResourceObject> owned(item.resource);
        // A file read past the statement's line (an earlier table ran on) is read afresh.
        if (!file || item.fileKey != openKey || file->GetLine() > int(item.line)) {
            file.reset();
            openKey = item.fileKey;
            try {
                file = std::make_unique<CRCFile>(m_run, m_run.Files().NameOf(openKey), true);
            } catch (const CParseFileException&) {
                file.reset(); // reported by CRCFile
            }
        }
        if (!file) continue;
        std::string line;
        bool have = false;
        while (file->GetLine() <= int(item.line)) {
            if (!file->ReadLine(line)) break;
            have = file->GetLine() > int(item.line);
        }
        const CTextPiece& id = item.resource->GetIdentifier();
        if (item.type == "ACCELERATORS") {
            auto table = std::make_unique<CAccelResource>(item.conditional ? 1 : 0, id);
            table->SetModified(false);
            // A table in a branch taken skips the entries of the branches not taken inside it.
            std::function<bool(int)> inactive;
            if (!item.conditional)
                inactive = [this, key = item.fileKey](int at) {
                    return m_store.IsLineInactive(key, std::uint32_t(at));
                };
            CScriptBlockReader reader(*file, line, int(item.line), std::move(inactive));
            if (have && ReadAccelerators(m_run, reader, *table, id.GetLanguage())) {
                m_store.FileNewResource(table.release(), false, false);
            } else {
                ReportParseErrorId(m_run, IDS_ACCELERATOR_BAD_FORMAT, sevError, &id);
                file.reset(); // the reader may have read past further statements of this file
            }
            continue;
        }
        if (!have) {
            ReportParseError(m_run,
                             resmodel::Format("Could not find file info at line %u in file %s\n", item.line,
                                              file->GetPath().c_str()),
                             sevError, &id);
            continue;
        }
        ConvertImageStatement(*item.resource, item.conditional, item.type, line, file->GetPath());
    }
}

void CStorePasses::ScanVersionInfo() {
    m_store.BeginIteration(RK_CONDITIONAL | RK_VERSIONS);
    std::vector<CVersionInfoResource*> versions;
    while (CResourceObject* r = m_store.GetNextResource())
        if (r->IsFromScript())
            if (auto* v = dynamic_cast<CVersionInfoResource*>(r)) versions.push_back(v);
    for (CVersionInfoResource* version : versions) {
        const CTextPiece& id = version->GetIdentifier();
        // A version a macro made stands in no file: its lines are the expansion's.
        if (version->IsMadeByMacro() || id.GetFileKey() == 0) continue;
        std::unique_ptr<CRCFile> file;
        try {
            file = std::make_unique<CRCFile>(m_run, m_run.Files().NameOf(id.GetFileKey()), true);
        } catch (const CParseFileException&) {
            continue;
        }
        const int endLine = version->GetEndLine();
        std::string line;
        // Up to the identifier's line.
        while (file->GetLine() < int(id.GetStartLine())) {
            if (!file->ReadLine(line)) break;
        }
        for (;;) {
            // Find the next line naming VarFileInfo, within the resource.
            bool found = false;
            while (file->GetLine() <= endLine) {
                if (!file->ReadLine(line)) break;
                if (line.find("VarFileInfo") != std::string::npos) {
                    found = true;
                    break;
                }
            }
            if (!found) break;
            CScriptBlockReader reader(*file, line, file->GetLine() - 1);
            if (!ReadTranslations(reader, *version, endLine)) {
                ReportParseErrorId(m_run, IDS_VARFILEINFO_BAD_FORMAT, sevError, &id);
                break;
            }
        }
    }
}
