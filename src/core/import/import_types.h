#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace dravik::import {

// Files larger than this, or with a longer line, are refused before anything is read.
inline constexpr std::int64_t kMaxFileBytes = 200LL * 1024 * 1024;
inline constexpr std::int64_t kMaxLineBytes = 1024 * 1024;

enum class Format { csv, qif, ofx };

// The day orders a file may write its dates in.
enum class DateFormat { yearMonthDay, dayMonthYearDots, dayMonthYearSlashes, monthDayYearSlashes };
inline constexpr DateFormat kDateFormats[] = {DateFormat::yearMonthDay,
    DateFormat::dayMonthYearDots, DateFormat::dayMonthYearSlashes, DateFormat::monthDayYearSlashes};
// "yyyy-MM-dd", "dd.MM.yyyy", "dd/MM/yyyy", "MM/dd/yyyy".
QString pattern(DateFormat format);

// Which character separates decimals: "1,234.56" (point) or "1 234,56" (comma).
enum class NumberStyle { decimalPoint, decimalComma };

// How the file tells spending from income.
enum class SignRule {
    outflowsNegative, // a bank statement: -1 234,56 is money spent
    outflowsPositive, // an expense list: every amount is spent
    debitCredit, // two columns: debit (spent) and credit (received)
};

// Why a row of the file is not imported as it stands.
enum class RowProblem {
    none,
    badDate, // the date cannot be read in the chosen format
    badAmount, // the amount cannot be read, or is out of range
    noAmount, // the amount cell (or both debit and credit) is empty
    inflow, // money received: this app keeps expenses
    duplicate, // the same day, amount, currency and title as an expense already there
};

// What stops a whole file; the interface turns each into a sentence of its language.
enum class FileProblem { notText, tooLarge, lineTooLong, unreadable, empty, noColumns };

struct FileError : std::runtime_error {
    FileError(FileProblem p, const char* what)
        : std::runtime_error(what)
        , problem(p)
    {
    }
    FileProblem problem;
};

// One row as it would be stored, or why it would not be.
struct PlannedRow {
    int line = 0; // 1-based line (CSV) or record number (QIF, OFX) in the file
    QString spentOn; // day key
    std::int64_t amountMinor = 0; // positive: spent
    QString currency; // three letters
    QString title;
    QString note;
    QString tagName; // as the file names it; matched to a tag later
    QString recurrence = QStringLiteral("none");
    RowProblem problem = RowProblem::none;
    // Left out unless the person includes it (duplicates), or always (the other problems).
    bool included = true;

    bool operator==(const PlannedRow&) const = default;
};

struct Counts {
    int toImport = 0;
    int duplicates = 0;
    int inflows = 0;
    int unreadable = 0;
    bool operator==(const Counts&) const = default;
};
Counts countRows(const QList<PlannedRow>& rows);

} // namespace dravik::import
