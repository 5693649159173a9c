/*
 * Drives the TmainForm window through QtTest as a user would, by clicking, typing, pasting,
 * tabbing and closing, and checks the result of each step. Each test builds its own Fixture, whose
 * trace hook logs the name of every handler as it starts. The test then compares that log, the
 * text of summ and itog, and the set of ticked buttons with what it expects. Helpers in the
 * anonymous namespace send keys the way a real keyboard does, take snapshots of the inputs and
 * check that each radio group has exactly one ticked button. The handler sequences keyUpOnly,
 * commitOnly and commitAndKeyUp state the rule most tests check: a key release recalculates, while
 * summ is committed once per real change, on Return, on leaving the field, or when code sets its
 * text.
 */
#include "main.h"
#include "testutil.h"

#include <QClipboard>
#include <QScreen>
#include <QtTest>

#include <clocale>
#include <functional>
#include <string_view>
#include <utility>

using namespace Qt::StringLiterals;
using testutil::click;

namespace {

// A fresh main window that reports every handler as it starts. The log and the hook come
// before the window so that they outlive it: tearing a window down can still run handlers.
struct Fixture
{
    // Handler names in the order they started, including those run while the window is built up by
    // the test; tests clear it before the step they measure.
    QStringList calls;
    QStringList amountsAtCalc; // summ's text at each run of the calculation, once recorded
    // Optional per-test hook, called after the name is already appended to calls, so a hook sees
    // the log including the current handler.
    std::function<void(const QString &)> onHandler;
    TmainForm form;

    Fixture()
    {
        // Installed in the constructor, before any test step, so no handler run can escape the
        // log.
        form.setTrace([this](std::string_view name) {
            // The view carries an explicit length because a std::string_view need not end in a
            // null character.
            const QString handler = QString::fromUtf8(name.data(), qsizetype(name.size()));
            calls << handler;
            if (onHandler)
                onHandler(handler);
        });
    }

    // Focus only works in a shown, active window.
    bool showActive()
    {
        form.show();
        return QTest::qWaitForWindowActive(&form);
    }

    // Replaces any earlier hook; it captures summ's text at the moment CalcGP starts, which is the
    // text that calculation run had to work from.
    void recordAmountAtCalc()
    {
        onHandler = [this](const QString &handler) {
            if (handler == QLatin1String("CalcGP"))
                amountsAtCalc << form.summ->text();
        };
    }

    // Number of calculation runs in the log since it was last cleared.
    qsizetype calcRuns() const { return calls.count(QStringLiteral("CalcGP")); }

