/*
 * Pins down what the quick-add form saves and says: typed text becomes a set of columns for the
 * store, or nothing when the amount will not do, and labels come out in English and Russian. Most
 * save tests start from fields() and change what they are about. The id maker and the time are
 * passed to buildChangeSet, so its results can be compared exactly. Other tests cover the message
 * after saving, the pills, new ids and the filling in of a suggestion.
 */
#include "features/expenses/quick_add_form.h"

#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

const AppLocalizations& en()
{
    return lookupAppLocalizations(QStringLiteral("en"));
}
const AppLocalizations& ru()
{
    return lookupAppLocalizations(QStringLiteral("ru"));
}

// Stands in for the id maker. An edit brings its own id, so this value shows up for new entries.
QString fixedId()
{
    return QStringLiteral("new-id");
}

// A form that saves as long as the amount is good. Fields not set here keep their defaults, which
// the tests rely on for a recurrence of "none".
quick_add::Fields fields(const QString& amount)
{
    quick_add::Fields f;
    f.amount = amount;
    f.title = QStringLiteral("Coffee");
    f.date = QStringLiteral("2025-03-15");
    return f;
}

TEST(QuickAddSave, AmountsThatSaveAndAmountsThatDoNot)
{
    struct Case {
        const char* typed;
        std::optional<std::int64_t> saved;
    };
    // Spaces between digits are dropped, and a comma or a point starts the decimals: "1 234,5" is
    // 1234.50, saved as 123450. A text with both marks is refused rather than guessed at, and so
    // are zero and an empty field.
    const Case cases[] = {
        {"250", 25000},
        {"1 234,5", 123450},
        {"12.50", 1250},
        {".5", 50},
        {"0", std::nullopt},
        {"0,00", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1,234.5", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto set = quick_add::buildChangeSet(fields(c.typed), std::nullopt, fixedId, 7);
        // Once both sides agree on having a value, c.saved can be dereferenced below whenever
        // there is a set.
        ASSERT_EQ(set.has_value(), c.saved.has_value()) << c.typed;
        if (set) {
            EXPECT_EQ(set->amountMinor.value(), *c.saved) << c.typed;
        }
    }
}

TEST(QuickAddSave, NewEntryCarriesEveryColumnButDeletedAndPending)
{
    auto f = fields("250");
    f.title = QStringLiteral("  Coffee  ");
    f.note = QStringLiteral(" oat milk ");
    f.currency = Currency::usd;
    f.tagId = QStringLiteral("tag-1");
    const auto set = quick_add::buildChangeSet(f, std::nullopt, fixedId, 1234);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->id.value(), "new-id");
    EXPECT_EQ(set->title.value(), "Coffee");
    EXPECT_EQ(set->note.value(), "oat milk");
    EXPECT_EQ(set->currency.value(), "USD");
    EXPECT_EQ(set->tagId.value(), std::optional<QString>("tag-1"));
    EXPECT_EQ(set->spentOn.value(), "2025-03-15");
    EXPECT_EQ(set->recurrence.value(), "none");
    // Present with a null value differs from absent: this column is written as null, while deleted
    // and pending below are left out of the set altogether. checkInsert() still accepts the set,
    // so an insert does not need those two.
    EXPECT_TRUE(set->recurrenceUntil.present());
    EXPECT_EQ(set->recurrenceUntil.value(), std::nullopt);
    EXPECT_EQ(set->updatedAtMs.value(), 1234);
    EXPECT_FALSE(set->deleted.present());
    EXPECT_FALSE(set->pending.present());
    EXPECT_NO_THROW(set->checkInsert());
}

TEST(QuickAddSave, TitleOfSpacesOnlyIsAnEmDash)
{
    auto f = fields("1");
    f.title = QStringLiteral("   ");
    EXPECT_EQ(quick_add::buildChangeSet(f, std::nullopt, fixedId, 0)->title.value(), "\u2014");
}

TEST(QuickAddSave, TitleAndNoteStayWithinTheServersLengths)
{
    auto f = fields("1");
    f.title = QString(600, QLatin1Char('t'));
    // The two leading spaces show that trimming comes before cutting. Cutting to 5000 first would
    // keep the spaces in the count and leave 4998 letters after the trim.
    f.note = QStringLiteral("  ") + QString(5200, QLatin1Char('n'));
    const auto c = quick_add::buildChangeSet(f, std::nullopt, fixedId, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->title.value(), QString(500, QLatin1Char('t')));
    EXPECT_EQ(c->note.value(), QString(5000, QLatin1Char('n')));
}

