/*
 * Builds one field for each result column, and reads the current row as values in those fields'
 * types. A column with a declared type goes through SchemaCatalogue. A column without one takes
 * the storage class of the value the statement stands on. currentRow converts each column to the
 * type of the cursor's field at the same index, so the cursor needs fields built from this
 * statement first.
 */
#include "ResultColumns.h"

#include "SchemaCatalogue.h"
#include "Statement.h"
#include "StoredValue.h"

namespace kb {

namespace {

FieldType typeOfValue(Statement::StorageClass storage)
{
    switch (storage) {
    case Statement::StorageClass::Integer: return FieldType::Integer;
    case Statement::StorageClass::Text:
    case Statement::StorageClass::Blob: return FieldType::Memo;
    case Statement::StorageClass::Real:
    // With no row there is no value to judge by, so NULL maps to Double and an empty expression
    // reads as a number.
    case Statement::StorageClass::Null: return FieldType::Double;
    }
    // This return covers a storage value outside the listed cases.
    return FieldType::Double;
}

} // namespace

std::vector<std::unique_ptr<Field>> ResultColumns::fields(const Statement &statement, bool hasRow)
{
    std::vector<std::unique_ptr<Field>> fields;
    for (int column = 0; column < statement.columnCount(); ++column) {
        const QString declared = statement.declaredType(column);
        // An undeclared column keeps width 0.
        int width = 0;
        const FieldType type = !declared.isEmpty()
            ? SchemaCatalogue::typeFromDeclaration(declared, false, &width)
            : typeOfValue(hasRow ? statement.storageClass(column) : Statement::StorageClass::Null);
        fields.push_back(std::make_unique<Field>(statement.columnName(column), type, width));
    }
    return fields;
}

Row ResultColumns::currentRow(const Statement &statement, const Cursor &cursor)
{
    Row row;
    row.reserve(size_t(statement.columnCount()));
    for (int column = 0; column < statement.columnCount(); ++column)
        row.push_back(StoredValue::read(statement, column, cursor.field(column).type()));
    return row;
}

} // namespace kb
