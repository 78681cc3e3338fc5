/*
 * Checks the budget, app entry, sign-in state and locale nodes from both sides: the value a node
 * gives and the text left in the store or preferences. Tests put data straight into the fixture's
 * store, preferences or secrets, invalidate a node that was already computed, and wait with dataOf
 * until it settles. Others go through a node's controller and then read the storage back. The last
 * test closes the session while two controller writes are still open.
 */
#include "providers_fixture.h"

#include "core/providers/app_entry_controller.h"
#include "core/providers/budget_controller.h"
#include "core/providers/locale_controller.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::test;

namespace {

using BudgetTest = ProvidersTest;

TEST_F(BudgetTest, OnlyPositiveDecimalIntegersCountAsABudget)
{
    // "12abc" must not be read as its leading 12, and "1.5" must not be cut to 1: a text counts as
    // a whole or not at all.
    const struct {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"150000", 150000},
    };
    for (const auto& c : cases) {
        await(db().setValue("budget.RUB", QString::fromUtf8(c.text)));
        // All rows reuse one key and one node, and dataOf returns as soon as the node is not
        // loading. Without this, the previous row's result could be taken for this one's.
        container->invalidate(budgetProvider);
        const auto budgets = dataOf(budgetProvider).value();
        // A refused text is no error: the node still gives totals, only without a rouble entry.
        // The check stops the test before the dereferences below.
        ASSERT_TRUE(budgets.has_value()) << c.text;
        EXPECT_EQ(budgets->find(Currency::rub), c.expected) << "text: " << c.text;
        EXPECT_FALSE(budgets->contains(Currency::usd));
    }
}

TEST_F(BudgetTest, RubComesBeforeUsdWhatever_TheWritingOrder)
{
    // Written in the reverse of the expected order, so entries that merely followed the writes
    // would fail.
    await(db().setValue("budget.USD", "500"));
    await(db().setValue("budget.RUB", "700"));
    const auto budgets = *dataOf(budgetProvider).value();
    ASSERT_EQ(budgets.size(), 2u);
    EXPECT_EQ(budgets.entries()[0], (CurrencyTotals::Entry{Currency::rub, 700}));
    EXPECT_EQ(budgets.entries()[1], (CurrencyTotals::Entry{Currency::usd, 500}));
}

TEST_F(BudgetTest, ClearingStoresAnEmptyTextAndDropsTheCurrency)
{
    auto sub = container->listen(budgetProvider, {});
    // Zero and no amount are two ways to clear. Each pass stores 4200 first, so the second one
    // again has something to remove.
    for (std::optional<std::int64_t> cleared :
        {std::optional<std::int64_t>(0), std::optional<std::int64_t>()}) {
        await(container->controller(budgetProvider).setBudget(Currency::usd, 4200));
        EXPECT_EQ(await(db().getValue("budget.USD")), "4200");
        // The test never invalidates the node here, so the new amount shows only if setBudget
        // itself makes the node follow the store.
        EXPECT_EQ(dataOf(budgetProvider).value()->find(Currency::usd), 4200);

        await(container->controller(budgetProvider).setBudget(Currency::usd, cleared));
        // Clearing keeps the key with an empty text. A deleted key would read back as nullopt and
        // fail this comparison.
        EXPECT_EQ(await(db().getValue("budget.USD")), QString(""));
        EXPECT_FALSE(dataOf(budgetProvider).value()->contains(Currency::usd));
    }
}

using EntryTest = ProvidersTest;

TEST_F(EntryTest, StoredTokenLeadsHome)
{
    secrets.secrets.insert("sync.token", "secret-token");
    EXPECT_EQ(dataOf(appEntryProvider).value(), AppEntry::home);
}

// No token is stored in this test, so the skip flag alone decides. The text is neither trimmed nor
// read as a boolean: " 1" and "true" both lead to login.
TEST_F(EntryTest, OnlyTheExactTextOneCountsAsSkipped)
{
    const struct {
        std::optional<QString> stored;
        AppEntry expected;
    } cases[] = {
        {std::nullopt, AppEntry::login},
        {QString("1"), AppEntry::home},
        {QString("true"), AppEntry::login},
        {QString("0"), AppEntry::login},
        {QString(" 1"), AppEntry::login},
    };
    for (const auto& c : cases) {
        if (c.stored)
            await(db().setValue("onboarding.skipped", *c.stored));
        else
            await(db().deleteValue("onboarding.skipped"));
        container->invalidate(appEntryProvider);
        EXPECT_EQ(dataOf(appEntryProvider).value(), c.expected)
            << (c.stored ? c.stored->toStdString() : "absent");
    }
}

// A credential store that cannot be read (a keychain that refuses) signs no one in: the
// person is asked to sign in, or goes home as they once chose, and can still choose.
TEST_F(EntryTest, AnUnreadableTokenIsNotASignIn)
{
    secrets.secrets.insert("sync.token", "secret-token");
    // The token is present and would lead home if it could be read, so login below comes from the
    // failed read, which must not surface as an error of the node.
    secrets.fail = true;
    EXPECT_EQ(dataOf(appEntryProvider).value(), AppEntry::login);

    // The credentials still fail from here on, so both storing the choice and computing the entry
    // again have to work without them.
    await(container->controller(appEntryProvider).enterHome(true));
    EXPECT_EQ(await(db().getValue("onboarding.skipped")), "1");
    container->invalidate(appEntryProvider);
    EXPECT_EQ(dataOf(appEntryProvider).value(), AppEntry::home);
}

