/*
 * Tests the settings page's logic without a window, mostly as tables of input and expected output.
 * Budgets go from stored minor units to field text and back, and typed characters are filtered
 * before they are parsed. Language choices, sync status and version names are mapped to what the
 * page shows. The last test checks which links the update window hands on to be opened.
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
    // The decimals are left out only when they are zero: 150000 gives 1500, while 150050 keeps
    // both digits as 1500.50. No budget gives an empty field, not a zero.
    const std::pair<std::optional<std::int64_t>, const char*> cases[] = {
        {std::nullopt, ""},
        {150000, "1500"},
        {150050, "1500.50"},
        {150005, "1500.05"},
        {1, "0.01"},
        {100, "1"},
    };
    for (const auto& [stored, text] : cases)
        EXPECT_EQ(settings::budgetFieldText(stored), QString::fromLatin1(text))
            << stored.value_or(-1);
}

TEST(SettingsLogic, BudgetFromTheFieldsText)
{
    // A comma and a point both work as the decimal sign, and spaces are ignored: "1 500,5" is
    // 1500.5, hence 150050. Zero means no budget, the same as an empty or unreadable text.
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
    // This filters characters and does not judge the number. "-15e3" loses its sign and its letter
    // and becomes 153. The no-break space stays, like the plain one.
    const std::pair<const char*, const char*> cases[] = {
        {"1 500,50", "1 500,50"},
        {"1\u00A0500.5", "1\u00A0500.5"},
        {"$1,500abc", "1,500"},
        {"-15e3", "153"},
        {"\u0661\u0662", ""}, // digits of another script are not amounts here
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(settings::budgetInput(QString::fromUtf8(typed)), QString::fromUtf8(kept)) << typed;
}

TEST(SettingsLogic, LanguageSegments)
{
    EXPECT_EQ(settings::languageSegment(std::nullopt), "system");
    EXPECT_EQ(settings::languageSegment(QString("ru")), "ru");
    EXPECT_EQ(settings::languageSegment(QString("en")), "en");
    // A stored language without a segment of its own falls back to "system", so one segment is
    // still selected.
    EXPECT_EQ(settings::languageSegment(QString("de")), "system");
    // The way back: "system" becomes no choice at all, not a language of that name.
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
    // Only success and failure have a colour of their own; the three other states share the muted
    // one.
    const Case cases[] = {
        {SyncStatus::idle, "Not synced yet", "Ещё не синхронизировано", "muted"},
        {SyncStatus::syncing, "Syncing…", "Синхронизация…", "muted"},
        {SyncStatus::ok, "Synced", "Синхронизировано", "accent"},
        {SyncStatus::error, "Sync error", "Ошибка синхронизации", "rose"},
        {SyncStatus::offline, "Offline — sign in to sync", "Офлайн — войдите, чтобы синхронизировать",
            "muted"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings::syncStatusText(c.status, lookupAppLocalizations("en")),
            QString::fromUtf8(c.en));
        EXPECT_EQ(settings::syncStatusText(c.status, lookupAppLocalizations("ru")),
            QString::fromUtf8(c.ru));
        EXPECT_EQ(settings::syncStatusTone(c.status), QString::fromLatin1(c.tone));
    }
}

TEST(SettingsLogic, VersionNames)
{
    // What follows the plus sign is cut off, so 0.2.0+45 shows as 0.2.0. Without a readable number
    // in front, as in "+45", the name is empty.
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
    // Reports success for whatever it is given, so a false result below can only mean that the
    // link was refused beforehand.
    const auto open = [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    };
    EXPECT_TRUE(openHttpsLink(QUrl("https://dravik.finance/releases/0.2.0"), open));
    for (const char* refused : {"http://dravik.finance/releases", "file:///usr/bin/sh",
             "javascript:alert(1)", "ftp://dravik.finance/app.dmg", "https:///nohost", ""})
        EXPECT_FALSE(openHttpsLink(QUrl(refused), open)) << refused;
    // One entry after six refusals shows that those links never reached the opener; it also guards
    // the index below.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://dravik.finance/releases/0.2.0"));
}

} // namespace
} // namespace dravik
