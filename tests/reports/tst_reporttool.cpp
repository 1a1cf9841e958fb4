/*
 * Runs ReportTool the way a command line would, with the program directory first and then the
 * report name, options and output file, and checks its exit status, its error text and the files
 * it wrote. Output and error streams are captured into strings per call, and each test has a fresh
 * fixture whose data is closed so the tool opens it itself, plus an empty temporary directory that
 * output goes to. Usage errors exit with 2 and print an "Aufruf:" text; other failures exit with
 * ReportTool::Failure; in every failing case the directory must stay empty.
 */
#include "ReportFixture.h"

#include "ReportTool.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

class TstReportTool : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ReportFixture> m_f;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_output, m_errors;

    // Runs the tool on the fixture's program directory (or the one given) and keeps what it said.
    int run(const QStringList &arguments, const QString &programDirectory = {})
    {
        // Cleared first so each call's text stands alone; the streams are destroyed when run
        // returns, flushing their text into the strings.
        m_output.clear();
        m_errors.clear();
        QTextStream out(&m_output);
        QTextStream err(&m_errors);
        return ReportTool(out, err).run(QStringList{programDirectory.isEmpty() ? m_f->path() : programDirectory} + arguments);
    }

    QStringList march(const QString &report, const QString &format, const QString &file) const
    {
        // Positions matter: 0 report, 2 and 4 dates, 6 format, 7 --datei, 8 file; the refusal test
        // replaces entries by these indices.
        return {report, u"--von"_s, u"01.03.2007"_s, u"--bis"_s, u"31.03.2007"_s, u"--format"_s, format, u"--datei"_s, file};
    }

