// Feeds the fee library arbitrary amount texts with every party, court, kind of proceedings and
// set of claim boxes the window can reach, and aborts on anything that must never happen.

#include "fee.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zorvek;

[[noreturn]] void fail(const char *what, std::string_view text)
{
    std::fprintf(stderr, "%s; amount text (%zu bytes): '%.*s'\n", what, text.size(),
        int(text.size() > 200 ? 200 : text.size()), text.data());
    std::abort();
}

#define EXPECT(condition, text)                                                                    \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail("expected " #condition, text);                                                    \
    } while (false)

constexpr std::string_view alphabet = "0123456789,";

bool onlyAlphabet(std::string_view text)
{
    return text.find_first_not_of(alphabet) == std::string_view::npos;
}

// What the window lets stand together: combinable boxes in any mix, or one critical box alone.
std::vector<Claims> reachableClaimSets()
{
    const std::array combinable {Claim::rbrak, Claim::npo, Claim::alim};
    std::vector<Claims> sets;
    for (unsigned mask = 0; mask < 8; ++mask) {
        Claims claims;
        for (std::size_t i = 0; i < combinable.size(); ++i)
            claims.set(std::size_t(combinable[i]), (mask >> i) & 1U);
        sets.push_back(claims);
    }
    for (std::size_t i = 0; i < claimCount; ++i) {
        if (isCritical(Claim(i)))
            sets.push_back(Claims().set(i));
    }
    return sets;
}

// The amount as the whole text converts, every digit read: the library may take shortcuts, and
// must land on the same double.
double referenceAmount(std::string_view amountText)
{
    std::string decimal = numberText(amountText);
    decimal.replace(decimal.find(','), 1, ".");
    if (decimal.front() == '.')
        decimal.insert(0, "0");
    long double value = 0;
    const auto [end, error]
        = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (error == std::errc::result_out_of_range) {
        const bool roubles = decimal.find_first_not_of('0') < decimal.find('.');
        return roubles ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (error != std::errc() || end != decimal.data() + decimal.size())
        fail("the reference conversion failed", amountText);
    return double(value);
}

// Roubles and kopecks as the line shows them, or nothing if the line is not a result line:
// "<roubles> рублей" or "<roubles> рублей <two digits> копеек".
std::optional<long double> lineValue(std::string_view line)
{
    constexpr std::string_view roublesWord = " рублей";
    constexpr std::string_view kopecksWord = " копеек";
    const std::size_t space = line.find(roublesWord);
    if (space == std::string_view::npos || space == 0)
        return std::nullopt;
    const std::string_view roubles = line.substr(0, space);
    if (roubles.find_first_not_of("0123456789") != std::string_view::npos
        || (roubles.size() > 1 && roubles.front() == '0'))
        return std::nullopt;
    long double value = 0;
    for (char c : roubles)
        value = value * 10 + (c - '0');

    std::string_view rest = line.substr(space + roublesWord.size());
    if (rest.empty())
        return value;
    if (rest.size() != 3 + kopecksWord.size() || rest[0] != ' ' || rest.substr(3) != kopecksWord)
        return std::nullopt;
    const std::string_view kopecks = rest.substr(1, 2);
    if (kopecks.find_first_not_of("0123456789") != std::string_view::npos || kopecks == "00")
        return std::nullopt;
    return value + ((kopecks[0] - '0') * 10 + (kopecks[1] - '0')) / 100.0L;
}

// The most the property part can come to for this court and kind of proceedings.
double propertyCap(const FeeInput &input)
{
    if (input.party == Party::None)
        return 0;
    switch (input.court) {
    case Court::General:
    case Court::Peace:
        return input.courtOrder ? 450000 : 900000;
    case Court::Arbitration:
        return input.courtOrder ? 5000000 : 10000000;
    case Court::None:
        break;
    }
    return 0;
}

struct Outcome
{
    double amount;
    double fee;
};

// Runs one text through the library and checks everything that holds for a single text.
std::optional<Outcome> check(FeeInput input, std::string_view text)
{
    input.amountText = text;
    std::string line;
    try {
        line = calculate(input);
    } catch (const ConversionError &error) {
        EXPECT(!onlyAlphabet(text), text);
        const std::string expected
            = "'" + numberText(text) + "' is not a valid floating point value";
        // what() is a C string: a NUL in the text ends it there.
        EXPECT(std::string_view(error.what()) == expected.c_str(), text);
        return std::nullopt;
    }
    EXPECT(onlyAlphabet(text), text);

    const double amount = claimAmount(text);
    const double reference = referenceAmount(text);
    EXPECT(amount == reference, text);

    const double fee = roundToKopecks(unroundedFee(input));
    const std::optional<long double> shown = lineValue(line);
    EXPECT(shown.has_value(), text);
    EXPECT(*shown - fee < 0.001L && fee - *shown < 0.001L, text);

    int duties = 0;
    for (std::size_t i = 0; i < claimCount; ++i) {
        if (input.claims.test(i))
            duties += fixedDuty(Claim(i), input.party, input.court);
    }
    EXPECT(fee >= duties, text);
    EXPECT(fee <= propertyCap(input) + duties, text);
    return Outcome {amount, fee};
}

// A larger amount never costs less.
void checkOrder(const Outcome &a, const Outcome &b, std::string_view textA)
{
    if (a.amount <= b.amount)
        EXPECT(a.fee <= b.fee, textA);
    if (b.amount <= a.amount)
        EXPECT(b.fee <= a.fee, textA);
}

std::string toAlphabet(std::string text)
{
    for (char &c : text)
        c = alphabet[static_cast<unsigned char>(c) % alphabet.size()];
    return text;
}

} // namespace

// The library must not care which locale the process runs under: take the environment's.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::vector<Claims> claimSets = reachableClaimSets();

    FuzzedDataProvider provider(data, size);
    FeeInput input;
    input.party = Party(provider.ConsumeIntegralInRange(0, 2));
    input.court = Court(provider.ConsumeIntegralInRange(0, 3));
    input.courtOrder = provider.ConsumeBool();
    input.claims = claimSets[provider.ConsumeIntegralInRange<std::size_t>(0, claimSets.size() - 1)];
    const bool amountCharactersOnly = provider.ConsumeBool();
    std::string textA = provider.ConsumeRandomLengthString();
    std::string textB = provider.ConsumeRemainingBytesAsString();
    if (amountCharactersOnly) {
        textA = toAlphabet(std::move(textA));
        textB = toAlphabet(std::move(textB));
    }

    const std::optional<Outcome> a = check(input, textA);
    const std::optional<Outcome> b = check(input, textB);
    if (a && b)
        checkOrder(*a, *b, textA);
    if (a) {
        // A neighbour a digit longer: the same amount or a larger one.
        const std::string longer = textA + "1";
        const std::optional<Outcome> c = check(input, longer);
        EXPECT(c.has_value(), longer);
        checkOrder(*a, *c, textA);
    }
    return 0;
}
