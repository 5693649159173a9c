/*
 * Tests the fee library on its own, without windows. It covers how typed amount text becomes a
 * number, which text fails conversion and with what message, and how a fee becomes the result
 * line. It also covers the property part for general, peace and arbitration courts with its bands,
 * caps and court-order rules, the fixed duty of each claim box and how duties combine.
 * Row-building helpers multiply each case over parties and courts, and comparePropertyRow serves
 * both test functions whose data addPropertyRows builds. Doubles are compared as hexadecimal text,
 * so a single last-bit difference fails a row.
 */
#include "fee.h"

#include <QtTest>

#include <charconv>
#include <clocale>
#include <initializer_list>
#include <limits>
#include <string_view>

using namespace Qt::StringLiterals;
using zorvek::Claim;
using zorvek::Claims;
using zorvek::Court;
using zorvek::FeeInput;
using zorvek::Party;

// Registered as meta-types so they can be data columns; Claim itself is passed as int, for the
// reason given at singleClaim_data.
Q_DECLARE_METATYPE(zorvek::Party)
Q_DECLARE_METATYPE(zorvek::Court)
Q_DECLARE_METATYPE(zorvek::Claims)

namespace {

// Four hundred digits lie past the largest double, about 1.8e308, so this text converts to
// infinity instead of failing.
const QByteArray nines400(400, '9');

// Turns each listed claim into its bit index in the set; a claim listed twice just sets the same
// bit again.
Claims claims(std::initializer_list<Claim> ticked)
{
    Claims set;
    for (Claim claim : ticked)
        set.set(std::size_t(claim));
    return set;
}

// The boxes ticked together in the combined rows, whose duties are expected to add.
const Claims combinable = claims({Claim::rbrak, Claim::npo, Claim::alim});

// The view points into amount's buffer, so amount must outlive the returned FeeInput; the court
// order and the ticked boxes default to none.
FeeInput input(
    const QByteArray &amount, Party party, Court court, bool courtOrder = false, Claims ticked = {})
{
    return {std::string_view(amount.constData(), std::size_t(amount.size())), party, court,
        courtOrder, ticked};
}

// Runs the whole calculation and gives its result line as a QString for comparison with the
// expected text.
QString shown(const FeeInput &in)
{
    return QString::fromStdString(zorvek::calculate(in));
}

// Doubles are compared bit for bit: QCOMPARE on doubles is fuzzy, and hex text prints the same
// under every locale.
QByteArray hexFloat(double value)
{
    // Large enough for any double in hexadecimal form, whose longest text is about two dozen
    // characters.
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    // result.ptr marks the end of the written text; to_chars writes no terminating zero, so the
    // length comes from the pointer difference.
    return QByteArray(buffer, result.ptr - buffer);
}

QString rubles(int amount)
{
    return QString::number(amount) + u" рублей"_s;
}

const char *partyName(Party party)
{
    // Party::None gives "no party"; the names are used in row names only.
    return party == Party::Natural ? "natural" : party == Party::Legal ? "legal" : "no party";
}

const char *courtName(Court court)
{
    switch (court) {
    case Court::General:
        return "general";
    case Court::Peace:
        return "peace";
    case Court::Arbitration:
        return "arbitration";
    case Court::None:
        break;
    }
    return "no court";
}

// One property case: the amount text, whether it is a court order, and the line expected for every
// party and court it runs under.
struct PropertyCase
{
    const char *name;
    const char *amount;
    bool courtOrder;
    QString expected;
};

// The property part depends on neither the party nor, within one article, on the court: every
// case runs for each party and each court of the article.
void addPropertyRows(std::initializer_list<Court> courts, std::initializer_list<PropertyCase> cases)
{
    // Also declares the columns, so each _data function that uses it calls it exactly once.
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<Party>("party");
    QTest::addColumn<Court>("court");
    QTest::addColumn<bool>("courtOrder");
    QTest::addColumn<QString>("expected");
    // Rows are named case, court, party. For example, the "band 2" case gives "band 2, general,
    // natural" and three more rows for the peace court and the legal party.
    for (const PropertyCase &c : cases) {
        for (Court court : courts) {
            for (Party party : {Party::Natural, Party::Legal}) {
                QTest::addRow("%s, %s, %s", c.name, courtName(court), partyName(party))
                    << QByteArray(c.amount) << party << court << c.courtOrder << c.expected;
            }
        }
    }
}

// QFETCH reads the current row of whichever test function calls this, so the general and
// arbitration tests share one body.
void comparePropertyRow()
{
    QFETCH(QByteArray, amount);
    QFETCH(Party, party);
    QFETCH(Court, court);
    QFETCH(bool, courtOrder);
    QFETCH(QString, expected);

    // No claim boxes are passed, so the line shows the property part alone.
    QCOMPARE(shown(input(amount, party, court, courtOrder)), expected);
}

} // namespace

class TstFee : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void amountText_data();
    void amountText();
    void invalidAmountText_data();
    void invalidAmountText();
    void resultLine_data();
    void resultLine();

    void generalCourts_data();
    void generalCourts();
    void arbitrationCourt_data();
    void arbitrationCourt();
    void capIsExact_data();
    void capIsExact();
    void bandKopecks_data();
    void bandKopecks();

    void singleClaim_data();
    void singleClaim();
    void combinedClaims_data();
    void combinedClaims();
    void dutiesAddKgBeforeAg();
};

