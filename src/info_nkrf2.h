#pragma once

#include "ReferenceWindow.h"
#include "ui_info_nkrf2.h"

// Item 1 of the Tax Code's article 333.21.
class Tnkrf_info2 : public ReferenceWindow, public Ui::Tnkrf_info2
{
    Q_OBJECT

public:
    explicit Tnkrf_info2(QWidget *parent = nullptr);

    void Button1Click(QObject *Sender);
};

extern Tnkrf_info2 *nkrf_info2;
