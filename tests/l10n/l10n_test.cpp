#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dravik;

namespace {

struct TextMember {
    const char* name;
    std::function<QString(const AppLocalizations&)> text;
    bool sameInBothLanguages;
};

// Every member of the text sets; members with arguments get placeholders.
const TextMember members[] = {
    {"localeName", [](const AppLocalizations& l) { return l.localeName(); }, false},
    {"appTitle", [](const AppLocalizations& l) { return l.appTitle(); }, true},
    {"feed", [](const AppLocalizations& l) { return l.feed(); }, false},
    {"calendar", [](const AppLocalizations& l) { return l.calendar(); }, false},
    {"plans", [](const AppLocalizations& l) { return l.plans(); }, false},
    {"stats", [](const AppLocalizations& l) { return l.stats(); }, false},
    {"continueWithoutSigningIn",
        [](const AppLocalizations& l) { return l.continueWithoutSigningIn(); }, false},
    {"languageSystem", [](const AppLocalizations& l) { return l.languageSystem(); }, false},
    {"languageRussian", [](const AppLocalizations& l) { return l.languageRussian(); }, true},
    {"languageEnglish", [](const AppLocalizations& l) { return l.languageEnglish(); }, true},
    {"expenseButton", [](const AppLocalizations& l) { return l.expenseButton(); }, false},
    {"expenseShortcut", [](const AppLocalizations& l) { return l.expenseShortcut(); }, true},
    {"paymentButton", [](const AppLocalizations& l) { return l.paymentButton(); }, false},
    {"planButton", [](const AppLocalizations& l) { return l.planButton(); }, false},
    {"recurringHint", [](const AppLocalizations& l) { return l.recurringHint(); }, false},
    {"planHint", [](const AppLocalizations& l) { return l.planHint(); }, false},
    {"emptyFeedTitle", [](const AppLocalizations& l) { return l.emptyFeedTitle(); }, false},
    {"emptyFeedMessage", [](const AppLocalizations& l) { return l.emptyFeedMessage(); }, false},
    {"today", [](const AppLocalizations& l) { return l.today(); }, false},
    {"yesterday", [](const AppLocalizations& l) { return l.yesterday(); }, false},
    {"total", [](const AppLocalizations& l) { return l.total(); }, false},
    {"spentIn", [](const AppLocalizations& l) { return l.spentIn(QStringLiteral("<month>")); },
        false},
    {"overBudget",
        [](const AppLocalizations& l) { return l.overBudget(QStringLiteral("<amount>")); }, false},
    {"budgetLeft",
        [](const AppLocalizations& l) {
            return l.budgetLeft(QStringLiteral("<left>"), QStringLiteral("<perDay>"));
        },
        false},
    {"budgetTooltip", [](const AppLocalizations& l) { return l.budgetTooltip(); }, false},
    {"upcoming", [](const AppLocalizations& l) { return l.upcoming(); }, false},
    {"upcomingTooltip", [](const AppLocalizations& l) { return l.upcomingTooltip(); }, false},
    {"nothingScheduled", [](const AppLocalizations& l) { return l.nothingScheduled(); }, false},
    {"wishlistWithoutDate", [](const AppLocalizations& l) { return l.wishlistWithoutDate(); },
        false},
    {"recurringBadge", [](const AppLocalizations& l) { return l.recurringBadge(); }, false},
    {"recurrenceOnce", [](const AppLocalizations& l) { return l.recurrenceOnce(); }, false},
    {"recurrenceWeekly", [](const AppLocalizations& l) { return l.recurrenceWeekly(); }, false},
    {"recurrenceMonthly", [](const AppLocalizations& l) { return l.recurrenceMonthly(); }, false},
    {"recurrenceYearly", [](const AppLocalizations& l) { return l.recurrenceYearly(); }, false},
    {"addExpense", [](const AppLocalizations& l) { return l.addExpense(); }, false},
    {"editExpense", [](const AppLocalizations& l) { return l.editExpense(); }, false},
    {"newPayment", [](const AppLocalizations& l) { return l.newPayment(); }, false},
    {"recurringPayment", [](const AppLocalizations& l) { return l.recurringPayment(); }, false},
    {"deleteAction", [](const AppLocalizations& l) { return l.deleteAction(); }, false},
    {"titleHint", [](const AppLocalizations& l) { return l.titleHint(); }, false},
    {"noteHint", [](const AppLocalizations& l) { return l.noteHint(); }, false},
    {"ruleExplanation", [](const AppLocalizations& l) { return l.ruleExplanation(); }, false},
    {"save", [](const AppLocalizations& l) { return l.save(); }, false},
    {"firstPayment", [](const AppLocalizations& l) { return l.firstPayment(); }, false},
    {"makeRecurringTooltip", [](const AppLocalizations& l) { return l.makeRecurringTooltip(); },
        false},
    {"ruleEndTooltip", [](const AppLocalizations& l) { return l.ruleEndTooltip(); }, false},
    {"lastPayment", [](const AppLocalizations& l) { return l.lastPayment(); }, false},
    {"previousMonth", [](const AppLocalizations& l) { return l.previousMonth(); }, false},
    {"nextMonth", [](const AppLocalizations& l) { return l.nextMonth(); }, false},
    {"upcomingPlan", [](const AppLocalizations& l) { return l.upcomingPlan(); }, false},
    {"upcomingExpense", [](const AppLocalizations& l) { return l.upcomingExpense(); }, false},
    {"amountLabel", [](const AppLocalizations& l) { return l.amountLabel(); }, false},
    {"currencyRub", [](const AppLocalizations& l) { return l.currencyRub(); }, false},
    {"currencyUsd", [](const AppLocalizations& l) { return l.currencyUsd(); }, false},
    {"dateLabel", [](const AppLocalizations& l) { return l.dateLabel(); }, false},
    {"repeatLabel", [](const AppLocalizations& l) { return l.repeatLabel(); }, false},
    {"clearLastPayment", [](const AppLocalizations& l) { return l.clearLastPayment(); }, false},
    {"back", [](const AppLocalizations& l) { return l.back(); }, false},
    {"previousYear", [](const AppLocalizations& l) { return l.previousYear(); }, false},
    {"nextYear", [](const AppLocalizations& l) { return l.nextYear(); }, false},
    {"settings", [](const AppLocalizations& l) { return l.settings(); }, false},
    {"versionLabel",
        [](const AppLocalizations& l) { return l.versionLabel(QStringLiteral("<version>")); },
        true},
    {"language", [](const AppLocalizations& l) { return l.language(); }, false},
    {"monthlyBudget", [](const AppLocalizations& l) { return l.monthlyBudget(); }, false},
    {"monthlyBudgetNote", [](const AppLocalizations& l) { return l.monthlyBudgetNote(); }, false},
    {"data", [](const AppLocalizations& l) { return l.data(); }, false},
    {"exportCsv", [](const AppLocalizations& l) { return l.exportCsv(); }, false},
    {"account", [](const AppLocalizations& l) { return l.account(); }, false},
    {"syncIdle", [](const AppLocalizations& l) { return l.syncIdle(); }, false},
    {"syncSyncing", [](const AppLocalizations& l) { return l.syncSyncing(); }, false},
    {"syncOk", [](const AppLocalizations& l) { return l.syncOk(); }, false},
    {"syncError", [](const AppLocalizations& l) { return l.syncError(); }, false},
    {"syncOffline", [](const AppLocalizations& l) { return l.syncOffline(); }, false},
    {"signedInAs",
        [](const AppLocalizations& l) { return l.signedInAs(QStringLiteral("<email>")); }, false},
    {"syncNow", [](const AppLocalizations& l) { return l.syncNow(); }, false},
    {"signOut", [](const AppLocalizations& l) { return l.signOut(); }, false},
    {"notSignedIn", [](const AppLocalizations& l) { return l.notSignedIn(); }, false},
    {"signInWithEmail", [](const AppLocalizations& l) { return l.signInWithEmail(); }, false},
    {"advanced", [](const AppLocalizations& l) { return l.advanced(); }, false},
    {"serverUrl", [](const AppLocalizations& l) { return l.serverUrl(); }, false},
    {"signInTitle", [](const AppLocalizations& l) { return l.signInTitle(); }, false},
    {"signInExplanation", [](const AppLocalizations& l) { return l.signInExplanation(); }, false},
    {"codeSentTo",
        [](const AppLocalizations& l) { return l.codeSentTo(QStringLiteral("<email>")); }, false},
    {"emailLabel", [](const AppLocalizations& l) { return l.emailLabel(); }, true},
    {"getCode", [](const AppLocalizations& l) { return l.getCode(); }, false},
    {"codeFromEmail", [](const AppLocalizations& l) { return l.codeFromEmail(); }, false},
    {"signInButton", [](const AppLocalizations& l) { return l.signInButton(); }, false},
    {"useDifferentEmail", [](const AppLocalizations& l) { return l.useDifferentEmail(); }, false},
    {"sendCodeAgain", [](const AppLocalizations& l) { return l.sendCodeAgain(); }, false},
    {"busyLabel", [](const AppLocalizations& l) { return l.busyLabel(); }, true},
    {"updateAvailable", [](const AppLocalizations& l) { return l.updateAvailable(); }, false},
    {"update", [](const AppLocalizations& l) { return l.update(); }, false},
    {"upToDate", [](const AppLocalizations& l) { return l.upToDate(); }, false},
    {"checkForUpdates", [](const AppLocalizations& l) { return l.checkForUpdates(); }, false},
};

} // namespace