void TstFee::initTestCase()
{
    // Takes the locale from the environment, as a program would. With the C default locale, a
    // conversion bound to the locale would pass unnoticed.
    std::setlocale(LC_ALL, "");
    // Under the comma-decimal locale a locale-bound conversion would show here; make sure that
    // run really has one.
    if (qgetenv("LC_ALL").startsWith("ru_RU"))
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
}

void TstFee::amountText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("numberText");
    QTest::addColumn<double>("amount");

    // numberText keeps the first comma, drops later ones and completes a missing or empty kopeck
    // part with ",00". Empty text or "," gives ",00", "12," gives "12,00", and "1,2,3" gives
    // "1,23". Text that already has digits after the comma, such as ",5", is kept as typed.
    QTest::newRow("empty") << QByteArray() << ",00"_ba << 0.0;
    QTest::newRow("lone comma") << ","_ba
                                << ",00"_ba << 0.0;
    QTest::newRow("several commas") << ",,,"_ba
                                    << ",00"_ba << 0.0;
    QTest::newRow("initial text") << "0,00"_ba
                                  << "0,00"_ba << 0.0;
    QTest::newRow("kopecks only") << ",5"_ba
                                  << ",5"_ba << 0.5;
    QTest::newRow("trailing comma") << "12,"_ba
                                    << "12,00"_ba << 12.0;
    QTest::newRow("no comma") << "100000"_ba
                              << "100000,00"_ba << 100000.0;
    QTest::newRow("leading zeros") << "007,50"_ba
                                   << "007,50"_ba << 7.5;
    QTest::newRow("later commas dropped") << "1,2,3"_ba
                                          << "1,23"_ba << 1.23;
    // Three decimals stay in both the text and the amount; nothing is rounded to kopecks at this
    // stage.
    QTest::newRow("three decimals kept") << "150000,005"_ba
                                         << "150000,005"_ba << 150000.005;
    // The typed value goes to the extended format first; rounding it straight to a double
    // would give the next double down.
    QTest::newRow("rounded twice") << "377675,8449647265661"_ba
                                   << "377675,8449647265661"_ba << 0x1.70d2f613e6eecp+18;
    // Too many digits give infinity, not a conversion error, and numberText still shows the
    // appended ",00".
    QTest::newRow("too large for a double")
        << nines400 << nines400 + ",00" << std::numeric_limits<double>::infinity();

    // However long the text, the amount is the one all of its digits give. Past the tie below,
    // only whether the rest is zero decides the last bit of the extended value, and so whether
    // the double rounds up.
    const QByteArray tie = "1,0000000000000001110765125711399292640635394491255283355712890625"_ba;
    // A hundred thousand zeros put the deciding digit far past the point where a double's
    // precision ends.
    const QByteArray zeros(100000, '0');
    // The double right after 1.0: one unit in the last of its 52 fraction bits.
    const double oneUp = 0x1.0000000000001p+0;
    QTest::newRow("tie of both formats") << tie << tie << 1.0;
    QTest::newRow("just above the tie") << tie + "1" << tie + "1" << oneUp;
    QTest::newRow("far above the tie") << tie + zeros + "1" << tie + zeros + "1" << oneUp;
    QTest::newRow("zeros after the tie") << tie + zeros << tie + zeros << 1.0;
    // numberText drops the later commas and joins their digits, so the tail reads "01" and the
    // amount lies above the tie.
    QTest::newRow("commas in the tail") << tie + ",0,,1" << tie + "01" << oneUp;
    // The same tie at 2^-70: below a rouble the deciding digits lie further out.
    const QByteArray smallTie = "0,000000000000000000000847032947254300433153788314541638205330343"
                                "35032739819728303616507841138950907211579988143057562410831451416"
                                "015625"_ba;
    QTest::newRow("tie below a rouble") << smallTie << smallTie << 0x1p-70;
    // 0x1p-70 is 2 to the power -70; one nonzero digit past the tie takes the result to the next
    // double up.
    QTest::newRow("above the tie below a rouble")
        << smallTie + "1" << smallTie + "1" << 0x1.0000000000001p-70;
    const QByteArray largest = "1797693134862315708145274237317043567980705675258449965989174768031"
                               "5726078002853876058955863276687817154045895351438246423432132688946"
                               "4182768467546703537516986049910576551282076245490090389328944075868"
                               "5084551339423045832369032229481658085593321233482747978262041447231"
                               "68738177180919299881250404026184124858368"_ba;
    // The largest finite double written out in full converts exactly; ",00" is appended because
    // the text has no comma.
    QTest::newRow("largest double") << largest << largest + ",00" << 0x1.fffffffffffffp+1023;
    // Zeros in front change neither the value nor numberText beyond the appended ",00".
    QTest::newRow("leading zeros count for nothing")
        << zeros + largest << zeros + largest + ",00" << 0x1.fffffffffffffp+1023;
    // A one followed by 309 zeros is 1e309, just past the largest double, so it converts to
    // infinity.
    QTest::newRow("310 digits") << "1"_ba + zeros.left(309) << "1"_ba + zeros.left(309) + ",00"
                                << std::numeric_limits<double>::infinity();
    // A million digits still convert, to infinity, without a conversion error.
    QTest::newRow("a million digits")
        << QByteArray(1000000, '7') << QByteArray(1000000, '7') + ",00"
        << std::numeric_limits<double>::infinity();
}

