#pragma once
// A project for the workspace and editor-opening tests: resources made in code (string-table entries,
// dialogs, menus, user resources) or parsed from small scripts, and a main window to open editors in.
#include <QApplication>
#include <gtest/gtest.h>
#include <string>

#include "model/dialogresource.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "parsing/store/resourcestore.h"
#include "project/project.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"

namespace workspacetest {

class ProjectFixture : public ::testing::Test {
protected:
    ProjectFixture() { project.SetProperties("P", "V", "1", 0x409, 0x407); }

    // A string-table entry of the file (its id is the file's key), numbered `number`.
    CStringTableString* AddEntry(const std::string& file, const std::string& id, int number,
                                 bool conditional = false) {
        CTextPiece identifier(0x409), source(0x409);
        identifier.SetText(id);
        identifier.SetFileKey(GetFileKey(file));
        source.SetText("\"" + id + " text\"");
        auto* entry = new CStringTableString(conditional ? 1 : 0, identifier, source);
        entry->SetFileId(std::int32_t(GetFileKey(file)));
        entry->SetNumber(number);
        project.GetStore().AddResource(entry);
        AddFile(file);
        return entry;
    }
    // A resource of a kind made with (conditional, identifier, more...), named by a symbol, in the file.
    template <class Resource, class... More>
    Resource* AddResource(const std::string& file, const std::string& symbol, int number, bool conditional,
                          More&&... more) {
        CTextPiece identifier(0x409);
        identifier.SetSymbol(symbol);
        identifier.SetFileKey(GetFileKey(file));
        auto* resource = new Resource(conditional ? 1 : 0, identifier, std::forward<More>(more)...);
        resource->SetFileId(std::int32_t(GetFileKey(file)));
        resource->SetNumber(number);
        project.GetStore().AddResource(resource);
        AddFile(file);
        return resource;
    }
    void AddFile(const std::string& file) {
        project.GetStore().RegisterSourceFile(file);
        project.m_bNoSourceFiles = false;
    }
    static void SetTarget(CStringTableString* entry, const std::string& target, DWORD flags = 0) {
        CTextPiece piece(0x407);
        piece.SetText("\"" + target + "\"");
        entry->GetText().SetTarget(CAppRun(), piece);
        if (flags) entry->GetText().GetFlags().Set(flags);
        entry->UpdateFlags();
    }

    CTestApp app;
    COpenTestProject project;
};

} // namespace workspacetest
