// The Tramvik program.
#include <QApplication>

#include "editors/hexviewregistration.h"
#include "editors/stringtableregistration.h"
#include "imageeditor/painterregistration.h"
#include "shell/app.h"

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Tramvik");
    int exitCode = 0;
    {
        CTramvikApp app;
        RegisterStringTableEditor(app.GetEditors());
        RegisterHexView(app.GetEditors());
        RegisterImageEditor(app.GetEditors());
        QStringList args = QApplication::arguments();
        args.removeFirst();
        if (app.InitInstance(args)) exitCode = QApplication::exec();
        app.ExitInstance();
    }
    return exitCode;
}
