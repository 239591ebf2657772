#pragma once
// The document of a form: it finds and caches its layout views, reaches their frame, stores itself as a
// form file (the frame part, then each layout view's body), takes its title from the frame object and
// tells its frame about each successful save (message 0x8213, lParam the saved path).
//
// Saving writes a temporary file beside the target and renames it over the target only when everything
// was written: a failed save leaves the old file as it was and no partial file, and says why through
// the prompts. Paths with a '~' (auto-save copies) never enter the recent-file list.
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "formmodel/formfile.h"
#include "formmodel/ui/hyperrunview.h"
#include "platform/framework/docview.h"

class CHyperRunFrame;

class CHyperDoc : public CDocument {
public:
    static constexpr UINT kSavedMessage = 0x8213;
    static constexpr UINT kSaveCommand = 57603;
    static constexpr UINT kSaveAsCommand = 57604;

    CHyperDoc();
    ~CHyperDoc() override;

    // The first layout view of the document (cached), or null; the further ones in GetExtraViews.
    CHyperRunView* GetLayoutView();
    std::vector<CHyperRunView*> GetExtraViews() const;
    // The layout view's frame; the document must have a layout view.
    CHyperRunFrame* GetFrame();

    // Ignores the argument: the title is the frame object's Title (in the system code page).
    void SetTitle(const QString& title) override;
    // Sets the path; the recent-file list is skipped for a path with a '~' or a temporary form file.
    // An existing file's read-only state goes to the frame.
    virtual void SetPathName(const std::string& path, bool addToRecentFiles = true);
    const std::string& GetPathName() const { return m_path; }
    // The recent-file list of the program (installed by the shell).
    using RecentFileHook = std::function<void(const std::string& path)>;
    static void SetRecentFileHook(RecentFileHook hook);

    // Storing: the frame part and the bodies; throws CFormFileError or the archive's errors. Loading:
    // answers the status of the first layout view's body (the frame part's, when that failed).
    virtual FormReadStatus Serialize(CArchive& archive);
    // Writes the form file to `path` (temporary file, then rename); on success the document is clean,
    // takes the path (unless `replace` is FALSE: a copy) and its frame gets 0x8213. A failure is told through
    // the prompts; FALSE.
    virtual BOOL DoSave(const std::string& path, BOOL replace = TRUE);
    // Reads the form file at `path` into the layout view; a damaged file is told through the prompts
    // with what was kept. FALSE when nothing could be read.
    virtual BOOL OnOpenDocument(const std::string& path);

private:
    QPointer<CHyperRunView> m_pLayoutView;
    std::vector<QPointer<CHyperRunView>> m_extraViews;
    std::string m_path;
};
