// The Tramvik program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Tramvik");
    QMainWindow frame;
    frame.setWindowTitle("Tramvik");
    frame.resize(1024, 700);
    frame.show();
    return app.exec();
}
