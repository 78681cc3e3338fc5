/*
 * Loads sample expense files and checks how they are read, without opening a store. loadFile() or
 * loadBytes() turns bytes into an ImportFile and settles the format and, for CSV, the encoding,
 * delimiter, date format and sign rule; plan() then makes the list of PlannedRow from it. A test
 * may change the csv settings between the two calls, and the next plan() follows them. Expected
 * rows come from spent(), while withProblem() and countRows() pick out and tally the rows that are
 * money in, unreadable or duplicate.
 */
#include "core/import/import_file.h"
#include "core/import/text_file.h"
#include "features/settings/csv_export.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace dravik::import;
using dravik::Expense;
using dravik::Tag;

namespace dravik::import {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// PlannedRow; a failed comparison then shows readable fields. The problem is printed as its enum
// number.
void PrintTo(const PlannedRow& r, std::ostream* os)
{
    *os << "line " << r.line << " " << r.spentOn.toStdString() << " " << r.amountMinor << " "
        << r.currency.toStdString() << " \"" << r.title.toStdString() << "\" note \""
        << r.note.toStdString() << "\" tag \"" << r.tagName.toStdString() << "\" "
        << r.recurrence.toStdString() << " problem " << int(r.problem) << " included "
        << r.included;
}
} // namespace dravik::import

namespace {

// DRAVIK_IMPORT_FILES has to be a string literal, since it is joined to the "/" while compiling.
QString fixture(const char* name)
{
    return QStringLiteral(DRAVIK_IMPORT_FILES "/") + QString::fromUtf8(name);
}

// Builds the row expected for an expense. The amount is in minor units, so 1234.56 roubles is
// 123456. The problem, included and recurrence fields keep the defaults of PlannedRow, so a test
// that expects something else there sets it after the call.
PlannedRow spent(int line, const char* day, std::int64_t minor, const char* currency,
    const char* title, const char* note = "", const char* tag = "")
{
    PlannedRow r;
    r.line = line;
    r.spentOn = QString::fromUtf8(day);
    r.amountMinor = minor;
    r.currency = QString::fromUtf8(currency);
    r.title = QString::fromUtf8(title);
    r.note = QString::fromUtf8(note);
    r.tagName = QString::fromUtf8(tag);
    return r;
}

// Keeps the order of the input, so front() on the result is the first row in the file with that
// problem.
QList<PlannedRow> withProblem(QList<PlannedRow> rows, RowProblem problem)
{
    QList<PlannedRow> out;
    for (const PlannedRow& r : rows)
        if (r.problem == problem)
            out.append(r);
    return out;
}

} // namespace

TEST(ImportFiles, RussianBankExportInWindows1251)
{
    const ImportFile f = loadFile(fixture("ru_bank_1251.csv"));
    EXPECT_EQ(f.csv.encoding, QStringLiteral("windows-1251"));
    EXPECT_EQ(f.csv.delimiter, QChar(u';'));
    EXPECT_TRUE(f.csv.header);
    EXPECT_EQ(f.csv.dateFormat, DateFormat::dayMonthYearDots);
    EXPECT_EQ(f.csv.numberStyle, NumberStyle::decimalComma);
    EXPECT_EQ(f.csv.signRule, SignRule::outflowsNegative);
    const QList<PlannedRow> rows = plan(f);
    EXPECT_EQ(withProblem(rows, RowProblem::none),
        (QList<PlannedRow>{spent(2, "2026-01-05", 123456, "RUB", "Пятёрочка", "", "Еда"),
            spent(3, "2026-01-06", 35000, "RUB", "Метро", "", "Транспорт"),
            spent(5, "2026-01-31", 1250, "RUB", "Кофейня \"Зерно\"", "", "Кафе")}));
    EXPECT_EQ(countRows(rows), (Counts{.toImport = 3, .inflows = 1, .unreadable = 1}));
    EXPECT_EQ(withProblem(rows, RowProblem::badDate).front().line, 6);
}

TEST(ImportFiles, DebitAndCreditColumns)
{
    const ImportFile f = loadFile(fixture("en_bank_debit_credit.csv"));
    EXPECT_EQ(f.csv.signRule, SignRule::debitCredit);
    const QList<PlannedRow> rows = plan(f);
    EXPECT_EQ(withProblem(rows, RowProblem::none),
        (QList<PlannedRow>{spent(2, "2026-02-01", 2345, "RUB", "TESCO STORES 2041"),
            spent(4, "2026-02-03", 104999, "RUB", "AMAZON, MARKETPLACE")}));
    EXPECT_EQ(countRows(rows).inflows, 2);
}

