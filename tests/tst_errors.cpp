/*
 * Tests how failures are reported. zorvek::sentence ends a message with a full stop, and runEntry
 * writes an exception report to a stream and returns a status. runGuarded turns an exception in a
 * slot into an Error message box while the program goes on, and the application class catches what
 * an event handler throws. Message boxes are answered by testutil timers armed before the action
 * that opens them, because that action blocks in the box's loop until OK is pressed. main builds
 * ZorvekApplication itself instead of using QTEST_MAIN, so the application-level catch is in place
 * for every test.
 */
#include "HandlerGuard.h"
#include "fee.h"
#include "main.h"
#include "report.h"
#include "testutil.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// A widget whose own event handling fails: what the application's backstop must catch.
class FailingWidget : public QWidget
{
public:
    // QEvent::User is the first event type Qt leaves to applications, so the throwing branch is
    // reached only by the event this test sends.
    static constexpr QEvent::Type failEvent = QEvent::User;

protected:
    // Only failEvent throws; every other event goes to QWidget, so the widget can be built, sent
    // events and destroyed like any other.
    bool event(QEvent *event) override
    {
        if (event->type() == failEvent)
            throw std::runtime_error("event failed");
        return QWidget::event(event);
    }
};

} // namespace

class TstErrors : public QObject
{
    Q_OBJECT

private slots:
    void sentence_data();
    void sentence();
    void entryReport();
    void entryPassesStatusThrough();

    void handlerErrorShowsAlertAndProgramGoesOn();
    void errorEndsWholeNestedChain();
    void errorInsideModalWindowIsReportedThere();
    void eventHandlerErrorIsCaughtByApplication();

    void conversionErrorThroughWindow();
    void conversionErrorEndsClaimBoxHandler();
};

// A full stop is added only when the message does not already end in one; empty text stays empty
// instead of becoming a lone full stop.
void TstErrors::sentence_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "'1a,00' is not a valid floating point value"
                           << "'1a,00' is not a valid floating point value.";
    QTest::newRow("already a sentence") << "Out of memory."
                                        << "Out of memory.";
    QTest::newRow("empty") << ""
                           << "";
}

void TstErrors::sentence()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(zorvek::sentence(message.toStdString())), expected);
}

void TstErrors::entryReport()
{
    std::ostringstream err;
    // The entry throws, so runEntry catches it, writes its report to err and returns 1 in place of
    // the entry's result.
    const int status = runEntry(err, []() -> int { throw zorvek::ConversionError("1x,00"); });
    QCOMPARE(status, 1);

    const QStringList lines = QString::fromStdString(err.str()).split('\n');
    QCOMPARE(lines.size(), 3); // two lines, each ended by a line break
    // The header names the exception type and the module and gives a 16-digit hexadecimal address;
    // only the address's form is matched, not its value.
    const QRegularExpression header(
        "^Exception zorvek::ConversionError in module tst_errors at 0x[0-9a-f]{16}\\.$");
    QVERIFY2(header.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    // The second line is the exception's message passed through zorvek::sentence.
    QCOMPARE(lines[1], "'1x,00' is not a valid floating point value.");
    QCOMPARE(lines[2], "");
}

void TstErrors::entryPassesStatusThrough()
{
    std::ostringstream err;
    // Without a throw, the entry's status passes through unchanged and nothing is written.
    QCOMPARE(runEntry(err, [] { return 0; }), 0);
    QVERIFY(err.str().empty());
}

void TstErrors::handlerErrorShowsAlertAndProgramGoesOn()
{
    QPushButton button("go");
    int runs = 0;
    // The slot's context is the button itself in the same thread, so the slot runs directly within
    // the click. runGuarded catches the throw there and shows the box before mouseClick returns.
    connect(&button, &QPushButton::clicked, &button, [&runs] {
        runGuarded([&runs] {
            ++runs;
            throw std::runtime_error("it broke");
        });
    });

    // Two rounds: the second proves that the button and its handler still work after the first
    // failure, with runs counting each call.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QString title;
        QString text;
        // Armed again in each round, because each timer stops after the box it answered.
        testutil::acceptNextMessageBox(&title, &text);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(title, "Error");
        QCOMPARE(text, "it broke.");
        QCOMPARE(runs, attempt);
    }
}

void TstErrors::errorEndsWholeNestedChain()
{
    QCheckBox outer("outer");
    QCheckBox inner("inner");
    bool outerFinished = false;
    // Checking outer emits toggled synchronously, and its handler checks inner, whose handler
    // throws. The test shows that this failure also ends the outer handler before outerFinished is
    // set.
    connect(&outer, &QCheckBox::toggled, &outer, [&] {
        runGuarded([&] {
            inner.setChecked(true);
            outerFinished = true;
        });
    });
    connect(&inner, &QCheckBox::toggled, &inner,
        [] { runGuarded([] { throw std::runtime_error("inner failed"); }); });

    QString text;
    testutil::acceptNextMessageBox(nullptr, &text);
    // Clicks inside the style's click rectangle, so the press really toggles the box.
    testutil::click(&outer);
    QCOMPARE(text, "inner failed.");
    QVERIFY(!outerFinished);
    // Nothing is rolled back.
    QVERIFY(outer.isChecked());
    QVERIFY(inner.isChecked());
}

