// The application's opening operations: each hands the request to the editor opener.
#include "model/resourcekey.h"
#include "shell/app.h"

// String tables and #define documents share one opening path in the editor opener. The type
// constant passed here is what tells it which of the two to open; key, file index and both flags
// go through unchanged.
CResourceDoc* CTramvikApp::OpenStringTable(const CResourceKey* key, int fileIndex, bool conditional,
                                           bool filtered) {
    return m_editors->OpenTable(TypeStringTable, key, fileIndex, conditional, filtered);
}

CResourceDoc* CTramvikApp::OpenHashDefines(const CResourceKey* key, int fileIndex, bool conditional,
                                           bool filtered) {
    return m_editors->OpenTable(TypeHashDefine, key, fileIndex, conditional, filtered);
}

CResourceDoc* CTramvikApp::OpenResourceEditor(CResourceObject* resource, const CResourceKey* key) {
    return m_editors->OpenResource(resource, key);
}

CResourceDoc* CTramvikApp::FindResourceDocument(CMultiDocTemplate* docTemplate,
                                                const CResourceObject* resource) {
    // Called on the class rather than on m_editors, so the search depends on the template and
    // resource given, not on this application's opener.
    return CEditorOpener::FindResourceDocument(docTemplate, resource);
}

CResourceDoc* CTramvikApp::FindEditorOf(const CResourceObject* resource) const {
    return m_editors->FindEditorOf(resource);
}
