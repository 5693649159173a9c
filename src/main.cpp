/*
 * Drives the main window: each control's signal reaches a member handler through bind, under the
 * error guard, and each change handler ends by rebuilding the fee line from the controls' current
 * states via zorvek::calculate. Claim-box handlers first enforce the pairing rules by unticking
 * boxes from code, which fires those boxes' own handlers inside the outer one. The reference
 * buttons show the two reference windows that main creates, through their global pointers, and the
 * About button shows a plain message box.
 */
#include "main.h"

#include "HandlerGuard.h"
#include "ProgramFont.h"
#include "fee.h"
#include "info_nkrf.h"
#include "info_nkrf2.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <string>

// main points this at its one window before the event loop starts.
TmainForm *mainForm = nullptr;

namespace {

// A control event runs its handler under the error guard.
template<typename Control, typename Signal, typename Handler>
void bind(TmainForm *form, Control *control, Signal signal, Handler handler)
{
    // The form is the context object, so the connection ends with the form; the control is passed
    // on as Sender.
    QObject::connect(control, signal, form, [form, control, handler] {
        runGuarded([form, control, handler] { (form->*handler)(control); });
    });
}

} // namespace

TmainForm::TmainForm(QWidget *parent)
    : QWidget(parent)
{
    setFont(programFont());
    setupUi(this);
    // A fixed-size window with a close control only.
    setWindowFlags(
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // size() is the fixed size setupUi gave, so setupUi must come first; the window is centred in
    // the primary screen's available area.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
        QGuiApplication::primaryScreen()->availableGeometry()));
    bindHandlers(); // after setupUi, so building the window runs no handler
}

TmainForm::~TmainForm()
{
    // Tearing the window down takes the focus from summ; that is no edit to commit.
    summ->disconnect(this);
}

// toggled fires on any change of state, from code too, so the setChecked calls in the claim
// routines run these handlers as well.
void TmainForm::bindHandlers()
{
    bind(this, CloseButton, &QPushButton::clicked, &TmainForm::CloseButtonClick);
    bind(this, Button3, &QPushButton::clicked, &TmainForm::Button3Click);
    bind(this, Button1, &QPushButton::clicked, &TmainForm::Button1Click);
    bind(this, Button2, &QPushButton::clicked, &TmainForm::Button2Click);

    bind(this, rbrak, &QCheckBox::toggled, &TmainForm::rbrakChange);
    bind(this, npo, &QCheckBox::toggled, &TmainForm::npoChange);
    bind(this, admisk, &QCheckBox::toggled, &TmainForm::admiskChange);
    bind(this, osd, &QCheckBox::toggled, &TmainForm::osdChange);
    bind(this, zpp, &QCheckBox::toggled, &TmainForm::zppChange);
    bind(this, ppoo, &QCheckBox::toggled, &TmainForm::ppooChange);
    bind(this, alim, &QCheckBox::toggled, &TmainForm::alimChange);
    bind(this, akg_sp, &QCheckBox::toggled, &TmainForm::akg_spChange);
    bind(this, ag, &QCheckBox::toggled, &TmainForm::agChange);
    bind(this, kg, &QCheckBox::toggled, &TmainForm::kgChange);

    // Radio buttons report both the unticked and the ticked button, old one first.
    bind(this, iskproizv, &QRadioButton::toggled, &TmainForm::iskproizvChange);
    bind(this, sudprikaz, &QRadioButton::toggled, &TmainForm::sudprikazChange);
    bind(this, fl, &QRadioButton::toggled, &TmainForm::flChange);
    bind(this, ul, &QRadioButton::toggled, &TmainForm::ulChange);
    bind(this, sou, &QRadioButton::toggled, &TmainForm::souChange);
    bind(this, asud, &QRadioButton::toggled, &TmainForm::asudChange);
    bind(this, ms, &QRadioButton::toggled, &TmainForm::msChange);

    bind(this, summ, &AmountEdit::changed, &TmainForm::summChange);
    // Key and modifiers are passed through; summKeyUp ignores both and only recalculates.
    connect(summ, &AmountEdit::keyReleased, this, [this](int key, Qt::KeyboardModifiers shift) {
        runGuarded([this, key, shift] { summKeyUp(summ, key, shift); });
    });
}

