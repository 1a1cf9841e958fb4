/*
 * Checks that the command-line report tool, run with the datev format, writes the same batch as
 * the menu command and refuses the same cases with the same message. Before each test, init
 * creates a program directory with the March bookings, one of them with the voucher number "R 7",
 * and an empty output directory; cleanup frees both. The byte test first runs the menu command
 * inside a running program. It reads the creation stamp from that batch's header and runs
 * ReportTool in-process with its clock fixed at that stamp. The refusal test starts the built tool
 * as a separate process and checks its exit code, its first line of standard error and that it
 * writes no file.
 */
#include "Clock.h"
#include "CodePage1252.h"
#include "DatevFixture.h"
#include "DatevProgram.h"
#include "DatevToolFormat.h"
#include "TestFiles.h"
#include "UiCheck.h"

#include <QAction>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// The same March 2007 period that the menu export receives through march2007Fields, so both
// exports cover the same bookings.
const QStringList march2007Options{u"--von"_s, u"01.03.2007"_s, u"--bis"_s, u"31.03.2007"_s};

} // namespace

// kassenbuch-report … --format datev: the batch of the menu command from a script.
class TstDatevTool : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesTheBytesOfTheMenuCommand();
    void refusesWithTheExportsMessageAndWritesNothing_data();
    void refusesWithTheExportsMessageAndWritesNothing();

private:
    // The batch of March 2007 written by "Datei → DATEV-Export ...".
    QByteArray exportFromTheMenu();
    // Writes the example DATEV settings without a running program, for the refusal rows that need
    // settings to be present.
    void storeExampleSettings() const;

    // Holds the program directory with its bookings; the output directory beside it lets a test
    // check that nothing else was written there.
    std::unique_ptr<ProgramDirectory> m_dir;
    std::unique_ptr<QTemporaryDir> m_out;
};

void TstDatevTool::init()
{
    m_dir = std::make_unique<ProgramDirectory>();
    addMarchBookings(*m_dir, u"R 7"_s);
    m_out = std::make_unique<QTemporaryDir>();
}

void TstDatevTool::cleanup()
{
    // Frees the output directory first, then the program directory, and checks for leftover UI
    // problems only after both are gone.
    m_out.reset();
    m_dir.reset();
    verifyNoUiProblems();
}

void TstDatevTool::storeExampleSettings() const
{
    ScriptedUiServices ui;
    // A data module on the directory with a scripted UI, used only to store the settings; it is
    // destroyed when the method returns.
    TDataForm data(m_dir->path(), ui);
    storeSettings(data, exampleSettings());
}

QByteArray TstDatevTool::exportFromTheMenu()
{
    RunningProgram program(m_dir->path());
    // Stores the settings through the running program's own data module, so the menu command finds
    // them.
    storeSettings(program.data(), exampleSettings());
    ScriptedUiServices &ui = program.ui;
    // Answers the period prompt with the March fields, and the queued file name answers the save
    // dialog.
    expectPeriod(ui, march2007Fields);
    const QString path = m_out->filePath(u"menu.csv"_s);
    ui.fileNames << path;
    // Finds the menu action by its object name and triggers it as a click would.
    program.control<QAction>(u"DATEVExport1"_s)->trigger();
    // Shuts the program down before the written file is read back.
    program.quit();
    return testfiles::readBytes(path);
}