void TstErrors::errorInsideModalWindowIsReportedThere()
{
    QPushButton opener("open");
    QDialog dialog;
    auto *failing = new QPushButton("fail", &dialog);
    bool openerFinished = false;
    connect(failing, &QPushButton::clicked, failing,
        [] { runGuarded([] { throw std::runtime_error("in the dialog"); }); });
    // dialog.exec() blocks inside the opener's guarded handler; everything the timer below does
    // runs inside that nested loop.
    connect(&opener, &QPushButton::clicked, &opener, [&] {
        runGuarded([&] {
            dialog.exec();
            openerFinished = true;
        });
    });

    QString text;
    // Runs once the dialog is visible, inside dialog.exec(). It arms the next box, clicks the
    // failing button (whose box the second timer answers), then rejects the dialog so that exec
    // returns.
    testutil::whenModalOpens([&](QWidget *) {
        testutil::acceptNextMessageBox(nullptr, &text);
        QTest::mouseClick(failing, Qt::LeftButton);
        // The dialog's own loop reported it and goes on.
        QVERIFY(dialog.isVisible());
        dialog.reject();
    });
    QTest::mouseClick(&opener, Qt::LeftButton);
    QCOMPARE(text, "in the dialog.");
    // The opener's handler went on after exec returned, so an error handled inside the dialog did
    // not end the handler that opened it.
    QVERIFY(openerFinished);
}

void TstErrors::eventHandlerErrorIsCaughtByApplication()
{
    FailingWidget widget;
    QString text;
    testutil::acceptNextMessageBox(nullptr, &text);
    QEvent event(FailingWidget::failEvent);
    // sendEvent delivers the event at once to event(), with no runGuarded around it, so the box
    // here comes from ZorvekApplication's own catch.
    QCoreApplication::sendEvent(&widget, &event);
    QCOMPARE(text, "event failed.");
}

void TstErrors::conversionErrorThroughWindow()
{
    TmainForm form;
    // A valid amount first gives the result line a value to compare against after the failure.
    form.summ->setText("100000");
    QCOMPARE(form.itog->text(), "4000 рублей");

    // The filter keeps such text out; without it the calculation must still fail safely.
    form.summ->setValidator(nullptr);
    QString title;
    QString text;
    testutil::acceptNextMessageBox(&title, &text);
    form.summ->setText("12x");
    // The failing text is reported with ",00" appended, and the result line keeps the value from
    // the last valid amount.
    QCOMPARE(title, "Error");
    QCOMPARE(text, "'12x,00' is not a valid floating point value.");
    QCOMPARE(form.itog->text(), "4000 рублей");

    // A valid amount afterwards is calculated again as usual: 10 above the 100000 band edge adds
    // 30 kopecks.
    form.summ->setText("100010");
    QCOMPARE(form.itog->text(), "4000 рублей 30 копеек");
}

void TstErrors::conversionErrorEndsClaimBoxHandler()
{
    TmainForm form;
    form.summ->setValidator(nullptr);
    // The first invalid text already fails one calculation. Its box is accepted without recording
    // anything, and the invalid text stays in the field for the click below.
    testutil::acceptNextMessageBox(nullptr, nullptr);
    form.summ->setText("5x");

    QStringList runs;
    // The trace records each handler's name as it starts, so the list shows where the chain
    // stopped.
    form.setTrace([&runs](std::string_view name) { runs << QString::fromUtf8(name); });
    QString text;
    testutil::acceptNextMessageBox(nullptr, &text);
    testutil::click(form.rbrak);
    QCOMPARE(text, "'5x,00' is not a valid floating point value.");
    // The click runs the claim box's handlers down to CalcGP, which fails on the still-invalid
    // amount; the list holds exactly these four, so nothing ran after it.
    QCOMPARE(runs, QStringList({"rbrakChange", "UnCheck_Critical", "Change_Check", "CalcGP"}));
    // The radio button stays checked: the failure does not undo the click.
    QVERIFY(form.rbrak->isChecked());
    QCOMPARE(form.itog->text(), "0 рублей 00 копеек");
}

// The backstop lives in the program's own application class.
int main(int argc, char *argv[])
{
    // The application object must exist before qExec, which then runs every test under its event
    // handling.
    ZorvekApplication app(argc, argv);
    TstErrors test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errors.moc"
