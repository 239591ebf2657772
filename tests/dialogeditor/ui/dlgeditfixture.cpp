/*
 * Supplies the scripts, the settings environment and the fixture steps that tests of the dialog
 * editor's windows share. A script is parsed into the store, its first dialog becomes the current
 * one, and a view opened on the document then shows that dialog. Parse therefore has to succeed
 * before OpenView or ObjectOf is used. The painted and static object classes are registered before
 * a view loads anything.
 */
#include "tests/dialogeditor/ui/dlgeditfixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <iterator>

#include "dialogeditor/ui/paintedcontrols.h"
#include "dialogeditor/ui/staticobjects.h"
#include "parsing/store/storebuilder.h"
#include "platform/registry/profile.h"

namespace dlgedittest {

// The controls are placed directly between BEGIN and END, so the text must start and end with a
// line break. Only kShellDlg writes a FONT line.
std::string SettingsDialog(const std::string& id, DialogFont font, const std::string& controls) {
    return "\n" + id + " DIALOGEX 10, 20, 186, 95\n" +
           "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
           "CAPTION \"Settings\"\n" +
           (font == DialogFont::kShellDlg ? "FONT 8, \"MS Shell Dlg\"\n" : "") + "BEGIN" + controls + "END\n";
}

// The order of the controls is the index that ObjectOf takes: 0 is the "&Name:" label and 3 the OK
// button.
std::string SettingsScript(const std::string& id) {
    return SettingsDialog(id, DialogFont::kSystem, R"(
    LTEXT           "&Name:",-1,7,9,40,8
    EDITTEXT        1001,50,7,60,12,ES_AUTOHSCROLL
    AUTOCHECKBOX    "&Keep the old name",1003,7,30,90,10
    DEFPUSHBUTTON   "OK",1,7,74,50,14
    PUSHBUTTON      "Cancel",2,65,74,50,14
)");
}

CDlgEditView* OpenInView(CDlgEditDoc& document, CDialogResource* dialog, QSize size) {
    RegisterPaintedControlClasses();
    RegisterStaticObjectClasses();
    auto* view = new CDlgEditView;
    document.AddView(view);
    view->resize(size);
    view->OnInitialUpdate();
    view->SetDialogResource(dialog);
    return view;
}

// The old value is saved in the initializer list, before the body overwrites the variable.
CSettingsFolders::CSettingsFolders() : m_oldData(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
    SetProfileStore(&registry);
}

CSettingsFolders::~CSettingsFolders() {
    // Detaches the registry while it still exists, as members are destroyed only after this body.
    SetProfileStore(nullptr);
    qputenv("XDG_DATA_HOME", m_oldData);
}

void DialogFixture::SetUp() {
    app.textMeasurer = &measurer;
    RegisterPaintedControlClasses();
    RegisterStaticObjectClasses();
}

::testing::AssertionResult DialogFixture::Parse(const std::string& script, const std::string& name) {
    if (!CStoreBuilder(CAppRun(), store).ParseRCText(script, name))
        return ::testing::AssertionFailure() << "the script " << name << " does not parse";
    if (store.GetResources(TypeDialog).empty())
        return ::testing::AssertionFailure() << name << " holds no dialog";
    // Set only on success, so a failed Parse leaves the pointer as it was.
    dialog = DialogAt(0);
    return ::testing::AssertionSuccess();
}

// The index is not checked and must be below the number of dialogs in the store.
CDialogResource* DialogFixture::DialogAt(std::size_t index) {
    return static_cast<CDialogResource*>(
        *std::next(store.GetResources(TypeDialog).begin(), std::ptrdiff_t(index)));
}

void ViewFixture::TearDown() {
    // TearDown runs before the fixture's members are destroyed, so the view goes while its
    // document still exists.
    delete view;
    view = nullptr;
}

CDlgEditView* ViewFixture::OpenView(QSize size) {
    view = OpenInView(document, dialog, size);
    return view;
}

CHyperOb* ViewFixture::ObjectOf(std::size_t index) {
    return document.GetMappedObject(dialog->GetItem(index));
}

void FrameFixture::SetUp() {
    DialogFixture::SetUp();
    main.resize(900, 700);
    main.show();
}

void FrameFixture::TearDown() {
    // subWindowList returns a list of its own, so deleting windows does not disturb the loop.
    for (QMdiSubWindow* window : main.GetMdiArea()->subWindowList())
        delete window;
}

} // namespace dlgedittest
