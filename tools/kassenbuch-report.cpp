#include "DatevToolFormat.h"
#include "ReportTool.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Reports are laid out with the fonts of the report engine, not on a screen: the tool runs
    // from a script or a scheduled job without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QList<kb::ReportTool::Format> formats = kb::ReportTool::reportFormats();
    formats << kb::DatevToolFormat::format();
    return kb::ReportTool(out, err, formats).run(QApplication::arguments().mid(1));
}