void TstFee::amountText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, numberText);
    QFETCH(double, amount);

    const std::string_view view(text.constData(), std::size_t(text.size()));
    // Both functions get the same view: numberText shows the normalised text and claimAmount the
    // value, which is compared bit for bit.
    QCOMPARE(QByteArray::fromStdString(zorvek::numberText(view)), numberText);
    QCOMPARE(hexFloat(zorvek::claimAmount(view)), hexFloat(amount));
}

void TstFee::invalidAmountText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("message");

    // The message quotes the text after numberText's normalisation, so ",00" shows where the text
    // had no comma; it has no full stop yet. A letter, a decimal point, a sign, an exponent and a
    // space each make the conversion fail.
    QTest::newRow("letter") << "1a"_ba
                            << "'1a,00' is not a valid floating point value"_ba;
    QTest::newRow("letter in kopecks") << "1,a"_ba
                                       << "'1,a' is not a valid floating point value"_ba;
    QTest::newRow("decimal point") << "1.5"_ba
                                   << "'1.5,00' is not a valid floating point value"_ba;
    QTest::newRow("sign") << "-5"_ba
                          << "'-5,00' is not a valid floating point value"_ba;
    QTest::newRow("exponent") << "1,5e3"_ba
                              << "'1,5e3' is not a valid floating point value"_ba;
    QTest::newRow("space") << " 12"_ba
                           << "' 12,00' is not a valid floating point value"_ba;
}

void TstFee::invalidAmountText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);

    // Gives the message of a ConversionError, or a marker text when the call returns normally; any
    // other exception is not caught here.
    const auto messageOf = [](auto &&convert) -> QByteArray {
        try {
            convert();
        } catch (const zorvek::ConversionError &error) {
            return error.what();
        }
        return "no ConversionError";
    };
    // Converted alone first and then through calculate, where the same error must come out
    // unchanged.
    QCOMPARE(messageOf([&] {
        zorvek::claimAmount(std::string_view(text.constData(), std::size_t(text.size())));
    }),
        message);
    // The text is converted before the party is looked at, so even no party fails.
    QCOMPARE(
        messageOf([&] { zorvek::calculate(input(text, Party::None, Court::General)); }), message);
}

void TstFee::resultLine_data()
{
    QTest::addColumn<double>("fee");
    QTest::addColumn<QByteArray>("feeText");
    QTest::addColumn<QString>("line");

    // feeText drops zero kopecks and trailing zeros: 4000.3 gives "4000,3", which resultLine
    // widens to two kopeck digits, "30", while 4000.01 keeps its leading zero as "01".
    QTest::newRow("zero") << 0.0 << "0"_ba << u"0 рублей"_s;
    QTest::newRow("whole roubles") << 4000.0 << "4000"_ba << u"4000 рублей"_s;
    QTest::newRow("one kopeck digit") << 4000.3 << "4000,3"_ba << u"4000 рублей 30 копеек"_s;
    QTest::newRow("two kopeck digits") << 2000.15 << "2000,15"_ba << u"2000 рублей 15 копеек"_s;
    QTest::newRow("leading zero kopeck") << 4000.01 << "4000,01"_ba << u"4000 рублей 01 копеек"_s;
    // Eight rouble digits and no kopecks still give a line in whole roubles.
    QTest::newRow("largest fee") << 10000000.0 << "10000000"_ba << u"10000000 рублей"_s;
}

void TstFee::resultLine()
{
    QFETCH(double, fee);
    QFETCH(QByteArray, feeText);
    QFETCH(QString, line);

    const std::string text = zorvek::feeText(fee);
    QCOMPARE(QByteArray::fromStdString(text), feeText);
    // resultLine is fed feeText's own output, so the two are checked in sequence as well as each
    // on its own.
    QCOMPARE(QString::fromStdString(zorvek::resultLine(text)), line);
}

