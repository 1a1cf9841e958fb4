/*
 * Runs three fixed-seed fuzz loops over the report engine. The first mutates the XML of the
 * templates in the corpus folder. The second mutates prepared-report files, and the third builds
 * random expressions and puts them in a minimal template. Each case that loads is prepared against
 * the in-memory Datasets, then passed to useReport, which paints at most two pages and exports
 * text. A kb::Error from reading or preparing is caught and the case is skipped. Each loop counts
 * the cases that produced a non-empty report and requires a minimum share, so input the engine
 * always rejects makes the slot fail.
 */
#include "FrpFile.h"
#include "Mutator.h"
#include "PageRenderer.h"
#include "ReportTestSupport.h"
#include "TemplateFile.h"
#include "TestFiles.h"
#include "TextExport.h"

#include "Errors.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace kb::report;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// The templates mutated: the standard ones and every hostile template found so far. A template
// that once crashed the engine goes into this folder and is replayed by every run.
const QString Corpus = QStringLiteral(KB_FUZZ_CORPUS);

// Caps the number of cases so each slot ends. With five corpus files, for example, the template
// loop runs 5 × 40 = 200 cases.
constexpr int TemplateCases = 40; // per corpus file
constexpr int ReportCases = 300;
constexpr int ExpressionCases = 600;

// Mostly numbers a template may hold, and some it must not.
const QList<QByteArray> InterestingNumbers = {"0", "1", "5", "20", "50", "150", "300", "0.0001", "-1", "1e9", "-1e9",
                                              "nan", "inf", "1e308", "99999999999999999999", "x"};

// The rows the templates read: every field any of the standard templates names, a few bookings.
class Datasets
{
public:
    // Members are built before this body runs, so every dataset exists when it is registered. The
    // booking rows go in under three names, and single-row datasets cover company, period and
    // reconciliation.
    Datasets()
        : m_rows(fields(), rows()),
          m_company({u"Firma"_s, u"Strasse"_s, u"PLZ"_s, u"Ort"_s, u"Print1"_s},
                    {{Value(u"Beispielfirma"_s), Value(u"Weg 1"_s), Value(u"12345"_s), Value(u"Ort"_s), Value(u"01.03.2007 bis 31.03.2007"_s)}}),
          m_period({u"Von"_s, u"Bis"_s, u"Anfangsbestand"_s},
                   {{Value(QDate(2007, 3, 1)), Value(QDate(2007, 3, 31)), Value(Money::fromUnits(1000000))}}),
          m_reconciliation({u"Gezaehlt"_s, u"Kassenbestand"_s, u"Bestandsdatum"_s, u"Differenz"_s, u"Ergebnis"_s},
                           {{Value(Money::fromUnits(10)), Value(Money::fromUnits(20)), Value(QDate(2007, 3, 31)),
                             Value(Money::fromUnits(-10)), Value(u"Fehlbetrag"_s)}})
    {
        // All three main-dataset names share one row set, so a template reading frDBDataSet2 or
        // frDBDataSet3 sees the same twelve bookings as frDBDataSet1.
        for (const char *name : {"frDBDataSet1", "frDBDataSet2", "frDBDataSet3"})
            registry.add(QString::fromLatin1(name), m_rows);
        registry.add(u"Firma"_s, m_company);
        registry.add(u"Zeitraum"_s, m_period);
        registry.add(u"Abgleich"_s, m_reconciliation);
    }

    DatasetRegistry registry;

private:
    static QStringList fields()
    {
        // Splitting one space-separated string gives the booking fields. The coin columns are
        // appended after them, and rows() relies on this same order.
        QStringList names = u"Datum BelegNr Buchungsbetrag UMSTinProzent UMSTinEURO Nettobuchungsbetrag Zeilenbestand "
                            "Text Kontoname KontoID Minuskonto lfdNr Konto KontoNr Gruppe GruppenNr KassenName "
                            "Bemerkung Summe"_s.split(u' ');
        // These names start with a digit, so rows() fills them with integers.
        for (const char *coin : {"1_Cent", "2_Cent", "5_Cent", "10_Cent", "20_Cent", "50_Cent", "1_Euro", "2_Euro", "5_Euro",
                                 "10_Euro", "20_Euro", "50_Euro", "100_Euro", "200_Euro", "500_Euro"})
            names << QString::fromLatin1(coin);
        return names;
    }

