#include "HandlerGuard.h"
#include "fee.h"
#include "main.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// What a user waits for in the real window: the handlers, the calculation and the widgets'
// own work, without painting, which happens later in the event loop and is not timed.

namespace {

TmainForm *form = nullptr;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Repaints and layout requests left by the last step, handled outside the timed part.
void settle()
{
    QCoreApplication::processEvents();
}

// Handler names as the window reports them, for checking that a path really ran.
struct TraceLog
{
    std::vector<std::string> names;

    TraceLog()
    {
        form->setTrace([this](std::string_view name) { names.emplace_back(name); });
    }
    ~TraceLog() { form->setTrace(nullptr); }

    std::size_t count(std::string_view name) const
    {
        std::size_t n = 0;
        for (const std::string &entry : names)
            n += entry == name;
        return n;
    }
};

// A failing calculation would open the "Error" alert, whose modal loop never ends here.
bool calculates(const std::string &amountText)
{
    zorvek::FeeInput input;
    input.amountText = amountText;
    try {
        zorvek::calculate(input);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

std::array<QCheckBox *, 10> claimBoxes()
{
    return {form->rbrak, form->npo, form->admisk, form->osd, form->zpp, form->ppoo, form->alim,
        form->akg_sp, form->ag, form->kg};
}

void resetWindow(const QString &amount)
{
    for (QCheckBox *box : claimBoxes())
        box->setChecked(false);
    form->fl->setChecked(true);
    form->sou->setChecked(true);
    form->iskproizv->setChecked(true);
    form->summ->setText(amount);
    form->summ->setFocus();
    settle();
}

const QString shortAmount = QStringLiteral("126827190,50");

void BM_CalcGP(benchmark::State &state)
{
    resetWindow(shortAmount);
    for (auto _ : state)
        form->CalcGP();
}
BENCHMARK(BM_CalcGP);

// Typing a digit, then Backspace, and so on; only the key releases, which recompute, are
// timed. Each release meets a text that changed since the last one, as when typing.
void keyRelease(benchmark::State &state, const QString &amount)
{
    if (!calculates(amount.toStdString()) || !calculates((amount + '1').toStdString())) {
        state.SkipWithError("the amount does not calculate");
        return;
    }
    resetWindow(amount);
    struct Key
    {
        int key;
        QString text;
    };
    const Key digit {Qt::Key_1, QStringLiteral("1")};
    const Key backspace {Qt::Key_Backspace, QString()};
    const auto send = [](QEvent::Type type, const Key &key) {
        QKeyEvent event(type, key.key, Qt::NoModifier, key.text);
        QCoreApplication::sendEvent(form->summ, &event);
    };

    {
        TraceLog log;
        form->itog->clear();
        send(QEvent::KeyPress, digit);
        send(QEvent::KeyRelease, digit);
        const bool ran = log.count("summKeyUp") == 1 && log.count("CalcGP") == 1
            && !form->itog->text().isEmpty() && form->summ->text() == amount + '1';
        send(QEvent::KeyPress, backspace);
        send(QEvent::KeyRelease, backspace);
        if (!ran || form->summ->text() != amount) {
            state.SkipWithError("a key release did not recompute");
            return;
        }
    }

    bool digitNext = true;
    for (auto _ : state) {
        const Key &key = digitNext ? digit : backspace;
        digitNext = !digitNext;
        send(QEvent::KeyPress, key);
        QKeyEvent release(QEvent::KeyRelease, key.key, Qt::NoModifier, key.text);
        const Clock::time_point start = Clock::now();
        QCoreApplication::sendEvent(form->summ, &release);
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["chars"] = double(amount.size());
}

QString digitsAndCommas(qsizetype length)
{
    QString text(length, QChar());
    for (qsizetype i = 0; i < length; ++i)
        text[i] = i % 4 == 3 ? QChar(',') : QChar(char16_t(u'0' + i % 10));
    return text;
}

BENCHMARK_CAPTURE(keyRelease, short, shortAmount)->UseManualTime();
BENCHMARK_CAPTURE(keyRelease, 100k_digits, QString(100000, '9'))->UseManualTime();
BENCHMARK_CAPTURE(keyRelease, 100k_digits_commas, digitsAndCommas(100000))->UseManualTime();

// The deepest cascade: all three combinable boxes ticked, then a critical one clicked. Only the
// click is timed; ticking the boxes again happens outside.
void BM_DeepestCascade(benchmark::State &state)
{
    const QString amount = QStringLiteral("100000");
    resetWindow(amount);
    const auto prepare = [&amount] {
        form->summ->setText(amount); // the cascade clears it; a cleared field would shorten it
        form->rbrak->setChecked(true);
        form->npo->setChecked(true);
        form->alim->setChecked(true);
    };

    {
        prepare();
        TraceLog log;
        form->kg->click();
        std::vector<std::string> boxHandlers;
        for (const std::string &name : log.names) {
            if (name.ends_with("Change") && name != "summChange")
                boxHandlers.push_back(name);
        }
        const std::vector<std::string> expected {
            "kgChange", "rbrakChange", "kgChange", "npoChange", "alimChange"};
        // Unticking rbrak unticks every critical box, the clicked one too: none stays ticked.
        const auto boxes = claimBoxes();
        const bool anyTicked = std::any_of(
            boxes.begin(), boxes.end(), [](QCheckBox *box) { return box->isChecked(); });
        if (boxHandlers != expected || log.count("CalcGP") != 6 || anyTicked
            || form->summ->text() != QStringLiteral("0,00")) {
            state.SkipWithError("the click did not run the deepest cascade");
            return;
        }
    }

    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        form->kg->click();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_DeepestCascade)->UseManualTime();

// Focus reaches summ only in a shown, active window.
bool showActive(TmainForm &window)
{
    window.show();
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.isActiveWindow();
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ZorvekApplication application(argc, argv);
    // QApplication takes the numeric locale from the environment; the report's numbers keep '.'.
    std::setlocale(LC_NUMERIC, "C");

    TmainForm window;
    form = &window;
    mainForm = &window;
    if (!showActive(window)) {
        std::fputs("bench_window: the main window did not become active\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
