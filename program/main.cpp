// The Tramvik program.
#include <QApplication>

#include "platform/core/heapreservation.h"
#include "program/programeditors.h"
#include "shell/app.h"

int main(int argc, char** argv) {
    // Projects are parsed on a worker thread, one pass at a time: it allocates from the same heap.
    CHeapReservation::UseOneHeap();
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