TEST(ImportFiles, AmericanDatesAndAmbiguousDays)
{
    ImportFile us = loadFile(fixture("us_mdy.csv"));
    // Days such as 15 and 20 cannot be months, so only the month-first reading is left as a
    // candidate.
    EXPECT_EQ(us.csv.dateCandidates, QList<DateFormat>{DateFormat::monthDayYearSlashes});
    // Set before plan(), which gives this currency to the rows.
    us.csv.fixedCurrency = QStringLiteral("USD");
    EXPECT_EQ(withProblem(plan(us), RowProblem::none),
        (QList<PlannedRow>{spent(2, "2026-01-15", 475, "USD", "Starbucks", "coffee"),
            spent(3, "2026-01-20", 8210, "USD", "Whole Foods")}));

    ImportFile ambiguous = loadFile(fixture("ambiguous.csv"));
    // Both readings fit every date in this sample, so the choice stays open and the test makes it
    // by hand.
    EXPECT_EQ(ambiguous.csv.dateCandidates.size(), 2);
    ambiguous.csv.dateFormat = DateFormat::monthDayYearSlashes;
    EXPECT_EQ(plan(ambiguous).front().spentOn, QStringLiteral("2026-01-02"));
    // The same loaded file is planned again without a reload: 1 and 2 gave January 2 with the
    // month first and give February 1 with the day first.
    ambiguous.csv.dateFormat = DateFormat::dayMonthYearSlashes;
    EXPECT_EQ(plan(ambiguous).front().spentOn, QStringLiteral("2026-02-01"));
}

TEST(ImportFiles, ByteOrderMarkAndQuotedLineBreaks)
{
    const ImportFile f = loadFile(fixture("bom_multiline.csv"));
    // csvRows still holds the header as its first row.
    EXPECT_EQ(f.csv.encoding, QStringLiteral("UTF-8"));
    // A no-header-shaped file with ';' would take "date" as a cell; the mark must be gone.
    EXPECT_EQ(f.csvRows.front().front(), QStringLiteral("date"));
    const QList<PlannedRow> rows = plan(f);
    // An assertion that stops the test, since both rows are indexed below.
    ASSERT_EQ(rows.size(), 2);
    // A title keeps its text on one line; the note keeps its quotes.
    EXPECT_EQ(
        rows[0], spent(2, "2026-03-01", 1000, "RUB", "Line one line two", "a \"quoted\" note"));
    EXPECT_EQ(rows[1].amountMinor, 550);
}

TEST(ImportFiles, OwnExportReadsBackExactly)
{
    Expense coffee;
    coffee.id = QStringLiteral("a");
    // The title starts like a spreadsheet formula and holds quotes and the delimiter, and the note
    // holds a line break: the text most likely to change on its way through a CSV file.
    coffee.title = QStringLiteral("=SUM(A1) \"quoted\", with comma");
    coffee.note = QStringLiteral("line\nbreak");
    coffee.amountMinor = 35050;
    coffee.currency = QStringLiteral("USD");
    coffee.tagId = QStringLiteral("t1");
    coffee.spentOn = QStringLiteral("2026-03-18");
    // A copy, so rent shares the date; the fields changed below cover an empty note, no tag,
    // another currency and a recurrence.
    Expense rent = coffee;
    rent.title = QStringLiteral("Rent");
    rent.note.clear();
    rent.amountMinor = 4000000;
    rent.currency = QStringLiteral("RUB");
    rent.tagId.reset();
    rent.recurrence = QStringLiteral("monthly");
    // The expense holds only the tag's id; this map gives the exporter the name, and the name is
    // what the planned row is expected to carry.
    const QString text
        = dravik::csv::exportText({coffee, rent}, {{QStringLiteral("t1"), QStringLiteral("Еда")}});
    const ImportFile f = loadBytes(text.toUtf8(), QStringLiteral("dravik-finance-2026-03-18.csv"));
    EXPECT_TRUE(f.csv.ownExport);
    PlannedRow first = spent(
        2, "2026-03-18", 35050, "USD", "=SUM(A1) \"quoted\", with comma", "line\nbreak", "Еда");
    PlannedRow second = spent(3, "2026-03-18", 4000000, "RUB", "Rent");
    second.recurrence = QStringLiteral("monthly");
    EXPECT_EQ(plan(f), (QList<PlannedRow>{first, second}));
}

TEST(ImportFiles, QifBankSection)
{
    const ImportFile f = loadFile(fixture("sample.qif"));
    EXPECT_EQ(f.format, Format::qif);
    // For QIF the row number counts transactions from 1, not lines of text.
    const QList<PlannedRow> rows = plan(f);
    EXPECT_EQ(withProblem(rows, RowProblem::none),
        (QList<PlannedRow>{
            spent(1, "2026-01-05", 2500, "RUB", "Coffee Shop", "Morning coffee", "Food"),
            spent(2, "2026-01-06", 120050, "RUB", "Rent", "", "Housing")}));
    // A transfer is money in here, and its bracketed category names no tag.
    ASSERT_EQ(withProblem(rows, RowProblem::inflow).size(), 1);
    EXPECT_EQ(withProblem(rows, RowProblem::inflow).front().tagName, QString());
    EXPECT_EQ(rows.size(), 3); // the investment section is passed over
}

