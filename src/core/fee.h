#pragma once

#include <bitset>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorvek {

// Raised when an amount text does not convert; the message is the one users see.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const std::string &numberText);
};

enum class Party { None, Natural, Legal };

// Justices of the peace apply the same article as courts of general jurisdiction.
enum class Court { None, General, Peace, Arbitration };

// Window order, top to bottom.
enum class Claim : std::size_t { rbrak, npo, admisk, osd, zpp, ppoo, alim, akg_sp, ag, kg };
inline constexpr std::size_t claimCount = 10;
using Claims = std::bitset<claimCount>;

constexpr bool isCritical(Claim c)
{
    return c != Claim::rbrak && c != Claim::npo && c != Claim::alim;
}

struct FeeInput
{
    std::string_view amountText;
    Party party = Party::Natural;
    Court court = Court::General;
    bool courtOrder = false;
    Claims claims;
};

// The amount field's text as the calculation reads it: the first comma splits roubles from
// kopecks, later commas are dropped, and missing kopecks become "00".
std::string numberText(std::string_view amountText);

// Decimal text to roubles: rounded to the 80-bit format, then to a double; a value too
// large for a double is +infinity. Throws ConversionError on anything but digits.
double claimAmount(std::string_view amountText);

// Property part before a court of general jurisdiction or a justice of the peace
// (Tax Code art. 333.19, item 1, sub-item 1) and before an arbitration court (art. 333.21).
double propertyPart333_19(double amount);
double propertyPart333_21(double amount);

// Court order: half (art. 333.19 sub-item 2); half but not below 8000 (art. 333.21 sub-item 3).
double courtOrder333_19(double propertyPart);
double courtOrder333_21(double propertyPart);

// The fixed duty of one claim kind for a party and court, 0 where none applies.
int fixedDuty(Claim claim, Party party, Court court);

// Fee before rounding: property part, its court-order rule, then the fixed duties.
double unroundedFee(const FeeInput &input);

// Half away from zero at the second decimal, as the fee is always rounded for display.
double roundToKopecks(double fee);

// General format, at most 15 significant digits, decimal comma.
std::string feeText(double roundedFee);

// "4000 рублей" or "4000 рублей 30 копеек".
std::string resultLine(std::string_view feeText);

// The whole calculation: what the result line shows for these inputs.
std::string calculate(const FeeInput &input);

} // namespace zorvek