    // Looks a control up by object name; findChild returns null when no button of that name
    // exists.
    QAbstractButton *button(const QString &name) const
    {
        return form.findChild<QAbstractButton *>(name);
    }
};

// All seven radio buttons, used to build one data row per button.
const QStringList radioNames {"iskproizv", "sudprikaz", "fl", "ul", "sou", "asud", "ms"};
// The three exclusive groups; a correct state has exactly one ticked button in each, as
// brokenGroups checks.
const QList<QStringList> radioGroups {
    {"iskproizv", "sudprikaz"}, {"fl", "ul"}, {"sou", "asud", "ms"}};

// Collects check boxes and radio buttons alike, since both are checkable buttons, and sorts the
// names so the result does not depend on child order.
QStringList tickedButtons(const TmainForm &form)
{
    QStringList names;
    // findChildren searches recursively, so buttons inside the panels are found as well.
    for (const QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
        if (b->isCheckable() && b->isChecked())
            names << b->objectName();
    }
    names.sort();
    return names;
}

// Groups that do not hold exactly one ticked button.
QStringList brokenGroups(const TmainForm &form)
{
    // Example: with "sou" and "asud" both ticked, the third group counts 2 and "sou/asud/ms" is
    // reported.
    QStringList broken;
    for (const QStringList &group : radioGroups) {
        int ticked = 0;
        for (const QString &name : group)
            ticked += form.findChild<QRadioButton *>(name)->isChecked() ? 1 : 0;
        if (ticked != 1)
            broken << group.join('/');
    }
    return broken;
}

// Every input and the result line.
QStringList snapshot(const TmainForm &form)
{
    // The sorted ticked names come first, then summ and itog, so two snapshots match only when
    // every input and the result line are unchanged.
    return tickedButtons(form) << form.summ->text() << form.itog->text();
}

// Keys as a keyboard sends them; a character outside ASCII comes as a key carrying that text.
void typeText(QWidget *w, const QString &text)
{
    // Characters are sent one at a time, so each one produces its own press and release, and
    // therefore its own key-up handler run.
    for (const QChar c : text) {
        // An ASCII character goes through QTest's character overload, which also maps control
        // characters such as backspace to their keys.
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(
                QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Ctrl+A selects everything and Backspace erases it, so the typed text replaces the old amount
// through real key events rather than setText.
void replaceAmount(QLineEdit *summ, const QString &text)
{
    QTest::keyClick(summ, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(summ, Qt::Key_Backspace);
    typeText(summ, text);
}

// A real key's release goes to whichever widget has the focus by then; QTest::keyClick would
// hand Tab's release to the widget that Tab has just left.
void pressTab(Qt::Key key = Qt::Key_Tab)
{
    // Backtab is sent with Shift held, as a keyboard reports Shift+Tab.
    const Qt::KeyboardModifiers modifiers
        = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    // The focus widget is looked up again for the release, after the press has moved the focus.
    QTest::keyPress(QApplication::focusWidget(), key, modifiers);
    QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
}

void pressReturn(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

// Return on a changed field: the commit and its calculation come first, then the key release and
// its calculation.
const QStringList commitAndKeyUp {"summChange", "CalcGP", "summKeyUp", "CalcGP"};
// Any key release that leaves nothing new to commit: one key-up handler, one calculation.
const QStringList keyUpOnly {"summKeyUp", "CalcGP"};
// A commit without a key release, as when the field loses focus or its text is set by code.
const QStringList commitOnly {"summChange", "CalcGP"};

} // namespace

class TstMainwindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests.
    void initTestCase();

    void startState();
    void firstCalculationShowsZero();

    void keyReleaseRunsCalculationOnce_data();
    void keyReleaseRunsCalculationOnce();
    void returnCommitsOnlyAChange_data();
    void returnCommitsOnlyAChange();
    void leavingCommitsOnce_data();
    void leavingCommitsOnce();

    void typedTextIsFiltered_data();
    void typedTextIsFiltered();
    void pastedTextIsFiltered_data();
    void pastedTextIsFiltered();
    void badTextPasted_data();
    void badTextPasted();
    void textSetByCode_data();
    void textSetByCode();
    void noLengthLimit();

    void radioChangeRunsBothHandlers_data();
    void radioChangeRunsBothHandlers();
    void clickOnTickedRadioRunsNothing_data();
    void clickOnTickedRadioRunsNothing();
    void clickAnywhereAlongTheRow_data();
    void clickAnywhereAlongTheRow();

    void feeLine_data();
    void feeLine();
    void partyAndCourtSwitchColumns();

    void tabOrder_data();
    void tabOrder();

    void windowFrame();
    void controls_data();
    void controls();
    void textAlignment_data();
    void textAlignment();

    void about_data();
    void about();

    void close_data();
    void close();
    void closeEndsEventLoop_data();
    void closeEndsEventLoop();
};

// The check runs only when LC_ALL names a ru_RU locale; otherwise nothing is checked.
void TstMainwindow::initTestCase()
{
    // The comma-decimal run proves nothing unless the C library really reads a comma there.
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("ru_RU")))
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
}

// Showing and activating the window must run no handler, so itog still shows its initial text,
// which has a kopeck part.
void TstMainwindow::startState()
{
    Fixture f;
    QVERIFY(f.showActive());

    // The second argument prints the unexpected handler names when the check fails.
    QVERIFY2(f.calls.isEmpty(), qPrintable(f.calls.join(' ')));
    QCOMPARE(f.form.itog->text(), "0 рублей 00 копеек");
    QCOMPARE(f.form.summ->text(), "0,00");
    QCOMPARE(tickedButtons(f.form), (QStringList {"fl", "iskproizv", "sou"}));
}

// A bare Shift changes no text, yet its release still runs the key-up handler and the first
// calculation.
void TstMainwindow::firstCalculationShowsZero()
{
    Fixture f;
    QVERIFY(f.showActive());
    f.form.summ->setFocus();

    QTest::keyClick(f.form.summ, Qt::Key_Shift);

    QCOMPARE(f.calls, keyUpOnly);
    // The calculated line drops the "00 копеек" part that the initial text has when there are no
    // kopecks.
    QCOMPARE(f.form.itog->text(), "0 рублей");
}

// edited says whether the key changed the text and so left something for Return to commit;
// selectAll starts from a full selection instead of a cursor after "12".
void TstMainwindow::keyReleaseRunsCalculationOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("selectAll");

    const auto row = [](const char *name, int key, const QString &keyText, const QString &after,
                         int cursorAfter, bool edited, bool selectAll = false) {
        QTest::newRow(name) << key << keyText << after << cursorAfter << edited << selectAll;
    };
    // The field holds "12,5" with the cursor after "12", or all of it selected.
    row("digit", Qt::Key_7, "7", "127,5", 3, true);
    // A second comma is kept; the filter checks characters, not the number's form.
    row("comma", Qt::Key_Comma, ",", "12,,5", 3, true);
    // Backspace removes the "2", giving "1,5" and cursor 1; Delete removes the comma, giving "125"
    // and cursor 2.
    row("backspace", Qt::Key_Backspace, "", "1,5", 1, true);
    row("delete", Qt::Key_Delete, "", "125", 2, true);
    // Arrows and modifiers move the cursor or do nothing, but they still count as key releases.
    row("left arrow", Qt::Key_Left, "", "12,5", 1, false);
    row("shift", Qt::Key_Shift, "", "12,5", 2, false);
    row("control", Qt::Key_Control, "", "12,5", 2, false);
    row("rejected letter", Qt::Key_A, "a", "12,5", 2, false);
    row("rejected point", Qt::Key_Period, ".", "12,5", 2, false);
    row("rejected space", Qt::Key_Space, " ", "12,5", 2, false);
    row("rejected minus", Qt::Key_Minus, "-", "12,5", 2, false);
    row("rejected cyrillic", 0x42e, "ю", "12,5", 2, false);
    // A digit replaces the whole selected "12,5", leaving "7" with the cursor at 1.
    row("digit over a selection", Qt::Key_7, "7", "7", 1, true, true);
    // A rejected letter leaves both the text and the selection alone; the cursor stays at the end,
    // 4.
    row("rejected letter over a selection", Qt::Key_A, "a", "12,5", 4, false, true);
}

void TstMainwindow::keyReleaseRunsCalculationOnce()
{
    QFETCH(int, key);
    QFETCH(QString, keyText);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(bool, edited);
    QFETCH(bool, selectAll);

    Fixture f;
    QVERIFY(f.showActive());
    // The text is set before recordAmountAtCalc and before calls is cleared, so the commit this
    // setText runs is not measured.
    f.form.summ->setText("12,5");
    f.form.summ->setFocus();
    if (selectAll)
        f.form.summ->selectAll();
    else
        f.form.summ->setCursorPosition(2);
    f.calls.clear();
    f.recordAmountAtCalc();

    // One press and release carrying the key's text, so the filter sees the same text a real
    // keyboard would produce.
    QTest::sendKeyEvent(QTest::Click, f.form.summ, Qt::Key(key), keyText, Qt::NoModifier);

    QCOMPARE(f.calls, keyUpOnly);
    QCOMPARE(f.amountsAtCalc, QStringList {after}); // the key's effect is already there
    QCOMPARE(f.form.summ->text(), after);
    QCOMPARE(f.form.summ->cursorPosition(), cursorAfter);

    // Whether the key left anything to commit.
    f.calls.clear();
    // A second step on the same field shows whether the key left a change pending.
    pressReturn(f.form.summ);
    QCOMPARE(f.calls, edited ? commitAndKeyUp : keyUpOnly);
}

// typed is sent through typeText, so "\b" arrives as a backspace key that erases the digit just
// typed.
void TstMainwindow::returnCommitsOnlyAChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("changed");

