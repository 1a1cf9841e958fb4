#pragma once

#include <QList>
#include <QString>

namespace kb {

class Database;

// The data access of a tax audit: a company's bookings, the accounts, groups and their links,
// the cash counts and the company's change log as CSV files with a description index.xml in the
// description standard auditors' analysis software reads. Every file is UTF-8, ";" between
// fields, CR LF after each record, texts in double quotes, a header line first, amounts with a
// decimal comma and no digit grouping, dates as DD.MM.YYYY.
class AuditExport
{
public:
    enum class Kind { Text, Integer, Amount, Date };

    struct Column
    {
        QString name;
        Kind kind;
        QString description;
    };

    struct Table
    {
        QString file;
        QString name;
        QString description;
        // The SELECT giving the columns in order; ?1 is the company where perCompany.
        QString select;
        QList<Column> columns;
        // The first column identifies a row.
        bool keyed;
        bool perCompany;
    };

    static QList<Table> tables();
    static QString indexFileName() { return QStringLiteral("index.xml"); }

    AuditExport(Database &db, qint64 company, QString companyName);

    // Writes every table and index.xml into directory, which must exist and be empty (else Error
    // naming it). A failure removes whatever was written and propagates. Returns the number of
    // files written.
    int write(const QString &directory) const;

    // The description of the tables, as written to index.xml.
    QByteArray index() const;

private:
    QByteArray csv(const Table &table) const;

    Database &m_db;
    qint64 m_company;
    QString m_companyName;
};

} // namespace kb
