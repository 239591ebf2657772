/*
 * Builds the keys and titles of resource documents and hands their Close command to the
 * application. A document holds a single key, so SetTableKey replaces whatever SetResource stored,
 * and the getters of one kind mean nothing after the setter of the other. The title functions
 * stand apart from the class and take file names from the application context's file list.
 */
#include "host/resourcedoc.h"

#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/project.h"
#include "resources/stringids.h"

namespace {
constexpr UINT kFileCloseCommand = 57602;
} // namespace

CResourceDoc::CResourceDoc() {
    // Close on an editor closes the project: the application decides (and asks to save).
    OnCommand(kFileCloseCommand, [] {
        if (CWinApp* app = AfxGetApp()) app->ExecuteCommand(kFileCloseCommand);
    });
    // Mirrors the application's own state for the command; with no application, Close is greyed.
    OnUpdateCommand(kFileCloseCommand, [](CCmdUI& ui) {
        CWinApp* app = AfxGetApp();
        ui.Enable(app && app->UpdateCommand(kFileCloseCommand).enabled);
    });
}

std::uintptr_t CResourceDoc::MakeTableKey(int fileIndex, bool conditional, bool filtered) {
    // File 3, conditional and unfiltered, gives 3 * 4 + 2 + 0 = 14; GetFileIndex gets 3 back as 14
    // >> 2.
    return std::uintptr_t(fileIndex) * 4 + (conditional ? 2 : 0) + (filtered ? 1 : 0);
}

void CResourceDoc::SetTableKey(int fileIndex, bool conditional, bool filtered) {
    m_key = MakeTableKey(fileIndex, conditional, filtered);
}

std::string MakeTableTitle(CProject& project, int typeCode, int fileIndex, bool conditional, bool filtered) {
    std::string title = GetResourceTypeName(typeCode) + " (";
    title += fileIndex == 0 ? LoadResString(IDS_GENERAL)
                            : project.GetDatabase().GetFileName(AfxGetAppContext()->files, fileIndex);
    if (conditional) title += ", " + LoadResString(IDS_CONDITIONAL);
    if (filtered) title += ", " + LoadResString(IDS_FILTERED);
    return title + ")";
}

std::string MakeResourceTitle(const CResourceObject& resource) {
    return resource.GetIdentifier().GetSymbolOrText() + " (" + resource.GetTypeName() + "), " +
           GetFileNamePart(resource.GetIdentifier().GetFileName(AfxGetAppContext()->files));
}
