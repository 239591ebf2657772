/*
 * Maps a resource type code to its registered editor, then brings back a document that already
 * shows the content or builds a new one. OpenTable and OpenResourceDocument both need a registered
 * kind and an open project, search the template's documents, and end in Reuse or OpenNew. Tables
 * are matched by file index and two flags, other resources by Shows. A kind with its own open
 * callback leaves that path early and does both steps itself. The kind map holds plain pointers to
 * templates the application owns, so registration has to come before opening.
 */
#include "host/editoropener.h"

#include "host/childframe.h"
#include "model/resourcekey.h"
#include "model/resourceobject.h"
#include "project/project.h"

namespace {
bool IsTableKind(int typeCode) {
    return typeCode == TypeStringTable || typeCode == TypeHashDefine;
}

bool HasItem(const CResourceKey* key) {
    return key && key->KeyItem != 0;
}

// Documents of another class fail the cast and are left out; an editor with such documents is
// reached through its find callback instead.
std::vector<CResourceDoc*> ResourceDocuments(CMultiDocTemplate& docTemplate) {
    std::vector<CResourceDoc*> documents;
    for (CDocument* document : docTemplate.GetDocuments())
        if (auto* resourceDoc = dynamic_cast<CResourceDoc*>(document)) documents.push_back(resourceDoc);
    return documents;
}
} // namespace

void ActivateDocumentFrame(CDocument& document) {
    if (CView* view = document.GetFirstView())
        if (CMDIChildWnd* frame = view->GetParentFrame()) frame->MDIActivate();
}

CMultiDocTemplate* CEditorOpener::Register(CEditorKind kind) {
    // Shared by all type codes of this kind, so the callbacks live on while one code still holds
    // them, even if another has been registered anew.
    auto editor = std::make_shared<const CEditorKind>(std::move(kind));
    // Copied out so that the template's lambdas keep working after the editor record is replaced
    // in m_kinds.
    auto newDocument = editor->newDocument;
    auto newOwnDocument = editor->newOwnDocument;
    auto newFrame = editor->newFrame;
    auto docTemplate = std::make_unique<CMultiDocTemplate>(
        editor->menuId,
        [newDocument, newOwnDocument]() -> std::unique_ptr<CDocument> {
            if (newOwnDocument) return newOwnDocument();
            if (newDocument) return newDocument();
            return std::make_unique<CResourceDoc>();
        },
        [newFrame]() -> CMDIChildWnd* { return newFrame ? newFrame() : new CChildFrame; }, editor->newView);
    CMultiDocTemplate* registered = docTemplate.get();
    m_app.AddDocTemplate(std::move(docTemplate));
    for (int typeCode : editor->typeCodes)
        m_kinds[typeCode] = Kind{registered, editor};
    return registered;
}

const CEditorOpener::Kind* CEditorOpener::Find(int typeCode) const {
    const auto found = m_kinds.find(typeCode);
    return found == m_kinds.end() ? nullptr : &found->second;
}

CMultiDocTemplate* CEditorOpener::GetTemplate(int typeCode) const {
    const Kind* kind = Find(typeCode);
    return kind ? kind->docTemplate : nullptr;
}

CResourceDoc* CEditorOpener::FindTableDocument(CMultiDocTemplate& docTemplate, bool conditional,
                                               bool filtered,
                                               const std::function<bool(int fileIndex)>& fileMatches) {
    for (CResourceDoc* document : ResourceDocuments(docTemplate))
        if (document->IsConditional() == conditional && document->IsFiltered() == filtered &&
            fileMatches(document->GetFileIndex()))
            return document;
    return nullptr;
}

void CEditorOpener::Reuse(const Kind& kind, CResourceDoc& document, const CResourceKey* key,
                          bool updateViews) {
    ActivateDocumentFrame(document);
    // With a null key or item number 0 the document is merely brought to the front.
    if (!HasItem(key) || !kind.editor->selectItem) return;
    // Comes before the selection so that selectItem runs on updated views. OpenTable asks for
    // this, OpenResourceDocument does not.
    if (updateViews) document.UpdateAllViews(nullptr);
    if (CView* view = document.GetFirstView()) kind.editor->selectItem(*view, *key);
}

CResourceDoc* CEditorOpener::OpenNew(const Kind& kind, CProject* project, const std::string& title,
                                     const std::function<void(CResourceDoc&)>& prepare,
                                     const CResourceKey* key) {
    auto* document = dynamic_cast<CResourceDoc*>(kind.docTemplate->CreateNewDocument());
    if (!document) return nullptr;
    document->OnNewDocument();
    // Project and key go in before the frame is made, so that the view and the later fill find
    // them in the document.
    document->SetProject(project);
    prepare(*document);
    document->SetTitle(QString::fromStdString(title));
    CMDIChildWnd* frame = kind.docTemplate->CreateNewFrame(document);
    if (!frame) {
        // A document without a frame would still be found by later searches, so it is taken out of
        // the template again.
        kind.docTemplate->RemoveDocument(document);
        return nullptr;
    }
    kind.docTemplate->InitialUpdateFrame(frame, document, true);
    // After the form view fitted its frame: a new editor always opens maximised.
    frame->MDIMaximize();
    // A new document gets its key through fill; selectItem serves reused ones.
    if (kind.editor->fill)
        if (CView* view = frame->GetActiveView()) kind.editor->fill(*view, *document, key);
    return document;
}

