// The Tramvik program.
#include <QApplication>

#include "dialogeditor/ui/dlgeditorregistration.h"
#include "editors/acceleditorregistration.h"
#include "editors/hexviewregistration.h"
#include "editors/menueditorregistration.h"
#include "editors/stringtableregistration.h"
#include "editors/versioneditorsregistration.h"
#include "imageeditor/painterregistration.h"
#include "shell/app.h"

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Tramvik");
    int exitCode = 0;
    {
        // The inner block destroys the application object before main returns, while the
        // QApplication it depends on still exists.
        CTramvikApp app;
        // The editors are registered before InitInstance, so the opener already knows them when
        // start-up runs.
        RegisterStringTableEditor(app.GetEditors());
        RegisterHexView(app.GetEditors());
        RegisterVersionEditors(app.GetEditors());
        RegisterAcceleratorEditor(app.GetEditors());
        RegisterMenuEditor(app.GetEditors());
        RegisterImageEditor(app.GetEditors());
        RegisterDialogEditor(app.GetEditors());
        QStringList args = QApplication::arguments();
        // The first argument is the program itself; InitInstance gets only what the user passed.
        args.removeFirst();
        if (app.InitInstance(args)) exitCode = QApplication::exec();
        // Runs even when InitInstance refused; the exit code is then 0.
        app.ExitInstance();
    }
    return exitCode;
}