    QTest::newRow("nothing typed") << "" << false;
    QTest::newRow("digit typed") << "5" << true;
    // Typing "5" and then erasing it restores the committed text, so Return finds no change.
    QTest::newRow("digit typed and erased") << "5\b" << false;
    QTest::newRow("rejected key") << "x" << false;
    QTest::newRow("two edits") << "5,25" << true;
}

void TstMainwindow::returnCommitsOnlyAChange()
{
    QFETCH(QString, typed);
    QFETCH(bool, changed);

    Fixture f;
    QVERIFY(f.showActive());
    f.form.summ->setFocus();
    // Moves the cursor to the end without selecting, so the typed digits append to "0,00"; "5,25"
    // gives "0,005,25".
    f.form.summ->end(false);
    typeText(f.form.summ, typed);
    const QString text = f.form.summ->text();
    f.calls.clear();
    f.recordAmountAtCalc();

    pressReturn(f.form.summ);
    QCOMPARE(f.calls, changed ? commitAndKeyUp : keyUpOnly);
    // Each calculation run on Return, one or two, must see the same text that was there before
    // Return, because Return adds no character.
    QCOMPARE(f.amountsAtCalc, QStringList(f.calcRuns(), text));

    // The change is committed once; a second Return finds nothing new.
    f.calls.clear();
    pressReturn(f.form.summ);
    QCOMPARE(f.calls, keyUpOnly);
}

void TstMainwindow::leavingCommitsOnce_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Tab") << "tab";
    QTest::newRow("focus set by code") << "setFocus";
    QTest::newRow("click on a ticked radio button") << "click";
}

void TstMainwindow::leavingCommitsOnce()
{
    QFETCH(QString, how);

    Fixture f;
    QVERIFY(f.showActive());
    // Three ways to move the focus away from summ; each must commit the pending edit exactly once.
    const auto leave = [&] {
        if (how == "tab")
            pressTab();
        else if (how == "setFocus")
            f.form.kg->setFocus();
        else
            click(f.form.fl); // already ticked: it only takes the focus
        QVERIFY(!f.form.summ->hasFocus());
    };

    // Typing "7" at the end of "0,00" gives "0,007", which the commit must report.
    f.form.summ->setFocus();
    f.form.summ->end(false);
    typeText(f.form.summ, "7");
    f.calls.clear();
    f.recordAmountAtCalc();

    leave();
    QCOMPARE(f.calls, commitOnly);
    QCOMPARE(f.amountsAtCalc, QStringList {"0,007"});

    // Focus comes back with nothing edited, so leaving a second time must run no handler at all.
    f.form.summ->setFocus();
    f.calls.clear();
    leave();
    QVERIFY2(f.calls.isEmpty(), qPrintable(f.calls.join(' ')));
}

void TstMainwindow::typedTextIsFiltered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");

    const auto row = [](const char *name, const QString &typed, const QString &held) {
        QTest::newRow(name) << typed << held;
    };
    row("digits and commas", "12,5,0", "12,5,0");
    // Only digits and commas survive: "1a2 ,b3." keeps 1, 2, the comma and 3, giving "12,3".
    row("letters, spaces and points", "1a2 ,b3.", "12,3");
    row("nothing allowed", "abc. -+e", "");
    // Non-ASCII keys go through the same filter: "1ю2руб" keeps "12".
    row("cyrillic", "1ю2руб", "12");
}

void TstMainwindow::typedTextIsFiltered()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);

    Fixture f;
    QVERIFY(f.showActive());
    f.form.summ->setFocus();
    // clear() is called before calls is cleared, so any handler it triggers is not counted.
    f.form.summ->clear();
    f.calls.clear();

    typeText(f.form.summ, typed);

    QCOMPARE(f.form.summ->text(), held);
    // One run per key release, rejected keys included, and nothing committed yet.
    QCOMPARE(f.calls.count("summKeyUp"), typed.size());
    QCOMPARE(f.calcRuns(), typed.size());
    QVERIFY(!f.calls.contains("summChange"));
}

void TstMainwindow::pastedTextIsFiltered_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    // Each scenario becomes two rows, one pasting with Ctrl+V and one calling paste() directly.
    const auto row = [](const char *name, const QString &before, int cursor, const QString &pasted,
                         const QString &after, int cursorAfter) {
        for (const bool byKey : {true, false}) {
            QTest::addRow("%s, %s", name, byKey ? "Ctrl+V" : "paste()")
                << byKey << before << cursor << pasted << after << cursorAfter;
        }
    };
    // Spaces, letters and the point are dropped from "1 234,5 руб.", leaving "1234,5", and the
    // cursor ends after the six kept characters.
    row("amount with spaces and currency", "", 0, "1 234,5 руб.", "1234,5", 6);
    // In "99" with the cursor at 1, the paste is filtered to "1,5" and inserted, giving "91,59";
    // the cursor moves 1 + 3 = 4.
    row("between digits", "99", 1, "x1,5 y", "91,59", 4);
    // When nothing in the clipboard is allowed, the text and the cursor stay as they were.
    row("nothing allowed", "99", 1, "руб.", "99", 1);
}