void TstFee::generalCourts_data()
{
    // General and peace courts share one scale. Any positive amount up to 100000 gives 4000, and
    // band 2 adds 3 per cent of the excess: 100010 gives 4000 + 0.03 × 10 = 4000,30, and 300000
    // gives 4000 + 6000 = 10000. A court order halves the property part, giving 2000 and 2000,15
    // for the same amounts. An amount of 0 gives 0 either way. From 490666666,67 upward, infinity
    // included, the fee stays at the 900000 cap, halved to 450000 for a court order.
    addPropertyRows({Court::General, Court::Peace},
        {
            {"amount 0", "0,00", false, u"0 рублей"_s},
            {"amount 0, court order", "0,00", true, u"0 рублей"_s},
            {"band 1, tenth of a kopeck", "0,001", false, u"4000 рублей"_s},
            {"band 1, half a rouble", ",5", false, u"4000 рублей"_s},
            {"band 1, one kopeck", "0,01", false, u"4000 рублей"_s},
            {"band 1, one kopeck below top", "99999,99", false, u"4000 рублей"_s},
            {"band 1 top", "100000", false, u"4000 рублей"_s},
            {"band 1, court order", "0,001", true, u"2000 рублей"_s},
            {"band 1 top, court order", "100000", true, u"2000 рублей"_s},
            {"band 2, tenth of a kopeck above", "100000,001", false, u"4000 рублей"_s},
            {"band 2, one kopeck above", "100000,01", false, u"4000 рублей"_s},
            {"band 2", "100010", false, u"4000 рублей 30 копеек"_s},
            {"band 2, court order", "100010", true, u"2000 рублей 15 копеек"_s},
            {"band 2, three decimals", "150000,005", false, u"5500 рублей"_s},
            {"band 2 top", "300000", false, u"10000 рублей"_s},
            {"band 3, one kopeck above", "300000,01", false, u"10000 рублей"_s},
            {"band 3 top", "500000", false, u"15000 рублей"_s},
            {"band 4 top", "1000000", false, u"25000 рублей"_s},
            {"band 4 top, court order", "1000000", true, u"12500 рублей"_s},
            {"band 5, one kopeck above", "1000000,01", false, u"25000 рублей"_s},
            {"band 5 top", "3000000", false, u"45000 рублей"_s},
            {"band 6, one kopeck above", "3000000,01", false, u"45000 рублей"_s},
            {"band 6 top", "8000000", false, u"80000 рублей"_s},
            {"band 7, one kopeck above", "8000000,01", false, u"80000 рублей"_s},
            {"band 7 top", "24000000", false, u"136000 рублей"_s},
            {"band 8 top", "50000000", false, u"214000 рублей"_s},
            {"band 8 top, court order", "50000000", true, u"107000 рублей"_s},
            {"band 9, one kopeck above", "50000000,01", false, u"214000 рублей"_s},
            {"band 9", "60000000", false, u"234000 рублей"_s},
            {"band 9, midway", "75000000", false, u"264000 рублей"_s},
            {"band 9 top", "100000000", false, u"314000 рублей"_s},
            {"band 9 top, court order", "100000000", true, u"157000 рублей"_s},
            {"band 10, one kopeck above", "100000000,01", false, u"314000 рублей"_s},

            {"below cap, rounds down", "490666663,33", false, u"899999 рублей 99 копеек"_s},
            {"below cap, rounds up", "490666663,34", false, u"900000 рублей"_s},
            {"just below cap", "490666666,66", false, u"900000 рублей"_s},
            {"just above cap", "490666666,67", false, u"900000 рублей"_s},
            {"far above cap", "1000000000", false, u"900000 рублей"_s},
            {"infinite amount", nines400.constData(), false, u"900000 рублей"_s},
            {"just above cap, court order", "490666666,67", true, u"450000 рублей"_s},
            {"far above cap, court order", "1000000000", true, u"450000 рублей"_s},
            {"infinite amount, court order", nines400.constData(), true, u"450000 рублей"_s},

            // Amounts whose exact fee ends in half a kopeck: the kopeck shown follows
            // from the stored doubles, up or down.
            {"half kopeck 100000,50", "100000,50", false, u"4000 рублей 01 копеек"_s},
            {"half kopeck 100001,50", "100001,50", false, u"4000 рублей 05 копеек"_s},
            {"half kopeck 100016,50", "100016,50", false, u"4000 рублей 49 копеек"_s},
            {"half kopeck 100033,50", "100033,50", false, u"4001 рублей 01 копеек"_s},
            {"half kopeck 300000,20", "300000,20", false, u"10000 рублей 01 копеек"_s},
            {"half kopeck 300000,60", "300000,60", false, u"10000 рублей 01 копеек"_s},
            {"half kopeck 500000,25", "500000,25", false, u"15000 рублей"_s},
            {"half kopeck 1000000,50", "1000000,50", false, u"25000 рублей 01 копеек"_s},
            {"half kopeck 3000005", "3000005", false, u"45000 рублей 04 копеек"_s},
            {"half kopeck 8000030", "8000030", false, u"80000 рублей 10 копеек"_s},
            {"half kopeck 24000005", "24000005", false, u"136000 рублей 02 копеек"_s},
            {"half kopeck 50000002,50", "50000002,50", false, u"214000 рублей 01 копеек"_s},
            {"half kopeck 100000030", "100000030", false, u"314000 рублей 04 копеек"_s},
            {"half kopeck after halving 100001", "100001", true, u"2000 рублей 02 копеек"_s},
            {"half kopeck after halving 100009", "100009", true, u"2000 рублей 13 копеек"_s},

            // Product and sum in plain doubles, with the rate as a double, show the
            // other kopeck here.
            {"extended precision 117239,50", "117239,50", false, u"4517 рублей 19 копеек"_s},
            {"extended precision 150000,50", "150000,50", false, u"5500 рублей 02 копеек"_s},
            {"extended precision 552475,25", "552475,25", false, u"16049 рублей 50 копеек"_s},
            {"extended precision 126827190", "126827190", false, u"354240 рублей 78 копеек"_s},
        });
}

// Runs against the rows of generalCourts_data through the shared column set.
void TstFee::generalCourts()
{
    comparePropertyRow();
}

