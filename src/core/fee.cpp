#include "fee.h"

#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>

// Every kopeck the program shows depends on 80-bit extended arithmetic.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");
static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE 754 binary64");

namespace zorvek {

namespace {

using Extended = long double;

constexpr double infinity = std::numeric_limits<double>::infinity();

// One band of a schedule: amounts above the previous band's upper bound up to and including
// `upper` pay `base` plus `rate` of the excess over `lower`. Rates are the extended values
// nearest their decimals; bounds and bases are whole roubles.
struct Band
{
    double upper;
    Extended lower;
    Extended base;
    Extended rate;
};

template<std::size_t N>
double applySchedule(const std::array<Band, N> &bands, Extended cap, double amount)
{
    for (std::size_t i = 0; i < N; ++i) {
        const Band &band = bands[i];
        if (amount > band.upper)
            continue;
        const Extended value = band.base + (Extended(amount) - band.lower) * band.rate;
        // The cap test is strict and made before the value is rounded to a double.
        if (i == N - 1 && value > cap)
            return double(cap);
        return double(value);
    }
    return double(cap); // unreachable: the last band has no upper bound
}

// Tax Code art. 333.19, item 1, sub-item 1.
constexpr std::array<Band, 10> bands333_19 {{
    {100000, 0, 4000, 0},
    {300000, 100000, 4000, 0.03L},
    {500000, 300000, 10000, 0.025L},
    {1000000, 500000, 15000, 0.02L},
    {3000000, 1000000, 25000, 0.01L},
    {8000000, 3000000, 45000, 0.007L},
    {24000000, 8000000, 80000, 0.0035L},
    {50000000, 24000000, 136000, 0.003L},
    {100000000, 50000000, 214000, 0.002L},
    {infinity, 100000000, 314000, 0.0015L},
}};
constexpr Extended cap333_19 = 900000;

// Tax Code art. 333.21, item 1, sub-item 1.
constexpr std::array<Band, 5> bands333_21 {{
    {100000, 0, 10000, 0},
    {1000000, 100000, 10000, 0.05L},
    {10000000, 1000000, 55000, 0.03L},
    {50000000, 10000000, 325000, 0.01L},
    {infinity, 50000000, 725000, 0.005L},
}};
constexpr Extended cap333_21 = 10000000;
constexpr double courtOrderFloor333_21 = 8000;

// Fixed duties in roubles, 0 where none applies. The rows run in the order in which the
// duties are added to the fee, which is not window order: npo before rbrak, kg before ag.
// With a fractional property part the order decides the last bit of the sum.
struct DutyRow
{
    Claim claim;
    int naturalGeneral; // art. 333.19, natural person
    int naturalArbitration; // art. 333.21, natural person
    int legalGeneral; // art. 333.19, organisation
    int legalArbitration; // art. 333.21, organisation
};

constexpr std::array<DutyRow, claimCount> dutyTable {{
    {Claim::npo, 3000, 15000, 20000, 50000}, // 333.19 sp. 3; 333.21 sp. 4
    {Claim::rbrak, 5000, 0, 0, 0}, // 333.19 sp. 5
    {Claim::admisk, 3000, 10000, 15000, 50000}, // 333.19 sp. 7; 333.21 sp. 7
    {Claim::osd, 3000, 30000, 3000, 30000}, // 333.19 sp. 8; 333.21 sp. 10
    {Claim::zpp, 2000, 5000, 15000, 25000}, // 333.19 sp. 9; 333.21 sp. 12
    {Claim::ppoo, 10000, 30000, 10000, 30000}, // 333.19 sp. 14; 333.21 sp. 16
    {Claim::alim, 150, 0, 0, 0}, // 333.19 sp. 16
    {Claim::akg_sp, 3000, 10000, 15000, 30000}, // 333.19 sp. 19; 333.21 sp. 19
    {Claim::kg, 5000, 20000, 20000, 50000}, // 333.19 sp. 20; 333.21 sp. 20
    {Claim::ag, 1500, 0, 1500, 0}, // 333.19 sp. 12
}};

int dutyCell(const DutyRow &row, Party party, Court court)
{
    const bool general = court == Court::General || court == Court::Peace;
    const bool arbitration = court == Court::Arbitration;
    switch (party) {
    case Party::Natural:
        return general ? row.naturalGeneral : arbitration ? row.naturalArbitration : 0;
    case Party::Legal:
        return general ? row.legalGeneral : arbitration ? row.legalArbitration : 0;
    case Party::None:
        break;
    }
    return 0;
}

// Limits of the amount text that can change the claim amount.
// - 10^309 rounds to +infinity as a double, however it rounds to extended first.
// - Every rounding boundary of the 80-bit format from 1 up is a multiple of 2^-64, so it has at
//   most 64 decimal places; digits after those only tell whether the rest is zero.
// - Below 1, the amounts that a double can tell from 0 are above 10^-325, where boundaries have
//   at most 64 + 1080 decimal places; a smaller amount rounds to 0 all the same.
constexpr std::size_t maxRoubleDigits = 309;
constexpr std::size_t fractionDigitsFromOne = 64;
constexpr std::size_t fractionDigitsBelowOne = 1150;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ConversionError::ConversionError(const std::string &numberText)
    : std::runtime_error("'" + numberText + "' is not a valid floating point value")
{
}

std::string numberText(std::string_view amountText)
{
    std::string integerPart;
    std::string fractionPart;
    bool commaSeen = false;
    for (char c : amountText) {
        if (c == ',')
            commaSeen = true;
        else if (commaSeen)
            fractionPart += c;
        else
            integerPart += c;
    }
    if (fractionPart.empty())
        fractionPart = "00";
    return integerPart + "," + fractionPart;
}

double claimAmount(std::string_view amountText)
{
    for (char c : amountText) {
        if (!isDigit(c) && c != ',')
            throw ConversionError(numberText(amountText));
    }

    // A pasted text may run to millions of digits, yet only a few hundred can matter: the work
    // below is bounded whatever the length, and the value is the one the whole text converts to.
    const std::size_t comma = amountText.find(',');
    const std::string_view roubles = amountText.substr(0, comma);
    const std::string_view rest
        = comma == std::string_view::npos ? std::string_view() : amountText.substr(comma + 1);

    const std::size_t firstSignificant = roubles.find_first_not_of('0');
    const std::string_view significant = firstSignificant == std::string_view::npos
        ? std::string_view()
        : roubles.substr(firstSignificant);
    if (significant.size() > maxRoubleDigits)
        return infinity;

    std::string decimal = significant.empty() ? "0" : std::string(significant);
    decimal += '.';
    const std::size_t fractionLimit
        = significant.empty() ? fractionDigitsBelowOne : fractionDigitsFromOne;
    std::size_t fractionDigits = 0;
    for (char c : rest) {
        if (c == ',')
            continue; // later commas are dropped
        if (fractionDigits < fractionLimit) {
            decimal += c;
            ++fractionDigits;
        } else if (c != '0') {
            decimal += '1'; // the dropped tail is not zero: keep it as one sticky digit
            break;
        }
    }

    // Digits around one point, within the extended range by the limits above: nothing here
    // fails to convert, short of a fault in the library.
    Extended value = 0;
    const auto [end, error] = std::from_chars(
        decimal.data(), decimal.data() + decimal.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != decimal.data() + decimal.size())
        throw ConversionError(numberText(amountText));
    return double(value);
}

double propertyPart333_19(double amount)
{
    return applySchedule(bands333_19, cap333_19, amount);
}

double propertyPart333_21(double amount)
{
    return applySchedule(bands333_21, cap333_21, amount);
}

double courtOrder333_19(double propertyPart)
{
    return propertyPart / 2;
}

double courtOrder333_21(double propertyPart)
{
    const double half = propertyPart / 2;
    return half > courtOrderFloor333_21 ? half : courtOrderFloor333_21;
}

int fixedDuty(Claim claim, Party party, Court court)
{
    for (const DutyRow &row : dutyTable) {
        if (row.claim == claim)
            return dutyCell(row, party, court);
    }
    return 0;
}

double unroundedFee(const FeeInput &input)
{
    const double amount = claimAmount(input.amountText);
    double fee = 0;
    if (input.party == Party::None)
        return fee;

    if (amount > 0) {
        switch (input.court) {
        case Court::General:
        case Court::Peace:
            fee += propertyPart333_19(amount);
            if (input.courtOrder)
                fee = courtOrder333_19(fee);
            break;
        case Court::Arbitration:
            fee += propertyPart333_21(amount);
            if (input.courtOrder)
                fee = courtOrder333_21(fee);
            break;
        case Court::None:
            break;
        }
    }

    for (const DutyRow &row : dutyTable) {
        if (input.claims.test(std::size_t(row.claim)))
            fee += dutyCell(row, input.party, input.court);
    }
    return fee;
}

double roundToKopecks(double fee)
{
    // 1/100 is not exact in binary: the rounding divides and multiplies by its extended value,
    // and the half-kopeck cases land where that arithmetic puts them.
    const Extended kopeck = Extended(1) / 100;
    const Extended scaled = Extended(fee) / kopeck + Extended(0.5);
    return double(std::trunc(scaled) * kopeck);
}

std::string feeText(double roundedFee)
{
    std::array<char, 64> buffer {};
    const auto result = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), roundedFee, std::chars_format::general, 15);
    std::string text(buffer.data(), result.ptr);
    for (char &c : text) {
        if (c == '.')
            c = ',';
    }
    return text;
}

std::string resultLine(std::string_view feeText)
{
    const std::size_t comma = feeText.find(',');
    if (comma == std::string_view::npos)
        return std::string(feeText) + " рублей";
    std::string kopecks(feeText.substr(comma + 1));
    if (kopecks.size() == 1)
        kopecks += '0';
    return std::string(feeText.substr(0, comma)) + " рублей " + kopecks + " копеек";
}

std::string calculate(const FeeInput &input)
{
    return resultLine(feeText(roundToKopecks(unroundedFee(input))));
}

} // namespace zorvek
