/*
 * Builds the dialog that edits a text with embedded expressions or a group condition. It shows a
 * tree of the catalog's fields, then the language's functions, aggregates and variables, above a
 * plain text edit. Field items carry FieldListPanel's dataset and field roles, and language items
 * carry their insertion under InsertRole; insertion() reads whichever is set. insert() brackets
 * the result in text mode and puts the cursor into the first empty argument. accept() runs the
 * same check as the static problemIn() and closes only when it returns nothing; otherwise the
 * reason goes to the showError callback.
 */
#include "ExpressionEditor.h"

#include "ExpressionCheck.h"
#include "FieldListPanel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kb::report {

namespace {

// What an entry of the language inserts; fields carry their dataset and name instead.
constexpr int InsertRole = Qt::UserRole + 10;

// A row of the tables below. insert is what the item inserts, or only the name for aggregates and
// scopes; meaning is shown beside the item and as its tooltip.
struct Entry
{
    const char *insert;
    const char *meaning;
};

// Every insert leaves its arguments empty. The listed name is the part before the first
// parenthesis, so "ROUND(, 2)" is listed as ROUND.
const Entry Functions[] = {
    {"IF(, , )", "then when the condition holds, else else: IF(condition, then, else)"},
    {"FORMAT(, '')", "the value's text under a format: FORMAT(value, 'number:2')"},
    {"STR()", "the value's own text"},
    {"UPPER()", "the text in capitals"},
    {"LOWER()", "the text in small letters"},
    {"TRIM()", "the text without leading and trailing blanks"},
    {"LEN()", "the number of characters"},
    {"ABS()", "the number without its sign"},
    {"ROUND(, 2)", "the number rounded to decimals: ROUND(n, decimals)"},
    {"YEAR()", "the year of a date"},
    {"MONTH()", "the month of a date"},
    {"DAY()", "the day of a date"},
};

// Names only: addLanguage builds one child per scope under each, and the scope becomes the
// aggregate's last argument.
const Entry Aggregates[] = {
    {"SUM", "the sum of the value"},       {"MIN", "the smallest value"},   {"MAX", "the largest value"},
    {"AVG", "the average of the value"},   {"FIRST", "the first value"},    {"LAST", "the last value"},
    {"COUNT", "the number of rows"},
};

// The last argument of every aggregate; these meanings become the tooltips of each aggregate's
// children.
const Entry Scopes[] = {
    {"group", "the rows of the group (in the detail band: the innermost group)"},
    {"page", "the rows on the page"},
    {"report", "every row of the report"},
    {"running", "every row printed so far"},
};

// Inserted as they stand, with no parentheses, so the cursor ends up after them.
const Entry Variables[] = {
    {"PAGE", "the page number, from 1"},
    {"PAGES", "the number of pages"},
    {"LINE", "the row number within the data section, from 1"},
    {"DATE", "the date the report was prepared"},
    {"TIME", "the time the report was prepared"},
    {"NOW", "the date and time the report was prepared"},
};

QTreeWidgetItem *heading(QTreeWidget &tree, const QString &text)
{
    auto *item = new QTreeWidgetItem(&tree, {text});
    // Enabled but not selectable. With no InsertRole its insertion is empty, so inserting it does
    // nothing.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTreeWidgetItem *entry(QTreeWidgetItem *parent, const QString &shown, const QString &insert, const QString &meaning)
{
    // The meaning goes into the second column and into both tooltips, where it shows whole when
    // the column cuts it off.
    auto *item = new QTreeWidgetItem(parent, {shown, meaning});
    item->setData(0, InsertRole, insert);
    item->setToolTip(0, meaning);
    item->setToolTip(1, meaning);
    return item;
}

} // namespace

ExpressionEditor::ExpressionEditor(const DatasetCatalog &catalog, Mode mode, const QString &dataset,
                                   std::function<void(const QString &)> showError, QWidget *parent)
    : QDialog(parent), m_catalog(catalog), m_mode(mode), m_dataset(dataset), m_showError(std::move(showError))
{
    setObjectName(QStringLiteral("ExpressionEditor"));
    setWindowTitle(mode == Mode::Text ? QStringLiteral("Edit text") : QStringLiteral("Edit group condition"));
    m_entries = new QTreeWidget;
    m_entries->setObjectName(QStringLiteral("ExpressionEntries"));
    m_entries->setColumnCount(2);
    m_entries->setHeaderLabels({QStringLiteral("Fields, functions, variables"), QStringLiteral("Meaning")});
    // Datasets come first, as in the field panel; their field items carry the FieldRole and
    // DatasetRole that insertion() reads.
    FieldListPanel::addDatasets(*m_entries, catalog);
    addLanguage();
    m_entries->header()->resizeSection(0, 260);
    // Double-click and the Insert button both end in insert(); a heading, a dataset item or an
    // aggregate parent inserts nothing.
    connect(m_entries, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { insert(*item); });

    m_edit = new QPlainTextEdit;
    m_edit->setObjectName(QStringLiteral("ExpressionText"));
    auto *insertButton = new QPushButton(QStringLiteral("&Insert"));
    insertButton->setObjectName(QStringLiteral("InsertEntry"));
    connect(insertButton, &QPushButton::clicked, this, [this] {
        // With no current item the button does nothing.
        if (QTreeWidgetItem *item = m_entries->currentItem())
            insert(*item);
    });
    // Named here: the standard buttons would follow the program's German translation.
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // accepted goes to the overriding accept(), so OK always passes the check first.
    connect(buttons, &QDialogButtonBox::accepted, this, &ExpressionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExpressionEditor::reject);

    auto *editPart = new QWidget;
    auto *editLayout = new QVBoxLayout(editPart);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(new QLabel(mode == Mode::Text ? QStringLiteral("Text; expressions in [brackets], [[ for a bracket:")
                                                        : QStringLiteral("Condition; the group changes when its value changes:")));
    editLayout->addWidget(m_edit, 1);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_entries);
    split->addWidget(editPart);
    // The initial split gives most of the height to the list.
    split->setSizes({360, 140});
    auto *row = new QHBoxLayout;
    row->addWidget(insertButton);
    row->addStretch();
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(row);
    resize(640, 560);
    // Focus starts in the text so the user can type at once.
    m_edit->setFocus();
}