void TstMainwindow::pastedTextIsFiltered()
{
    QFETCH(bool, byKey);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);

    Fixture f;
    QVERIFY(f.showActive());
    f.form.summ->setText(before);
    f.form.summ->setFocus();
    f.form.summ->setCursorPosition(cursor);
    // This changes the system clipboard shared by the whole test run; every paste test sets it
    // first.
    QApplication::clipboard()->setText(pasted);
    f.calls.clear();

    if (byKey)
        QTest::keyClick(f.form.summ, Qt::Key_V, Qt::ControlModifier);
    else
        f.form.summ->paste();

    QCOMPARE(f.form.summ->text(), after);
    QCOMPARE(f.form.summ->cursorPosition(), cursorAfter);
    QVERIFY(!f.calls.contains("summChange")); // a paste is an edit like typing

    f.calls.clear();
    pressReturn(f.form.summ);
    // Return commits only when the paste actually changed the text.
    QCOMPARE(f.calls, after != before ? commitAndKeyUp : keyUpOnly);
}

void TstMainwindow::badTextPasted_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("line");

    QTest::newRow("signs, spaces, dot, exponent, letters")
        << u"\u22121 234.5e9 руб"_s << u"123459"_s << u"4703 рублей 77 копеек"_s;
    const QString nines(400, u'9');
    // 400 nines are kept unchanged; the fee line the rules give for them is the expected line.
    QTest::newRow("400 nines") << nines << nines << u"900000 рублей"_s;
    const QString commas(10000, u',');
    QTest::newRow("10 000 commas") << commas << commas << u"0 рублей"_s;
    // 1 234 567 roubles and kopecks from the digits after the first comma; later commas drop.
    QString mix;
    // Each piece is 8 characters, so the loop stops at exactly 125000 copies, 1000000 characters.
    while (mix.size() < 1000000)
        mix += u"1234567,"_s;
    QTest::newRow("1 000 000 digits and commas") << mix << mix << u"27345 рублей 67 копеек"_s;
}

// Outside text reaches the program only through the amount field: the field keeps what the
// filter allows and the line shows what the rules give, however long or odd the paste.
void TstMainwindow::badTextPasted()
{
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    QFETCH(QString, line);

    Fixture f;
    QVERIFY(f.showActive());
    f.form.summ->setFocus();
    // With everything selected, the paste replaces the field's whole content.
    f.form.summ->selectAll(); // the paste replaces "0,00"
    QApplication::clipboard()->setText(pasted);
    f.calls.clear();

    QTest::keyClick(f.form.summ, Qt::Key_V, Qt::ControlModifier);

    // The sizes are compared first, so a mismatch prints two numbers instead of two huge strings.
    QCOMPARE(f.form.summ->text().size(), held.size());
    QVERIFY(f.form.summ->text() == held); // a failure would print a million characters
    QCOMPARE(f.calls, keyUpOnly + keyUpOnly); // V's release, then Ctrl's
    QCOMPARE(f.form.itog->text(), line);
}

void TstMainwindow::textSetByCode_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("runs");

    // runs says whether setting the text must commit and recalculate.
    const auto row = [](const char *name, const QString &set, const QString &held, bool runs) {
        QTest::newRow(name) << set << held << runs;
    };
    row("currency and spaces dropped", "руб. 1 234,50", "1234,50", true);
    row("nothing allowed", "руб.", "", true);
    row("empty", "", "", true);
    row("same text", "0,00", "0,00", false);
    // "0,0x0" is filtered to "0,00", the same as the current text, so nothing runs; equality is
    // judged after filtering.
    row("same text once filtered", "0,0x0", "0,00", false);
}

void TstMainwindow::textSetByCode()
{
    QFETCH(QString, set);
    QFETCH(QString, held);
    QFETCH(bool, runs);

    Fixture f;
    QVERIFY(f.showActive());
    f.form.summ->setFocus();
    f.recordAmountAtCalc();

    // Any code that holds the field as a plain line edit.
    static_cast<QLineEdit *>(f.form.summ)->setText(set);

    QCOMPARE(f.form.summ->text(), held);
    QCOMPARE(f.calls, runs ? commitOnly : QStringList());
    // The calculation must already see the filtered text, not the raw text that was set.
    QCOMPARE(f.amountsAtCalc, runs ? QStringList {held} : QStringList());

    // Already reported: leaving the field has nothing left to commit.
    f.calls.clear();
    pressTab();
    QVERIFY2(f.calls.isEmpty(), qPrintable(f.calls.join(' ')));
}

// Setting 100000 digits keeps them all, and the result is the same line that 400 nines give.
void TstMainwindow::noLengthLimit()
{
    Fixture f;
    QVERIFY(f.showActive());
    const QString nines(100000, '9');

    f.form.summ->setText(nines);
    QCOMPARE(f.form.summ->text().size(), nines.size());
    QCOMPARE(f.form.itog->text(), "900000 рублей");

    f.form.summ->setFocus();
    // With the cursor at the end, the 50000 pasted digits and one typed digit append: 100000 +
    // 50000 + 1 = 150001.
    f.form.summ->end(false);
    QApplication::clipboard()->setText(QString(50000, '9'));
    QTest::keyClick(f.form.summ, Qt::Key_V, Qt::ControlModifier);
    typeText(f.form.summ, "9");
    QCOMPARE(f.form.summ->text(), QString(150001, '9'));
}

