#include "main.h"
#include "testutil.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QtTest>

#include <functional>
#include <string_view>

namespace {

const QStringList claimBoxes {
    "rbrak", "npo", "admisk", "osd", "zpp", "ppoo", "alim", "akg_sp", "ag", "kg"};
const QStringList combinableBoxes {"rbrak", "npo", "alim"};

bool isCritical(const QString &box)
{
    return claimBoxes.contains(box) && !combinableBoxes.contains(box);
}

// The critical or the combinable ones among `boxes`, in window order.
QStringList ofKind(const QStringList &boxes, bool critical)
{
    QStringList found;
    for (const QString &box : claimBoxes) {
        if (isCritical(box) == critical && boxes.contains(box))
            found << box;
    }
    return found;
}

QStringList criticalOf(const QStringList &boxes)
{
    return ofKind(boxes, true);
}

QStringList combinableOf(const QStringList &boxes)
{
    return ofKind(boxes, false);
}

const QStringList criticalBoxes = criticalOf(claimBoxes);

// Keeps window order, so sets compare as lists.
QStringList inWindowOrder(const QStringList &boxes)
{
    QStringList ordered;
    for (const QString &box : claimBoxes) {
        if (boxes.contains(box))
            ordered << box;
    }
    return ordered;
}

QString describe(const QStringList &boxes)
{
    return boxes.isEmpty() ? QStringLiteral("none") : boxes.join('+');
}

// Every set of ticked boxes that can stand while no handler runs: none, any non-empty mix of
// the combinable boxes, or one critical box alone.
QList<QStringList> restingStates()
{
    QList<QStringList> states {{}};
    for (int mask = 1; mask < 8; ++mask) {
        QStringList state;
        for (int i = 0; i < 3; ++i) {
            if (mask & (1 << i))
                state << combinableBoxes[i];
        }
        states << inWindowOrder(state);
    }
    for (const QString &box : criticalBoxes)
        states << QStringList {box};
    return states;
}

struct Outcome
{
    QStringList ticked;
    bool amountReset = false;
    int calcRunsFromOtherText = 0; // summ held anything but "0,00" before the click
    int calcRunsFromZero = 0; // summ held "0,00"
    QStringList handlerRuns; // in the order they start
};

// What one click on `clicked` does to the resting state `ticked`.
Outcome expectedOutcome(const QStringList &ticked, const QString &clicked)
{
    const QStringList critical = criticalOf(ticked);
    const QStringList combinable = combinableOf(ticked);

    if (!isCritical(clicked)) {
        if (critical.isEmpty()) {
            QStringList toggled = ticked;
            if (!toggled.removeOne(clicked))
                toggled << clicked;
            return {inWindowOrder(toggled), false, 1, 1, {clicked}};
        }
        // Ticking a combinable box clears the critical one, whose handler runs inside.
        return {{clicked}, true, 3, 2, {clicked, critical.first()}};
    }
    if (ticked.isEmpty())
        return {{clicked}, true, 2, 1, {clicked}};
    if (ticked == QStringList {clicked})
        return {{}, true, 2, 1, {clicked}};
    if (!critical.isEmpty()) {
        // The other critical box's handler unticks the clicked one again.
        return {{}, true, 4, 3, {clicked, critical.first(), clicked}};
    }
    // The first combinable box's handler unticks the clicked one again; the others follow.
    const int k = int(combinable.size());
    QStringList runs {clicked, combinable.first(), clicked};
    runs += combinable.mid(1);
    return {{}, true, k + 3, k + 2, runs};
}

// A fresh main window whose handler and routine runs are logged from the moment startLog() is
// called. `onEntry` sees each run as it starts, with the controls as they are at that moment.
class Fixture
{
public:
    Fixture()
    {
        form.setTrace([this](std::string_view name) {
            const QString entry = QString::fromUtf8(name.data(), qsizetype(name.size()));
            if (logging)
                log << entry;
            if (onEntry)
                onEntry(entry);
        });
    }

    QCheckBox *box(const QString &name)
    {
        auto *found = form.findChild<QCheckBox *>(name);
        if (!found)
            qFatal("no claim box %s", qPrintable(name));
        return found;
    }