void TstFee::arbitrationCourt_data()
{
    // At arbitration any positive amount up to 100000 gives 10000, and band 2 adds 5 per cent of
    // the excess, so 1000000 gives 10000 + 45000 = 55000. A court order halves the fee but not
    // below 8000: 220000 gives 16000, halved exactly to the floor, and 240000 gives 17000, halved
    // to 8500. An amount of 0 gets no floor. The fee stops at 10000000 from 1905000000 upward,
    // halved to 5000000 for a court order.
    addPropertyRows({Court::Arbitration},
        {
            {"amount 0", "0,00", false, u"0 рублей"_s},
            {"amount 0, court order gets no floor", "0,00", true, u"0 рублей"_s},
            {"band 1, one kopeck", "0,01", false, u"10000 рублей"_s},
            {"band 1, one kopeck below top", "99999,99", false, u"10000 рублей"_s},
            {"band 1 top", "100000", false, u"10000 рублей"_s},
            {"band 2, tenth of a kopeck above", "100000,001", false, u"10000 рублей"_s},
            {"band 2, one kopeck above", "100000,01", false, u"10000 рублей"_s},
            {"band 2, two kopecks above", "100000,02", false, u"10000 рублей"_s},
            {"band 2 top", "1000000", false, u"55000 рублей"_s},
            {"band 3, one kopeck above", "1000000,01", false, u"55000 рублей"_s},
            {"band 3 top", "10000000", false, u"325000 рублей"_s},
            {"band 4, one kopeck above", "10000000,01", false, u"325000 рублей"_s},
            {"band 4 top", "50000000", false, u"725000 рублей"_s},
            {"band 5, one kopeck above", "50000000,01", false, u"725000 рублей"_s},

            {"exactly at cap", "1905000000", false, u"10000000 рублей"_s},
            {"one kopeck above cap", "1905000000,01", false, u"10000000 рублей"_s},
            {"one rouble above cap", "1905000001", false, u"10000000 рублей"_s},
            {"infinite amount", nines400.constData(), false, u"10000000 рублей"_s},

            {"court order floor, one kopeck", "0,01", true, u"8000 рублей"_s},
            {"court order floor, band 1 top", "100000", true, u"8000 рублей"_s},
            {"court order floor, band 2", "150000", true, u"8000 рублей"_s},
            {"court order floor, last kopeck", "219999,99", true, u"8000 рублей"_s},
            {"court order, half equals floor", "220000", true, u"8000 рублей"_s},
            {"court order, half just above floor", "220000,01", true, u"8000 рублей"_s},
            {"court order, half above floor", "240000", true, u"8500 рублей"_s},
            {"court order, band 2 top", "1000000", true, u"27500 рублей"_s},
            {"court order at cap", "1905000000", true, u"5000000 рублей"_s},
            {"court order above cap", "1905000001", true, u"5000000 рублей"_s},
            {"court order, infinite amount", nines400.constData(), true, u"5000000 рублей"_s},

            // Amounts whose exact fee ends in half a kopeck: the kopeck shown follows
            // from the stored doubles, up or down.
            {"half kopeck 100000,10", "100000,10", false, u"10000 рублей 01 копеек"_s},
            {"half kopeck 100000,30", "100000,30", false, u"10000 рублей 01 копеек"_s},
            {"half kopeck 100000,50", "100000,50", false, u"10000 рублей 02 копеек"_s},
            {"half kopeck 100000,90", "100000,90", false, u"10000 рублей 05 копеек"_s},
            {"half kopeck 1000000,50", "1000000,50", false, u"55000 рублей 01 копеек"_s},
            {"half kopeck 10000000,50", "10000000,50", false, u"325000 рублей 01 копеек"_s},
            {"half kopeck 50000001", "50000001", false, u"725000 рублей 01 копеек"_s},
            {"half kopeck 50000013", "50000013", false, u"725000 рублей 06 копеек"_s},
            {"half kopeck after halving 220000,20", "220000,20", true, u"8000 рублей 01 копеек"_s},

            // Product and sum in plain doubles, with the rate as a double, show the
            // other kopeck here.
            {"extended precision 500000,10", "500000,10", false, u"30000 рублей"_s},
            {"extended precision 1904999999", "1904999999", false, u"9999999 рублей 99 копеек"_s},
        });
}

void TstFee::arbitrationCourt()
{
    comparePropertyRow();
}

void TstFee::capIsExact_data()
{
    // unroundedFee is the fee before rounding to kopecks, so its bit pattern shows whether the cap
    // was applied.
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<Court>("court");
    QTest::addColumn<double>("fee");

    // Rounding to kopecks hides these: the cap test is strict and made before the double store.
    QTest::newRow("general, just below cap")
        << "490666666,66"_ba << Court::General << 0x1.b773ffffeb075p+19;
    // Just above the cap the fee is exactly 900000; just below it, the value stays a hair under
    // 900000 instead of being clamped.
    QTest::newRow("general, just above cap") << "490666666,67"_ba << Court::General << 900000.0;
    // Exactly at the arbitration cap the fee already equals 10000000, and a kopeck above it stays
    // there.
    QTest::newRow("arbitration, exactly at cap")
        << "1905000000"_ba << Court::Arbitration << 10000000.0;
    QTest::newRow("arbitration, just above cap")
        << "1905000000,01"_ba << Court::Arbitration << 10000000.0;
}