void TmainForm::CloseButtonClick(QObject *)
{
    trace("CloseButtonClick");
    close();
}

void TmainForm::Button1Click(QObject *)
{
    trace("Button1Click");
    // exec blocks in the window's own event loop until Button1 or the title bar closes it.
    nkrf_info->exec();
}

void TmainForm::Button2Click(QObject *)
{
    trace("Button2Click");
    nkrf_info2->exec();
}

QString TmainForm::aboutText()
{
    return QStringLiteral("Zorvek с 09.09.2024г.\r\nРазработка: команда Zorvek");
}

void TmainForm::Button3Click(QObject *)
{
    trace("Button3Click");
    QMessageBox box(QMessageBox::NoIcon, QString(), aboutText(), QMessageBox::Ok, this);
    box.setFont(programFont()); // a window of its own takes no font from its parent
    box.exec();
}

// Reads every control afresh, so within a cascade the last call decides the shown line.
void TmainForm::CalcGP()
{
    trace("CalcGP");
    // amountText is a view into this string, which must outlive calculate.
    const std::string amount = summ->text().toStdString();
    zorvek::FeeInput input;
    input.amountText = amount;
    // With neither party ticked the fee is 0 whatever else is set, and the line reads "0 рублей".
    input.party = fl->isChecked() ? zorvek::Party::Natural
        : ul->isChecked()         ? zorvek::Party::Legal
                                  : zorvek::Party::None;
    // Court::None skips the property part, and every fixed duty is 0 for it.
    input.court = sou->isChecked() ? zorvek::Court::General
        : ms->isChecked()          ? zorvek::Court::Peace
        : asud->isChecked()        ? zorvek::Court::Arbitration
                                   : zorvek::Court::None;
    input.courtOrder = sudprikaz->isChecked();
    const ClaimBoxes boxes = claimBoxes();
    // claimBoxes follows Claim's order, so box i sets the bit of Claim(i).
    for (std::size_t i = 0; i < boxes.size(); ++i)
        input.claims.set(i, boxes[i]->isChecked());
    // A non-digit in the amount throws ConversionError before the amount is even checked against
    // the party; the guard shows it and itog keeps its previous text.
    itog->setText(QString::fromStdString(zorvek::calculate(input)));
}

void TmainForm::summChange(QObject *)
{
    trace("summChange");
    CalcGP();
}

void TmainForm::summKeyUp(QObject *, int, Qt::KeyboardModifiers)
{
    trace("summKeyUp");
    CalcGP();
}

void TmainForm::iskproizvChange(QObject *)
{
    trace("iskproizvChange");
    CalcGP();
}

void TmainForm::sudprikazChange(QObject *)
{
    trace("sudprikazChange");
    CalcGP();
}

void TmainForm::flChange(QObject *)
{
    trace("flChange");
    CalcGP();
}

void TmainForm::ulChange(QObject *)
{
    trace("ulChange");
    CalcGP();
}

void TmainForm::souChange(QObject *)
{
    trace("souChange");
    CalcGP();
}

void TmainForm::asudChange(QObject *)
{
    trace("asudChange");
    CalcGP();
}

void TmainForm::msChange(QObject *)
{
    trace("msChange");
    CalcGP();
}

// Claim boxes. A critical box may stand only alone, and ticking or unticking one clears the
// amount; combinable boxes (rbrak, npo, alim) go together freely. Unticking a box from code
// runs that box's own handler at once, so the routines below re-enter one another; the chain
// ends because nothing here ever ticks a box.