    QStringList ticked()
    {
        QStringList boxes;
        for (const QString &name : claimBoxes) {
            if (box(name)->isChecked())
                boxes << name;
        }
        return boxes;
    }

    // Ticks the boxes without running their handlers, so the start is exactly this state.
    void setTicked(const QStringList &boxes)
    {
        for (const QString &name : boxes) {
            QSignalBlocker blocker(box(name));
            box(name)->setChecked(true);
        }
    }

    void startLog()
    {
        log.clear();
        logging = true;
    }

    int runs(const QString &name) const { return int(log.count(name)); }

    QStringList boxHandlerRuns() const
    {
        QStringList handlers;
        for (const QString &entry : log) {
            if (entry.endsWith("Change") && claimBoxes.contains(entry.chopped(6)))
                handlers << entry.chopped(6);
        }
        return handlers;
    }

    // Declared before the window: its slots may still run while it is destroyed.
    QStringList log;
    bool logging = false;
    std::function<void(const QString &)> onEntry;
    TmainForm form;
};

const QString zero = QStringLiteral("0,00");

} // namespace

class TstInterlock : public QObject
{
    Q_OBJECT

private slots:
    void clickTransitions_data();
    void clickTransitions();
    void spaceKeyActsLikeClick_data();
    void spaceKeyActsLikeClick();
    void criticalToCriticalCascade();
    void routinesAlone_data();
    void routinesAlone();
    void feeOfTickedBoxAndLaterAmount();
    void feeAfterDeepestCascade();
    void failedCalculationEndsCascade();

private:
    void addTransitionColumns();
    void addTransitionRow(
        const QStringList &resting, const QString &clicked, const QString &amount);
    void checkTransition(const std::function<void(QCheckBox *)> &press);
};

void TstInterlock::addTransitionColumns()
{
    QTest::addColumn<QStringList>("resting");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("expectedTicked");
    QTest::addColumn<QString>("expectedAmount");
    QTest::addColumn<int>("expectedCalcRuns");
    QTest::addColumn<QStringList>("expectedHandlerRuns");
}

void TstInterlock::addTransitionRow(
    const QStringList &resting, const QString &clicked, const QString &amount)
{
    const Outcome outcome = expectedOutcome(resting, clicked);
    const bool zeroBefore = amount == zero;
    QTest::addRow("%s, click %s, summ '%s'", qPrintable(describe(resting)), qPrintable(clicked),
        qPrintable(amount))
        << resting << clicked << amount << outcome.ticked << (outcome.amountReset ? zero : amount)
        << (zeroBefore ? outcome.calcRunsFromZero : outcome.calcRunsFromOtherText)
        << outcome.handlerRuns;
}

void TstInterlock::checkTransition(const std::function<void(QCheckBox *)> &press)
{
    QFETCH(QStringList, resting);
    QFETCH(QString, clicked);
    QFETCH(QString, amount);
    QFETCH(QStringList, expectedTicked);
    QFETCH(QString, expectedAmount);
    QFETCH(int, expectedCalcRuns);
    QFETCH(QStringList, expectedHandlerRuns);

    Fixture f;
    f.setTicked(resting);
    f.form.summ->setText(amount);
    QCOMPARE(f.ticked(), resting);
    QCOMPARE(f.form.summ->text(), amount);

    f.startLog();
    press(f.box(clicked));
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(f.ticked(), expectedTicked);
    QCOMPARE(f.form.summ->text(), expectedAmount);
    QCOMPARE(f.runs("CalcGP"), expectedCalcRuns);
    QCOMPARE(f.boxHandlerRuns(), expectedHandlerRuns);
    // Whatever ran in between, the last calculation is the clicked box's own.
    QCOMPARE(f.log.last(), QStringLiteral("CalcGP"));
}

void TstInterlock::clickTransitions_data()
{
    addTransitionColumns();
    // An empty field counts as an amount too: only exactly "0,00" spares the reset its event.
    for (const QString &amount : {QStringLiteral("12345"), QString(), zero}) {
        for (const QStringList &resting : restingStates()) {
            for (const QString &clicked : claimBoxes)
                addTransitionRow(resting, clicked, amount);
        }
    }
}