void TstMainwindow::radioChangeRunsBothHandlers_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("byKey");

    // Each pair moves within one group; the three-button group is walked round in a cycle.
    const QList<std::pair<const char *, const char *>> changes {{"iskproizv", "sudprikaz"},
        {"sudprikaz", "iskproizv"}, {"fl", "ul"}, {"ul", "fl"}, {"sou", "asud"}, {"asud", "ms"},
        {"ms", "sou"}};
    for (const auto &[from, to] : changes) {
        QTest::addRow("%s to %s by click", from, to) << from << to << false;
        QTest::addRow("%s to %s by Space", from, to) << from << to << true;
    }
}

void TstMainwindow::radioChangeRunsBothHandlers()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, byKey);

    Fixture f;
    QVERIFY(f.showActive());
    QAbstractButton *oldButton = f.button(from);
    QAbstractButton *newButton = f.button(to);
    // Inputs under which each group changes the fee.
    f.form.summ->setText("100010");
    f.form.npo->setChecked(true);
    // Makes from the ticked button; for buttons that start ticked the click changes nothing.
    click(oldButton);
    QVERIFY(oldButton->isChecked());
    f.calls.clear();

    QList<std::pair<bool, bool>> states;
    QStringList linesBefore;
    // The hook records both buttons' state at each calculation, to show whether the group had
    // finished switching before either handler ran.
    f.onHandler = [&](const QString &handler) {
        if (handler == QLatin1String("CalcGP")) {
            states << std::pair {oldButton->isChecked(), newButton->isChecked()};
            linesBefore << f.form.itog->text();
        }
    };

    if (byKey) {
        newButton->setFocus();
        QTest::keyClick(newButton, Qt::Key_Space);
    } else {
        click(newButton);
    }

    QCOMPARE(f.calls, (QStringList {from + "Change", "CalcGP", to + "Change", "CalcGP"}));
    // Both runs see the old button off and the new one on, so the group's exclusivity is settled
    // before the first handler runs.
    const QList<std::pair<bool, bool>> final {{false, true}, {false, true}};
    QCOMPARE(states, final);
    // The first run already showed the final line.
    QCOMPARE(linesBefore.value(1), f.form.itog->text());
    QVERIFY2(brokenGroups(f.form).isEmpty(), qPrintable(brokenGroups(f.form).join(' ')));
}

void TstMainwindow::clickOnTickedRadioRunsNothing_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : radioNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TstMainwindow::clickOnTickedRadioRunsNothing()
{
    QFETCH(QString, name);

    Fixture f;
    QVERIFY(f.showActive());
    // The first click makes sure the button is ticked, so the measured click and Space both land
    // on a ticked button.
    QAbstractButton *button = f.button(name);
    click(button);
    const QStringList before = snapshot(f.form);
    f.calls.clear();

    click(button);
    // Space on a ticked radio button must not untick it, just as a click must not.
    QTest::keyClick(button, Qt::Key_Space);

    QVERIFY2(f.calls.isEmpty(), qPrintable(f.calls.join(' ')));
    QVERIFY(button->isChecked());
    QCOMPARE(snapshot(f.form), before);
    QVERIFY2(brokenGroups(f.form).isEmpty(), qPrintable(brokenGroups(f.form).join(' ')));
}

