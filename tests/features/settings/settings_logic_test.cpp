/*
 * Checks the logic behind the settings page without a window, a store or a server. Most tests are
 * tables that feed plain values to a function and compare the text, tone or parsed amount it
 * returns, in English and Russian where the text is localized. Whatever would vary between runs is
 * passed in: the current time is a constant and the link opener is a lambda. The budget functions
 * are also tested as a pair, since the text shown for a stored budget must parse back to the same
 * amount.
 */
#include "features/settings/settings_logic.h"

#include "l10n/app_localizations.h"
#include "platform/app_info.h"
#include "platform/appcast/appcast_updater.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(SettingsLogic, BudgetFieldTextFromTheStoredBudget)
{
    // Budgets are stored in hundredths. A whole amount loses its decimals (150000 shows as 1500),
    // any other keeps both (150050 shows as 1500.50, not 1500.5), and no budget is an empty field.
    const std::pair<std::optional<std::int64_t>, const char*> cases[] = {
        {std::nullopt, ""},
        {150000, "1500"},
        {150050, "1500.50"},
        {150005, "1500.05"},
        {1, "0.01"},
        {100, "1"},
    };
    // The -1 only labels the missing budget in a failure message.
    for (const auto& [stored, text] : cases)
        EXPECT_EQ(settings::budgetFieldText(stored), QString::fromLatin1(text))
            << stored.value_or(-1);
}

TEST(SettingsLogic, BudgetFromTheFieldsText)
{
    // Spaces group digits and a comma works as a decimal point, so "1 500,5" is 1500.5, or 150050
    // hundredths. Zero, blank and malformed text all mean "no budget", so a caller cannot tell
    // "1.2.3" from an emptied field by the result.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"1 500,5", 150050},
        {"1500", 150000},
        {"1500.50", 150050},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0", std::nullopt},
        {"0,00", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& [text, amount] : cases)
        EXPECT_EQ(settings::budgetFromText(QString::fromUtf8(text)), amount) << text;
    // What the field shows first reads back as the same budget.
    for (std::int64_t stored : {1, 99, 150000, 150050, 123456789})
        EXPECT_EQ(settings::budgetFromText(settings::budgetFieldText(stored)), stored) << stored;
}