void TstDatevTool::writesTheBytesOfTheMenuCommand()
{
    const QByteArray menu = exportFromTheMenu();
    QVERIFY(!menu.isEmpty());
    // The tool's clock stands at the moment the menu command stamped into its header.
    const QString created = fieldsOf(CodePage1252::decode(menu.left(menu.indexOf('\r')))).at(5);
    // The stamp runs from the four-digit year down to three digits of milliseconds, so the tool's
    // clock repeats the menu's moment exactly.
    const FixedClock clock(QDateTime::fromString(created, u"yyyyMMddHHmmsszzz"_s));
    // Stops here if the stamp does not parse, instead of letting the byte comparison fail for an
    // unrelated reason.
    QVERIFY(clock.now().isValid());

    const QString path = m_out->filePath(u"tool.csv"_s);
    QString output;
    QString errors;
    QTextStream out(&output);
    QTextStream err(&errors);
    // The tool gets the output streams, a single known format and the fixed clock; its arguments
    // are the directory, the report, the period, the company, the format and the target file.
    const int status = ReportTool(out, err, {DatevToolFormat::format()}, clock)
                           .run(QStringList{m_dir->path(), u"kassenbuch"_s} + march2007Options
                                + QStringList{u"--firma"_s, u"Beispielfirma"_s, u"--format"_s, u"datev"_s,
                                              u"--datei"_s, path});
    // Errors are compared before the status, so a failure shows the tool's own message.
    QCOMPARE(errors, QString());
    QCOMPARE(status, int(ReportTool::Success));
    QCOMPARE(testfiles::readBytes(path), menu);
    // The summary names the file with native separators, counts the 2 exported bookings and lists
    // the one adjusted voucher number.
    QCOMPARE(output, u"%1 geschrieben.\n2 Buchungen wurden exportiert.\n1 Belegnummer wurde für das DATEV-Format "
                     "angepasst: „R 7“ → „R7“.\n"_s.arg(QDir::toNativeSeparators(path)));
}

void TstDatevTool::refusesWithTheExportsMessageAndWritesNothing_data()
{
    QTest::addColumn<bool>("withSettings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    // "batch.csv" is a placeholder; the test replaces it with a path inside the output directory.
    const QStringList datev{u"--format"_s, u"datev"_s, u"--datei"_s, u"batch.csv"_s};
    // Without stored settings the run stops with status 1 and points the user to the settings
    // dialog.
    QTest::newRow("no DATEV settings")
        << false << QStringList{u"kassenbuch"_s} + march2007Options + datev << 1
        << u"Für die Firma Beispielfirma sind noch keine DATEV-Einstellungen erfasst. Sie werden im Programm unter "
           "Stammdaten → Firmen → Firma bearbeiten → DATEV-Einstellungen eingetragen."_s;
    // December 2006 to March 2007 crosses the 01.01. start of the financial year, so the batch
    // would mix two years.
    QTest::newRow("a period across two financial years")
        << true << QStringList{u"kassenbuch"_s, u"--von"_s, u"01.12.2006"_s, u"--bis"_s, u"31.03.2007"_s} + datev << 1
        << u"Der Zeitraum vom 01.12.2006 bis 31.03.2007 umfasst zwei Wirtschaftsjahre (das Wirtschaftsjahr beginnt am "
           "01.01.). Ein DATEV-Buchungsstapel enthält nur Buchungen eines Wirtschaftsjahres: Exportieren Sie die Zeit "
           "bis zum 31.12.2006 und die ab dem 01.01.2007 getrennt."_s;
    // A report other than kassenbuch with the datev format is refused with status 2.
    QTest::newRow("an overview as a batch") << true << QStringList{u"konten"_s} + march2007Options + datev << 2
                                            << u"Das Format datev gibt es nur für den Bericht kassenbuch."_s;
}

// Through the program a script calls, so the format is known to it.
void TstDatevTool::refusesWithTheExportsMessageAndWritesNothing()
{
    QFETCH(bool, withSettings);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    // Only rows that need settings store them; the first row checks the message for a company
    // without settings.
    if (withSettings)
        storeExampleSettings();
    // Each row holds the placeholder exactly once, so indexOf finds it.
    arguments.replace(arguments.indexOf(u"batch.csv"_s), m_out->filePath(u"batch.csv"_s));
    QProcess tool;
    // A desktop session has a runtime directory; without one Qt's warning would come first.
    const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    tool.setProcessEnvironment(environment);
    // KB_REPORT_TOOL gives the built tool's path; the program directory is always the first
    // argument.
    tool.start(QStringLiteral(KB_REPORT_TOOL), QStringList{m_dir->path()} + arguments);
    // waitForFinished waits with Qt's default timeout and returns false if the tool has not
    // finished by then.
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), status);
    // Only the first line of standard error is compared, so any further output does not affect the
    // result.
    QCOMPARE(QString::fromUtf8(tool.readAllStandardError()).section(u'\n', 0, 0), error);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    // An empty tree shows that not even a partial batch file was left behind.
    QCOMPARE(testfiles::tree(m_out->path()), QStringList());
}

QTEST_MAIN(TstDatevTool)
#include "tst_datevtool.moc"