TEST(ImportFiles, OfxOneAndTwo)
{
    const ImportFile sgml = loadFile(fixture("sample_v1.ofx"));
    EXPECT_EQ(sgml.format, Format::ofx);
    const QList<PlannedRow> v1 = plan(sgml);
    // The numbers 1 and 3 are places in the file's list of transactions: a row that is not
    // spending still uses up its number.
    EXPECT_EQ(withProblem(v1, RowProblem::none),
        (QList<PlannedRow>{spent(1, "2026-02-10", 4217, "USD", "GAS STATION", "Pump 4"),
            spent(3, "2026-02-20", 10, "USD", "FEE")}));
    EXPECT_EQ(countRows(v1).inflows, 1);

    const QList<PlannedRow> v2 = plan(loadFile(fixture("sample_v2.ofx")));
    // The whole plan is compared, without withProblem(), so a row with a problem would fail here.
    EXPECT_EQ(v2, (QList<PlannedRow>{spent(1, "2026-02-11", 1999, "EUR", "STREAMING", "monthly")}));
}

TEST(ImportFiles, DuplicatesOfTheStoreAndOfTheFile)
{
    QList<PlannedRow> rows = {spent(2, "2026-01-05", 100, "RUB", "Coffee"),
        spent(3, "2026-01-05", 100, "RUB", "coffee "), spent(4, "2026-01-05", 200, "RUB", "Coffee"),
        spent(5, "2026-01-06", 500, "USD", "Book")};
    markDuplicates(rows,
        {duplicateKey(
            QStringLiteral("2026-01-06"), 500, QStringLiteral("USD"), QStringLiteral("BOOK"))});
    // The first of two equal rows stays clean and the later one is marked, so one copy still goes
    // in.
    EXPECT_EQ(rows[0].problem, RowProblem::none);
    EXPECT_EQ(rows[1].problem, RowProblem::duplicate);
    EXPECT_FALSE(rows[1].included);
    EXPECT_EQ(rows[2].problem, RowProblem::none);
    EXPECT_EQ(rows[3].problem, RowProblem::duplicate);
    // A duplicate can be put back by hand. It then counts twice: rows 0, 2 and 3 make toImport 3,
    // while rows 1 and 3 still make duplicates 2.
    rows[3].included = true;
    EXPECT_EQ(countRows(rows), (Counts{.toImport = 3, .duplicates = 2}));
}

TEST(ImportFiles, TagsMatchEitherLanguage)
{
    Tag food;
    food.id = QStringLiteral("t-food");
    food.name = QStringLiteral("Еда");
    food.icon = QStringLiteral("food");
    Tag mine;
    mine.id = QStringLiteral("t-mine");
    mine.name = QStringLiteral("Кафе");
    // The first tag must be found by the English word as well as by its Russian name; the second
    // has no icon and is found by its name alone. Letter case and a trailing space make no
    // difference, as tagKey() is applied on both sides.
    const auto index = tagIndex({food, mine});
    EXPECT_EQ(index.value(tagKey(QStringLiteral("FOOD"))), QStringLiteral("t-food"));
    EXPECT_EQ(index.value(tagKey(QStringLiteral("еда"))), QStringLiteral("t-food"));
    EXPECT_EQ(index.value(tagKey(QStringLiteral("кафе "))), QStringLiteral("t-mine"));
    EXPECT_FALSE(index.contains(tagKey(QStringLiteral("Travel"))));
}

TEST(ImportFiles, RefusedFiles)
{
    // Gives the reason a load was refused. No expectation below asks for unreadable, so a load
    // that goes through cannot pass by chance.
    auto problemOf = [](const QByteArray& bytes) {
        try {
            loadBytes(bytes, QStringLiteral("x.csv"));
        } catch (const FileError& e) {
            return e.problem;
        }
        return FileProblem::unreadable; // not refused: fails the expectation below
    };
    // The length is given because the bytes hold zeros, at which a plain C string would end.
    EXPECT_EQ(problemOf(QByteArray("PK\x03\x04\0\0binary", 12)), FileProblem::notText);
    EXPECT_EQ(problemOf("   \n"), FileProblem::empty);
    // One byte over the limit, on a line after a good header.
    EXPECT_EQ(problemOf("date,amount\n" + QByteArray(kMaxLineBytes + 1, 'x') + "\n"),
        FileProblem::lineTooLong);
    // This splits well into two columns, but none of the cells is a date or an amount.
    EXPECT_EQ(problemOf("just,some\nwords,here\n"), FileProblem::noColumns);
}