TmainForm::ClaimBoxes TmainForm::claimBoxes() const
{
    // Must match Claim's order: the index is read as a Claim value.
    return {rbrak, npo, admisk, osd, zpp, ppoo, alim, akg_sp, ag, kg};
}

TmainForm::CriticalBoxes TmainForm::criticalBoxes() const
{
    // Seven is ten boxes less rbrak, npo and alim; if isCritical changes, this size must follow
    // it.
    CriticalBoxes critical {};
    const ClaimBoxes boxes = claimBoxes();
    auto next = critical.begin();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (zorvek::isCritical(zorvek::Claim(i)))
            *next++ = boxes[i];
    }
    return critical;
}

// Example: ticking rbrak while admisk is ticked unticks admisk here; admiskChange runs nested,
// unticks no other critical box, resets the amount to 0,00 and recalculates; then rbrakChange
// finds no critical box ticked and recalculates again.
void TmainForm::UnCheck_Critical()
{
    trace("UnCheck_Critical");
    for (QCheckBox *box : criticalBoxes())
        box->setChecked(false);
}

// A non-critical SND leaves everything untouched; a critical one clears the other critical boxes
// and the amount, whether it was just ticked or unticked.
void TmainForm::UnCheck_Critical2(QCheckBox *SND)
{
    trace("UnCheck_Critical2");
    const CriticalBoxes critical = criticalBoxes();
    if (std::find(critical.begin(), critical.end(), SND) == critical.end())
        return;
    for (QCheckBox *box : critical) {
        if (box != SND)
            box->setChecked(false);
    }
    summ->setText(QStringLiteral("0,00"));
}

// Takes the first ticked critical box in window order and unticks every other claim box,
// combinable ones included; with none ticked it changes nothing.
void TmainForm::Change_Check()
{
    trace("Change_Check");
    QCheckBox *found = nullptr;
    for (QCheckBox *box : criticalBoxes()) {
        if (box->isChecked()) {
            found = box;
            break;
        }
    }
    if (!found)
        return;
    for (QCheckBox *box : claimBoxes()) {
        if (box != found)
            box->setChecked(false);
    }
    summ->setText(QStringLiteral("0,00"));
}

void TmainForm::rbrakChange(QObject *)
{
    trace("rbrakChange");
    // A combinable box clears every critical box, so Change_Check then finds none ticked.
    UnCheck_Critical();
    Change_Check();
    CalcGP();
}

void TmainForm::npoChange(QObject *)
{
    trace("npoChange");
    UnCheck_Critical();
    Change_Check();
    CalcGP();
}

void TmainForm::admiskChange(QObject *)
{
    trace("admiskChange");
    // Clearing the other critical boxes first leaves Change_Check at most admisk to find.
    UnCheck_Critical2(admisk);
    Change_Check();
    CalcGP();
}

void TmainForm::osdChange(QObject *)
{
    trace("osdChange");
    UnCheck_Critical2(osd);
    Change_Check();
    CalcGP();
}

void TmainForm::zppChange(QObject *)
{
    trace("zppChange");
    UnCheck_Critical2(zpp);
    Change_Check();
    CalcGP();
}

void TmainForm::ppooChange(QObject *)
{
    trace("ppooChange");
    UnCheck_Critical2(ppoo);
    Change_Check();
    CalcGP();
}

void TmainForm::alimChange(QObject *)
{
    trace("alimChange");
    // alim is combinable, so it follows rbrak's path.
    UnCheck_Critical();
    Change_Check();
    CalcGP();
}

void TmainForm::akg_spChange(QObject *)
{
    trace("akg_spChange");
    UnCheck_Critical2(akg_sp);
    Change_Check();
    CalcGP();
}

void TmainForm::agChange(QObject *)
{
    trace("agChange");
    UnCheck_Critical2(ag);
    Change_Check();
    CalcGP();
}

void TmainForm::kgChange(QObject *)
{
    trace("kgChange");
    // kg is critical, so it follows admisk's path.
    UnCheck_Critical2(kg);
    Change_Check();
    CalcGP();
}
