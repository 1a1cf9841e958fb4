#include "HelpContexts.h"
#include "HelpFile.h"

#include <QTest>

using namespace kb;

// The program opens these topics by number; the help file is compiled from its own sources, so a
// renumbered or removed topic would silently open another page or the contents.
class TstHelpContexts : public QObject
{
    Q_OBJECT

private slots:
    void everyContextIsTheHelpFilesTopicOfThatTitle_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        for (const HelpContext &context : HelpContexts::All)
            QTest::newRow(qPrintable(context.title.toString())) << context.number << context.title.toString();
    }

    void everyContextIsTheHelpFilesTopicOfThatTitle()
    {
        QFETCH(int, number);
        QFETCH(QString, title);
        const std::optional<HelpFile> file = HelpFile::read(QStringLiteral(KB_HELP_FILE));
        QVERIFY(file.has_value());
        const HelpTopic *topic = file->topic(number);
        QVERIFY2(topic, qPrintable(QStringLiteral("no topic %1").arg(number)));
        QCOMPARE(topic->title, title);
    }

    void theContentsContextIsTheContentsTopic()
    {
        const std::optional<HelpFile> file = HelpFile::read(QStringLiteral(KB_HELP_FILE));
        QVERIFY(file.has_value());
        QCOMPARE(file->contentsTopic(), HelpContexts::Contents.number);
    }
};

QTEST_MAIN(TstHelpContexts)
#include "tst_helpcontexts.moc"