void TstInterlock::clickTransitions()
{
    checkTransition([](QCheckBox *box) { testutil::click(box); });
}

void TstInterlock::spaceKeyActsLikeClick_data()
{
    addTransitionColumns();
    addTransitionRow({}, "zpp", "12345");
    addTransitionRow({"rbrak", "npo"}, "npo", "12345");
    addTransitionRow({"kg"}, "alim", "12345");
    addTransitionRow({"admisk"}, "osd", "12345");
    addTransitionRow({"osd"}, "osd", zero);
    addTransitionRow({"rbrak"}, "kg", "12345");
}

void TstInterlock::spaceKeyActsLikeClick()
{
    checkTransition([](QCheckBox *box) {
        // Focus only works in a shown, active window.
        QWidget *window = box->window();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        box->setFocus();
        QVERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Space);
    });
}

void TstInterlock::criticalToCriticalCascade()
{
    Fixture f;
    testutil::click(f.form.admisk);
    f.form.summ->selectAll();
    QTest::keyClicks(f.form.summ, "250000");
    QTest::keyClick(f.form.summ, Qt::Key_Return);
    QCOMPARE(f.ticked(), QStringList {"admisk"});

    QList<QStringList> tickedAtCalc;
    f.onEntry = [&](const QString &entry) {
        if (entry == "CalcGP")
            tickedAtCalc << f.ticked();
    };
    f.startLog();
    testutil::click(f.form.osd);

    const QStringList expected {
        "osdChange", "UnCheck_Critical2", // unticks admisk first
        "admiskChange", "UnCheck_Critical2", // unticks osd again
        "osdChange", "UnCheck_Critical2", "summChange", "CalcGP", // finds nothing left
        "Change_Check", "CalcGP", // inner osdChange ends
        "Change_Check", "CalcGP", // admiskChange ends
        "Change_Check", "CalcGP", // the clicked osdChange ends
    };
    QCOMPARE(f.log, expected);
    QCOMPARE(tickedAtCalc, QList<QStringList>(4, QStringList()));
    QCOMPARE(f.ticked(), QStringList());
    QCOMPARE(f.form.summ->text(), zero);
    QCOMPARE(f.form.itog->text(), QStringLiteral("0 рублей"));

    f.startLog();
    testutil::click(f.form.osd);
    QCOMPARE(f.ticked(), QStringList {"osd"});
    QCOMPARE(f.boxHandlerRuns(), QStringList {"osd"});
}

