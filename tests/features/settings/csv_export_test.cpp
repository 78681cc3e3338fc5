/*
 * Pins the exact text of the CSV export and how the file reaches the disk. Rows are built with
 * expense(), resolved against the tag names in kTags and compared literally with what
 * csv::exportText returns, while field quoting, amounts and the file name are also tested on their
 * own functions. The last test writes a real file and has a separate Python process parse it, so
 * the quoting is judged by a reader that shares no code with the writer. Amounts are given in
 * hundredths throughout: 150000 must come out as 1500.00.
 */
#include "features/settings/csv_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace dravik {
namespace {

// The defaults give an untagged, non-recurring RUB expense, so a case spells out only what it is
// about. The id is derived from the title, so two expenses with the same title in one test would
// share an id.
Expense expense(const QString& day, std::int64_t amount, const QString& title,
    const QString& note = {}, std::optional<QString> tag = {}, const QString& currency = "RUB",
    const QString& recurrence = "none")
{
    Expense e;
    e.id = QStringLiteral("id-") + title;
    e.spentOn = day;
    e.amountMinor = amount;
    e.title = title;
    e.note = note;
    e.tagId = std::move(tag);
    e.currency = currency;
    e.recurrence = recurrence;
    return e;
}

// The id "t-gone" used below must stay out of this map: its absence is what makes those expenses
// refer to a deleted tag.
const QHash<QString, QString> kTags{{"t-food", "Food"}, {"t-home", "Home"}};

// The lines after the header, without the byte order mark.
QStringList bodyLines(const QString& text)
{
    // This splits inside quoted fields too, so a record whose text contains a line feed comes back
    // in pieces, and a caller that compares whole records has to join them again.
    QStringList lines = text.split(QLatin1Char('\n'));
    // takeLast does the removal as well as the check: dropping this line would leave an empty
    // entry at the end of the result.
    EXPECT_EQ(lines.takeLast(), QString()); // the last line ends with its line feed
    lines.removeFirst();
    return lines;
}

TEST(CsvExport, StartsWithTheByteOrderMarkAndTheHeaderAndEndsEveryLineWithABareLineFeed)
{
    const QString text = csv::exportText(
        {expense("2026-03-01", 150000, "Rent"), expense("2026-03-02", 25000, "Coffee")}, kTags);
    // Compared as UTF-8 because that is where the mark becomes the three bytes EF BB BF.
    const QByteArray bytes = text.toUtf8();
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined up, the "da" of "date" would become part of \xBF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "date,amount,currency,title,note,tag,recurrence\n"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.endsWith('\n'));
    // One header and two rows make three line feeds.
    EXPECT_EQ(bytes.count('\n'), 3);
    // With no expenses the file still has its mark and header, not zero bytes.
    EXPECT_EQ(csv::exportText({}, kTags).toUtf8(),
        QByteArray("\xEF\xBB\xBF"
                   "date,amount,currency,title,note,tag,recurrence\n"));
}