TEST(AppLocalizations, EveryTextIsFilledInBothLanguages)
{
    const AppLocalizations& en = lookupAppLocalizations("en");
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    for (const auto& m : members) {
        const QString english = m.text(en);
        const QString russian = m.text(ru);
        EXPECT_FALSE(english.trimmed().isEmpty()) << m.name;
        EXPECT_FALSE(russian.trimmed().isEmpty()) << m.name;
        // Catches an English text left in the Russian set.
        EXPECT_EQ(english == russian, m.sameInBothLanguages) << m.name;
    }
}

TEST(AppLocalizations, ArgumentsAreInserted)
{
    const AppLocalizations& en = lookupAppLocalizations("en");
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    const QString a = QStringLiteral("1\u00A0500 \u20BD");
    const QString p = QStringLiteral("$50");
    const std::tuple<QString, QString> cases[] = {
        {en.overBudget(a), a + " over budget"},
        {ru.overBudget(a), QString::fromUtf8("перерасход ") + a},
        {en.budgetLeft(a, p), a + QString::fromUtf8(" left · ") + p + "/day"},
        {ru.budgetLeft(a, p),
            QString::fromUtf8("осталось ") + a + QString::fromUtf8(" · ") + p
                + QString::fromUtf8("/день")},
        {en.spentIn("March"), "Spent in March"},
        {ru.spentIn(QString::fromUtf8("марта")), QString::fromUtf8("Потрачено за марта")},
        {en.signedInAs("a@b.c"), "Signed in as a@b.c"},
        {ru.signedInAs("a@b.c"), QString::fromUtf8("Вы вошли как a@b.c")},
        {en.codeSentTo("a@b.c"), "We sent a 6-digit code to a@b.c"},
        {ru.codeSentTo("a@b.c"), QString::fromUtf8("Код из 6 цифр отправлен на a@b.c")},
        {en.versionLabel("0.1.0"), "v0.1.0"},
    };
    for (const auto& [got, expected] : cases)
        EXPECT_EQ(got, expected);
}

