// The Tramvik program.
#include <QApplication>

#include "program/programeditors.h"
#include "shell/app.h"

// Registers the editors before InitInstance gets the arguments, which come without the program's
// own name. The event loop runs only when InitInstance succeeds; ExitInstance follows either way,
// and a failed start returns 0.
int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Tramvik");
    int exitCode = 0;
    {
        CTramvikApp app;
        RegisterProgramEditors(app.GetEditors());
        QStringList args = QApplication::arguments();
        args.removeFirst();
        if (app.InitInstance(args)) exitCode = QApplication::exec();
        app.ExitInstance();
    }
    return exitCode;
}
