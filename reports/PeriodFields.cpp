/*
 * Builds a group box with two rows of day, month and year line edits for the start and end of a
 * period, and reads them back as texts or as two dates. addRow lays out each row over two grid
 * lines, with the heads on the upper line and the label, fields and dots on the lower one. It
 * returns the fields day first, and the constructor stores them in the public pointers. Each
 * field's width comes from fieldWidth through DialogParts. period parses the fields with TextForms
 * and builds the dates with TextForms::encodeDate.
 */
#include "PeriodFields.h"

#include "DialogParts.h"
#include "TextForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kb {

namespace {

constexpr int NarrowWidth = 32;
constexpr int WideWidth = 52;
constexpr int LabelWidth = 40;
constexpr int DotWidth = 10;
constexpr int HeadGap = 4;

QDate dateOf(const QLineEdit &day, const QLineEdit &month, const QLineEdit &year)
{
    const qint64 d = TextForms::parseInteger(day.text());
    const qint64 m = TextForms::parseInteger(month.text());
    const qint64 y = TextForms::parseInteger(year.text());
    return TextForms::encodeDate(y, m, d);
}

// The usual width, or wider where the font needs more: for the digits (and a spare one), or for
// the head above the field and its dot, so the heads keep apart.
int fieldWidth(const QLineEdit &field, int digits, const QLabel &head, int usualWidth)
{
    // The room the head needs beyond the dot column it also spans, plus HeadGap: a head 45 pixels
    // wide gives 45 + 4 - 10 = 39, which is more than the narrow 32.
    const int underHead = head.sizeHint().width() + HeadGap - DotWidth;
    // One digit more than the field takes: "000" for day and month, "00000" for the year.
    return DialogParts::fieldWidth(field, QString(digits + 1, QLatin1Char('0')), std::max(usualWidth, underHead));
}

} // namespace

PeriodFields::PeriodFields(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(0, LabelWidth);
    // Row 2 is the blank between the Von fields (row 1) and the Bis heads (row 3), kept at least
    // 12 pixels high.
    grid->setRowMinimumHeight(2, 12);
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(5, 1);
    const auto von = addRow(*grid, QStringLiteral("Von:"), QStringLiteral("Von"), 0);
    const auto bis = addRow(*grid, QStringLiteral("Bis:"), QStringLiteral("Bis"), 3);
    VonT = von[0];
    VonM = von[1];
    VonJ = von[2];
    BisT = bis[0];
    BisM = bis[1];
    BisJ = bis[2];
    // Tab order runs through Von day, month and year, then the same for Bis.
    setTabOrder(VonT, VonM);
    setTabOrder(VonM, VonJ);
    setTabOrder(VonJ, BisT);
    setTabOrder(BisT, BisM);
    setTabOrder(BisM, BisJ);
}

std::array<QLineEdit *, 3> PeriodFields::addRow(QGridLayout &grid, const QString &label, const QString &prefix, int line)
{
    auto *rowLabel = new QLabel(label, this);
    rowLabel->setContentsMargins(0, 0, HeadGap, 0);
    grid.addWidget(rowLabel, line + 1, 0);
    struct Column { const char *suffix; const char *head; int digits; int usualWidth; };
    const Column columns[] = {{"T", "Tag", 2, NarrowWidth}, {"M", "Monat", 2, NarrowWidth}, {"J", "Jahr", 4, WideWidth}};
    std::array<QLineEdit *, 3> fields{};
    for (int i = 0; i < 3; ++i) {
        // Fields go in columns 1, 3 and 5 and dots in 2 and 4; each head spans its field's column
        // and the one after it.
        const int column = 1 + 2 * i;
        auto *head = new QLabel(QString::fromLatin1(columns[i].head), this);
        grid.addWidget(head, line, column, 1, 2);
        auto *field = new QLineEdit(this);
        field->setObjectName(prefix + QString::fromLatin1(columns[i].suffix));
        field->setFixedWidth(fieldWidth(*field, columns[i].digits, *head, columns[i].usualWidth));
        grid.addWidget(field, line + 1, column);
        fields[size_t(i)] = field;
        if (i < 2) {
            auto *dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            dot->setFixedWidth(DotWidth);
            grid.addWidget(dot, line + 1, column + 1);
        }
    }
    return fields;
}
PeriodTexts PeriodFields::texts() const
{
    return {VonT->text(), VonM->text(), VonJ->text(), BisT->text(), BisM->text(), BisJ->text()};
}

void PeriodFields::setTexts(const PeriodTexts &texts)
{
    VonT->setText(texts.VonT);
    VonM->setText(texts.VonM);
    VonJ->setText(texts.VonJ);
    BisT->setText(texts.BisT);
    BisM->setText(texts.BisM);
    BisJ->setText(texts.BisJ);
}

Period PeriodFields::period() const
{
    const QDate first = dateOf(*VonT, *VonM, *VonJ);
    const QDate last = dateOf(*BisT, *BisM, *BisJ);
    return {first, last};
}

} // namespace kb
