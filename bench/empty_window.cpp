#include <QApplication>
#include <QWidget>

// The yardstick for the program's start-up: a bare Qt window of the main window's size.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(515, 427);
    window.show();
    return application.exec();
}
