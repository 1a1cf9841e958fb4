#include "HelpFile.h"
#include "HelpViewer.h"
#include "Mutator.h"
#include "TestFiles.h"

#include "Errors.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int Cases = 400;
// Every so many cases the file is opened in the viewer as well, which builds the contents tree.
constexpr int ViewerEvery = 20;

const QList<QByteArray> InterestingValues = {"0", "-1", "1", "21", "2147483648", "x", ""};

} // namespace

// Seeded, bounded mutations of the built help file: each must read as help or be refused with
// kb::Error, never crash or hang, also when the viewer shows it.
class TstHelpFileFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedHelpFiles()
    {
        const QByteArray seed = testfiles::readBytes(QStringLiteral(KB_HELP_FILE));
        QVERIFY(seed.startsWith("<?xml"));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kasse.hlp"_s);
        Mutator mutator(20240614u);
        int read = 0;
        for (int i = 0; i < Cases; ++i) {
            QByteArray xml = seed;
            for (int changes = 1 + mutator.below(3); changes > 0; --changes) {
                switch (mutator.below(4)) {
                case 0: mutator.mutate(xml); break;
                case 1: mutator.replaceAttribute(xml, InterestingValues); break;
                case 2: mutator.repeatSpan(xml); break;
                default: {
                    // Books nested deeper than any contents tree has them.
                    const int depth = mutator.below(200);
                    xml.insert(std::max<qsizetype>(0, xml.indexOf("<book")), QByteArray("<book title=\"x\">").repeated(depth)
                                                         + QByteArray("</book>").repeated(depth));
                }
                }
            }
            try {
                const HelpFile help = HelpFile::parse(xml);
                help.bestTopicFor(u"Konto"_s);
                ++read;
            } catch (const Error &) {
            }
            if (i % ViewerEvery == 0) {
                testfiles::writeBytes(path, xml);
                HelpViewer viewer(path);
                try {
                    viewer.showContents();
                    viewer.searchKeyword(u"Kasse"_s);
                    viewer.showTopic(16);
                } catch (const Error &) {
                }
                viewer.close();
            }
        }
        // Mutations that every reader refuses would test the refusal alone.
        QVERIFY2(read > Cases / 10, qPrintable(QString::number(read)));
    }
};

QTEST_MAIN(TstHelpFileFuzz)
#include "tst_helpfilefuzz.moc"
