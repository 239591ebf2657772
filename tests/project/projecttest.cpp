/*
 * Supplies the project tests with module bytes, text pieces and an in-memory module import, and
 * turns the resulting project state into comparable text. CFakeImport keeps the import it
 * displaces and puts it back on destruction, so nested instances must end in reverse order of
 * creation.
 */
#include "tests/project/projecttest.h"

#include <utility>

#include "model/dialogresource.h"
#include "project/project.h"
#include "tests/support/filekeys.h"
#include "tests/support/storedump.h"

namespace projecttest {

std::string ModuleBytes() {
    std::string bytes(128, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Bytes 61 to 63 stay zero, so the little-endian offset reads as 64.
    bytes[60] = 64;
    // The explicit length keeps both NULs; without it the string would end after "PE" and the
    // result would shrink to 126 bytes.
    bytes.replace(64, 4, std::string("PE\0\0", 4));
    return bytes;
}

CTextPiece Piece(const std::string& text, const std::string& file, std::uint32_t line) {
    CTextPiece p(0x409);
    p.SetText(text);
    // The end column is one past the last byte: "abc" spans 1 to 4.
    p.SetPosition(line, line, 1, 1 + std::uint32_t(text.size()));
    p.SetFileKey(GetFileKey(file));
    return p;
}

CFakeImport::CFakeImport(int dialogs, int conditional)
    : m_dialogs(dialogs), m_conditional(conditional), m_app(*AfxGetAppContext()) {
    // The lambda captures this, so the object must stay in place while installed.
    m_previous = std::exchange(m_app.importModules, [this](const std::vector<std::string>& modules, LCID,
                                                           LCID storeLanguage, BinaryParseMode, int& failed) {
        // Recorded before the refusal check, so refused imports count as calls too.
        calls.push_back(modules);
        if (refuse) return std::unique_ptr<CResourceStore>();
        auto store = std::make_unique<CResourceStore>(storeLanguage, true);
        for (const std::string& module : modules) {
            if (module.find("bad") != std::string::npos) {
                ++failed;
                continue;
            }
            store->RegisterSourceFile(module);
            for (int i = 0; i < m_dialogs + m_conditional; ++i) {
                // With 2 dialogs and 1 conditional, "100" and "101" are plain and "102" is
                // conditional.
                const bool conditional = i >= m_dialogs;
                auto* dialog =
                    new CDialogResource(conditional ? 1 : 0, Piece(std::to_string(100 + i), module, 0));
                dialog->SetFromScript(false);
                dialog->SetModified(true);
                store->AddResource(dialog);
            }
        }
        return store;
    });
}

CFakeImport::~CFakeImport() {
    m_app.importModules = std::move(m_previous);
}

std::string Dump(CProject& project) {
    std::string out = storedump::DumpStore(project.GetStore(), &project.GetDatabase());
    CFlags flags;
    out +=
        "filter(0,0)=" + std::to_string(project.GetFilterState(CResourceKey(0, 0, TypeDialog), flags)) + "\n";
    out += "nosource=" + std::to_string(project.m_bNoSourceFiles) + "\n";
    return out;
}

} // namespace projecttest
