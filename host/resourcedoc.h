#pragma once
// CResourceDoc: the document of a resource editor. It names the open project and what it shows by one
// key: for the string-table and #define kinds a table key (file index × 4 + conditional × 2 + filtered,
// file index 0 standing for "General", every file); for every other kind the resource object shown.
// Close on a resource document closes the project, through the application.
#include <cstdint>
#include <string>

#include "platform/framework/docview.h"

class CProject;
class CResourceObject;

class CResourceDoc : public CDocument {
public:
    CResourceDoc();

    CProject* GetProject() const { return m_project; }
    void SetProject(CProject* project) { m_project = project; }

    // The table key of a string-table or #define document.
    static std::uintptr_t MakeTableKey(int fileIndex, bool conditional, bool filtered);
    void SetTableKey(int fileIndex, bool conditional, bool filtered);
    int GetFileIndex() const { return int(m_key >> 2); }
    bool IsConditional() const { return (m_key & 2) != 0; }
    bool IsFiltered() const { return (m_key & 1) != 0; }

    // The resource of a document of any other kind.
    void SetResource(CResourceObject* resource) { m_key = reinterpret_cast<std::uintptr_t>(resource); }
    CResourceObject* GetResource() const { return reinterpret_cast<CResourceObject*>(m_key); }
    bool Shows(const CResourceObject* resource) const {
        return m_key == reinterpret_cast<std::uintptr_t>(resource);
    }

    std::uintptr_t GetKey() const { return m_key; }

    // Has the document's editors store what they hold typed but not yet stored, as Enter would (before
    // the resources they show change under them). Nothing for an editor that holds nothing pending.
    virtual void StorePendingEdits() {}

private:
    CProject* m_project = nullptr;
    std::uintptr_t m_key = 0;
};

// The title of a string-table or #define document: "String Table (General, Conditional)".
std::string MakeTableTitle(CProject& project, int typeCode, int fileIndex, bool conditional, bool filtered);
// The title of a document of another kind: "IDD_ABOUT (Dialogs), app.rc".
std::string MakeResourceTitle(const CResourceObject& resource);