void TstInterlock::routinesAlone_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("argument"); // UnCheck_Critical2's box: a name, "stray" or "null"
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("expectedEvents"); // -box for an untick, then runs
    QTest::addColumn<QStringList>("expectedTicked");
    QTest::addColumn<QString>("expectedAmount");

    const QStringList reset {"summChange", "CalcGP"};
    auto unticks = [](const QStringList &boxes) {
        QStringList events;
        for (const QString &box : inWindowOrder(boxes))
            events << "-" + box;
        return events;
    };
    auto without = [](QStringList boxes, const QString &box) {
        boxes.removeAll(box);
        return boxes;
    };

    for (const QString &box : criticalBoxes) {
        QTest::addRow("UnCheck_Critical2 %s, all ticked", qPrintable(box))
            << "UnCheck_Critical2" << box << claimBoxes << "12345"
            << QStringList {"UnCheck_Critical2"} + unticks(without(criticalBoxes, box)) + reset
            << inWindowOrder(combinableBoxes + QStringList {box}) << zero;
    }
    QTest::newRow("UnCheck_Critical2 osd, none ticked")
        << "UnCheck_Critical2"
        << "osd" << QStringList() << "12345" << QStringList {"UnCheck_Critical2"} + reset
        << QStringList() << zero;
    QTest::newRow("UnCheck_Critical2 kg unticked, ag ticked")
        << "UnCheck_Critical2"
        << "kg" << QStringList {"ag"} << "12345" << QStringList {"UnCheck_Critical2", "-ag"} + reset
        << QStringList() << zero;
    QTest::newRow("UnCheck_Critical2 osd, summ already zero")
        << "UnCheck_Critical2"
        << "osd" << QStringList {"osd", "kg"} << zero << QStringList {"UnCheck_Critical2", "-kg"}
        << QStringList {"osd"} << zero;
    for (const char *other : {"rbrak", "npo", "alim", "stray", "null"}) {
        QTest::addRow("UnCheck_Critical2 %s does nothing", other)
            << "UnCheck_Critical2" << other << claimBoxes << "12345"
            << QStringList {"UnCheck_Critical2"} << claimBoxes << "12345";
    }

    // The first ticked critical box stays; everything ticked after it goes too.
    for (const QString &found : criticalBoxes) {
        const QStringList ticked
            = combinableBoxes + criticalOf(claimBoxes.mid(claimBoxes.indexOf(found)));
        QTest::addRow("Change_Check finds %s", qPrintable(found))
            << "Change_Check" << QString() << inWindowOrder(ticked) << "12345"
            << QStringList {"Change_Check"} + unticks(without(ticked, found)) + reset
            << QStringList {found} << zero;
    }
    QTest::newRow("Change_Check ppoo: alim in its window place")
        << "Change_Check" << QString() << QStringList {"npo", "ppoo", "alim", "akg_sp"} << "12345"
        << QStringList {"Change_Check", "-npo", "-alim", "-akg_sp"} + reset << QStringList {"ppoo"}
        << zero;
    QTest::newRow("Change_Check osd before kg")
        << "Change_Check" << QString() << QStringList {"osd", "kg"} << "12345"
        << QStringList {"Change_Check", "-kg"} + reset << QStringList {"osd"} << zero;
    QTest::newRow("Change_Check none ticked")
        << "Change_Check" << QString() << QStringList() << "12345" << QStringList {"Change_Check"}
        << QStringList() << "12345";
    QTest::newRow("Change_Check combinable only")
        << "Change_Check" << QString() << QStringList {"rbrak", "alim"} << "12345"
        << QStringList {"Change_Check"} << QStringList {"rbrak", "alim"} << "12345";
    QTest::newRow("Change_Check summ already zero")
        << "Change_Check" << QString() << QStringList {"rbrak", "zpp"} << zero
        << QStringList {"Change_Check", "-rbrak"} << QStringList {"zpp"} << zero;

    QTest::newRow("UnCheck_Critical none ticked")
        << "UnCheck_Critical" << QString() << QStringList() << "12345"
        << QStringList {"UnCheck_Critical"} << QStringList() << "12345";
    QTest::newRow("UnCheck_Critical zpp and npo")
        << "UnCheck_Critical" << QString() << QStringList {"npo", "zpp"} << "12345"
        << QStringList {"UnCheck_Critical", "-zpp"} << QStringList {"npo"} << "12345";
    QTest::newRow("UnCheck_Critical all ticked")
        << "UnCheck_Critical" << QString() << claimBoxes << "12345"
        << QStringList {"UnCheck_Critical"} + unticks(criticalBoxes) << combinableBoxes << "12345";
}

void TstInterlock::routinesAlone()
{
    QFETCH(QString, routine);
    QFETCH(QString, argument);
    QFETCH(QStringList, ticked);
    QFETCH(QString, amount);
    QFETCH(QStringList, expectedEvents);
    QFETCH(QStringList, expectedTicked);
    QFETCH(QString, expectedAmount);

    Fixture f;
    // With the boxes' handlers bound, every untick would start a nested cascade that unticks
    // further boxes itself and hides which steps the routine made. summ stays bound, so its
    // reset still shows as a summChange run.
    for (const QString &name : claimBoxes) {
        QCheckBox *box = f.box(name);
        QObject::disconnect(box, nullptr, &f.form, nullptr);
        QObject::connect(box, &QCheckBox::toggled, &f.form,
            [&f, name](bool on) { f.log << (on ? "+" : "-") + name; });
    }
    for (const QString &name : ticked)
        f.box(name)->setChecked(true);
    f.form.summ->setText(amount);
    QCheckBox stray;

    f.startLog();
    if (routine == "UnCheck_Critical") {
        f.form.UnCheck_Critical();
    } else if (routine == "Change_Check") {
        f.form.Change_Check();
    } else {
        QCheckBox *box = argument == "stray" ? &stray
            : argument == "null"             ? nullptr
                                             : f.box(argument);
        f.form.UnCheck_Critical2(box);
    }

    QCOMPARE(f.log, expectedEvents);
    QCOMPARE(f.ticked(), expectedTicked);
    QCOMPARE(f.form.summ->text(), expectedAmount);
}

