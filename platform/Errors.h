#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace kb {

// Base of every failure the system reports; text() is what the general error display shows,
// details() what it offers on request (the original text of a translated failure), if anything.
class Error : public std::exception
{
public:
    explicit Error(QString text, QString details = {})
        : m_text(std::move(text)), m_details(std::move(details)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const noexcept { return m_text; }
    const QString &details() const noexcept { return m_details; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QString m_details;
    QByteArray m_utf8;
};

// A failure of the table engine: the German message, the statement that failed and, in the
// details, what SQLite itself said.
class EngineError : public Error
{
public:
    EngineError(const QString &message, QString statement = {}, QString details = {})
        : Error(message, std::move(details)), m_statement(std::move(statement)) {}
    const QString &statement() const noexcept { return m_statement; }

private:
    QString m_statement;
};

// A text that cannot be read as the number or date asked for, or a value out of its range.
class ConversionError : public Error
{
public:
    using Error::Error;
    static ConversionError notAnInteger(const QString &text);
    static ConversionError notAFloat(const QString &text);
    static ConversionError notADate(const QString &text);
    static ConversionError invalidDate();
};

class FileError : public Error
{
public:
    using Error::Error;
    static FileError cannotOpen(const QString &path);
    static FileError cannotCreate(const QString &path);
};

// The silent abort: ends the operation without any message.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Abort"; }
};

// A row that would repeat the values of a unique index: the table and the index's columns.
class DuplicateKeyError : public EngineError
{
public:
    DuplicateKeyError(const QString &message, QString statement, QString details, QString table, QStringList columns)
        : EngineError(message, std::move(statement), std::move(details)), m_table(std::move(table)),
          m_columns(std::move(columns)) {}
    const QString &table() const noexcept { return m_table; }
    const QStringList &columns() const noexcept { return m_columns; }

private:
    QString m_table;
    QStringList m_columns;
};

} // namespace kb