TEST(CsvExport, LinesInTheOrderGiven)
{
    struct Case {
        const char* what;
        Expense e;
        const char* line;
    };
    // Title, note and tag are quoted even when empty, and a quote inside is doubled. Date, amount,
    // currency and recurrence stay bare unless their content would break the row, as with "R,UB".
    // A tag id missing from the map gives the same empty field as no tag at all.
    const Case cases[] = {
        {"plain", expense("2026-03-05", 150000, "Rent", "", QString("t-home")),
            R"(2026-03-05,1500.00,RUB,"Rent","","Home",none)"},
        {"comma and quote in the title",
            expense("2026-03-05", 99, R"(Pizza, "large")", "", QString("t-food"), "USD"),
            R"(2026-03-05,0.99,USD,"Pizza, ""large""","","Food",none)"},
        {"line break in the note", expense("2026-03-05", 1000, "Gift", "for Anna\nand Petr"),
            "2026-03-05,10.00,RUB,\"Gift\",\"for Anna\nand Petr\",\"\",none"},
        {"deleted tag", expense("2026-03-05", 500, "Taxi", "", QString("t-gone")),
            R"(2026-03-05,5.00,RUB,"Taxi","","",none)"},
        {"no tag", expense("2026-03-05", 500, "Taxi"), R"(2026-03-05,5.00,RUB,"Taxi","","",none)"},
        {"template with its recurrence",
            expense("2026-01-17", 4500000, "Rent", "", QString("t-home"), "RUB", "monthly"),
            R"(2026-01-17,45000.00,RUB,"Rent","","Home",monthly)"},
        {"negative amount", expense("2026-03-05", -5, "Refund"),
            R"(2026-03-05,-0.05,RUB,"Refund","","",none)"},
        {"damaged code fields keep the columns",
            expense("2026-03-05", 100, "Odd", "", {}, "R,UB", "mon\"thly"),
            R"(2026-03-05,1.00,"R,UB","Odd","","","mon""thly")"},
        {"line break in a code field", expense("2026-03\n-05", 100, "Odd"),
            "\"2026-03\n-05\",1.00,RUB,\"Odd\",\"\",\"\",none"},
    };
    for (const Case& c : cases) {
        // For the note with one line break the split gives four pieces: header, two halves of the
        // record and the empty end. mid(1, 2) keeps the halves, and the join puts the line feed
        // back.
        const QStringList lines = csv::exportText({c.e}, kTags).split(QLatin1Char('\n'));
        // BOM+header, the line (maybe spanning line breaks), and the empty end.
        const QString body = lines.mid(1, lines.size() - 2).join(QLatin1Char('\n'));
        EXPECT_EQ(body, QString::fromUtf8(c.line)) << c.what;
    }
}

TEST(CsvExport, FormulaLikeTextsAreWrittenAsText)
{
    // A spreadsheet may take a cell that opens with one of these as a formula, or skip the tab or
    // carriage return and then do so. An apostrophe goes in front, inside the quotes: =SUM(A1:A9)
    // is written as "'=SUM(A1:A9)".
    for (const QString start : {"=", "+", "-", "@", "\t", "\r"}) {
        const QString text = start + QStringLiteral("SUM(A1:A9)");
        const QString quotedAsText = QStringLiteral("\"'") + text + QLatin1Char('"');
        EXPECT_EQ(csv::textField(text), quotedAsText) << qPrintable(start);
        // The same text serves as title, note and tag name, so one row shows that all three
        // columns get the apostrophe.
        const QString line = bodyLines(
            csv::exportText({expense("2026-03-05", 100, text, text, QString("t-evil"))},
                {{"t-evil",
                    text}})).join(QLatin1Char('\n'));
        // arg() replaces every %1 at once, which fills the three text columns with one argument.
        EXPECT_EQ(line, QStringLiteral("2026-03-05,1.00,RUB,%1,%1,%1,none").arg(quotedAsText))
            << qPrintable(start);
    }
    // Only the first character counts.
    EXPECT_EQ(csv::textField(QStringLiteral("a=b")), QStringLiteral("\"a=b\""));
    EXPECT_EQ(csv::textField(QStringLiteral(" =b")), QStringLiteral("\" =b\""));
    EXPECT_EQ(csv::textField(QString()), QStringLiteral("\"\""));
}

TEST(CsvExport, AmountsAreExactWithTwoDecimals)
{
    // The edges rule out simple arithmetic. For -5 the whole part is 0, so the sign cannot be
    // taken from it. 900719925474099199 has more digits than a double holds exactly. The 64-bit
    // minimum has no positive counterpart, so negating it as a signed value would overflow. The
    // loop further down steps by 7, which shares no factor with 100, so it meets every pair of
    // final digits.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {-5, "-0.05"},
        {99, "0.99"},
        {100, "1.00"},
        {-100, "-1.00"},
        {150000, "1500.00"},
        {150050, "1500.50"},
        {-123456789, "-1234567.89"},
        {900719925474099199, "9007199254740991.99"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    for (const auto& [minor, text] : cases)
        EXPECT_EQ(csv::amount(minor), QString::fromLatin1(text)) << minor;
    // The same text as the quotient in double precision, for every realistic amount.
    for (std::int64_t minor = -100000; minor <= 100000; minor += 7)
        EXPECT_EQ(csv::amount(minor), QString::number(double(minor) / 100, 'f', 2)) << minor;
}

TEST(CsvExport, SuggestedFileName)
{
    EXPECT_EQ(
        csv::suggestedFileName("2025-03-05"), QStringLiteral("dravik-finance-2025-03-05.csv"));
}

TEST(CsvExport, WritingReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    {
        // The inner scope closes the old file, and so flushes it, before the export replaces it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer file that must not leave a tail behind");
    }
    ASSERT_TRUE(csv::writeFileAtomically(path, "new"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new"));
    // A folder that is not there: nothing is written, and nothing is left.
    const QString nowhere = dir.filePath("missing/export.csv");
    EXPECT_FALSE(csv::writeFileAtomically(nowhere, "bytes"));
    EXPECT_FALSE(QFile::exists(nowhere));
    // A folder in place of the file stays a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(csv::writeFileAtomically(dir.filePath("taken"), "bytes"));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
}

// The file as a spreadsheet reads it: Python's csv module, row by row.
TEST(CsvExport, PythonsCsvModuleReadsEveryColumnOfEveryRow)
{
    const QList<Expense> expenses = {
        expense("2026-03-01", 150000, "Rent", "", QString("t-home"), "RUB", "monthly"),
        expense(
            "2026-03-02", 1599, R"(Streaming, "family")", "two\nlines", QString("t-food"), "USD"),
        expense("2026-03-03", -5, "=HYPERLINK(\"x\")", "@note", QString("t-gone")),
        expense("2026-03-04", 25000, "Кофе", "Овсяный, без сахара"),
    };
    // The apostrophe before =HYPERLINK and @note is part of the data for a plain CSV reader, so it
    // is expected here. The first cell is a bare "date", so the reader script has to consume the
    // byte order mark.
    const QList<QStringList> expected = {
        {"date", "amount", "currency", "title", "note", "tag", "recurrence"},
        {"2026-03-01", "1500.00", "RUB", "Rent", "", "Home", "monthly"},
        {"2026-03-02", "15.99", "USD", R"(Streaming, "family")", "two\nlines", "Food", "none"},
        {"2026-03-03", "-0.05", "RUB", "'=HYPERLINK(\"x\")", "'@note", "", "none"},
        {"2026-03-04", "250.00", "RUB", "Кофе", "Овсяный, без сахара", "", "none"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("dravik-finance-2026-03-18.csv");
    ASSERT_TRUE(csv::writeFileAtomically(path, csv::exportText(expenses, kTags).toUtf8()));

    QProcess python;
    // DRAVIK_CSV_READER is a string macro with the path of the script, which prints the rows as a
    // JSON array of arrays of strings.
    python.start(QStringLiteral("python3"), {QStringLiteral(DRAVIK_CSV_READER), path});
    // This is also false when python3 could not be started, so a machine without it fails here and
    // not with a confusing row count.
    ASSERT_TRUE(python.waitForFinished(30000)) << "python3 did not run";
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // The sizes are asserted, not just expected, because the loops index both tables by them.
    ASSERT_EQ(rows.size(), expected.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray row = rows[r].toArray();
        ASSERT_EQ(row.size(), 7) << "row " << r;
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(row[c].toString(), expected[r][c]) << "row " << r << ", column " << c;
    }
}

} // namespace
} // namespace dravik
