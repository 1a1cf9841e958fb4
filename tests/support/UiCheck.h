#pragma once

#include "ScriptedUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace kb::test {

// For a test's cleanup(), after its scripted users died: fails the test when one of them met a
// question without answer, a dialog nobody queued or an error box the test did not take.
inline void verifyNoUiProblems()
{
    const QStringList problems = ScriptedUiServices::takeLeftOverProblems();
    if (!problems.isEmpty())
        QFAIL(qPrintable(problems.join(QLatin1Char('\n'))));
}

// The captions of the window's visible labels and buttons that are narrower than their text needs,
// so the user sees them cut. Word-wrapped labels wrap instead and are left out.
inline QStringList cutCaptions(const QWidget &window)
{
    QStringList cut;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->isVisible() && !label->wordWrap() && label->width() < label->sizeHint().width())
            cut << label->text();
    }
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty() && button->width() < button->sizeHint().width())
            cut << button->text();
    }
    return cut;
}

// The texts of the window's visible line edits that do not fit their field, with the frame and
// the edit's own margins taken off. For fields meant to show their whole text, like dates.
inline QStringList cutFieldTexts(const QWidget &window)
{
    constexpr int frameAndMargins = 8;
    QStringList cut;
    for (const QLineEdit *field : window.findChildren<QLineEdit *>()) {
        if (field->isVisible() && field->fontMetrics().horizontalAdvance(field->text()) + frameAndMargins > field->width())
            cut << field->objectName() + u'=' + field->text();
    }
    return cut;
}

// The rows of a test run at the window font and at a font half again as large, in the column
// "factor" that LargerFont takes.
inline void addFontFactors()
{
    QTest::addColumn<qreal>("factor");
    QTest::newRow("the window font") << 1.0;
    QTest::newRow("half again as large") << 1.5;
}

// Makes the application font larger for the lifetime of the object.
class LargerFont
{
public:
    explicit LargerFont(qreal factor) : m_font(QApplication::font())
    {
        QFont larger = m_font;
        larger.setPointSizeF(m_font.pointSizeF() * factor);
        QApplication::setFont(larger);
    }
    ~LargerFont() { QApplication::setFont(m_font); }
    LargerFont(const LargerFont &) = delete;
    LargerFont &operator=(const LargerFont &) = delete;

private:
    QFont m_font;
};

} // namespace kb::test