    // Builds twelve rows with one value per field, in fields() order, and the field name chooses
    // the type. For i = 4: Datum is 5 March 2007 and Minuskonto is false (4 % 3 = 1).
    // Buchungsbetrag is Money of 12345 × 5 = 61725 units, KontoNr is 4 % 7 = 4, and Text is "Text
    // 4" (4 % 5 = 4).
    static std::vector<std::vector<Value>> rows()
    {
        std::vector<std::vector<Value>> out;
        for (int i = 0; i < 12; ++i) {
            std::vector<Value> row;
            for (const QString &field : fields()) {
                // The tests run in order, so a field that fits several rules takes the first one.
                // Each field ending in Nr or ID gets an integer, and Konto or Bemerkung get text.
                if (field == u"Datum"_s)
                    row.emplace_back(QDate(2007, 3, 1 + i % 28));
                else if (field == u"Minuskonto"_s)
                    row.emplace_back(i % 3 == 0);
                else if (field.contains(u"betrag"_s) || field == u"UMSTinEURO"_s || field == u"Zeilenbestand"_s || field == u"Summe"_s)
                    row.emplace_back(Money::fromUnits(12345 * (i + 1)));
                else if (field.at(0).isDigit() || field.endsWith(u"Nr"_s) || field.endsWith(u"ID"_s))
                    row.emplace_back(qint64(i % 7));
                else
                    row.emplace_back(u"%1 %2"_s.arg(field).arg(i % 5));
            }
            out.push_back(std::move(row));
        }
        return out;
    }

    // These are declared after registry, so they are built after it. Registering them waits for
    // the constructor body.
    MemoryDataset m_rows, m_company, m_period, m_reconciliation;
};

// What a user does with a prepared report: look at its first pages and export it as text. True
// when there was a page to use.
bool useReport(const PreparedReport &report)
{
    // Painting at most the first two pages keeps each case cheap, even when a mutation produces
    // hundreds of pages.
    for (size_t page = 0; page < std::min<size_t>(report.pages.size(), 2); ++page) {
        // With 1000 dots per metre, one pixel is one millimetre, so 210 × 297 pixels covers an A4
        // page.
        QImage image(210, 297, QImage::Format_RGB32);
        image.setDotsPerMeterX(1000); // 25 dpi: every item is drawn, cheaply
        image.setDotsPerMeterY(1000);
        QPainter painter(&image);
        PageRenderer::paint(painter, report, report.pages[page]);
    }
    // The exported text is discarded. The case only has to finish.
    TextExport::text(report);
    // Callers add this to an int, so a used report counts 1 and any other counts 0.
    return !report.isEmpty();
}

// A refused preparation becomes an empty, default-built report. The case still goes through
// useReport but is not counted.
PreparedReport prepareOrNothing(const ReportTemplate &t, const Datasets &datasets)
{
    try {
        return prepare(t, datasets.registry, u"frDBDataSet1"_s);
    } catch (const Error &) {
        return {};
    }
}

// A random expression of the language: mostly well-formed, sometimes with a piece out of place,
// now and then nested deep.
class ExpressionMaker
{
public:
    explicit ExpressionMaker(Mutator &mutator) : m_mutator(mutator) {}

    // Builds one expression from level 0. It may then insert a junk token anywhere, including at
    // the very end (below(size + 1)). It may also wrap the text in a repeated prefix. Only the
    // prefixes ending in '(' get closing parentheses. For example, depth 3 with "ABS(" gives
    // "ABS(ABS(ABS(" + text + ")))", while "-" or "not " stack unary operators.
    QString make()
    {
        QString text = expression(0);
        if (m_mutator.chance(10))
            text.insert(m_mutator.below(int(text.size()) + 1), m_mutator.pick(Junk));
        if (m_mutator.chance(5)) {
            // A depth of 0 leaves the text unchanged.
            const int depth = m_mutator.below(600);
            const QString open = m_mutator.pick(QList<QString>{u"("_s, u"-"_s, u"not "_s, u"ABS("_s});
            text = open.repeated(depth) + text + (open.endsWith(u'(') ? QString(depth, u')') : QString());
        }
        return text;
    }

private:
    // A condition joined by and / or, each part a comparison or a sum.
    QString expression(int level)
    {
        // Joins by and / or only below level 2, which keeps conditions short.
        QString text = comparison(level);
        if (level < 2 && m_mutator.chance(20))
            text += m_mutator.pick(QList<QString>{u" and "_s, u" or "_s}) + comparison(level);
        return m_mutator.chance(5) ? u"not ("_s + text + u')' : text;
    }

    QString comparison(int level)
    {
        QString text = sum(level);
        if (m_mutator.chance(20))
            text += u' ' + m_mutator.pick(Comparisons) + u' ' + sum(level);
        return text;
    }

    QString sum(int level)
    {
        QString text = term(level);
        // Below level 3 a sum gets up to three extra terms. Deeper, the bound is 1, so the sum
        // stays a single term.
        for (int more = m_mutator.below(level < 3 ? 4 : 1); more > 0; --more)
            text += u' ' + m_mutator.pick(Operators) + u' ' + term(level);
        return text;
    }

