#include "DataDirectorySetup.h"
#include "StandardTemplates.h"
#include "TemplateFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace Qt::StringLiterals;

class TstStandardTemplates : public QObject
{
    Q_OBJECT

private slots:
    void deliveredAsKeptByTheDesigner_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : StandardTemplates::fileNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    // A fresh Data/ holds each template as its file in the source tree, and that file is what the
    // engine's writer makes of it: one changed by hand in a way the designer would not keep, or
    // one the engine cannot read, fails here.
    void deliveredAsKeptByTheDesigner()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        DataDirectorySetup::create(dir.path());
        const QByteArray delivered = StandardTemplates::content(name);
        QCOMPARE(testfiles::readBytes(QDir(DataDirectorySetup::dataDirectory(dir.path())).filePath(name)), delivered);
        QCOMPARE(report::TemplateFile::toXml(report::TemplateFile::fromXml(delivered)), delivered);
    }

    void onlyMissingTemplatesAreAddedAndAChangedOneStays()
    {
        QTemporaryDir dir;
        const QString changed = testfiles::writeBytes(dir.filePath(u"Kassenbuch.frf"_s), "mein eigenes Layout");
        QCOMPARE(StandardTemplates::writeMissing(dir.path()), (QStringList{u"Konten.frf"_s, u"Gruppen.frf"_s, u"BarKasse.frf"_s}));
        QCOMPARE(testfiles::readBytes(changed), QByteArray("mein eigenes Layout"));
        QCOMPARE(StandardTemplates::writeMissing(dir.path()), QStringList());
    }
};

QTEST_MAIN(TstStandardTemplates)
#include "tst_standardtemplates.moc"
