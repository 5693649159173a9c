/*
 * Checks that every caption in the program's three windows and in its message boxes shows in full
 * when the desktop default font is larger than the windows were drawn for. initTestCase sets that
 * font before any window exists. captionsFit_data builds each window once, only to list its
 * captioned controls by object name. captionsFit then builds the window again for each row, shows
 * it and measures the named control with overflow. messageBoxesFit opens a box through the main
 * window and inspects it from a polling timer, because the opening call blocks in the box's own
 * loop.
 */
#include "HandlerGuard.h"
#include "info_nkrf.h"
#include "info_nkrf2.h"
#include "main.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Window { Main, Info333_19, Info333_21 };

} // namespace

// Registers Window with the meta-type system so QTest::addColumn and QFETCH accept it as a column
// type.
Q_DECLARE_METATYPE(Window)

namespace {

// Each call builds a new, unshown window that the returned pointer owns; the nullptr fallback is
// reached only for a value outside the enum.
std::unique_ptr<QWidget> makeWindow(Window window)
{
    switch (window) {
    case Window::Main:
        return std::make_unique<TmainForm>();
    case Window::Info333_19:
        return std::make_unique<Tnkrf_info>();
    case Window::Info333_21:
        return std::make_unique<Tnkrf_info2>();
    }
    return nullptr;
}

const char *windowName(Window window)
{
    switch (window) {
    case Window::Main:
        return "main";
    case Window::Info333_19:
        return "333.19";
    case Window::Info333_21:
        return "333.21";
    }
    return "";
}

// Only labels and buttons have a caption here; any other widget gives an empty string and so gets
// no row in captionsFit_data.
QString captionOf(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return {};
}

// Empty when the caption shows in full: its width, or for a wrapping label its height, and
// the font's line height fit the control.
QString overflow(const QWidget *control)
{
    // A check box's size hint covers its indicator and its caption, so comparing it with the width
    // catches a caption the box cuts off. For example, a hint of 240 in a box 200 pixels wide
    // gives a message that starts with the box's name and "needs 240 x" followed by the font's
    // line height.
    const auto *label = qobject_cast<const QLabel *>(control);
    const bool wraps = label && label->wordWrap();
    const QSize need(wraps ? control->width() : control->sizeHint().width(),
        wraps ? control->heightForWidth(control->width()) : control->fontMetrics().height());
    if (need.width() <= control->width() && need.height() <= control->height())
        return {};
    // QFontInfo reports the font actually resolved, so a failure shows the family and pixel size
    // the control ended up with, not the one requested.
    return u"%1 needs %2 x %3, has %4 x %5 (%6 %7px)"_s.arg(control->objectName())
        .arg(need.width())
        .arg(need.height())
        .arg(control->width())
        .arg(control->height())
        .arg(QFontInfo(control->font()).family())
        .arg(QFontInfo(control->font()).pixelSize());
}

// The widest line the result line can show: the highest fee with kopecks, a legal entity's
// claim before an arbitration court with a non-property claim added.
void showLongestResult(TmainForm &form)
{
    // Each tick and the typed amount update the result line at once. The QCOMPARE fails the row if
    // that line is not the expected widest text, so the measurement never runs on a shorter one.
    form.ul->setChecked(true);
    form.asud->setChecked(true);
    form.npo->setChecked(true);
    form.summ->setText(u"1904999998"_s);
    QCOMPARE(form.itog->text(), u"10049999 рублей 99 копеек"_s);
}

} // namespace

class TstCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void captionsFit_data();
    void captionsFit();
    void messageBoxesFit_data();
    void messageBoxesFit();
};

void TstCaptions::initTestCase()
{
    // A desktop default larger than the windows were drawn for, set before any window is made;
    // the windows must not take it up.
    QApplication::setFont(QFont(u"DejaVu Sans"_s, 10));
    // This box takes only the application default, like any widget given no font of its own. If
    // even this caption stays within the width checked below, a window taking up the default would
    // show no overflow and the test would prove nothing.
    QCheckBox withDefaultFont(
        u"Админисративное исковое заявление о признании ненорм. акта не действ."_s);
    QVERIFY2(withDefaultFont.sizeHint().width() > 515,
        "the desktop default chosen here would not show an overflow");
}

void TstCaptions::captionsFit_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("longestResult");

    // Each window is built only to list its children and is destroyed at the end of the loop body.
    // Rows therefore carry the object name, and captionsFit finds the control again in a window of
    // its own.
    for (Window window : {Window::Main, Window::Info333_19, Window::Info333_21}) {
        const std::unique_ptr<QWidget> w = makeWindow(window);
        for (const QWidget *control : w->findChildren<QWidget *>()) {
            if (!captionOf(control).isEmpty()) {
                QTest::addRow("%s, %s", windowName(window), qPrintable(control->objectName()))
                    << window << control->objectName() << false;
            }
        }
    }
    // One row beyond the listed controls: the result line measured with the longest text it can
    // show, which a freshly built window does not hold.
    QTest::newRow("main, itog, longest line") << Window::Main << u"itog"_s << true;
}

void TstCaptions::captionsFit()
{
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(bool, longestResult);

    const std::unique_ptr<QWidget> w = makeWindow(window);
    // The cast holds only because the single longestResult row uses Window::Main.
    if (longestResult)
        showLongestResult(static_cast<TmainForm &>(*w));
    // Showing the window and waiting for it to be exposed lets layouts give every control its
    // final geometry before it is measured.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QWidget *control = w->findChild<QWidget *>(name);
    QVERIFY(control);

    const QString problem = overflow(control);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TstCaptions::messageBoxesFit_data()
{
    QTest::addColumn<bool>("about");

    QTest::newRow("About") << true;
    QTest::newRow("Error") << false;
}

void TstCaptions::messageBoxesFit()
{
    QFETCH(bool, about);

    TmainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Both are written by the callback, which runs inside the click or showError call below while
    // the box is open.
    QStringList problems;
    int labels = 0;
    // Armed before the box opens, because the click and showError block in the box's loop until
    // the callback accepts it.
    testutil::whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            // Hidden and empty labels are skipped, so only labels that show text are counted and
            // measured.
            if (label->text().isEmpty() || !label->isVisible())
                continue;
            ++labels;
            const QString problem = overflow(label);
            if (!problem.isEmpty())
                problems << problem;
            // The box is a window of its own; the main window's font does not reach it.
            if (QFontInfo(label->font()).pixelSize() != QFontInfo(form.font()).pixelSize())
                problems << u"%1 is not in the program's font"_s.arg(label->text());
        }
        // Accepting ends the box's loop, so the opening call returns and the checks below run.
        box->accept();
    });
    if (about)
        QTest::mouseClick(form.Button3, Qt::LeftButton);
    else
        showError(u"'1a,00' is not a valid floating point value."_s);

    // A count of exactly one also proves that the callback ran: if no box opened before the
    // timeout, the count stays 0.
    QCOMPARE(labels, 1);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
}

QTEST_MAIN(TstCaptions)
#include "tst_captions.moc"
