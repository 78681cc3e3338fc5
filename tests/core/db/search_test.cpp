/*
 * Tests search at two levels: SearchMatcher alone, on one expense and one query per case, and
 * db->search over a filled store. The store search gets a shared generation counter, the number of
 * the generation it belongs to, and a callback that receives the finds slice by slice, split into
 * expenses, rules and plans. It ends with true when it has read everything, and with false when
 * the counter no longer matches its number. The tests change the counter from inside the callback,
 * or set it beforehand, to stand for a newer search.
 */
#include "store_fixture.h"

#include "core/db/expense_search.h"

#include <atomic>
#include <cctype>
#include <ostream>
#include <string>

namespace dravik {
namespace {

using test::await;

// The rules of a match, row by row: each case one expense and one query.
struct MatchCase {
    const char* name;
    const char* title;
    const char* note;
    const char* tagName; // the expense's tag, or null for none
    const char* typed;
    bool found;
};

// Each typed word must occur in at least one of title, note and tag name, not all in the same one:
// "anna еда" matches through the note and the tag, while "anna taxi" fails because taxi is
// nowhere. Words match inside longer ones, and folding covers case and treats ё as е, but does not
// cross scripts.
const MatchCase kMatchCases[] = {
    {"case in Latin", "Dentist Smile", "", nullptr, "dENTIST", true},
    {"case in Cyrillic", "Стоматолог", "", nullptr, "СТОМАТ", true},
    {"typed yo finds ye", "Елка", "", nullptr, "ёлка", true},
    {"typed ye finds yo", "Ёлка на Новый год", "", nullptr, "елка", true},
    {"capital yo folds too", "ёжик", "", nullptr, "ЕЖ", true},
    {"note", "Lunch", "with Anna at the cafe", nullptr, "anna", true},
    {"tag name", "Lunch", "", "Еда", "еда", true},
    {"every word somewhere", "Lunch", "with Anna", "Еда", "anna еда", true},
    {"one word missing", "Lunch", "with Anna", "Еда", "anna taxi", false},
    {"word inside a word", "Supermarket", "", nullptr, "market", true},
    {"no match", "Taxi", "airport", "Транспорт", "dentist", false},
    {"other script does not match", "Такси", "", nullptr, "taxi", false},
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchMatchTest : public ::testing::TestWithParam<MatchCase> { };

TEST_P(SearchMatchTest, MatchesTitleNoteAndTagFolded)
{
    const MatchCase& c = GetParam();
    Expense e;
    e.id = QStringLiteral("e");
    e.title = QString::fromUtf8(c.title);
    e.note = QString::fromUtf8(c.note);
    e.currency = QStringLiteral("RUB");
    e.spentOn = QStringLiteral("2025-03-01");
    e.recurrence = QStringLiteral("none");
    // Tag names by id. The expense holds only the id, so the matcher can find a tag's name only
    // through this map; an untagged case leaves it empty.
    QHash<QString, QString> tags;
    if (c.tagName) {
        e.tagId = QStringLiteral("t");
        tags.insert(QStringLiteral("t"), QString::fromUtf8(c.tagName));
    }
    SearchQuery q;
    q.text = QString::fromUtf8(c.typed);
    EXPECT_EQ(SearchMatcher(q, tags).expense(e), c.found) << c.name;
}

// GoogleTest accepts only letters, digits and underscores in a case name, so "case in Latin"
// becomes case_in_Latin. Two names that differ only in punctuation would collide.
std::string caseName(const ::testing::TestParamInfo<MatchCase>& param)
{
    std::string n = param.param.name;
    // The cast matters because isalnum is undefined for a negative char, which a byte outside
    // ASCII can be.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Rules, SearchMatchTest, ::testing::ValuesIn(kMatchCases), caseName);

class SearchStoreTest : public test::StoreTest {
protected:
    struct Result {
        bool complete = false;
        int calls = 0;
        QStringList expenses;
        QStringList rules;
        QStringList plans;
    };

    // Gathers the finds of all slices into one result. The callback writes to a local by
    // reference, which holds because await returns only when the search is over. The counter stays
    // at 1, the search's own number, so nothing interrupts it.
    Result search(const SearchQuery& q)
    {
        Result r;
        auto generation = std::make_shared<std::atomic<std::uint64_t>>(1);
        std::function<void(const SearchFinds&)> found = [&r](const SearchFinds& f) {
            ++r.calls;
            for (const Expense& e : f.expenses)
                r.expenses << e.id;
            for (const Expense& e : f.rules)
                r.rules << e.id;
            for (const WishlistItem& w : f.plans)
                r.plans << w.id;
        };
        r.complete = await(db->search(q, generation, 1, found));
        // Sorted by id so that the expected lists do not depend on the order in which the finds
        // arrive.
        r.expenses.sort();
        r.rules.sort();
        r.plans.sort();
        return r;
    }

    // A null tag leaves the expense without one set here; a recurrence makes it a rule, which
    // search reports apart from the plain expenses.
    void add(const char* id, const char* title, const char* day, std::int64_t amount,
        const char* currency, const char* tag = nullptr, const char* recurrence = nullptr)
    {
        ExpensesCompanion c = expense(QString::fromLatin1(id), QString::fromLatin1(day), amount,
            recurrence ? QString::fromLatin1(recurrence) : QString());
        c.title = QString::fromUtf8(title);
        c.currency = QString::fromLatin1(currency);
        if (tag)
            c.tagId = std::optional<QString>(QString::fromLatin1(tag));
        await(db->upsertExpense(c));
    }
};

TEST_F(SearchStoreTest, FiltersCombineWithTextAndRulesAndPlansComeApart)
{
    await(db->seedIfEmpty());
    const char* food = "7a000001-0000-4000-8000-000000000001";
    const char* home = "7a000001-0000-4000-8000-000000000003";
    // The rows differ so that each filter has something to drop: coffee-usd falls to the currency,
    // coffee-old to the period and coffee-big to the tag. coffee-rub passes them all.
    add("coffee-rub", "Coffee", "2025-03-02", 25000, "RUB", food);
    add("coffee-usd", "Coffee beans", "2025-03-05", 1200, "USD", food);
    add("coffee-old", "Coffee", "2024-12-30", 30000, "RUB", food);
    add("coffee-big", "Coffee machine", "2025-03-10", 4500000, "RUB", home);
    add("rent", "Rent", "2025-01-01", 5000000, "RUB", home, "monthly");
    add("coffee-sub", "Coffee club", "2024-01-01", 99900, "RUB", food, "monthly");
    add("deleted", "Coffee", "2025-03-03", 100, "RUB", food);
    // Matches the text and every filter but the amount, so only its deleted mark keeps it out of
    // the results below.
    await(db->softDeleteExpense(QStringLiteral("deleted")));
    WishlistItemsCompanion plan = wish(QStringLiteral("grinder"), 2, false);
    plan.title = QStringLiteral("Coffee grinder");
    await(db->upsertWishlistItem(plan));

    SearchQuery q;
    q.text = QStringLiteral("coffee");
    Result all = search(q);
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.expenses, (QStringList{"coffee-big", "coffee-old", "coffee-rub", "coffee-usd"}));
    EXPECT_EQ(all.rules, QStringList{"coffee-sub"});
    EXPECT_EQ(all.plans, QStringList{"grinder"});

    // The query is reused, so these filters add to the text. RUB drops coffee-usd and March drops
    // coffee-old of 2024-12-30, leaving two.
    q.currency = QStringLiteral("RUB");
    q.fromDay = QStringLiteral("2025-03-01");
    q.toDay = QStringLiteral("2025-03-31");
    EXPECT_EQ(search(q).expenses, (QStringList{"coffee-big", "coffee-rub"}));
    // The period leaves the rules alone: their day is the first occurrence.
    EXPECT_EQ(search(q).rules, QStringList{"coffee-sub"});

    q.tagIds = QStringList{QString::fromLatin1(food)};
    EXPECT_EQ(search(q).expenses, QStringList{"coffee-rub"});

    // Lifted so that the amount alone has to reject coffee-big.
    q.tagIds.clear();
    // Equal bounds show that both ends are inclusive: 25000 itself matches. The amount applies to
    // rules too, so coffee-sub at 99900 drops out.
    q.minMinor = 25000;
    q.maxMinor = 25000;
    Result exact = search(q);
    EXPECT_EQ(exact.expenses, QStringList{"coffee-rub"});
    EXPECT_TRUE(exact.rules.isEmpty());
    EXPECT_TRUE(exact.plans.isEmpty()); // USD

    // No text: the filters alone.
    SearchQuery homeOnly;
    homeOnly.tagIds = QStringList{QString::fromLatin1(home)};
    Result h = search(homeOnly);
    EXPECT_EQ(h.expenses, QStringList{"coffee-big"});
    EXPECT_EQ(h.rules, QStringList{"rent"});
}

TEST_F(SearchStoreTest, FirstFindsComeBeforeTheTableIsReadAndANewerSearchStopsIt)
{
    // Three slices' worth of rows, written in one transaction.
    exec(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)
            INSERT INTO "expenses" ("id", "title", "amount_minor", "currency", "spent_on",
              "updated_at_ms")
            SELECT 'row-' || i, 'Taxi ' || i, 100, 'RUB', '2025-03-01', i FROM n)",
        TableSet(Table::expenses));
    auto generation = std::make_shared<std::atomic<std::uint64_t>>(1);
    int slices = 0;
    qsizetype finds = 0;
    std::function<void(const SearchFinds&)> found = [&](const SearchFinds& f) {
        ++slices;
        finds += f.count;
        // The next keystroke: a newer search takes over after the first slice.
        generation->store(2);
    };
    SearchQuery q;
    q.text = QStringLiteral("taxi");
    // False because the counter moved to 2 while this search belongs to generation 1.
    EXPECT_FALSE(await(db->search(q, generation, 1, found)));
    EXPECT_EQ(slices, 1);
    // The slice read before the interruption is still delivered: some rows, but not all 50000.
    EXPECT_GT(finds, 0);
    EXPECT_LT(finds, 50000);

    // Uninterrupted, the same search reads everything.
    slices = 0;
    finds = 0;
    std::function<void(const SearchFinds&)> all = [&](const SearchFinds& f) {
        ++slices;
        finds += f.count;
    };
    // The first callback left the counter at 2, so this search has to carry the number 2 to count
    // as current; with 1 it would stop at once.
    EXPECT_TRUE(await(db->search(q, generation, 2, all)));
    EXPECT_GT(slices, 1);
    EXPECT_EQ(finds, 50000);
}

TEST_F(SearchStoreTest, ASearchOfAnOlderGenerationReadsNothing)
{
    add("a", "Taxi", "2025-03-01", 100, "RUB");
    // The counter is already at 5 when a search of generation 4 begins, so it must end before its
    // first callback, although a matching row exists.
    auto generation = std::make_shared<std::atomic<std::uint64_t>>(5);
    bool heard = false;
    std::function<void(const SearchFinds&)> found = [&](const SearchFinds&) { heard = true; };
    SearchQuery q;
    q.text = QStringLiteral("taxi");
    EXPECT_FALSE(await(db->search(q, generation, 4, found)));
    EXPECT_FALSE(heard);
}

} // namespace
} // namespace dravik
