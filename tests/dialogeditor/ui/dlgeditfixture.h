#pragma once
// What the dialog editor's view, frame and shell tests share: the "Settings" dialog's script, a dialog
// parsed from a script into a store, the object classes registered and a fixed text measurer (6 by 13)
// installed, the dialog opened in a new view, and the program's settings kept in folders of the test's own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSize>
#include <cstddef>
#include <string>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "parsing/store/resourcestore.h"
#include "platform/framework/docview.h"
#include "platform/registry/registry.h"
#include "tests/model/resfakes.h"
#include "tests/support/fakes.h"

namespace dlgedittest {

// The font a dialog's script names: none (the system's), or the 8-point "MS Shell Dlg".
enum class DialogFont { kSystem, kShellDlg };

// A dialog at 10, 20 of 186 by 95 units, framed and captioned "Settings" as a modal dialog, under `id`
// (a number, or a symbol the caller defines), in `font`, holding `controls` (statements, each on a line
// of its own after a line break, as a raw string begins).
std::string SettingsDialog(const std::string& id, DialogFont font, const std::string& controls);

// The settings dialog with five controls: a label, an edit, a check box, OK and Cancel.
std::string SettingsScript(const std::string& id = "1");

// The dialog in a new view of the document, of the given size, not shown; the object classes are
// registered first. The document deletes nothing: the caller deletes the view.
CDlgEditView* OpenInView(CDlgEditDoc& document, CDialogResource* dialog, QSize size = QSize(500, 400));

// The user's data folder (XDG_DATA_HOME) and a registry file installed as the profile store, in
// folders of the test's own, for the object's lifetime.
class CSettingsFolders {
public:
    CSettingsFolders();
    ~CSettingsFolders();
    CSettingsFolders(const CSettingsFolders&) = delete;
    CSettingsFolders& operator=(const CSettingsFolders&) = delete;

    CTempDir data;
    CTempDir config;
    CRegistry registry{config.File("registry.dat")};

private:
    QByteArray m_oldData;
};

// The application context, the object classes registered, the measurer installed, and a store to parse
// scripts into.
class DialogFixture : public ::testing::Test, protected CMeasurerGuard {
protected:
    void SetUp() override;
    // Parses `script` into the store; `dialog` becomes its first dialog.
    ::testing::AssertionResult Parse(const std::string& script, const std::string& name);
    // The store's dialog at `index`, in the script's order.
    CDialogResource* DialogAt(std::size_t index);

    CTestApp app;
    CResourceStore store{0x409, false};
    CDialogResource* dialog = nullptr;
};

// A document and the view the test opens in it (deleted after the test).
class ViewFixture : public DialogFixture {
protected:
    void TearDown() override;
    // Opens `dialog` in a new view of the document (kept in `view`), of the given size, not shown.
    CDlgEditView* OpenView(QSize size = QSize(500, 400));
    // The object of the dialog's item at `index`.
    CHyperOb* ObjectOf(std::size_t index);

    CDlgEditDoc document;
    CDlgEditView* view = nullptr;
};

// A main window of 900 by 700, shown, to open the editor's frames in (deleted after the test), and the
// settings in folders of the test's own.
class FrameFixture : public DialogFixture, protected CSettingsFolders {
protected:
    void SetUp() override;
    void TearDown() override;

    CMDIFrameWnd main;
};

} // namespace dlgedittest