    QString term(int level)
    {
        // From level 4 on, only case 0 is chosen, and it returns a leaf. Every other case recurses
        // with level + 1, so the nesting from this generator is bounded. The switch handles 0 to 4
        // itself, and the remaining value goes to default.
        switch (level < 4 ? m_mutator.below(6) : 0) {
        case 0: return m_mutator.pick(m_mutator.chance(85) ? Numbers : Values);
        case 1: return u'(' + expression(level + 1) + u')';
        case 2: return u'-' + term(level + 1);
        case 3: return m_mutator.pick(Functions) + u'(' + sum(level + 1) + u')';
        case 4:
            return u"IF("_s + expression(level + 1) + u", "_s + sum(level + 1) + u", "_s + sum(level + 1) + u')';
        default:
            // Aggregates never nest. While an aggregate's argument is being built, the flag is
            // set, and a second aggregate falls back to a plain number.
            if (m_inAggregate)
                return m_mutator.pick(Numbers);
            m_inAggregate = true;
            const QString argument = sum(level + 1);
            m_inAggregate = false;
            return m_mutator.pick(Aggregates) + u'(' + argument + u", "_s
                   + m_mutator.pick(QList<QString>{u"report"_s, u"group"_s, u"page"_s, u"running"_s}) + u')';
        }
    }

    // Leaves that read numbers: literals, including the largest 64-bit integer to provoke overflow
    // in sums; booking fields, some qualified by dataset; a quoted coin field; and built-in names.
    static inline const QList<QString> Numbers = {
        u"0"_s, u"1"_s, u"7"_s, u"9223372036854775807"_s, u"0.5"_s, u"1.000001"_s, u"12345678901234"_s,
        u"Buchungsbetrag"_s, u"lfdNr"_s, u"frDBDataSet2.Summe"_s, u"\"1_Cent\""_s, u"Zeitraum.Anfangsbestand"_s,
        u"PAGE"_s, u"PAGES"_s, u"LINE"_s, u"null"_s, u"Minuskonto"_s};
    // Leaves that read text or dates, including an empty string and strings shaped like format
    // specifiers.
    static inline const QList<QString> Values = {u"'a'"_s, u"''"_s, u"'number:2'"_s, u"'date:yyyy'"_s, u"Datum"_s,
                                                 u"Text"_s, u"Firma.Print1"_s, u"Zeitraum.Von"_s, u"DATE"_s, u"NOW"_s};
    static inline const QList<QString> Operators = {u"+"_s, u"-"_s, u"*"_s, u"/"_s, u"&"_s};
    static inline const QList<QString> Comparisons = {u"="_s, u"<>"_s, u"<"_s, u">="_s};
    static inline const QList<QString> Functions = {u"STR"_s, u"ABS"_s, u"LEN"_s, u"YEAR"_s, u"MONTH"_s,
                                                    u"UPPER"_s, u"TRIM"_s, u"ROUND"_s};
    static inline const QList<QString> Aggregates = {u"SUM"_s, u"MIN"_s, u"MAX"_s, u"AVG"_s, u"FIRST"_s, u"LAST"_s};
    // Fragments that break the syntax: unbalanced brackets and quotes, a stray dot or operator,
    // and unknown names.
    static inline const QList<QString> Junk = {u"("_s, u")"_s, u","_s, u"'"_s, u"]"_s, u"["_s, u"."_s, u"+"_s,
                                               u"Unbekannt"_s, u"FOO("_s, u"COUNT(report)"_s};

    Mutator &m_mutator;
    bool m_inAggregate = false;
};

// Repeats a whole object of the template a few times, or many: objects stay well-formed, so the
// copies reach the preparation.
void repeatObject(Mutator &mutator, QByteArray &xml)
{
    // Searches for an object tag of a randomly picked kind from a random offset onward. If none
    // follows, the template stays unchanged.
    const qsizetype start = xml.indexOf(mutator.pick(QList<QByteArray>{"<text ", "<line ", "<rect ", "<chart "}),
                                        mutator.below(int(xml.size())));
    if (start < 0)
        return;
    const qsizetype close = xml.indexOf('>', start);
    // A self-closing tag ends right after its '>'. Any other tag is taken to run to the next
    // "</text>", and 7 is that string's length.
    const qsizetype end = close > 0 && xml.at(close - 1) == '/' ? close + 1 : xml.indexOf("</text>", start) + 7;
    if (end > start)
        xml.insert(end, xml.mid(start, end - start).repeated(1 + mutator.below(mutator.chance(10) ? 500 : 5)));
}

} // namespace