TEST(SettingsLogic, BudgetInputKeepsDigitsSpacesPointsAndCommas)
{
    // This is a filter on characters, not a parser: what remains closes up, so "-15e3" turns into
    // "153" and not into -15000. The no-break space is kept along with the ordinary one.
    const std::pair<const char*, const char*> cases[] = {
        {"1 500,50", "1 500,50"}, {"1\u00A0500.5", "1\u00A0500.5"}, {"$1,500abc", "1,500"},
        {"-15e3", "153"}, {"\u0661\u0662", ""}, // digits of another script are not amounts here
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(settings::budgetInput(QString::fromUtf8(typed)), QString::fromUtf8(kept))
            << typed;
}

TEST(SettingsLogic, LanguageSegments)
{
    EXPECT_EQ(settings::languageSegment(std::nullopt), "system");
    EXPECT_EQ(settings::languageSegment(QString("ru")), "ru");
    EXPECT_EQ(settings::languageSegment(QString("en")), "en");
    // A stored language without a segment of its own selects "system", so the control is never
    // left without a selection for it.
    EXPECT_EQ(settings::languageSegment(QString("de")), "system");
    // In the other direction "system" becomes no value at all, the same state as a language that
    // was never chosen.
    EXPECT_EQ(settings::languageChoice("system"), std::nullopt);
    EXPECT_EQ(settings::languageChoice("ru"), QString("ru"));
    EXPECT_EQ(settings::languageChoice("en"), QString("en"));
}

TEST(SettingsLogic, SyncStatusTextAndColourInBothLanguages)
{
    struct Case {
        SyncStatus status;
        const char* en;
        const char* ru;
        const char* tone;
    };
    // Only a real error is rose. Being offline is muted like the neutral states, because it just
    // means that nobody is signed in.
    const Case cases[] = {
        {SyncStatus::idle, "Not synced yet", "Ещё не синхронизировано", "muted"},
        {SyncStatus::syncing, "Syncing…", "Синхронизация…", "muted"},
        {SyncStatus::ok, "Synced", "Синхронизировано", "accent"},
        {SyncStatus::error, "Sync error", "Ошибка синхронизации", "rose"},
        {SyncStatus::offline, "Offline — sign in to sync",
            "Офлайн — войдите, чтобы синхронизировать", "muted"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings::syncStatusText(c.status, lookupAppLocalizations("en")),
            QString::fromUtf8(c.en));
        EXPECT_EQ(settings::syncStatusText(c.status, lookupAppLocalizations("ru")),
            QString::fromUtf8(c.ru));
        EXPECT_EQ(settings::syncStatusTone(c.status), QString::fromLatin1(c.tone));
    }
}

// The card never says "Synced" while changes wait, and a failure that lasts three syncs in a
// row shows with its reason even when only background syncs made them.
TEST(SettingsLogic, TheShownStatusFollowsFailuresAndWaitingChanges)
{
    // The second field is the HTTP status, 0 when no answer came. The third is a raw detail:
    // neither "refused" nor "boom" turns up in the texts expected below.
    const SyncFailure down{SyncFailure::Kind::unreachable, 0, QStringLiteral("refused")};
    const SyncFailure refused{SyncFailure::Kind::server, 500, QStringLiteral("boom")};
    struct Case {
        // The view holds, in order, the status of the last sync, the number of failures in a row,
        // the latest failure and the number of waiting changes.
        settings::SyncView view;
        const char* en;
        const char* ruReason;
        const char* tone;
        const char* enReason;
    };
    // With status ok, two failures still read "Changes waiting" and give no reason, while the
    // third turns the card to "Sync error". Status error shows at once, even after a single
    // failure. A running sync hides both the failures and the reason, even after five.
    const Case cases[] = {
        {{SyncStatus::ok, 0, std::nullopt, 0}, "Synced", "", "accent", ""},
        {{SyncStatus::ok, 0, std::nullopt, 3}, "Changes waiting", "", "accent", ""},
        {{SyncStatus::ok, 2, down, 3}, "Changes waiting", "", "accent", ""},
        {{SyncStatus::ok, 3, down, 3}, "Sync error", "Сервер синхронизации недоступен", "rose",
            "The sync server cannot be reached"},
        {{SyncStatus::error, 1, refused, 0}, "Sync error",
            "Сервер синхронизации отклонил запрос (HTTP 500)", "rose",
            "The sync server refused the sync (HTTP 500)"},
        {{SyncStatus::syncing, 5, down, 3}, "Syncing…", "", "muted", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        const AppLocalizations& en = lookupAppLocalizations("en");
        const AppLocalizations& ru = lookupAppLocalizations("ru");
        EXPECT_EQ(settings::shownStatusText(c.view, en), QString::fromUtf8(c.en));
        // The tone is taken from shownStatus, not from the raw status: in the case with three
        // failures the raw status is ok and would colour the words "Sync error" as accent.
        EXPECT_EQ(
            settings::syncStatusTone(settings::shownStatus(c.view)), QString::fromLatin1(c.tone));
        EXPECT_EQ(settings::failureText(c.view, en), QString::fromUtf8(c.enReason));
        EXPECT_EQ(settings::failureText(c.view, ru), QString::fromUtf8(c.ruReason));
    }
}

TEST(SettingsLogic, LastSyncedAndWaitingChangesInBothLanguages)
{
    // A fixed instant in milliseconds, so that the ages below do not depend on the clock.
    constexpr std::int64_t now = 1'800'000'000'000;
    constexpr std::int64_t minute = 60'000;
    struct Case {
        std::optional<std::int64_t> at;
        const char* en;
        const char* ru;
    };
    // A stamp five minutes in the future, as from a clock that was set back, counts as just now,
    // and so does 59'999 ms, one short of a minute. The Russian minutes cover the three plural
    // forms: 1 and 21 share one, 2 takes another and 25 the third.
    const Case cases[] = {
        {std::nullopt, "", ""},
        {now + 5 * minute, "Synced just now", "Синхронизировано только что"},
        {now - 59'999, "Synced just now", "Синхронизировано только что"},
        {now - minute, "Synced 1 minute ago", "Синхронизировано 1 минуту назад"},
        {now - 2 * minute, "Synced 2 minutes ago", "Синхронизировано 2 минуты назад"},
        {now - 21 * minute, "Synced 21 minutes ago", "Синхронизировано 21 минуту назад"},
        {now - 25 * minute, "Synced 25 minutes ago", "Синхронизировано 25 минут назад"},
        {now - 60 * minute, "Synced 1 hour ago", "Синхронизировано 1 час назад"},
        {now - 5 * 60 * minute, "Synced 5 hours ago", "Синхронизировано 5 часов назад"},
        {now - 3 * 24 * 60 * minute, "Synced 3 days ago", "Синхронизировано 3 дня назад"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings::lastSyncedText(c.at, now, lookupAppLocalizations("en")),
            QString::fromUtf8(c.en));
        EXPECT_EQ(settings::lastSyncedText(c.at, now, lookupAppLocalizations("ru")),
            QString::fromUtf8(c.ru));
    }
    // Nothing waiting gives an empty text, not "0 changes".
    EXPECT_EQ(settings::pendingText(0, lookupAppLocalizations("en")), "");
    EXPECT_EQ(settings::pendingText(1, lookupAppLocalizations("en")), "1 change waiting to sync");
    // 12 and 2 end in the same digit but need different Russian forms, so a rule that looks at the
    // last digit alone would fail one of these two checks.
    EXPECT_EQ(settings::pendingText(12, lookupAppLocalizations("ru")),
        QString::fromUtf8("12 изменений ждут синхронизации"));
    EXPECT_EQ(settings::pendingText(2, lookupAppLocalizations("ru")),
        QString::fromUtf8("2 изменения ждут синхронизации"));
}

// The reason the person reads: the limit a row passes, in the interface language, else the
// server's own words.
TEST(SettingsLogic, RefusalReasons)
{
    RefusedRow longTitle;
    longTitle.error = QStringLiteral("title is longer than 500 characters");
    longTitle.expense = Expense{};
    // One character over the limit of 500, as the note below is one over 5000.
    longTitle.expense->title = QString(501, u't');
    // No error text is set on this row, so its reason can only come from the length of the note
    // itself.
    RefusedRow longNote;
    longNote.plan = WishlistItem{};
    longNote.plan->note = QString(5001, u'n');
    RefusedRow other;
    // No known limit explains this refusal, so the server's sentence is expected untranslated
    // after a localized introduction.
    other.error = QStringLiteral("the account is over its storage quota");
    other.tag = Tag{};
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    EXPECT_EQ(settings::refusalReason(longTitle, lookupAppLocalizations("en")),
        "The title is longer than 500 characters");
    EXPECT_EQ(
        settings::refusalReason(longTitle, ru), QString::fromUtf8("Название длиннее 500 символов"));
    EXPECT_EQ(
        settings::refusalReason(longNote, ru), QString::fromUtf8("Заметка длиннее 5000 символов"));
    EXPECT_EQ(settings::refusalReason(other, ru),
        QString::fromUtf8("Сервер не принял запись: the account is over its storage quota"));
}

TEST(SettingsLogic, VersionNames)
{
    // The build number after the plus is cut off: "0.2.0+45" gives "0.2.0". The parts are not
    // treated as a decimal, so "1.10" keeps its zero. Text with no version before the plus, or
    // none at all, gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"0.1.0", "0.1.0"},
        {"0.2.0+45", "0.2.0"},
        {"1.10", "1.10"},
        {"", ""},
        {"unknown", ""},
        {"+45", ""},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(AppInfo::shortVersion(QString::fromLatin1(text)), QString::fromLatin1(name))
            << text;
}

TEST(SettingsLogic, TheUpdateWindowOpensOnlyHttpsLinks)
{
    QList<QUrl> opened;
    // The opener reports success every time, so a false result below can only mean that the link
    // was turned down before it got here.
    const auto open = [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    };
    EXPECT_TRUE(openHttpsLink(QUrl("https://dravik.finance/releases/0.2.0"), open));
    // The scheme alone is not enough: the https link without a host is refused too, and so is an
    // empty one.
    for (const char* refused : {"http://dravik.finance/releases", "file:///usr/bin/sh",
             "javascript:alert(1)", "ftp://dravik.finance/app.dmg", "https:///nohost", ""})
        EXPECT_FALSE(openHttpsLink(QUrl(refused), open)) << refused;
    // The return values do not show whether a refused link was opened anyway; the single recorded
    // call does. It is asserted because the next line reads the first entry.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://dravik.finance/releases/0.2.0"));
}

} // namespace
} // namespace dravik