TEST_F(EntryTest, SkippingRemembersItAndSigningInDoesNot)
{
    EXPECT_EQ(dataOf(appEntryProvider).value(), AppEntry::login);
    // The unremembered entry goes first: once enterHome(true) has stored "1", the check for an
    // absent flag could no longer hold.
    await(container->controller(appEntryProvider).enterHome(false));
    // Read without waiting, as the state must already be home when the awaited call ends.
    EXPECT_EQ(container->read(appEntryProvider).value(), AppEntry::home);
    EXPECT_EQ(await(db().getValue("onboarding.skipped")), std::nullopt);

    await(container->controller(appEntryProvider).enterHome(true));
    EXPECT_EQ(await(db().getValue("onboarding.skipped")), "1");
    // The node already says home, so only a new computation shows that the stored flag leads there
    // too.
    container->invalidate(appEntryProvider);
    EXPECT_EQ(dataOf(appEntryProvider).value(), AppEntry::home);
}

TEST(AppEntryText, NamesTheMember)
{
    EXPECT_EQ(toString(AppEntry::login), "AppEntry.login");
    EXPECT_EQ(toString(AppEntry::home), "AppEntry.home");
}

using AuthTest = ProvidersTest;

TEST_F(AuthTest, FollowsTheStoredTokenWhenInvalidated)
{
    EXPECT_EQ(dataOf(authStateProvider).value(), false);
    secrets.secrets.insert("sync.token", "t");
    // The first read fixed the value at false. Code that changes the token has to invalidate the
    // node, or it goes on giving the old answer.
    EXPECT_EQ(container->read(authStateProvider).value(), false) << "not recomputed by itself";
    container->invalidate(authStateProvider);
    EXPECT_EQ(dataOf(authStateProvider).value(), true);
}

using LocaleTest = ProvidersTest;

TEST_F(LocaleTest, ReadsStoresAndRemovesTheChoice)
{
    prefs.values.insert("app.locale", "ru");
    EXPECT_EQ(dataOf(localeControllerProvider).value(), std::optional<QString>("ru"));

    auto& ctl = container->controller(localeControllerProvider);
    await(ctl.setLocale(QString("en")));
    EXPECT_EQ(prefs.values.value("app.locale"), "en");
    EXPECT_EQ(container->read(localeControllerProvider).value(), std::optional<QString>("en"));

    await(ctl.setLocale(std::nullopt));
    EXPECT_FALSE(prefs.values.contains("app.locale"));
    const auto v = container->read(localeControllerProvider);
    // Two optionals are nested here: the outer one tells whether the node has data, the inner one
    // whether a locale is chosen. Comparing the outer one with nullopt would test for missing data
    // instead of a removed choice.
    ASSERT_TRUE(v.value().has_value());
    EXPECT_EQ(*v.value(), std::nullopt);
}

TEST_F(LocaleTest, FailedWriteLeavesTheStateAndReachesTheCaller)
{
    EXPECT_EQ(*dataOf(localeControllerProvider).value(), std::nullopt);
    prefs.failWrites = true;
    // The exception has to come out of the awaited task, and the node must still hold no choice
    // afterwards, not the "ru" that was never stored.
    EXPECT_THROW(await(container->controller(localeControllerProvider).setLocale(QString("ru"))),
        std::runtime_error);
    EXPECT_EQ(*container->read(localeControllerProvider).value(), std::nullopt);
}

TEST_F(LocaleTest, UnreadablePreferencesGiveAnError)
{
    // Set before the node is first read, so its first computation is the one that fails. dataOf
    // also stops waiting on an error, which lets the test see it.
    prefs.failReads = true;
    EXPECT_TRUE(dataOf(localeControllerProvider).hasError());
}

} // namespace

namespace {

using ControllerLifetimeTest = ProvidersTest;

// The window can close while a write is on the store's worker: the write may land or fail,
// but the controller that started it is gone and must not be touched when it ends (the
// sanitizer build reports any use of it).
TEST_F(ControllerLifetimeTest, AWriteEndingAfterTheContainerIsGoneTouchesNothing)
{
    // The controllers must exist before their writes start.
    (void)dataOf(budgetProvider);
    (void)dataOf(appEntryProvider);
    // A QCoro task starts running when it is called, not when it is awaited, so both writes are
    // under way before the session closes.
    QCoro::Task<> budget = container->controller(budgetProvider).setBudget(Currency::rub, 500);
    QCoro::Task<> entry = container->controller(appEntryProvider).enterHome(true);
    closeSession();
    // Both tasks are awaited to their end, so whatever they do after the session is gone happens
    // inside this test.
    for (QCoro::Task<>* write : {&budget, &entry}) {
        try {
            await(std::move(*write));
        } catch (const std::exception&) {
            // The store closed under the write: a failure the caller sees, nothing more.
        }
    }
    SUCCEED();
}

} // namespace
