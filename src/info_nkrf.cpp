/*
 * Builds the 333.19 reference window from its form with no minimise control; Button1 closes it
 * under the error guard.
 */
#include "info_nkrf.h"

#include "HandlerGuard.h"

Tnkrf_info *nkrf_info = nullptr;

Tnkrf_info::Tnkrf_info(QWidget *parent)
    : ReferenceWindow(parent)
{
    setupUi(this);
    Memo1->keepFiguresWhole();
    setTitleBar(false);
    connect(Button1, &QPushButton::clicked, this,
        [this] { runGuarded([this] { Button1Click(Button1); }); });
}

void Tnkrf_info::Button1Click(QObject *)
{
    close();
}