TEST(QuickAddSaved, SaysWhereAnEntryOfAnotherMonthWent)
{
    const QDate march(2026, 3, 1);
    const QString today = QStringLiteral("2026-03-18");
    struct Case {
        const char* day;
        const char* recurrence;
        QDate shown;
        const AppLocalizations& texts;
        std::optional<QString> expected;
    };
    // The entry's month is compared with the month on show, not with that of today: 10 March gets
    // a message while January is shown, although today is in March. Today decides only whether the
    // year is named, as for December 2025.
    const Case cases[] = {
        {"2026-03-02", "none", march, en(), std::nullopt}, // in the month on show
        {"2026-03-30", "none", march, en(), std::nullopt}, // later this month: upcoming
        {"2025-12-12", "none", march, en(), "Saved to 12 December 2025"},
        {"2026-02-12", "none", march, en(), "Saved to 12 February"},
        {"2026-02-12", "none", march, ru(), "Записано на 12 февраля"},
        {"2026-03-10", "none", QDate(2026, 1, 1), en(), "Saved to 10 March"},
        // A rule lives in the plans list, which always shows it.
        {"2026-05-01", "monthly", march, en(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quick_add::savedElsewhere(QString::fromLatin1(c.day),
                      QString::fromLatin1(c.recurrence), c.shown, today, c.texts),
            c.expected)
            << c.day;
}

TEST(QuickAddSave, EditKeepsTheIdAndRuleKeepsItsEndUntilSwitchedToOnce)
{
    auto f = fields("100");
    f.recurrence = QStringLiteral("monthly");
    f.until = QStringLiteral("2026-01-10");
    // The given id wins over the one fixedId would make.
    const auto rule = quick_add::buildChangeSet(f, QStringLiteral("rule-1"), fixedId, 0);
    EXPECT_EQ(rule->id.value(), "rule-1");
    EXPECT_EQ(rule->recurrenceUntil.value(), std::optional<QString>("2026-01-10"));

    // The end date is still in the form after the switch, yet it is saved as null: an entry that
    // happens once has no last payment.
    f.recurrence = QStringLiteral("none");
    const auto once = quick_add::buildChangeSet(f, QStringLiteral("rule-1"), fixedId, 0);
    EXPECT_EQ(once->recurrence.value(), "none");
    EXPECT_EQ(once->spentOn.value(), "2025-03-15");
    EXPECT_EQ(once->recurrenceUntil.value(), std::nullopt);
}

TEST(QuickAddLabels, TitlesPillsAndRecurrences)
{
    // The first flag tells an edit from a new entry, the second a regular payment from a single
    // expense.
    EXPECT_EQ(quick_add::sheetTitle(false, false, en()), "Add expense");
    EXPECT_EQ(quick_add::sheetTitle(true, false, ru()), "Изменить трату");
    EXPECT_EQ(quick_add::sheetTitle(false, true, en()), "New payment");
    EXPECT_EQ(quick_add::sheetTitle(true, true, ru()), "Регулярный платёж");

    EXPECT_EQ(quick_add::datePillLabel("2025-03-15", "2025-03-15", false, en()), "Today");
    EXPECT_EQ(
        quick_add::datePillLabel("2025-03-15", "2025-03-15", true, en()), "First payment: Today");
    EXPECT_EQ(quick_add::datePillLabel("2025-03-02", "2025-03-15", false, en()), "2 Mar");
    EXPECT_EQ(
        quick_add::datePillLabel("2025-03-02", "2025-03-15", true, ru()), "Первый платёж: 2 мар.");
    // The year appears when it differs from that of today, even for a day less than a week back.
    // The end pill below takes no today and names the year in both languages.
    EXPECT_EQ(quick_add::datePillLabel("2024-12-30", "2025-01-02", false, en()), "30 Dec 2024");

    EXPECT_EQ(quick_add::endPillLabel(std::nullopt, en()), "Last payment: \u2014");
    EXPECT_EQ(
        quick_add::endPillLabel(QStringLiteral("2026-01-10"), en()), "Last payment: 10 Jan 2026");
    EXPECT_EQ(quick_add::endPillLabel(QStringLiteral("2026-01-10"), ru()),
        "Последний платёж: 10 янв. 2026");

    // Going through recurrenceValues() pins the order of the choices as well as their labels.
    QStringList labels;
    for (const QString& v : quick_add::recurrenceValues())
        labels << quick_add::recurrenceLabel(v, ru());
    EXPECT_EQ(labels, QStringList({"Разово", "Каждую неделю", "Каждый месяц", "Раз в год"}));
}

TEST(QuickAddId, NewIdsAreRandomVersionFourUuids)
{
    const QString a = quick_add::newExpenseId();
    EXPECT_EQ(a.size(), 36);
    // In the 36-character form without braces, the version digit follows groups of 8 and 4 and two
    // hyphens: 8 + 1 + 4 + 1 = 14.
    EXPECT_EQ(a[14], QLatin1Char('4'));
    EXPECT_NE(a, quick_add::newExpenseId());
}

// A suggestion fills only what is still empty; a typed amount keeps its currency.
TEST(QuickAddSuggestion, FillsEmptyFieldsAndKeepsWhatWasTyped)
{
    using quick_add::SuggestedFields;
    const std::optional<QString> coffeeTag = QStringLiteral("t-food");
    // The fields are title, amount, currency and tag. Amount and currency move together: an empty
    // amount takes 350 as "3.50" along with USD, while a typed "120" stays in RUB even though the
    // title and tag are filled in.
    const struct {
        SuggestedFields form;
        SuggestedFields expected;
    } cases[] = {
        {{"", "", "RUB", ""}, {"Coffee", "3.50", "USD", "t-food"}},
        {{"", "120", "RUB", ""}, {"Coffee", "120", "RUB", "t-food"}},
        {{"Latte", "", "RUB", "t-fun"}, {"Latte", "3.50", "USD", "t-fun"}},
        {{"Latte", "120", "RUB", "t-fun"}, {"Latte", "120", "RUB", "t-fun"}},
        // White space alone counts as empty.
        {{"  ", " ", "RUB", ""}, {"Coffee", "3.50", "USD", "t-food"}},
    };
    for (const auto& c : cases) {
        const SuggestedFields got = quick_add::takeSuggestion(
            c.form, QStringLiteral("Coffee"), 350, QStringLiteral("USD"), coffeeTag);
        EXPECT_EQ(got, c.expected)
            << c.form.title.toStdString() << "|" << c.form.amount.toStdString();
    }
    // A suggestion without a tag leaves the tag empty.
    EXPECT_EQ(quick_add::takeSuggestion({}, "Tea", 10000, "RUB", std::nullopt).tagId, "");
}

} // namespace
} // namespace dravik
