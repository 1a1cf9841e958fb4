/*
 * Checks how ProgramDirectory::choose picks the program's data directory and help file from the
 * executable's folder and an environment lookup passed in as a function. Each row builds a
 * temporary usr/bin folder. Beside it the row puts a Data directory, a plain file named Data, or
 * nothing. The lookup reads a fixed hash instead of the process environment. Expected paths use
 * "@" for the bin folder and are cleaned before they are compared.
 */
#include "ProgramDirectory.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace Qt::StringLiterals;

class TstProgramDirectory : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("beside");   // what lies beside the executable: "Data/", "Data" (a file) or nothing
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("path");     // "@" stands for the executable's folder
        QTest::addColumn<QString>("helpFile");

        QTest::newRow("build or unpacked folder with Data/")
            << u"Data/"_s << u"/xdg"_s << false << u"@"_s << u"@/kasse.hlp"_s;
        QTest::newRow("installed, XDG_DATA_HOME set")
            << QString() << u"/xdg"_s << true << u"/xdg/vuno-kassenbuch"_s << u"@/../share/vuno-kassenbuch/kasse.hlp"_s;
        QTest::newRow("installed, XDG_DATA_HOME unset")
            << QString() << QString() << true << u"/home/anna/.local/share/vuno-kassenbuch"_s
            << u"@/../share/vuno-kassenbuch/kasse.hlp"_s;
        // A relative XDG_DATA_HOME such as "daten" falls back to HOME/.local/share, exactly like
        // an unset one.
        QTest::newRow("installed, relative XDG_DATA_HOME is ignored")
            << QString() << u"daten"_s << true << u"/home/anna/.local/share/vuno-kassenbuch"_s
            << u"@/../share/vuno-kassenbuch/kasse.hlp"_s;
        // Only a directory counts: a regular file named Data beside the executable still yields
        // the installed layout.
        QTest::newRow("a file named Data is no data directory")
            << u"Data"_s << QString() << true << u"/home/anna/.local/share/vuno-kassenbuch"_s
            << u"@/../share/vuno-kassenbuch/kasse.hlp"_s;
    }

    void choice()
    {
        QFETCH(QString, beside);
        QFETCH(QString, xdgDataHome);
        QFETCH(bool, installed);
        QFETCH(QString, path);
        QFETCH(QString, helpFile);
        // All folders live under a temporary root, so each row starts from an empty tree that is
        // removed when root goes out of scope.
        QTemporaryDir root;
        const QString bin = root.filePath(u"usr/bin"_s);
        QVERIFY(QDir().mkpath(bin));
        if (beside == u"Data/"_s)
            QVERIFY(QDir(bin).mkdir(u"Data"_s));
        else if (beside == u"Data"_s)
            QVERIFY(QFile(QDir(bin).filePath(u"Data"_s)).open(QIODevice::WriteOnly));
        // The unset row stores a null QString here, so the lookup hands choose an empty value for
        // XDG_DATA_HOME.
        const QHash<QString, QString> environment{{u"HOME"_s, u"/home/anna"_s}, {u"XDG_DATA_HOME"_s, xdgDataHome}};

        const ProgramDirectory chosen =
            ProgramDirectory::choose(bin, [&](const QString &name) { return environment.value(name); });

        // cleanPath collapses the "/../" of the installed help path, e.g.
        // <root>/usr/bin/../share/... becomes <root>/usr/share/..., so choose must return the
        // cleaned form too.
        const auto expand = [&](QString text) { return QDir::cleanPath(text.replace(u"@"_s, bin)); };
        QCOMPARE(chosen.isInstalled(), installed);
        QCOMPARE(chosen.path(), expand(path));
        QCOMPARE(chosen.helpFile(), expand(helpFile));
    }

    // Tests and tools pass a program directory of their own: its help file is the one inside it.
    void anyOtherDirectoryHasItsHelpFileInside()
    {
        QCOMPARE(ProgramDirectory::helpFileFor(u"/tmp/probe"_s), u"/tmp/probe/kasse.hlp"_s);
    }
};

QTEST_MAIN(TstProgramDirectory)
#include "tst_programdirectory.moc"