void TstFee::capIsExact()
{
    QFETCH(QByteArray, amount);
    QFETCH(Court, court);
    QFETCH(double, fee);

    // The property part does not depend on the party, so a natural party stands for both.
    QCOMPARE(hexFloat(zorvek::unroundedFee(input(amount, Party::Natural, court))), hexFloat(fee));
}

void TstFee::bandKopecks_data()
{
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<Party>("party");
    QTest::addColumn<Court>("court");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("withDoubleRate");

    // Each row holds the correct line and the line a rate held as a double would give, so a
    // failure can say which mistake was made.
    struct Row
    {
        const char *name;
        const char *amount;
        Party party;
        Court court;
        QString expected;
        QString withDoubleRate; // what the line shows if the band's rate is held as a double
    };
    // Two amounts in each band with a rate, each with an exact fee of half a kopeck, so the
    // kopeck shown rests on the 80-bit rate. Figures from an implementation written apart
    // from this one.
    const Row table[] = {
        {"333.19 band 2, natural", "156964,50", Party::Natural, Court::General,
            u"5708 рублей 94 копеек"_s, u"5708 рублей 93 копеек"_s},
        {"333.19 band 2, legal", "212046,50", Party::Legal, Court::General,
            u"7361 рублей 40 копеек"_s, u"7361 рублей 39 копеек"_s},
        {"333.19 band 3, natural", "482552,60", Party::Natural, Court::General,
            u"14563 рублей 81 копеек"_s, u"14563 рублей 82 копеек"_s},
        {"333.19 band 3, legal", "473207,00", Party::Legal, Court::General,
            u"14330 рублей 17 копеек"_s, u"14330 рублей 18 копеек"_s},
        {"333.19 band 4, natural", "885577,25", Party::Natural, Court::General,
            u"22711 рублей 54 копеек"_s, u"22711 рублей 55 копеек"_s},
        {"333.19 band 4, legal", "915689,75", Party::Legal, Court::General,
            u"23313 рублей 79 копеек"_s, u"23313 рублей 80 копеек"_s},
        {"333.19 band 5, natural", "2375471,50", Party::Natural, Court::General,
            u"38754 рублей 71 копеек"_s, u"38754 рублей 72 копеек"_s},
        {"333.19 band 5, legal", "1389229,50", Party::Legal, Court::General,
            u"28892 рублей 29 копеек"_s, u"28892 рублей 30 копеек"_s},
        {"333.19 band 6, natural", "6378615,00", Party::Natural, Court::General,
            u"68650 рублей 30 копеек"_s, u"68650 рублей 31 копеек"_s},
        {"333.19 band 6, legal", "4866745,00", Party::Legal, Court::General,
            u"58067 рублей 21 копеек"_s, u"58067 рублей 22 копеек"_s},
        {"333.19 band 7, natural", "14825230,00", Party::Natural, Court::General,
            u"103888 рублей 30 копеек"_s, u"103888 рублей 31 копеек"_s},
        {"333.19 band 7, legal", "20767730,00", Party::Legal, Court::General,
            u"124687 рублей 05 копеек"_s, u"124687 рублей 06 копеек"_s},
        {"333.19 band 8, natural", "40626495,00", Party::Natural, Court::General,
            u"185879 рублей 48 копеек"_s, u"185879 рублей 49 копеек"_s},
        {"333.19 band 8, legal", "46316995,00", Party::Legal, Court::General,
            u"202950 рублей 98 копеек"_s, u"202950 рублей 99 копеек"_s},
        {"333.19 band 9, natural", "94428422,50", Party::Natural, Court::General,
            u"302856 рублей 84 копеек"_s, u"302856 рублей 85 копеек"_s},
        {"333.19 band 9, legal", "84453547,50", Party::Legal, Court::General,
            u"282907 рублей 09 копеек"_s, u"282907 рублей 10 копеек"_s},
        {"333.19 band 10, natural", "279149210,00", Party::Natural, Court::General,
            u"582723 рублей 81 копеек"_s, u"582723 рублей 82 копеек"_s},
        {"333.19 band 10, legal", "363622710,00", Party::Legal, Court::General,
            u"709434 рублей 06 копеек"_s, u"709434 рублей 07 копеек"_s},
        {"333.21 band 2, natural", "829827,70", Party::Natural, Court::Arbitration,
            u"46491 рублей 38 копеек"_s, u"46491 рублей 39 копеек"_s},
        {"333.21 band 2, legal", "598342,10", Party::Legal, Court::Arbitration,
            u"34917 рублей 10 копеек"_s, u"34917 рублей 11 копеек"_s},
        {"333.21 band 3, natural", "3415045,50", Party::Natural, Court::Arbitration,
            u"127451 рублей 37 копеек"_s, u"127451 рублей 36 копеек"_s},
        {"333.21 band 3, legal", "8400342,50", Party::Legal, Court::Arbitration,
            u"277010 рублей 28 копеек"_s, u"277010 рублей 27 копеек"_s},
        {"333.21 band 4, natural", "44550794,50", Party::Natural, Court::Arbitration,
            u"670507 рублей 94 копеек"_s, u"670507 рублей 95 копеек"_s},
        {"333.21 band 4, legal", "41900106,50", Party::Legal, Court::Arbitration,
            u"644001 рублей 06 копеек"_s, u"644001 рублей 07 копеек"_s},
        {"333.21 band 5, natural", "1623345933,00", Party::Natural, Court::Arbitration,
            u"8591729 рублей 66 копеек"_s, u"8591729 рублей 67 копеек"_s},
        {"333.21 band 5, legal", "926963729,00", Party::Legal, Court::Arbitration,
            u"5109818 рублей 64 копеек"_s, u"5109818 рублей 65 копеек"_s},
    };
    for (const Row &row : table) {
        QTest::newRow(row.name) << QByteArray(row.amount) << row.party << row.court << row.expected
                                << row.withDoubleRate;
    }
}

