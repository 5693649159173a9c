#include "fee.h"

#include <benchmark/benchmark.h>

#include <string>

// One full calculation, as run on every key release of the amount field.
static void BM_Calculate(benchmark::State &state)
{
    zorvek::FeeInput input;
    input.amountText = "126827190,50";
    input.court = zorvek::Court::Arbitration;
    input.courtOrder = true;
    input.claims.set(std::size_t(zorvek::Claim::npo));
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvek::calculate(input));
}
BENCHMARK(BM_Calculate);

// A pasted text of many digits: the amount field has no length limit.
static void BM_CalculateLongText(benchmark::State &state)
{
    const std::string text(std::size_t(state.range(0)), '9');
    zorvek::FeeInput input;
    input.amountText = text;
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvek::calculate(input));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CalculateLongText)->RangeMultiplier(10)->Range(10, 1000000)->Complexity();

// 100 000 characters of digits and commas: whole roubles first, or kopecks only, where the most
// digits can matter.
static std::string mixedText(std::size_t length, bool kopecksOnly)
{
    std::string text = kopecksOnly ? "0," : "";
    for (std::size_t i = 0; text.size() < length; ++i)
        text += i % 7 == 3 ? ',' : char('0' + (i * 37 + 11) % 10);
    return text;
}

static void BM_CalculateMixedText(benchmark::State &state)
{
    const std::string text = mixedText(100000, state.range(0) != 0);
    zorvek::FeeInput input;
    input.amountText = text;
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvek::calculate(input));
}
BENCHMARK(BM_CalculateMixedText)->ArgName("kopecksOnly")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
