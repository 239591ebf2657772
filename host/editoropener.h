#pragma once
// Opening editors. Each editor kind registers once (CEditorKind: the resource kinds it serves, its
// view and how a new view is filled); the opener makes its document template and keeps it. Opening
// either activates the document that already shows the resource (and selects the requested item in
// it) or makes a new document, titles it, opens its frame maximised and fills the view. A kind that no
// editor has registered opens nothing.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/resourcedoc.h"
#include "platform/framework/docview.h"

class CProject;
class CResourceObject;
struct CResourceKey;

struct CEditorKind {
    // The resource kinds (ResourceTypeCode) the editor serves. The string-table and #define kinds are
    // table kinds: their documents are keyed by file index, conditional and filtered bits.
    std::vector<int> typeCodes;
    // The menu resource of the template.
    UINT menuId = 128;
    // The editor's view; the document (a CResourceDoc unless given) and frame (a CChildFrame unless
    // given).
    std::function<CView*()> newView;
    std::function<std::unique_ptr<CResourceDoc>()> newDocument;
    std::function<CMDIChildWnd*()> newFrame;
    // Fills the view of a new document, which already holds its project and key; `key` is the item
    // to select, or null.
    std::function<void(CView& view, CResourceDoc& document, const CResourceKey* key)> fill;
    // Selects the key's item in the view of a document opened again (only called with an item
    // number other than 0). Empty: the document is only activated.
    std::function<void(CView& view, const CResourceKey& key)> selectItem;
    // Whether a new document may open for the resource (empty: always).
    std::function<bool(CProject& project, CResourceObject& resource)> canOpen;

    // An editor with a document class of its own (not a CResourceDoc, e.g. the dialog editor's form
    // document) gives its document here and does its own opening: `open` activates the document that
    // shows the resource or makes, frames and fills a new one, and answers it (null when it cannot open);
    // `find` answers the document that shows the resource, its frame activated, or null.
    std::function<std::unique_ptr<CDocument>()> newOwnDocument;
    std::function<CDocument*(CMultiDocTemplate& docTemplate, CProject& project, CResourceObject& resource,
                             const CResourceKey* key)>
        open;
    std::function<CDocument*(CMultiDocTemplate& docTemplate, const CResourceObject& resource)> find;
};

class CEditorOpener {
public:
    // The templates go to the application, which owns them and closes their documents; `openProject`
    // answers the project the application holds open (null: none), whose resources the editors show.
    CEditorOpener(CWinApp& app, std::function<CProject*()> openProject)
        : m_app(app), m_openProject(std::move(openProject)) {}

    // Registers the kind's template; a later registration of the same resource kind replaces the
    // earlier one for opening.
    CMultiDocTemplate* Register(CEditorKind kind);
    // The template of a resource kind, or null when no editor serves it.
    CMultiDocTemplate* GetTemplate(int typeCode) const;

    // Opens the string-table or #define documents (typeCode 2 or 5) of a file index (0: "General").
    CResourceDoc* OpenTable(int typeCode, const CResourceKey* key, int fileIndex, bool conditional,
                            bool filtered);
    // Opens the editor of a resource of any other kind. An editor with a document of its own opens
    // through its `open` (the answer is then null: use OpenResourceDocument).
    CResourceDoc* OpenResource(CResourceObject* resource, const CResourceKey* key);
    // The same for every kind, answering the document shown whatever its class.
    CDocument* OpenResourceDocument(CResourceObject* resource, const CResourceKey* key);
    // The document that shows the resource whatever its class (activated as FindEditorOf does).
    CDocument* FindDocumentOf(const CResourceObject* resource) const;
    // Every open document that shows something of a change to the resource: for the string-table and
    // #define kinds every document of the kind (a table lists the entries of many files), for another
    // kind the documents of the resource.
    std::vector<CDocument*> DocumentsShowing(int typeCode, const CResourceObject* resource) const;

    // Refills the first open document of a table kind (string table or #define) whose key has the
    // filtered bit, as its kind fills a new view; nothing when none is open.
    void RefillFilteredTable(int typeCode);

    // The first document of the template that shows the resource, its frame activated; or null.
    static CResourceDoc* FindResourceDocument(CMultiDocTemplate* docTemplate,
                                              const CResourceObject* resource);
    // The document that shows the resource: a string-table entry's table document (not activated), or
    // the document of a menu, dialog, version information, DLGINIT, image or accelerator table
    // (activated); null for every other kind and for none.
    CResourceDoc* FindEditorOf(const CResourceObject* resource) const;

private:
    struct Kind {
        CMultiDocTemplate* docTemplate = nullptr;
        std::shared_ptr<const CEditorKind> editor;
    };
    const Kind* Find(int typeCode) const;
    // A document of the table template with the given bits whose file index matches.
    static CResourceDoc* FindTableDocument(CMultiDocTemplate& docTemplate, bool conditional, bool filtered,
                                           const std::function<bool(int fileIndex)>& fileMatches);
    // Activates a document found again and selects the key's item in it.
    static void Reuse(const Kind& kind, CResourceDoc& document, const CResourceKey* key, bool updateViews);
    // A new document of the kind with its project and key set by `prepare`, framed, maximised, filled.
    static CResourceDoc* OpenNew(const Kind& kind, CProject* project, const std::string& title,
                                 const std::function<void(CResourceDoc&)>& prepare, const CResourceKey* key);

    CWinApp& m_app;
    std::function<CProject*()> m_openProject;
    std::map<int, Kind> m_kinds;
};

// The frame of a document's first view, activated.
void ActivateDocumentFrame(CDocument& document);