// Seeded, bounded fuzzing of what the report engine reads: mutated templates, mutated prepared
// reports and random expressions. A case may be refused with kb::Error; it must never crash,
// hang or grow without bound. What loads is prepared, drawn and exported, as a user would.
class TstReportFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedTemplates()
    {
        const Datasets datasets;
        Mutator mutator(20240611u);
        const QStringList files = QDir(Corpus).entryList({u"*.frf"_s}, QDir::Files, QDir::Name);
        // The corpus must hold at least the four standard .frf templates.
        QVERIFY(files.size() >= 4);
        // Counts cases that reached a non-empty report. After the loop it must exceed a fifth of
        // all cases: with 5 files, more than 200 / 5 = 40.
        int used = 0;
        for (const QString &name : files) {
            const QByteArray seed = testfiles::readBytes(QDir(Corpus).filePath(name));
            for (int i = 0; i < TemplateCases; ++i) {
                // Each case starts again from the unmutated file, so mutations never pile up
                // across cases.
                QByteArray xml = seed;
                // The first case of each file is the file itself.
                for (int changes = i == 0 ? 0 : 1 + mutator.below(3); changes > 0; --changes) {
                    // below(10) weighs the mutation kinds. Values 0–4 put an interesting number
                    // into an attribute, 5–7 repeat an object, 8 makes a generic mutation and 9
                    // repeats a span.
                    const int kind = mutator.below(10);
                    if (kind < 5)
                        mutator.replaceAttribute(xml, InterestingNumbers);
                    else if (kind < 8)
                        repeatObject(mutator, xml);
                    else if (kind < 9)
                        mutator.mutate(xml);
                    else
                        mutator.repeatSpan(xml);
                }
                ReportTemplate t;
                try {
                    t = TemplateFile::fromXml(xml);
                } catch (const Error &) {
                    // A template the reader refuses skips the case and is not counted.
                    continue;
                }
                used += useReport(prepareOrNothing(t, datasets));
            }
        }
        // Mutations that all fail at the reader would test the reader alone.
        QVERIFY2(used > files.size() * TemplateCases / 5, qPrintable(QString::number(used)));
    }

    // Mutates prepared-report files. The seeds are a stored .frp file plus two reports that are
    // prepared from corpus templates and then saved through FrpFile.
    void mutatedPreparedReports()
    {
        const Datasets datasets;
        QTemporaryDir dir;
        // One path serves twice: first to save each seed and read its bytes back, then to hold
        // each mutated case before FrpFile::load reads it.
        const QString path = dir.filePath(u"bericht.frp"_s);
        QList<QByteArray> seeds{testfiles::readBytes(QStringLiteral(KB_DATA_DIR "/version1.frp"))};
        for (const char *name : {"Kassenbuch.frf", "BarKasse.frf"}) {
            FrpFile::save(prepare(TemplateFile::load(QDir(Corpus).filePath(QString::fromLatin1(name))),
                                  datasets.registry, u"frDBDataSet1"_s),
                          path);
            seeds << testfiles::readBytes(path);
        }
        Mutator mutator(20240612u);
        int used = 0;
        for (int i = 0; i < ReportCases; ++i) {
            QByteArray bytes = mutator.pick(seeds);
            // Chooses between overwrite and mutate, the two ways of changing the bytes.
            if (mutator.chance(70))
                mutator.overwrite(bytes);
            else
                mutator.mutate(bytes);
            testfiles::writeBytes(path, bytes);
            // A kb::Error from loading, or from using the loaded report, ends the case uncounted.
            // Any other exception escapes and fails the test.
            try {
                used += useReport(FrpFile::load(path));
            } catch (const Error &) {
            }
        }
        // Needs more than 300 / 10 = 30 usable reports.
        QVERIFY2(used > ReportCases / 10, qPrintable(QString::number(used)));
    }

    // Each expression goes into a title text object between brackets. A detail band printing
    // Buchungsbetrag makes the one data section iterate the bookings, so running aggregates see
    // rows.
    void randomExpressions()
    {
        const Datasets datasets;
        Mutator mutator(20240613u);
        ExpressionMaker expressions(mutator);
        int used = 0;
        for (int i = 0; i < ExpressionCases; ++i) {
            ReportTemplate t;
            t.title = Band{5, {textObject(u"Feld"_s, 0, 100, u'[' + expressions.make() + u']')}};
            DataSection section;
            section.detail = Band{5, {textObject(u"Zeile"_s, 0, 100, u"[Buchungsbetrag]"_s)}};
            t.data.push_back(section);
            used += useReport(prepareOrNothing(t, datasets));
        }
        // Needs more than 600 / 20 = 30 expressions that produced a report.
        QVERIFY2(used > ExpressionCases / 20, qPrintable(QString::number(used)));
    }
};

QTEST_MAIN(TstReportFuzz)
#include "tst_reportfuzz.moc"