CResourceDoc* CEditorOpener::OpenTable(int typeCode, const CResourceKey* key, int fileIndex, bool conditional,
                                       bool filtered) {
    const Kind* kind = IsTableKind(typeCode) ? Find(typeCode) : nullptr;
    CProject* project = m_openProject ? m_openProject() : nullptr;
    if (!kind || !project || fileIndex < 0) return nullptr;
    // A "General" document serves every file; a file's document serves only its file.
    CResourceDoc* found = FindTableDocument(*kind->docTemplate, conditional, filtered,
                                            [&](int index) { return index == 0 || index == fileIndex; });
    // For fileIndex 3 the first document in template order with index 0 or 3 is reused; for
    // fileIndex 0 only a "General" one fits.
    if (found) {
        Reuse(*kind, *found, key, true);
        return found;
    }
    return OpenNew(
        *kind, project, MakeTableTitle(*project, typeCode, fileIndex, conditional, filtered),
        [&](CResourceDoc& document) { document.SetTableKey(fileIndex, conditional, filtered); }, key);
}

void CEditorOpener::RefillFilteredTable(int typeCode) {
    const Kind* kind = IsTableKind(typeCode) ? Find(typeCode) : nullptr;
    if (!kind || !kind->editor->fill) return;
    for (CResourceDoc* document : ResourceDocuments(*kind->docTemplate))
        if (document->IsFiltered()) {
            if (CView* view = document->GetFirstView()) kind->editor->fill(*view, *document, nullptr);
            return;
        }
}

CResourceDoc* CEditorOpener::OpenResource(CResourceObject* resource, const CResourceKey* key) {
    // Null does not prove that nothing opened: the document may be of a class the cast rejects.
    return dynamic_cast<CResourceDoc*>(OpenResourceDocument(resource, key));
}

CDocument* CEditorOpener::OpenResourceDocument(CResourceObject* resource, const CResourceKey* key) {
    // Table documents are identified by file index and flags rather than by a resource, so they
    // open through OpenTable.
    if (!resource || IsTableKind(resource->GetTypeCode())) return nullptr;
    const Kind* kind = Find(resource->GetTypeCode());
    CProject* project = m_openProject ? m_openProject() : nullptr;
    if (!kind || !project) return nullptr;
    // Handed over before the search, so the callback has to look for an already open document
    // itself.
    if (kind->editor->open) return kind->editor->open(*kind->docTemplate, *project, *resource, key);
    if (CResourceDoc* found = FindResourceDocument(kind->docTemplate, resource)) {
        Reuse(*kind, *found, key, false);
        return found;
    }
    // Asked after the search: a document that is already open comes back without this check.
    if (kind->editor->canOpen && !kind->editor->canOpen(*project, *resource)) return nullptr;
    return OpenNew(
        *kind, project, MakeResourceTitle(*resource),
        [&](CResourceDoc& document) { document.SetResource(resource); }, key);
}

CResourceDoc* CEditorOpener::FindResourceDocument(CMultiDocTemplate* docTemplate,
                                                  const CResourceObject* resource) {
    if (!docTemplate || !resource) return nullptr;
    for (CResourceDoc* document : ResourceDocuments(*docTemplate))
        if (document->Shows(resource)) {
            ActivateDocumentFrame(*document);
            return document;
        }
    return nullptr;
}

CDocument* CEditorOpener::FindDocumentOf(const CResourceObject* resource) const {
    const Kind* kind = resource ? Find(resource->GetTypeCode()) : nullptr;
    if (kind && kind->editor->find) return kind->editor->find(*kind->docTemplate, *resource);
    return FindEditorOf(resource);
}

std::vector<CDocument*> CEditorOpener::DocumentsShowing(int typeCode, const CResourceObject* resource) const {
    std::vector<CDocument*> documents;
    const Kind* kind = Find(typeCode);
    if (!kind) return documents;
    const bool table = typeCode == TypeStringTable || typeCode == TypeHashDefine;
    for (CResourceDoc* document : ResourceDocuments(*kind->docTemplate))
        if (table || document->Shows(resource)) documents.push_back(document);
    // The loop above skips documents of another class, so the editor's find supplies that one.
    if (!table && resource && kind->editor->find)
        if (CDocument* own = kind->editor->find(*kind->docTemplate, *resource)) documents.push_back(own);
    return documents;
}

CResourceDoc* CEditorOpener::FindEditorOf(const CResourceObject* resource) const {
    if (!resource) return nullptr;
    const int typeCode = resource->GetTypeCode();
    if (typeCode == TypeUserResource || typeCode == TypeHashDefine || typeCode == TypeNone) return nullptr;
    CMultiDocTemplate* docTemplate = GetTemplate(typeCode);
    if (!docTemplate) return nullptr;
    if (typeCode != TypeStringTable) return FindResourceDocument(docTemplate, resource);
    const int fileId = resource->GetFileId();
    // The filtered flag is fixed to false, so a filtered table is not returned. An entry of file 5
    // matches the first unfiltered table with index 0 or 5 and the same conditional state.
    return FindTableDocument(*docTemplate, resource->GetConditional() != 0, false,
                             [&](int index) { return index == 0 || index == fileId; });
}