private slots:
    void init()
    {
        m_f = std::make_unique<ReportFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        // The tool opens the data itself, as the program would.
        m_f->data.reset();
    }

    void cleanup()
    {
        m_f.reset();
        m_dir.reset();
        QCOMPARE(ScriptedUiServices::takeLeftOverProblems(), QStringList());
    }

    void writesTheCashBookAsAPdfThatHoldsTheClosingBalance()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString pdf = m_dir->filePath(u"märz.pdf"_s);
        // --firma picks the company whose cash book is printed.
        QCOMPARE(run(march(u"kassenbuch"_s, u"pdf"_s, pdf) + QStringList{u"--firma"_s, u"Beispielfirma"_s}), int(ReportTool::Success));
        QCOMPARE(m_errors, QString());
        QProcess text;
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished());
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext -layout pads columns with spaces, so the regular expression allows any run of
        // them.
        QVERIFY2(extracted.contains(QRegularExpression(u"Endbestand +647,85 €"_s)), qPrintable(extracted));
        QVERIFY(extracted.contains(u"Zeitraum: 01.03.2007 bis 31.03.2007"_s));
    }

    void writesEveryFormatOfTheReports_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("begins");
        QTest::newRow("cash book as text") << u"kassenbuch"_s << u"txt"_s << QByteArray("Beispielfirma");
        QTest::newRow("account overview as RTF") << u"konten"_s << u"rtf"_s << QByteArray("{\\rtf1");
        QTest::newRow("group overview as CSV") << u"gruppen"_s << u"csv"_s << QByteArray("Gruppe;Konto;Kontoname;");
        QTest::newRow("cash book as HTML") << u"kassenbuch"_s << u"htm"_s << QByteArray("<!DOCTYPE html>");
        // An xlsx workbook is a ZIP archive, which begins with "PK".
        QTest::newRow("account overview as workbook") << u"konten"_s << u"xlsx"_s << QByteArray("PK");
    }

    void writesEveryFormatOfTheReports()
    {
        QFETCH(QString, report);
        QFETCH(QString, format);
        QFETCH(QByteArray, begins);
        const QString file = m_dir->filePath(u"bericht."_s + format);
        QCOMPARE(run(march(report, format, file)), int(ReportTool::Success));
        QVERIFY2(testfiles::readBytes(file).startsWith(begins), qPrintable(m_errors));
    }

    void refusesWhatItCannotDoAndWritesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const QString file = u"bericht.pdf"_s;
        // Returns the March cash book arguments with the entry at one index replaced.
        const auto with = [&](int at, const QString &value) {
            QStringList arguments = march(u"kassenbuch"_s, u"pdf"_s, file);
            arguments[at] = value;
            return arguments;
        };
        QTest::newRow("unknown report") << with(0, u"journal"_s) << 2 << u"Unbekannter Bericht: journal"_s;
        QTest::newRow("no date") << with(2, u"31.02.2007"_s) << 2 << u"Das Datum '31.02.2007' ist ungültig."_s;
        QTest::newRow("unknown format") << with(6, u"doc"_s) << 2 << u"Unbekanntes Format: doc"_s;
        // Replacing index 7 turns --datei into --ziel, which the tool rejects.
        QTest::newRow("unknown option") << with(7, u"--ziel"_s) << 2 << u"Unbekannte Angabe: --ziel"_s;
        // Keeping the first seven entries drops --datei and its file.
        QTest::newRow("missing file") << march(u"kassenbuch"_s, u"pdf"_s, file).mid(0, 7) << 2 << u"Es fehlt die Angabe --datei."_s;
        QTest::newRow("unknown company") << march(u"kassenbuch"_s, u"pdf"_s, file) + QStringList{u"--firma"_s, u"Nirgendwo"_s}
                                         << 1 << u"Die Firma Nirgendwo gibt es nicht."_s;
    }

    void refusesWhatItCannotDoAndWritesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        const QDir out(m_dir->path());
        for (QString &argument : arguments) {
            // The bare file name is moved into the temporary directory, so the emptiness check
            // covers whatever the tool might write.
            if (argument == u"bericht.pdf"_s)
                argument = out.filePath(argument);
        }
        QCOMPARE(run(arguments), status);
        QCOMPARE(m_errors.section(u'\n', 0, 0), error);
        // Only usage errors (status 2) append the "Aufruf:" text.
        QCOMPARE(m_errors.contains(u"Aufruf:"_s), status == 2);
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void templateOrFileProblemsNameThePath_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing template") << QByteArray() << u"bericht.pdf"_s << u"Datei <vorlage> kann nicht geöffnet werden."_s;
        QTest::newRow("no template") << QByteArray("kein Bericht") << u"bericht.pdf"_s
                                     << u"Die Vorlage <vorlage> ist keine lesbare Druckvorlage: Unsupported FRF format."_s;
        QTest::newRow("file cannot be created") << QByteArray("-") << u"fehlt/bericht.pdf"_s << u"Datei <datei> kann nicht erstellt werden."_s;
    }

    void templateOrFileProblemsNameThePath()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(QString, target);
        QFETCH(QString, error);
        const QString path = m_f->templatePath(u"Konten.frf"_s);
        // Empty bytes remove the template, "-" leaves it intact, and anything else overwrites it.
        if (templateBytes.isEmpty())
            QVERIFY(QFile::remove(path));
        else if (templateBytes != "-")
            testfiles::writeBytes(path, templateBytes);
        const QString file = m_dir->filePath(target);
        QCOMPARE(run(march(u"konten"_s, u"pdf"_s, file)), int(ReportTool::Failure));
        // Placeholders take the template path in native separators and the file path as passed.
        QCOMPARE(m_errors.trimmed(), error.replace(u"<vorlage>"_s, QDir::toNativeSeparators(path)).replace(u"<datei>"_s, file));
        // Nothing may be created in the directory, not even the missing "fehlt" subdirectory.
        QCOMPARE(testfiles::tree(m_dir->path()), QStringList());
    }

    void aDirectoryWithoutDataIsNoProgramDirectory()
    {
        // The empty temporary directory has no Data directory, so it is rejected as a program
        // directory.
        QCOMPARE(run(march(u"kassenbuch"_s, u"pdf"_s, m_dir->filePath(u"x.pdf"_s)), m_dir->path()), int(ReportTool::Failure));
        QCOMPARE(m_errors.trimmed(), u"Im Programmverzeichnis %1 gibt es kein Verzeichnis Data."_s.arg(QDir::toNativeSeparators(m_dir->path())));
    }
};

QTEST_MAIN(TstReportTool)
#include "tst_reporttool.moc"
