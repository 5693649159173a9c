#pragma once

#include "fee.h"
#include "ui_main.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string_view>

class QCheckBox;
class QObject;

// The main window: the amount, party, court, proceedings and claim kinds, and the fee line.
// The controls' states are the whole state of the program; nothing else is stored.
class TmainForm : public QWidget, public Ui::TmainForm
{
    Q_OBJECT

public:
    explicit TmainForm(QWidget *parent = nullptr);
    ~TmainForm() override;

    // Told the name of every handler and routine as it starts; lets tests follow a cascade.
    using Trace = std::function<void(std::string_view)>;
    void setTrace(Trace trace) { m_trace = std::move(trace); }

    void CloseButtonClick(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Change_Check();
    void UnCheck_Critical();
    void UnCheck_Critical2(QCheckBox *SND);
    void CalcGP();
    void rbrakChange(QObject *Sender);
    void npoChange(QObject *Sender);
    void admiskChange(QObject *Sender);
    void osdChange(QObject *Sender);
    void zppChange(QObject *Sender);
    void ppooChange(QObject *Sender);
    void alimChange(QObject *Sender);
    void akg_spChange(QObject *Sender);
    void agChange(QObject *Sender);
    void kgChange(QObject *Sender);
    void summChange(QObject *Sender);
    void summKeyUp(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void iskproizvChange(QObject *Sender);
    void sudprikazChange(QObject *Sender);
    void flChange(QObject *Sender);
    void ulChange(QObject *Sender);
    void souChange(QObject *Sender);
    void asudChange(QObject *Sender);
    void msChange(QObject *Sender);
    void Button2Click(QObject *Sender);
    void Button3Click(QObject *Sender);

    // The About message, two lines joined by CR LF.
    static QString aboutText();

private:
    using ClaimBoxes = std::array<QCheckBox *, zorvek::claimCount>;
    using CriticalBoxes = std::array<QCheckBox *, 7>;

    void bindHandlers();
    // Window order; the critical ones keep that order.
    ClaimBoxes claimBoxes() const;
    CriticalBoxes criticalBoxes() const;
    void trace(std::string_view name) const
    {
        if (m_trace)
            m_trace(name);
    }

    Trace m_trace;
};

extern TmainForm *mainForm;