void ExpressionEditor::addLanguage()
{
    QTreeWidgetItem *functions = heading(*m_entries, QStringLiteral("Functions"));
    for (const Entry &f : Functions) {
        const QString insert = QString::fromLatin1(f.insert);
        // Every function entry contains "(", so for example "IF(, , )" is listed as IF.
        entry(functions, insert.left(insert.indexOf(QLatin1Char('('))), insert, QString::fromLatin1(f.meaning));
    }
    QTreeWidgetItem *aggregates = heading(*m_entries, QStringLiteral("Aggregates"));
    for (const Entry &a : Aggregates) {
        const QString name = QString::fromLatin1(a.insert);
        // COUNT counts rows and takes only a scope; every other aggregate takes a value before the
        // scope.
        const bool count = name == QLatin1String("COUNT");
        // The aggregate's own item gets an empty insertion; only its scope children insert
        // anything.
        QTreeWidgetItem *item = entry(aggregates, name, {}, QString::fromLatin1(a.meaning));
        for (const Entry &scope : Scopes) {
            const QString s = QString::fromLatin1(scope.insert);
            // For SUM under "group" the shown text is "SUM(value, group)" and the inserted text
            // "SUM(, group)"; for COUNT both are "COUNT(group)".
            entry(item, QStringLiteral("%1(%2)").arg(name, count ? s : QStringLiteral("value, ") + s),
                  QStringLiteral("%1(%2)").arg(name, count ? s : QStringLiteral(", ") + s), QString::fromLatin1(scope.meaning));
        }
    }
    QTreeWidgetItem *variables = heading(*m_entries, QStringLiteral("Variables"));
    for (const Entry &v : Variables)
        entry(variables, QString::fromLatin1(v.insert), QString::fromLatin1(v.insert), QString::fromLatin1(v.meaning));
}

void ExpressionEditor::setText(const QString &text)
{
    m_edit->setPlainText(text);
    // The cursor goes to the end, so an insertion made right away lands after the existing text.
    m_edit->moveCursor(QTextCursor::End);
}

QString ExpressionEditor::text() const
{
    return m_edit->toPlainText();
}

QString ExpressionEditor::insertion(const QTreeWidgetItem &item) const
{
    // A field item: it is qualified with its dataset unless DatasetCatalog::sameDataset matches it
    // to the editor's dataset, in which case the name alone is inserted.
    if (const QVariant field = item.data(0, FieldListPanel::FieldRole); !field.isNull()) {
        const QString dataset = item.data(0, FieldListPanel::DatasetRole).toString();
        return DatasetCatalog::reference(DatasetCatalog::sameDataset(dataset, m_dataset) ? QString() : dataset, field.toString());
    }
    // Language entries; headings, dataset items and aggregate parents have no InsertRole and give
    // an empty string.
    return item.data(0, InsertRole).toString();
}

void ExpressionEditor::insert(const QTreeWidgetItem &item)
{
    const QString expression = insertion(item);
    // An empty insertion leaves the text and the cursor as they were.
    if (expression.isEmpty())
        return;
    const QString inserted = m_mode == Mode::Text ? QLatin1Char('[') + expression + QLatin1Char(']') : expression;
    QTextCursor cursor = m_edit->textCursor();
    const int start = cursor.position();
    cursor.insertText(inserted);
    // Into the first empty argument, where the user goes on typing.
    const qsizetype open = expression.indexOf(QRegularExpression(QStringLiteral("\\((?=[,)])")));
    if (open >= 0)
        cursor.setPosition(start + int(open) + 1 + (m_mode == Mode::Text ? 1 : 0));
    m_edit->setTextCursor(cursor);
    // Focus returns to the text after a double-click in the tree, so typing goes on there.
    m_edit->setFocus();
}

QString ExpressionEditor::problemIn(const DatasetCatalog &catalog, Mode mode, const QString &text, const QString &dataset)
{
    // Static: it needs no dialog, only the catalog, the mode, the text and the dataset.
    const ExpressionCheck check(catalog);
    return mode == Mode::Text ? check.problemInText(text, dataset) : check.problemInCondition(text, dataset);
}

void ExpressionEditor::accept()
{
    const QString problem = problemIn(m_catalog, m_mode, text(), m_dataset);
    if (!problem.isEmpty()) {
        // The dialog stays open with the text unchanged, so the user can correct it.
        m_showError(problem);
        return;
    }
    QDialog::accept();
}

} // namespace kb::report
