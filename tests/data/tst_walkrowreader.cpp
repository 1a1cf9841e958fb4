/*
 * Checks that a WalkRowReader gives the same outcome whether it reads a row's four values directly
 * or by way of the Field objects, for each form SQLite can store them in. Each data row is a
 * SELECT of literal expressions on an in-memory database, so one statement yields a row whose
 * columns hold integers, reals, text, blobs or NULL exactly as written. Both reads start from a
 * balance of 100 at booking 7, and their outcomes must match each other and the expected flags.
 */
#include "Database.h"
#include "Errors.h"
#include "Statement.h"
#include "WalkRowReader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kb;

class TstWalkRowReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryStoredFormAsTheFieldsDo_data();
    void readsEveryStoredFormAsTheFieldsDo();
};

namespace {

// What reading one row gives: whether its numbers are right and the balance after it, or the
// error that stopped it.
struct Outcome
{
    // Only set when read returns; a read that throws leaves it false.
    bool right = false;
    // Taken even after a throw, so a failing read must leave the same sum on both paths for the
    // outcomes to compare equal.
    qint64 balanceUnits = 0;
    QString error;

    // The defaulted comparison covers all three members, so QCOMPARE checks the error text and the
    // balance as well as the flag.
    bool operator==(const Outcome &) const = default;
};

// QCOMPARE prints a mismatching Outcome with this overload, found by argument-dependent lookup
// because it sits in Outcome's namespace.
char *toString(const Outcome &outcome)
{
    return QTest::toString(u"right=%1 balance=%2 error=%3"_s.arg(outcome.right).arg(outcome.balanceUnits).arg(outcome.error));
}

// Each call gets its own sum starting at 100, so the second read never sees what the first did to
// the balance. Only ConversionError is caught; anything else thrown fails the test.
template <typename Read>
Outcome outcomeOf(Read read)
{
    Outcome outcome;
    // The data rows count from this start: "integers" expects 100 + 12 = 112 with flag 0, and
    // "subtracted" expects 100 − 12.34 = 87.66 with flag 1.
    Money balance = Money::fromInteger(100);
    try {
        outcome.right = read(balance);
    } catch (const ConversionError &error) {
        outcome.error = error.text();
    }
    outcome.balanceUnits = balance.units();
    return outcome;
}

} // namespace

void TstWalkRowReader::readsEveryStoredFormAsTheFieldsDo_data()
{
    // SQL expressions for lfdNr, Zeilenbestand, Buchungsbetrag and Minuskonto of the row read as
    // the 7th booking after a balance of 100; whether it is right; whether reading it fails.
    QTest::addColumn<QString>("lfdNr");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("minus");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("fails");

    QTest::newRow("integers") << u"7"_s << u"112"_s << u"12"_s << u"0"_s << true << false;
    QTest::newRow("reals") << u"7"_s << u"112.34"_s << u"12.34"_s << u"0.0"_s << true << false;
    QTest::newRow("subtracted") << u"7"_s << u"87.66"_s << u"12.34"_s << u"1"_s << true << false;
    QTest::newRow("subtracted, real flag") << u"7"_s << u"87.66"_s << u"12.34"_s << u"1.0"_s << true << false;
    QTest::newRow("wrong number") << u"8"_s << u"112.34"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("wrong balance") << u"7"_s << u"112.35"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("no number") << u"NULL"_s << u"112.34"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("no balance") << u"7"_s << u"NULL"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("number as real") << u"7.0"_s << u"112.34"_s << u"12.34"_s << u"0"_s << true << false;
    // 7.4 rounds to 7, the booking number, so the row is right.
    QTest::newRow("number as real, rounded") << u"7.4"_s << u"112.34"_s << u"12.34"_s << u"0"_s << true << false;
    // Rounding half to even takes 6.5 to 6, not 7, so the row is wrong.
    QTest::newRow("number as real, rounded to even") << u"6.5"_s << u"112.34"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("number as text") << u"'7'"_s << u"112.34"_s << u"12.34"_s << u"0"_s << true << false;
    QTest::newRow("number beyond a double") << u"9007199254740993"_s << u"112"_s << u"12"_s << u"0"_s << false << false;
    QTest::newRow("balance as text") << u"7"_s << u"'112,34'"_s << u"12.34"_s << u"0"_s << true << false;
    // A balance that cannot be read only makes the row wrong, while an amount that cannot be read
    // throws a ConversionError.
    QTest::newRow("balance no number") << u"7"_s << u"'viel'"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("balance a blob") << u"7"_s << u"x'01'"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("balance too large") << u"7"_s << u"1e300"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("balance infinite") << u"7"_s << u"9e999"_s << u"12.34"_s << u"0"_s << false << false;
    QTest::newRow("amount as text") << u"7"_s << u"112.34"_s << u"'12,34'"_s << u"0"_s << true << false;
    QTest::newRow("amount empty") << u"7"_s << u"100"_s << u"NULL"_s << u"0"_s << true << false;
    // With the minus flag set, 100 − 922337203685477 = −922337203685377, which is the stored
    // balance, so the row is right.
    QTest::newRow("amount the largest whole") << u"7"_s << u"-922337203685377"_s << u"922337203685477"_s << u"1"_s << true << false;
    // One more than the largest whole amount above, and reading it throws.
    QTest::newRow("amount beyond money") << u"7"_s << u"0"_s << u"922337203685478"_s << u"0"_s << false << true;
    QTest::newRow("amount no number") << u"7"_s << u"112.34"_s << u"'viel'"_s << u"0"_s << false << true;
    QTest::newRow("amount infinite") << u"7"_s << u"112.34"_s << u"9e999"_s << u"0"_s << false << true;
    QTest::newRow("amount a blob") << u"7"_s << u"112.34"_s << u"x'01'"_s << u"0"_s << false << true;
    QTest::newRow("flag as text") << u"7"_s << u"87.66"_s << u"12.34"_s << u"'Wahr'"_s << true << false;
    QTest::newRow("flag empty") << u"7"_s << u"112.34"_s << u"12.34"_s << u"NULL"_s << true << false;
}

void TstWalkRowReader::readsEveryStoredFormAsTheFieldsDo()
{
    QFETCH(QString, lfdNr);
    QFETCH(QString, balance);
    QFETCH(QString, amount);
    QFETCH(QString, minus);
    QFETCH(bool, right);
    QFETCH(bool, fails);

    const Database db(u":memory:"_s, true);
    // The leading 0 fills the first column, so the four values follow in columns 1 to 4.
    Statement row = db.prepare(u"SELECT 0, %1, %2, %3, %4"_s.arg(lfdNr, balance, amount, minus));
    // The statement must stand on its row before either read.
    QVERIFY(row.step());
    const WalkRowReader reader(Field(u"lfdNr"_s, FieldType::Integer), Field(u"Zeilenbestand"_s, FieldType::Money),
                               Field(u"Buchungsbetrag"_s, FieldType::Money), Field(u"Minuskonto"_s, FieldType::Logical));

    const Outcome direct = outcomeOf([&](Money &sum) { return reader.read(row, 7, sum); });
    const Outcome throughFields = outcomeOf([&](Money &sum) { return reader.readThroughFields(row, 7, sum); });
    QCOMPARE(direct, throughFields);
    QCOMPARE(direct.right, right);
    // A thrown ConversionError shows as error text.
    QCOMPARE(!direct.error.isEmpty(), fails);
}

QTEST_GUILESS_MAIN(TstWalkRowReader)
#include "tst_walkrowreader.moc"