void TstMainwindow::clickAnywhereAlongTheRow_data()
{
    QTest::addColumn<QString>("name");
    // Every check box and every radio button is tried.
    for (const char *box :
        {"rbrak", "npo", "admisk", "osd", "zpp", "ppoo", "alim", "akg_sp", "ag", "kg"})
        QTest::newRow(box) << QString(box);
    for (const QString &name : radioNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TstMainwindow::clickAnywhereAlongTheRow()
{
    QFETCH(QString, name);

    // Two clicks at one point, from a state in which the first one changes the control: for a
    // radio button ticked at start, another button of its group is picked first.
    struct Outcome
    {
        QList<QStringList> calls;
        QList<QStringList> states;
    };
    // Each call builds a fresh Fixture, so both click points start from the same state; an
    // inactive window gives an empty Outcome and the first check below then fails.
    const auto clickTwice = [&](const std::function<QPoint(QAbstractButton *)> &at) {
        Fixture f;
        if (!f.showActive())
            return Outcome {};
        f.form.summ->setText("100010");
        QAbstractButton *button = f.button(name);
        if (button->isChecked()) {
            for (const QStringList &group : radioGroups) {
                if (group.contains(name))
                    click(f.button(group.at(group.indexOf(name) == 0 ? 1 : 0)));
            }
        }
        Outcome outcome;
        for (int i = 0; i < 2; ++i) {
            f.calls.clear();
            // Both clicks land at the same point; the second shows what a repeated click there
            // does.
            QTest::mouseClick(button, Qt::LeftButton, {}, at(button));
            outcome.calls << f.calls;
            outcome.states << snapshot(f.form);
        }
        return outcome;
    };

    const Outcome onIndicator = clickTwice(testutil::indicatorPoint);
    const Outcome atRightEnd = clickTwice(
        [](QAbstractButton *button) { return QPoint(button->width() - 2, button->height() / 2); });

    // The first click toggles or selects the control and runs its handler.
    QVERIFY(onIndicator.calls.value(0).contains(name + "Change"));
    // The far end of the row must behave like the indicator, click for click, in both the handler
    // log and the state.
    QCOMPARE(atRightEnd.calls, onIndicator.calls);
    QCOMPARE(atRightEnd.states, onIndicator.states);
}

void TstMainwindow::feeLine_data()
{
    QTest::addColumn<bool>("amountFirst");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("line");

    const QString nines(400, '9');
    struct Row
    {
        const char *name;
        QString amount;
        QStringList clicks;
        QString line;
    };
    // Each row gives summ's text, the buttons to click in order, and the expected result line.
    const QList<Row> rows {
        {"band 2", "100010", {}, "4000 рублей 30 копеек"},
        {"band 2, court order", "100010", {"sudprikaz"}, "2000 рублей 15 копеек"},
        {"justices of the peace as general court", "100010", {"ms"}, "4000 рублей 30 копеек"},
        {"legal entity, same property part", "100010", {"ul"}, "4000 рублей 30 копеек"},
        {"three decimals rounded at the end", "150000,005", {}, "5500 рублей"},
        {"kopecks only", ",5", {}, "4000 рублей"},
        {"half kopeck", "100000,50", {}, "4000 рублей 01 копеек"},
        {"empty", "", {}, "0 рублей"},
        {"lone comma", ",", {}, "0 рублей"},
        {"zero, arbitration court order: no floor", "", {"asud", "sudprikaz"}, "0 рублей"},
        {"arbitration", "100010", {"asud"}, "10000 рублей 50 копеек"},
        {"arbitration court order floor", "100000", {"asud", "sudprikaz"}, "8000 рублей"},
        {"arbitration court order half", "240000", {"asud", "sudprikaz"}, "8500 рублей"},
        {"arbitration court order half kopeck", "220000,20", {"asud", "sudprikaz"},
            "8000 рублей 01 копеек"},
        {"general court cap", nines, {}, "900000 рублей"},
        {"justices of the peace cap", nines, {"ms"}, "900000 рублей"},
        {"arbitration cap", nines, {"asud"}, "10000000 рублей"},
        {"arbitration cap, court order", nines, {"asud", "sudprikaz"}, "5000000 рублей"},
        {"claim duty added after court order", "100000", {"npo", "sudprikaz"}, "5000 рублей"},
        {"claim duty, legal entity", "100000", {"npo", "ul", "sudprikaz"}, "22000 рублей"},
        {"claim duty, arbitration", "100000", {"npo", "asud", "sudprikaz"}, "23000 рублей"},
        {"claim duty alone", "", {"npo", "ul", "asud"}, "50000 рублей"},
    };
    // Every row runs twice, with the amount typed before or after the clicks, so the final line
    // must not depend on input order.
    for (const Row &row : rows) {
        QTest::addRow("%s, amount last", row.name) << false << row.amount << row.clicks << row.line;
        QTest::addRow("%s, amount first", row.name) << true << row.amount << row.clicks << row.line;
    }
}

void TstMainwindow::feeLine()
{
    QFETCH(bool, amountFirst);
    QFETCH(QString, amount);
    QFETCH(QStringList, clicks);
    QFETCH(QString, line);

    Fixture f;
    QVERIFY(f.showActive());
    const auto typeAmount = [&] {
        f.form.summ->setFocus();
        // The amount is typed through real keys, so the filter and the key-up calculations are
        // exercised as well.
        replaceAmount(f.form.summ, amount);
    };
    const auto choose = [&] {
        for (const QString &name : clicks)
            click(f.button(name));
    };

    if (amountFirst) {
        typeAmount();
        choose();
    } else {
        choose();
        typeAmount();
    }

    // Every amount here holds only digits and commas, so the filter keeps it whole.
    QCOMPARE(f.form.summ->text(), amount);
    for (const QString &name : clicks)
        QVERIFY2(f.button(name)->isChecked(), qPrintable(name));
    QCOMPARE(f.form.itog->text(), line);
}

// Each click on a party or court recomputes at once with that column's duty.
void TstMainwindow::partyAndCourtSwitchColumns()
{
    Fixture f;
    // The window is never shown here; each click's result is read from itog straight away.
    click(f.form.npo);
    QCOMPARE(f.form.itog->text(), "3000 рублей");

    const QList<QPair<QString, QString>> steps {
        {"asud", "15000 рублей"},
        {"ul", "50000 рублей"},
        {"ms", "20000 рублей"},
        {"fl", "3000 рублей"},
        {"sou", "3000 рублей"},
    };
    // The steps build on each other: each click keeps the choices made by the steps before it.
    for (const auto &[name, line] : steps) {
        click(f.button(name));
        // The failure message names the button and the line actually shown.
        QVERIFY2(f.form.itog->text() == line, qPrintable(name + ": " + f.form.itog->text()));
    }
}

void TstMainwindow::tabOrder_data()
{
    QTest::addColumn<QString>("before");

    QTest::newRow("fresh window") << "";
    QTest::newRow("after focus on a ticked radio button") << "focus fl";
    QTest::newRow("after a click on an unticked radio button") << "click asud";
    QTest::newRow("after Space on an unticked radio button") << "space sudprikaz";
    QTest::newRow("after a full round") << "round";
}

void TstMainwindow::tabOrder()
{
    QFETCH(QString, before);

    Fixture f;
    QVERIFY(f.showActive());
    // Tab order starting right after CloseButton; 21 stops bring the focus to summ.
    const QStringList expected {"kg", "ag", "akg_sp", "alim", "ppoo", "zpp", "osd", "admisk", "npo",
        "rbrak", "ms", "asud", "sou", "ul", "fl", "sudprikaz", "iskproizv", "Button3", "Button2",
        "Button1", "summ"};
    const auto round = [&] {
        // Every round starts from CloseButton, whatever the preceding steps did to the focus.
        f.form.CloseButton->setFocus();
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            pressTab();
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };

    // Each case first moves the focus or changes a radio button, to check that this does not
    // change the order.
    if (before == "focus fl") {
        f.form.fl->setFocus();
    } else if (before == "click asud") {
        click(f.form.asud);
        QVERIFY(f.form.asud->hasFocus());
    } else if (before == "space sudprikaz") {
        f.form.sudprikaz->setFocus();
        QTest::keyClick(f.form.sudprikaz, Qt::Key_Space);
        QVERIFY(f.form.sudprikaz->isChecked());
    } else if (before == "round") {
        round();
    }

    QCOMPARE(round(), expected);

    // Shift+Tab walks the same way back.
    QStringList back;
    // Shift+Tab 21 times from summ visits Button1 first and CloseButton last; prepending puts them
    // back in forward order.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        pressTab(Qt::Key_Backtab);
        back.prepend(QApplication::focusWidget()->objectName());
    }
    // The backward walk must give CloseButton followed by the forward list without its last item,
    // summ.
    QCOMPARE(back, QStringList {"CloseButton"} + expected.first(expected.size() - 1));
}

void TstMainwindow::windowFrame()
{
    Fixture f;
    QVERIFY(f.showActive());
    TmainForm &w = f.form;

    QCOMPARE(w.windowTitle(), "Zorvek 2024");

    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // 515 by 427 is the sum of the panels: the heights 217, 32, 32, 32, 35, 40 and 39 add up to
    // 427.
    const QSize fixed(515, 427);
    QCOMPARE(w.size(), fixed);
    QCOMPARE(w.minimumSize(), fixed);
    QCOMPARE(w.maximumSize(), fixed);
    // Resize requests both larger and smaller must leave the window at its fixed size.
    w.resize(800, 600);
    QCOMPARE(w.size(), fixed);
    w.resize(300, 200);
    QCOMPARE(w.size(), fixed);

    // A tolerance of one pixel allows for rounding when an odd size is halved.
    const QPoint offCentre = w.geometry().center() - w.screen()->availableGeometry().center();
    QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
        qPrintable(QStringLiteral("%1,%2 off centre").arg(offCentre.x()).arg(offCentre.y())));
}

void TstMainwindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");

    // An empty text skips the text check, and an empty parent means a direct child of the window.
    const auto row = [](const char *name, const char *parent, QRect geometry,
                         const QString &text = {}, bool bold = false) {
        QTest::newRow(name) << QString(name) << QString(parent) << geometry << text << bold;
    };
    // Panels on screen, top to bottom: claims, proceedings, party, court, amount, buttons, result.
    row("Panel2", "", {0, 0, 515, 217});
    row("Panel3", "", {0, 217, 515, 32});
    row("Panel5", "", {0, 249, 515, 32});
    row("Panel4", "", {0, 281, 515, 32});
    row("Panel7", "", {0, 313, 515, 35});
    row("Panel6", "", {0, 348, 515, 40});
    row("Panel1", "", {0, 388, 515, 39});

    row("Label3", "Panel2", {0, 0, 515, 17}, "Требования неимущественного характера", true);
    row("rbrak", "Panel2", {0, 17, 515, 19}, "Расторжение брака", true);
    row("npo", "Panel2", {0, 36, 515, 19},
        "Требование неимущественного характера, не подлежащего оценке", true);
    row("admisk", "Panel2", {0, 55, 515, 19},
        "Админисративное исковое заявление о признании ненорм. акта не действ.", true);
    row("osd", "Panel2", {0, 74, 515, 19}, "Особое производство", true);
    row("zpp", "Panel2", {0, 93, 515, 19}, "Заявление о правопреемстве", true);
    row("ppoo", "Panel2", {0, 112, 515, 19}, "Заявление о пересмотре по ВОО", true);
    row("alim", "Panel2", {0, 131, 515, 19}, "Заявление о взыскании алиментов", true);
    row("akg_sp", "Panel2", {0, 150, 515, 19}, "Апелляционная, кассационная на СП, частная жалоба",
        true);
    row("ag", "Panel2", {0, 169, 515, 19}, "Отмена заочного решения, дубликат ИЛ", true);
    row("kg", "Panel2", {0, 188, 515, 19}, "Кассационная жалоба", true);

    row("iskproizv", "Panel3", {0, 0, 153, 32}, "Исковое производство");
    row("sudprikaz", "Panel3", {153, 0, 153, 32}, "Судебный приказ");
    row("fl", "Panel5", {0, 0, 153, 32}, "Физическое лицо");
    row("ul", "Panel5", {153, 0, 153, 32}, "Юридическое лицо");
    row("sou", "Panel4", {0, 0, 169, 32}, "Суд общей юрисдикции");
    row("asud", "Panel4", {169, 0, 153, 32}, "Арбитражный суд");
    row("ms", "Panel4", {322, 0, 153, 32}, "Мировые судьи");

    row("Label4", "Panel7", {0, 0, 81, 35}, "Цена иска", true);
    row("summ", "Panel7", {81, 0, 137, 35}, "0,00");
    row("Label5", "Panel7", {218, 0, 297, 35}, " рублей.", true);

    row("Button1", "Panel6", {8, 8, 161, 22}, "Выписка из НК РФ 333.19");
    row("Button2", "Panel6", {177, 8, 161, 22}, "Выписка из НК РФ 333.21");
    row("Button3", "Panel6", {346, 8, 161, 22}, "О программе...");

    row("Label1", "Panel1", {0, 0, 233, 39}, "Размер государственной пошлины:", true);
    row("itog", "Panel1", {233, 0, 202, 39}, "0 рублей 00 копеек", true);
    row("CloseButton", "Panel1", {435, 0, 80, 39}, "Закрыть");
}

void TstMainwindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, bold);

    Fixture f;
    // Exposure is enough for geometry and visibility; activation is not needed here.
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    const QWidget *control = f.form.findChild<QWidget *>(name);
    QVERIFY(control);

    if (parent.isEmpty())
        QCOMPARE(control->parentWidget(), &f.form);
    else
        QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
    if (!text.isEmpty())
        QCOMPARE(control->property("text").toString(), text);

    const QFont font = control->font();
    QCOMPARE(font.bold(), bold);
    // Only bold varies between controls; italic, underline and strike-out must be off everywhere.
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
}