void TstFee::bandKopecks()
{
    QFETCH(QByteArray, amount);
    QFETCH(Party, party);
    QFETCH(Court, court);
    QFETCH(QString, expected);
    QFETCH(QString, withDoubleRate);

    // The double-rate line is checked first, so its failure message names the cause instead of
    // only showing two kopeck figures.
    const QString line = shown(input(amount, party, court));
    if (line == withDoubleRate)
        QFAIL("the band's rate is held as a double, not as the 80-bit value nearest its decimal");
    // Any other wrong line fails here, with both lines shown.
    QCOMPARE(line, expected);
}

void TstFee::singleClaim_data()
{
    QTest::addColumn<int>("claim"); // Claim's size_t base has no QDataStream operators
    QTest::addColumn<Party>("party");
    QTest::addColumn<Court>("court");
    QTest::addColumn<int>("duty");

    // Four duties per box: one for each party, at general or peace courts and at arbitration.
    struct Row
    {
        Claim claim;
        const char *name;
        int naturalGeneral;
        int naturalArbitration;
        int legalGeneral;
        int legalArbitration;
    };
    // Window order; 0 where the box adds nothing.
    const Row table[] = {
        {Claim::rbrak, "rbrak", 5000, 0, 0, 0},
        {Claim::npo, "npo", 3000, 15000, 20000, 50000},
        {Claim::admisk, "admisk", 3000, 10000, 15000, 50000},
        {Claim::osd, "osd", 3000, 30000, 3000, 30000},
        {Claim::zpp, "zpp", 2000, 5000, 15000, 25000},
        {Claim::ppoo, "ppoo", 10000, 30000, 10000, 30000},
        {Claim::alim, "alim", 150, 0, 0, 0},
        {Claim::akg_sp, "akg_sp", 3000, 10000, 15000, 30000},
        {Claim::ag, "ag", 1500, 0, 1500, 0},
        {Claim::kg, "kg", 5000, 20000, 20000, 50000},
    };
    // Peace courts use the general figures; only arbitration chooses its own column, as the
    // arbitration flag below shows.
    for (const Row &row : table) {
        for (Court court : {Court::General, Court::Peace, Court::Arbitration}) {
            const bool arbitration = court == Court::Arbitration;
            QTest::addRow("%s, %s, natural", row.name, courtName(court))
                << int(row.claim) << Party::Natural << court
                << (arbitration ? row.naturalArbitration : row.naturalGeneral);
            QTest::addRow("%s, %s, legal", row.name, courtName(court))
                << int(row.claim) << Party::Legal << court
                << (arbitration ? row.legalArbitration : row.legalGeneral);
        }
    }
}

void TstFee::singleClaim()
{
    QFETCH(int, claim);
    QFETCH(Party, party);
    QFETCH(Court, court);
    QFETCH(int, duty);

    // Checked twice: against the library's duty table directly, and through calculate with amount
    // 0. With amount 0 no property part is added, so the line is the duty in whole roubles, for
    // example 5000 for rbrak at a general court for a natural party.
    QCOMPARE(zorvek::fixedDuty(Claim(claim), party, court), duty);
    QCOMPARE(shown(input("0,00"_ba, party, court, false, claims({Claim(claim)}))), rubles(duty));
}

