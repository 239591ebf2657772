/*
 * Moves a form between its views and a file, and keeps the path, title, modified flag and frame in
 * step with it. Saving serializes into a memory archive, writes those bytes out whole, and only
 * then updates the document and informs the frame. Opening runs the same Serialize in the other
 * direction and reports damage from the status it returns. Both rely on GetLayoutView, which finds
 * the views taking part and fills the list that GetExtraViews reads.
 */
#include "formmodel/ui/hyperdoc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "formmodel/formutil.h"
#include "formmodel/ui/hyperrunframe.h"
#include "platform/core/resstrings.h"
#include "platform/core/textformat.h"
#include "platform/framework/prompts.h"
#include "platform/nls/nls.h"
#include "resources/stringids.h"

namespace {

CHyperDoc::RecentFileHook& RecentFiles() {
    // The hook is empty until one is installed, so SetPathName tests it before calling.
    static CHyperDoc::RecentFileHook hook;
    return hook;
}

QString LocalPath(const std::string& path) {
    return QString::fromStdString(path);
}

void TellSaveFailure(const std::string& path, const std::string& why) {
    AfxMessageBox(FormatText(LoadResString(IDS_FORMFILE_SAVE_FAILED).c_str(), path.c_str(), why.c_str()),
                  MB_OK | MB_ICONEXCLAMATION);
}

// Writes the bytes to a temporary file beside `path`, renamed over it only when all was written.
bool WriteWhole(const std::string& path, const std::vector<BYTE>& bytes, std::string& why) {
    QSaveFile file(LocalPath(path));
    // With the fallback off, open fails when no temporary file can be made, instead of writing
    // straight into the target.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString().toStdString();
        return false;
    }
    // A short write counts as a failure too, and cancelling keeps the incomplete data from
    // replacing the target.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
        qint64(bytes.size())) {
        why = file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        why = file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace

CHyperDoc::CHyperDoc() {
    OnUpdateCommand(kSaveCommand, [this](CCmdUI& ui) {
        CHyperRunView* view = GetLayoutView();
        ui.Enable(view && view->IsEditMode() && IsModified());
    });
    OnUpdateCommand(kSaveAsCommand, [this](CCmdUI& ui) {
        CHyperRunView* view = GetLayoutView();
        ui.Enable(view && view->IsEditMode());
    });
}

CHyperDoc::~CHyperDoc() {
    // A temporary form file lives only as long as the document that has its path.
    if (!m_path.empty() && IsTempFormFileName(m_path)) QFile::remove(LocalPath(m_path));
}

void CHyperDoc::SetRecentFileHook(RecentFileHook hook) {
    RecentFiles() = std::move(hook);
}

CHyperRunView* CHyperDoc::GetLayoutView() {
    // The QPointer turns null when the view is destroyed, and the next call then searches again.
    // The extra views are cleared first so that a new search does not list them twice.
    if (m_pLayoutView) return m_pLayoutView;
    m_extraViews.clear();
    for (CView* view : GetViews()) {
        auto* formView = dynamic_cast<CHyperRunView*>(view);
        if (!formView || !formView->IsLayoutView()) continue;
        if (!m_pLayoutView)
            m_pLayoutView = formView;
        else
            m_extraViews.emplace_back(formView);
    }
    return m_pLayoutView;
}

// Does no search of its own: GetLayoutView must have run before, as it does in Serialize. Views
// destroyed since then are skipped.
std::vector<CHyperRunView*> CHyperDoc::GetExtraViews() const {
    std::vector<CHyperRunView*> views;
    for (const QPointer<CHyperRunView>& view : m_extraViews)
        if (view) views.push_back(view);
    return views;
}

CHyperRunFrame* CHyperDoc::GetFrame() {
    CHyperRunView* view = GetLayoutView();
    // Null without a layout view or when the parent frame has another type, so callers test the
    // result.
    return view ? dynamic_cast<CHyperRunFrame*>(view->GetParentFrame()) : nullptr;
}

void CHyperDoc::SetTitle(const QString&) {
    CHyperRunView* view = GetLayoutView();
    const CHyperFrameOb* frameObject = view ? view->GetFrameObject() : nullptr;
    const std::string title = frameObject ? frameObject->Title : std::string();
    const std::optional<std::string> text = nls::ToUtf8(nls::GetSystemCodePage(), title);
    // A title that cannot be converted from the system code page is used with its bytes unchanged.
    CDocument::SetTitle(QString::fromStdString(text.value_or(title)));
}

void CHyperDoc::SetPathName(const std::string& path, bool addToRecentFiles) {
    const QFileInfo info(LocalPath(path));
    // The '~' is looked for in the whole path, folders included, and counts even when the file
    // does not exist.
    const bool temporary = (info.exists() && IsTempFormFileName(path)) || path.find('~') != std::string::npos;
    m_path = path;
    if (addToRecentFiles && !temporary && RecentFiles()) RecentFiles()(path);
    if (!info.exists()) return;
    if (CHyperRunFrame* frame = GetFrame()) frame->SetReadOnly(info.isWritable() ? FALSE : TRUE);
}

FormReadStatus CHyperDoc::Serialize(CArchive& archive) {
    CHyperRunView* view = GetLayoutView();
    CHyperFrameOb defaultFrame;
    // A stand-by frame object lets the frame part be written, or read past, when there is no view
    // to supply one; the bodies come after it in the archive.
    CHyperFrameOb* frameObject = view && view->GetFrameObject() ? view->GetFrameObject() : &defaultFrame;
    if (archive.IsStoring()) {
        WriteFramePart(archive, *frameObject);
        if (view) view->Serialize(archive);
        for (CHyperRunView* extra : GetExtraViews())
            extra->Serialize(archive);
        return {};
    }
    std::string title;
    try {
        // The part is read into a separate object and copied only once complete, so a damaged
        // frame part leaves the current frame object as it was.
        std::unique_ptr<CHyperFrameOb> read = ReadFramePart(archive, title);
        frameObject->CopyFrom(*read);
    } catch (const CArchiveException& error) {
        FormReadStatus status;
        status.complete = false;
        status.place = FormReadPlace::framePart;
        status.stopOffset = error.GetOffset();
        status.cause = error.what();
        return status;
    }
    FormReadStatus status;
    if (view) status = view->Serialize(archive);
    for (CHyperRunView* extra : GetExtraViews())
        if (status.complete) status = extra->Serialize(archive);
    return status;
}

BOOL CHyperDoc::DoSave(const std::string& path, BOOL replace) {
    std::vector<BYTE> bytes;
    try {
        CArchive archive;
        // Everything is serialized in memory before the disk is touched, so an exception here
        // cannot affect the target file.
        Serialize(archive);
        bytes = archive.GetBuffer();
    } catch (const std::exception& error) {
        TellSaveFailure(path, error.what());
        return FALSE;
    }
    std::string why;
    if (!WriteWhole(path, bytes, why)) {
        TellSaveFailure(path, why);
        return FALSE;
    }
    SetModifiedFlag(false);
    if (replace) SetPathName(path);
    std::string savedPath = path;
    // The message carries the address of a local string, so a receiver must copy the path rather
    // than keep the pointer.
    if (CHyperRunFrame* frame = GetFrame()) SendMessage(frame, kSavedMessage, 0, LPARAM(&savedPath));
    return TRUE;
}

BOOL CHyperDoc::OnOpenDocument(const std::string& path) {
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(FormatText(LoadResString(IDS_FORMFILE_OPEN_FAILED).c_str(), path.c_str(),
                                 file.errorString().toStdString().c_str()),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const QByteArray data = file.readAll();
    CArchive archive(std::vector<BYTE>(data.begin(), data.end()));
    const FormReadStatus status = Serialize(archive);
    if (!status.complete)
        AfxMessageBox(
            FormatText(LoadResString(IDS_FORMFILE_DAMAGED).c_str(), path.c_str(), status.Describe().c_str()),
            MB_OK | MB_ICONEXCLAMATION);
    SetPathName(path);
    SetModifiedFlag(false);
    // Damage in the frame part gives FALSE, as no body was read. Damage further on gives TRUE, and
    // the document stays open with what was read.
    return status.complete || status.place != FormReadPlace::framePart;
}