TEST(AppLocalizations, SetsAreChosenByLanguageCodeOnly)
{
    const std::pair<const char*, const char*> cases[] = {{"en", "en"}, {"ru", "ru"},
        {"ru_UA", "ru"}, {"ru-RU", "ru"}, {"en_GB", "en"}, {"EN-us", "en"}, {"ru_RU.UTF-8", "ru"},
        {"sr_RS@latin", ""}, {"de", ""}, {"iw", ""}, {"", ""}, {"C", ""}};
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(isSupportedLocale(locale), *expected != 0) << locale;
        if (*expected) {
            EXPECT_EQ(lookupAppLocalizations(locale).localeName(), expected) << locale;
        }
    }
    EXPECT_EQ(supportedLanguages(), QStringList({"en", "ru"}));
}

TEST(AppLocalizations, OutdatedCodesAreReplaced)
{
    EXPECT_EQ(languageCodeOf("iw_IL"), "he");
    EXPECT_EQ(languageCodeOf("in"), "id");
    EXPECT_EQ(languageCodeOf("zh-Hans-CN"), "zh");
}

TEST(AppLocalizations, UnsupportedLocaleIsAProgrammingError)
{
    try {
        lookupAppLocalizations("xx");
        FAIL() << "no error for an unsupported locale";
    } catch (const UnsupportedLocaleError& e) {
        const QString text = QString::fromStdString(e.what());
        EXPECT_TRUE(
            text.startsWith("AppLocalizations.delegate failed to load unsupported locale \"xx\". "))
            << e.what();
        EXPECT_TRUE(text.contains("text tables were generated")) << e.what();
    }
    EXPECT_THROW(lookupAppLocalizations("de_DE"), UnsupportedLocaleError);
}

TEST(LanguageResolution, RequestedFirstThenSystemThenEnglish)
{
    struct Case {
        std::optional<QString> requested;
        QStringList system;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, {"ru_UA"}, "ru"},
        {std::nullopt, {"ru-RU", "en-US"}, "ru"},
        {std::nullopt, {"de_DE"}, "en"},
        {std::nullopt, {"de_DE", "ru_RU"}, "ru"},
        {std::nullopt, {"de_DE", "en_GB", "ru_RU"}, "en"},
        {std::nullopt, {}, "en"},
        {QString("en"), {"ru_RU"}, "en"},
        {QString("ru"), {"en_US"}, "ru"},
        // A stored code with no text set gives English, not the system language.
        {QString("de"), {"ru_RU"}, "en"},
        {QString(""), {"ru_RU"}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveLanguage(c.requested, c.system), c.expected)
            << c.requested.value_or("<none>").toStdString() << " "
            << c.system.join(',').toStdString();
}
