/*
 * Drives the shell window through one feed shot and one quick-add shot per parameter set. Each
 * case opens its own scene, sets the language, writes sample rows to the store if asked, lets the
 * window settle, and saves a grab before and after Ctrl+N. The language is held by a shared
 * instance and not by the scene, so a case puts English back at its end.
 */
#include "feed_scene.h"

#include "app/tr.h"
#include "core/utils/dates.h"
#include "support/async.h"

#include <QDir>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::typeText;
using test::waitUntil;

// Renders the feed and the quick-add sheet, empty and filled, in both languages and at both
// widths, into $DRAVIK_SHOTS_DIR for reviewing the look. Skipped without that variable.
class FeedShots : public ::testing::TestWithParam<std::tuple<int, const char*, bool>> { };

void addExpense(AppDatabase& db, const QString& id, const QString& title, std::int64_t amount,
    const QString& currency, const QString& day, std::optional<QString> tag,
    const QString& recurrence = "none", const QString& note = {})
{
    ExpensesCompanion c;
    c.id = id;
    c.title = title;
    c.note = note;
    c.amountMinor = amount;
    c.currency = currency;
    c.tagId = tag;
    c.spentOn = day;
    c.recurrence = recurrence;
    c.recurrenceUntil = std::optional<QString>();
    await(db.upsertExpense(c));
}

TEST_P(FeedShots, Render)
{
    const QByteArray dir = qgetenv("DRAVIK_SHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set DRAVIK_SHOTS_DIR to render";
    const auto [width, language, filled] = GetParam();
    test::FeedScene scene(width, width > 1000 ? 860 : 900);
    Tr::instance()->setLanguage(QString::fromLatin1(language));
    if (filled) {
        std::vector<QString> tags;
        // The ids are copied once: the poll stops at the first pass that finds a non-empty list,
        // so none is pushed twice.
        waitUntil([&] {
            const auto& list = scene.container().read(tagsProvider).valueOrNull();
            if (list)
                for (const Tag& t : *list)
                    tags.push_back(t.id);
            return !tags.empty();
        });
        const QDate today = QDate::currentDate();
        // An index past the seeded tags leaves the row untagged instead of reading out of range.
        auto tag = [&](std::size_t i) {
            return i < tags.size() ? std::optional<QString>(tags[i]) : std::nullopt;
        };
        // Amounts are in minor units, so 245050 is 2450.50. Days are set off from today, one of
        // them in the future.
        addExpense(scene.db(), "a", "Groceries", 245050, "RUB", Dates::key(today), tag(0));
        addExpense(scene.db(), "b", "Coffee", 25000, "RUB", Dates::key(today), tag(0), "none",
            "Oat flat white");
        addExpense(scene.db(), "c", "Netflix", 1599, "USD", Dates::key(today.addDays(-1)), tag(4));
        addExpense(scene.db(), "d", "Taxi", 90000, "RUB", Dates::key(today.addDays(-3)), tag(1));
        addExpense(scene.db(), "e", "Dinner", 350000, "RUB", Dates::key(today.addDays(3)), tag(0));
        addExpense(scene.db(), "f", "Rent", 4500000, "RUB", Dates::key(today.addDays(-5)),
            std::nullopt, "monthly");
        await(scene.db().setValue("budget.RUB", "10000000"));
    }
    QTest::qWait(1200);
    const QString name = QStringLiteral("%1/feed-%2-%3-%4.png")
                             .arg(QString::fromLocal8Bit(dir))
                             .arg(filled ? "filled" : "empty")
                             .arg(language)
                             .arg(width);
    QDir().mkpath(QString::fromLocal8Bit(dir));
    ASSERT_TRUE(scene.window()->grabWindow().save(name));

    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(900);
    if (filled) {
        typeText(scene.window(), QStringLiteral("1250"));
        QTest::qWait(100);
    }
    // replace edits in place and name is const, so it works on a copy: feed-empty-en-600.png is
    // followed by sheet-empty-en-600.png.
    ASSERT_TRUE(scene.window()->grabWindow().save(QString(name).replace("feed-", "sheet-")));
    Tr::instance()->setLanguage(QStringLiteral("en"));
}

// Two widths, two languages and both fills make eight cases, each with two pictures.
INSTANTIATE_TEST_SUITE_P(Looks, FeedShots,
    ::testing::Combine(::testing::Values(600, 1280), ::testing::Values("en", "ru"),
        ::testing::Values(false, true)));

} // namespace
} // namespace dravik
