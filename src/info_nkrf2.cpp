/*
 * Builds the 333.21 reference window; unlike the 333.19 one it gets a minimise control.
 */
#include "info_nkrf2.h"

#include "HandlerGuard.h"

Tnkrf_info2 *nkrf_info2 = nullptr;

Tnkrf_info2::Tnkrf_info2(QWidget *parent)
    : ReferenceWindow(parent)
{
    setupUi(this);
    // Memo1 exists only once setupUi has run, so this must follow it.
    Memo1->keepFiguresWhole();
    setTitleBar(true);
    connect(Button1, &QPushButton::clicked, this,
        [this] { runGuarded([this] { Button1Click(Button1); }); });
}

void Tnkrf_info2::Button1Click(QObject *)
{
    close();
}
