#pragma once

#include "ReferenceWindow.h"
#include "ui_info_nkrf.h"

// Item 1 of the Tax Code's article 333.19.
class Tnkrf_info : public ReferenceWindow, public Ui::Tnkrf_info
{
    Q_OBJECT

public:
    explicit Tnkrf_info(QWidget *parent = nullptr);

    void Button1Click(QObject *Sender);
};

extern Tnkrf_info *nkrf_info;