void TstFee::combinedClaims_data()
{
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<Party>("party");
    QTest::addColumn<Court>("court");
    QTest::addColumn<bool>("courtOrder");
    QTest::addColumn<Claims>("ticked");
    QTest::addColumn<QString>("expected");

    // With amount 0 a court order neither halves nor floors anything.
    for (bool courtOrder : {false, true}) {
        const char *proceedings = courtOrder ? "court order" : "action";
        for (Court court : {Court::General, Court::Peace, Court::Arbitration}) {
            const bool arbitration = court == Court::Arbitration;
            // The duties of rbrak, npo and alim add up. A natural party pays 5000 + 3000 + 150 =
            // 8150 at a general court and 0 + 15000 + 0 = 15000 at arbitration. A legal party pays
            // only npo's 20000 and 50000.
            QTest::addRow("combinable, amount 0, %s, %s, natural", proceedings, courtName(court))
                << "0,00"_ba << Party::Natural << court << courtOrder << combinable
                << rubles(arbitration ? 15000 : 8150);
            QTest::addRow("combinable, amount 0, %s, %s, legal", proceedings, courtName(court))
                << "0,00"_ba << Party::Legal << court << courtOrder << combinable
                << rubles(arbitration ? 50000 : 20000);
        }
    }

    // The court order changes the property part only; the duties come after it in full.
    QTest::newRow("combinable, 100000, court order, general, natural")
        << "100000"_ba << Party::Natural << Court::General << true << combinable << rubles(10150);
    // At arbitration the halved 5000 is raised to the 8000 floor before the 15000 of duties is
    // added: 23000.
    QTest::newRow("combinable, 100000, court order, arbitration, natural")
        << "100000"_ba << Party::Natural << Court::Arbitration << true << combinable
        << rubles(23000);
    // For a legal party, 4000 halved to 2000 plus npo's 20000 gives 22000; at arbitration the
    // floor gives 8000 + 50000 = 58000.
    QTest::newRow("combinable, 100000, court order, general, legal")
        << "100000"_ba << Party::Legal << Court::General << true << combinable << rubles(22000);
    QTest::newRow("combinable, 100000, court order, arbitration, legal")
        << "100000"_ba << Party::Legal << Court::Arbitration << true << combinable << rubles(58000);
    // npo alone with a court order at a general court: 2000 + 3000 = 5000.
    QTest::newRow("npo, 100000, court order, general, natural")
        << "100000"_ba << Party::Natural << Court::General << true << claims({Claim::npo})
        << rubles(5000);
    QTest::newRow("npo, 100000, court order, arbitration, natural")
        << "100000"_ba << Party::Natural << Court::Arbitration << true << claims({Claim::npo})
        << rubles(23000);
    QTest::newRow("npo, 100000, court order, general, legal")
        << "100000"_ba << Party::Legal << Court::General << true << claims({Claim::npo})
        << rubles(22000);
    // Amount 0 with a court order gets no floor, so only the 3000 or 15000 duty remains.
    QTest::newRow("npo, amount 0, court order, general, natural")
        << "0,00"_ba << Party::Natural << Court::General << true << claims({Claim::npo})
        << rubles(3000);
    QTest::newRow("npo, amount 0, court order, arbitration, natural")
        << "0,00"_ba << Party::Natural << Court::Arbitration << true << claims({Claim::npo})
        << rubles(15000);

    // kg's duty adds to a full property part: 4000 + 5000 = 9000.
    QTest::newRow("kg with an amount, general, natural")
        << "100000"_ba << Party::Natural << Court::General << false << claims({Claim::kg})
        << rubles(9000);
    QTest::newRow("rbrak and alim, general, natural")
        << "0,00"_ba << Party::Natural << Court::General << false
        << claims({Claim::rbrak, Claim::alim}) << rubles(5150);
    // Both boxes add nothing for a natural party at arbitration, nor for a legal party at a
    // general court, so the fee is 0.
    QTest::newRow("rbrak and alim, arbitration, natural")
        << "0,00"_ba << Party::Natural << Court::Arbitration << false
        << claims({Claim::rbrak, Claim::alim}) << rubles(0);
    QTest::newRow("rbrak and alim, general, legal")
        << "0,00"_ba << Party::Legal << Court::General << false
        << claims({Claim::rbrak, Claim::alim}) << rubles(0);

    // Every bit is set, so every box is ticked. Without a party the whole fee is 0 at every court,
    // despite the amount and the court order.
    const Claims all = Claims().set();
    for (Court court : {Court::General, Court::Peace, Court::Arbitration}) {
        QTest::addRow("no party, every box, %s", courtName(court))
            << "100000"_ba << Party::None << court << true << all << rubles(0);
    }
}

void TstFee::combinedClaims()
{
    QFETCH(QByteArray, amount);
    QFETCH(Party, party);
    QFETCH(Court, court);
    QFETCH(bool, courtOrder);
    QFETCH(Claims, ticked);
    QFETCH(QString, expected);

    // Runs the whole chain, so a row fails if the property part, the halving, the floor or any
    // duty is off.
    QCOMPARE(shown(input(amount, party, court, courtOrder, ticked)), expected);
}

void TstFee::dutiesAddKgBeforeAg()
{
    // Each addition rounds once, so the order of the duties can move the last bit of a
    // fractional fee. Of the boxes the window lets one tick together, npo and rbrak land on the
    // same double in either order, so kg and ag, which the library still sums, pin the order.
    const double propertyPart = 0x1.f400113404ea5p+11; // the stored property part of 100000,07
    // Each addition rounds once. The QVERIFY makes sure the two orders really differ, or the
    // comparison below could not tell them apart.
    const double kgFirst = (propertyPart + 20000) + 1500;
    const double agFirst = (propertyPart + 1500) + 20000;
    QVERIFY(kgFirst != agFirst);

    const FeeInput in = input(
        "100000,07"_ba, Party::Legal, Court::General, false, claims({Claim::kg, Claim::ag}));
    // The library's unrounded fee must match the kg-first sum bit for bit, using a legal party's
    // duties at a general court: 20000 for kg and 1500 for ag.
    QCOMPARE(hexFloat(zorvek::unroundedFee(in)), hexFloat(kgFirst));
}

QTEST_MAIN(TstFee)
#include "tst_fee.moc"