void TstMainwindow::textAlignment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("horizontal");

    // Label3 is centred, summ is right-aligned, the four result and amount labels are
    // left-aligned, and all are centred vertically.
    QTest::newRow("Label3 centred") << "Label3" << int(Qt::AlignHCenter);
    QTest::newRow("summ right") << "summ" << int(Qt::AlignRight);
    for (const char *label : {"Label1", "itog", "Label4", "Label5"})
        QTest::addRow("%s left", label) << label << int(Qt::AlignLeft);
}

void TstMainwindow::textAlignment()
{
    QFETCH(QString, name);
    QFETCH(int, horizontal);

    Fixture f;
    const QWidget *control = f.form.findChild<QWidget *>(name);
    QVERIFY(control);
    // The "alignment" property is read by name, so labels and the line edit can be checked the
    // same way.
    const auto alignment = control->property("alignment").value<Qt::Alignment>();
    QCOMPARE(int(alignment & Qt::AlignHorizontal_Mask), horizontal);
    QCOMPARE(int(alignment & Qt::AlignVertical_Mask), int(Qt::AlignVCenter));
}

void TstMainwindow::about_data()
{
    QTest::addColumn<bool>("byEscape");

    QTest::newRow("OK button") << false;
    QTest::newRow("Escape") << true;
}

void TstMainwindow::about()
{
    QFETCH(bool, byEscape);

    Fixture f;
    QVERIFY(f.showActive());
    // Inputs away from the start state, committed.
    f.form.summ->setFocus();
    replaceAmount(f.form.summ, "100010");
    pressReturn(f.form.summ);
    click(f.form.ul);
    click(f.form.asud);
    click(f.form.npo);
    const QStringList before = snapshot(f.form);
    f.calls.clear();

    struct Shown
    {
        QString text;
        QString title;
        int buttons = 0;
        bool modal = false;
    };
    QList<Shown> shown;
    // The dialog is opened twice, and the hook is set up again before each click.
    for (int i = 0; i < 2; ++i) {
        testutil::whenModalOpens([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // A modal window that is not a message box is closed without being recorded, so shown
            // counts only message boxes.
            if (!box) {
                modal->close();
                return;
            }
            shown << Shown {
                box->text(), box->windowTitle(), int(box->buttons().size()), box->isModal()};
            // Escape or the OK button must close the box; either way the loop moves on to the next
            // opening.
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(f.form.Button3, Qt::LeftButton);
    }

    QCOMPARE(shown.size(), 2);
    // The text must start with this fixed first line ending in CR LF, followed by a non-empty
    // single-line remainder.
    const QString head = QStringLiteral("Zorvek с 09.09.2024г.\r\n");
    const QString &text = shown[0].text;
    QVERIFY2(text.startsWith(head), qPrintable(text));
    const QString credit = text.mid(head.size());
    QVERIFY(!credit.trimmed().isEmpty());
    QVERIFY2(!credit.contains('\r') && !credit.contains('\n'), qPrintable(text));
    // The dialog shows exactly the text the window class itself provides.
    QCOMPARE(text, TmainForm::aboutText());
    QCOMPARE(shown[1].text, text);
    for (const Shown &s : shown) {
        QVERIFY2(s.title.isEmpty(), qPrintable(s.title));
        QCOMPARE(s.buttons, 1);
        QVERIFY(s.modal);
    }

    // Opening and closing the dialog runs only the button's handler, with no recalculation, and
    // leaves every input as it was.
    QCOMPARE(f.calls, (QStringList {"Button3Click", "Button3Click"}));
    QCOMPARE(snapshot(f.form), before);
}

void TstMainwindow::close_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<bool>("withInput");

    QTest::newRow("close button") << true << false;
    QTest::newRow("close button, boxes ticked and amount typed") << true << true;
    QTest::newRow("close event") << false << false;
    QTest::newRow("close event, boxes ticked and amount typed") << false << true;
}

void TstMainwindow::close()
{
    QFETCH(bool, byButton);
    QFETCH(bool, withInput);

    Fixture f;
    QVERIFY(f.showActive());
    // Ticked boxes and an uncommitted digit must not keep the window from closing.
    if (withInput) {
        click(f.form.rbrak);
        click(f.form.alim);
        click(f.form.ul);
        f.form.summ->setFocus();
        typeText(f.form.summ, "5"); // left uncommitted
    }

    if (byButton) {
        QTest::mouseClick(f.form.CloseButton, Qt::LeftButton);
        QVERIFY(f.calls.contains("CloseButtonClick"));
    } else {
        // close() returns true only if the window accepted its close event.
        QVERIFY(f.form.close());
    }
    QVERIFY(!f.form.isVisible());
}

void TstMainwindow::closeEndsEventLoop_data()
{
    QTest::addColumn<bool>("byButton");

    QTest::newRow("close button") << true;
    QTest::newRow("close event") << false;
}

void TstMainwindow::closeEndsEventLoop()
{
    QFETCH(bool, byButton);

    Fixture f;
    QVERIFY(f.showActive());
    // With quitOnLastWindowClosed set, hiding the only window should end the event loop.
    QVERIFY(QApplication::quitOnLastWindowClosed());

    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the loop is still running after 5000 ms, the watchdog exits it with status 1 and marks
    // the timeout.
    connect(&watchdog, &QTimer::timeout, this, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    // A zero-delay timer fires only once exec has started the loop, so the close it triggers ends
    // this exec.
    QTimer::singleShot(0, &f.form, [&] {
        if (byButton)
            QTest::mouseClick(f.form.CloseButton, Qt::LeftButton);
        else
            f.form.close();
    });

    // 0 comes from the quit after the last window closed; 1 comes from the watchdog.
    const int status = QApplication::exec();

    QVERIFY(!timedOut);
    QCOMPARE(status, 0);
    QVERIFY(!f.form.isVisible());
}

// Creates the application object the widget tests need and runs every private slot, with each data
// slot feeding the test of the same name.
QTEST_MAIN(TstMainwindow)
#include "tst_mainwindow.moc"
