#include "HandlerGuard.h"
#include "info_nkrf.h"
#include "info_nkrf2.h"
#include "main.h"

#include <iostream>

int main(int argc, char *argv[])
{
    return runEntry(std::cerr, [&] {
        ZorvekApplication application(argc, argv);
        // Made in this order and kept until the end; only the main window is shown.
        TmainForm mainWindow;
        mainForm = &mainWindow;
        Tnkrf_info info333_19;
        nkrf_info = &info333_19;
        Tnkrf_info2 info333_21;
        nkrf_info2 = &info333_21;
        mainWindow.show();
        return application.exec();
    });
}