void TstInterlock::feeOfTickedBoxAndLaterAmount()
{
    Fixture f;
    QVERIFY(f.form.fl->isChecked());
    QVERIFY(f.form.sou->isChecked());
    testutil::click(f.form.kg);
    QCOMPARE(f.form.itog->text(), QStringLiteral("5000 рублей"));

    f.form.summ->setText("100000");
    QCOMPARE(f.ticked(), QStringList {"kg"});
    QCOMPARE(f.form.itog->text(), QStringLiteral("9000 рублей"));
}

void TstInterlock::feeAfterDeepestCascade()
{
    Fixture f;
    for (const QString &name : combinableBoxes)
        testutil::click(f.box(name));
    f.form.summ->selectAll();
    QTest::keyClicks(f.form.summ, "100000");
    QTest::keyClick(f.form.summ, Qt::Key_Return);
    QCOMPARE(f.ticked(), combinableBoxes);

    QList<QStringList> tickedAtCalc;
    QStringList itogAtCalc; // the previous run's result, as each run starts
    f.onEntry = [&](const QString &entry) {
        if (entry == "CalcGP") {
            tickedAtCalc << f.ticked();
            itogAtCalc << f.form.itog->text();
        }
    };
    f.startLog();
    testutil::click(f.form.kg);

    QCOMPARE(f.ticked(), QStringList());
    QCOMPARE(f.form.summ->text(), zero);
    QCOMPARE(f.runs("CalcGP"), 6);
    QCOMPARE(f.boxHandlerRuns(), (QStringList {"kg", "rbrak", "kg", "npo", "alim"}));
    QCOMPARE(tickedAtCalc.first(), (QStringList {"rbrak", "npo", "alim", "kg"}));
    // The passing state's fee is shown for a moment and then overwritten.
    QCOMPARE(itogAtCalc.at(1), QStringLiteral("13150 рублей"));
    QCOMPARE(f.form.itog->text(), QStringLiteral("0 рублей"));
}

void TstInterlock::failedCalculationEndsCascade()
{
    // The field filters out whatever would make the calculation fail, and every cascade clears
    // the amount before it calculates. So lift the filter and slip a bad character in while the
    // cascade runs, with summ's signals blocked so that no change event runs for it.
    Fixture f;
    for (const QString &name : combinableBoxes)
        testutil::click(f.box(name));
    f.form.summ->setText("100000");
    f.form.summ->setValidator(nullptr);

    QString itogBeforeFailure;
    f.onEntry = [&](const QString &entry) {
        if (entry != "CalcGP")
            return;
        QSignalBlocker blocker(f.form.summ);
        if (f.runs("CalcGP") == 2) {
            itogBeforeFailure = f.form.itog->text();
            f.form.summ->setText("1x");
        } else if (f.runs("CalcGP") > 2) {
            // Should the cascade go on, let it: only one alert is answered, a second would hang.
            f.form.summ->setText(zero);
        }
    };
    QString title;
    QString message;
    testutil::acceptNextMessageBox(&title, &message);
    f.startLog();
    testutil::click(f.form.kg);

    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(message, QStringLiteral("'1x,00' is not a valid floating point value."));
    // The failing run sits in kgChange inside rbrakChange inside the clicked kgChange; none of
    // them takes another step.
    QCOMPARE(f.log.last(), QStringLiteral("CalcGP"));
    QCOMPARE(f.runs("CalcGP"), 2);
    QCOMPARE(f.boxHandlerRuns(), (QStringList {"kg", "rbrak", "kg"}));
    QCOMPARE(f.ticked(), (QStringList {"npo", "alim"}));
    QCOMPARE(f.form.itog->text(), itogBeforeFailure);
}

QTEST_MAIN(TstInterlock)
#include "tst_interlock.moc"
