/*
 * Checks the English and Russian text sets, the Russian catalogue file behind them, and the choice
 * of a language. Some tests walk the set's meta-object, so a text added as a property or an
 * invokable method is covered without being listed here. Others compare chosen texts with their
 * exact wording, including plural forms and inserted arguments. The catalogue tests read the .ts
 * file as XML and look at each message in turn. The last tests cover how locale names are reduced
 * to language codes and which set is picked when a request and the system's languages disagree.
 */
#include "l10n/app_localizations.h"

#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <utility>

using namespace dravik;

namespace {

// Texts that read the same in both languages: names, signs and marks. Any other text equal
// in both is an English text left untranslated.
const QSet<QString> sameInBothLanguages = {QStringLiteral("appTitle"),
    QStringLiteral("languageRussian"), QStringLiteral("languageEnglish"),
    QStringLiteral("expenseShortcut"), QStringLiteral("emailLabel"), QStringLiteral("busyLabel"),
    QStringLiteral("versionLabel"), QStringLiteral("serverUrlHint")};

// Texts without arguments appear in this meta-object as properties, and texts with string
// arguments as methods. The two tests below each walk one of these groups.
const QMetaObject& textMembers()
{
    return AppLocalizations::staticMetaObject;
}

} // namespace

TEST(AppLocalizations, EveryTextIsFilledInBothLanguages)
{
    const AppLocalizations& en = lookupAppLocalizations("en");
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    // Starting at the offset leaves out anything inherited, so only the set's own members are
    // visited.
    for (int i = textMembers().propertyOffset(); i < textMembers().propertyCount(); ++i) {
        const QMetaProperty member = textMembers().property(i);
        const QString name = QString::fromLatin1(member.name());
        // This property holds the language code and is no text to translate.
        if (name == QLatin1String("localeName"))
            continue;
        // The set is a plain value type and no QObject, so its properties are read through the
        // gadget call.
        const QString english = member.readOnGadget(&en).toString();
        const QString russian = member.readOnGadget(&ru).toString();
        EXPECT_FALSE(english.trimmed().isEmpty()) << member.name();
        EXPECT_FALSE(russian.trimmed().isEmpty()) << member.name();
        // Works in both directions: an equal pair whose name isn't in the list fails, and so does
        // a listed name whose two texts differ. The list therefore can't keep stale entries
        // unnoticed.
        EXPECT_EQ(english == russian, sameInBothLanguages.contains(name))
            << member.name() << ": " << russian.toStdString();
    }
}

TEST(AppLocalizations, EveryTextWithArgumentsInsertsEachOfThemInBothLanguages)
{
    const AppLocalizations& en = lookupAppLocalizations("en");
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    QStringList seen;
    for (int i = textMembers().methodOffset(); i < textMembers().methodCount(); ++i) {
        const QMetaMethod member = textMembers().method(i);
        // Any method of another return type stops the test here, because the call below writes its
        // result into a QString.
        ASSERT_EQ(member.returnMetaType(), QMetaType::fromType<QString>()) << member.name().data();
        // The call below knows only the forms with one and with two arguments.
        ASSERT_LE(member.parameterCount(), 2) << member.name().data();
        // The markers differ from each other and don't look like ordinary wording, so each can be
        // counted in the finished text.
        const QStringList args = {QStringLiteral("<first>"), QStringLiteral("<second>")};
        auto call = [&](const AppLocalizations& set) {
            QString text;
            // Ties the call's return value to the local text, which the invocation fills in.
            const auto result = Q_RETURN_ARG(QString, text);
            // The gadget call takes a non-const pointer, hence the cast on a set that is otherwise
            // read-only.
            const bool called = member.parameterCount() == 1
                ? member.invokeOnGadget(
                    const_cast<AppLocalizations*>(&set), result, Q_ARG(QString, args[0]))
                : member.invokeOnGadget(const_cast<AppLocalizations*>(&set), result,
                    Q_ARG(QString, args[0]), Q_ARG(QString, args[1]));
            EXPECT_TRUE(called) << member.name().data();
            return text;
        };
        const QString english = call(en);
        const QString russian = call(ru);
        for (int a = 0; a < member.parameterCount(); ++a) {
            // Exactly one: a placeholder lost from the text gives 0, and one written twice gives
            // 2.
            EXPECT_EQ(english.count(args[a]), 1) << english.toStdString();
            EXPECT_EQ(russian.count(args[a]), 1) << russian.toStdString();
        }
        const QString name = QString::fromLatin1(member.name());
        // Both languages got the same arguments, so equal results mean equal wording, as with
        // "versionLabel", which is a "v" before its argument.
        EXPECT_EQ(english == russian, sameInBothLanguages.contains(name)) << member.name().data();
        seen << name;
    }
    // If the loop met no methods, every check inside it would be skipped and the test would pass;
    // a known name proves that it ran.
    EXPECT_TRUE(seen.contains("budgetLeft")) << seen.join(',').toStdString();
}

TEST(AppLocalizations, ArgumentsAreInserted)
{
    const AppLocalizations& en = lookupAppLocalizations("en");
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    // The amount holds a no-break space and the rouble sign, which must come through the insertion
    // unchanged.
    const QString a = QStringLiteral("1\u00A0500 \u20BD");
    const QString p = QStringLiteral("$50");
    // Each pair is the text as produced and as expected. For "budgetLeft" the first argument is
    // what is left and the second the daily share, so English reads the amount, " left · ", then
    // "$50/day". Swapped arguments would show up here, though the marker test above would accept
    // them.
    const std::tuple<QString, QString> cases[] = {
        {en.overBudget(a), a + " over budget"},
        {ru.overBudget(a), QString::fromUtf8("перерасход ") + a},
        {en.budgetLeft(a, p), a + QString::fromUtf8(" left · ") + p + "/day"},
        {ru.budgetLeft(a, p),
            QString::fromUtf8("осталось ") + a + QString::fromUtf8(" · ") + p
                + QString::fromUtf8("/день")},
        {en.spentIn("March"), "Spent in March"},
        {ru.spentIn(QString::fromUtf8("март")), QString::fromUtf8("Потрачено за март")},
        {en.signedInAs("a@b.c"), "Signed in as a@b.c"},
        {ru.signedInAs("a@b.c"), QString::fromUtf8("Вы вошли как a@b.c")},
        {en.codeSentTo("a@b.c"), "We sent a 6-digit code to a@b.c"},
        {ru.codeSentTo("a@b.c"), QString::fromUtf8("Код из 6 цифр отправлен на a@b.c")},
        {en.versionLabel("0.1.0"), "v0.1.0"},
    };
    for (const auto& [got, expected] : cases)
        EXPECT_EQ(got, expected);
}

TEST(AppLocalizations, TextsKeepTheirOwnRussianThroughTheCatalogue)
{
    const AppLocalizations& en = lookupAppLocalizations("en");
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    // Holds one text in both languages, as produced and as expected.
    struct Case {
        QString english;
        QString russian;
        QString expectedEnglish;
        QString expectedRussian;
    };
    const Case cases[] = {
        // The same English, told apart by the catalogue.
        {en.signInTitle(), ru.signInTitle(), "Sign in", QString::fromUtf8("Вход")},
        {en.signInButton(), ru.signInButton(), "Sign in", QString::fromUtf8("Войти")},
        {en.planButton(), ru.planButton(), "Plan", QString::fromUtf8("План")},
        {en.upcomingPlan(), ru.upcomingPlan(), "Plan", QString::fromUtf8("План")},
        // Sources beyond ASCII, and an apostrophe the .ts escapes.
        {en.syncSyncing(), ru.syncSyncing(), QString::fromUtf8("Syncing…"),
            QString::fromUtf8("Синхронизация…")},
        {en.recurringHint(), ru.recurringHint(),
            QString::fromUtf8("Loan, rent, subscription — recorded automatically"),
            QString::fromUtf8("Кредит, аренда, подписка — запишется автоматически")},
        {en.upToDate(), ru.upToDate(), "You're on the latest version",
            QString::fromUtf8("Установлена последняя версия")},
        {en.languageSystem(), ru.languageSystem(), "System", QString::fromUtf8("Как в системе")},
#ifdef Q_OS_MACOS
        {en.expenseShortcut(), ru.expenseShortcut(), QString::fromUtf8("⌘N"),
            QString::fromUtf8("⌘N")},
#else
        // The platform's own writing of the shortcut, not the Mac's.
        {en.expenseShortcut(), ru.expenseShortcut(), "Ctrl+N", "Ctrl+N"},
#endif
    };
    // The English is compared too, which shows that the two "Sign in" texts really share their
    // source while their Russian differs.
    for (const auto& c : cases) {
        EXPECT_EQ(c.english, c.expectedEnglish);
        EXPECT_EQ(c.russian, c.expectedRussian);
    }
}

TEST(AppLocalizations, ACopiedSetKeepsItsLanguage)
{
    // QML receives sets as copies inside a QVariant.
    const QVariant russian = QVariant::fromValue<AppLocalizations>(lookupAppLocalizations("ru"));
    // The set has been copied into the variant and out again by now. A plain text and one with an
    // argument are both read from the copy, since either could fall back to English on its own.
    const auto copy = russian.value<AppLocalizations>();
    EXPECT_EQ(copy.localeName(), "ru");
    EXPECT_EQ(copy.feed(), QString::fromUtf8("Лента"));
    EXPECT_EQ(copy.signedInAs("a@b.c"), QString::fromUtf8("Вы вошли как a@b.c"));
    // A set made without choosing a language is the English one.
    EXPECT_EQ(AppLocalizations().feed(), "Feed");
    EXPECT_EQ(AppLocalizations().localeName(), "en");
}

TEST(AppLocalizations, CountedTextsTakeRussiansThreeForms)
{
    const AppLocalizations& en = lookupAppLocalizations("en");
    const AppLocalizations& ru = lookupAppLocalizations("ru");
    using Text = QString (*)(const AppLocalizations&, int);
    // "#" stands for the count; Russian's forms are for 1 and 21, for 2 and 22, for the rest.
    struct Case {
        // A lambda without captures converts to this function pointer, so each row can name its
        // own method of the set.
        Text text;
        const char* englishOne;
        const char* englishOther;
        const char* one;
        const char* few;
        const char* many;
    };
    // The import texts take the count twice, as a number and already written out, and the rows
    // pass the same value for both. In the three "too long" texts the few and many forms are equal
    // on purpose: Russian puts the noun after "длиннее" in the genitive, which gives "символа" for
    // 1 and 21 and "символов" for the others.
    const Case cases[] = {
        {[](const AppLocalizations& t, int n) { return t.syncedMinutesAgo(n); },
            "Synced # minute ago", "Synced # minutes ago", "Синхронизировано # минуту назад",
            "Синхронизировано # минуты назад", "Синхронизировано # минут назад"},
        {[](const AppLocalizations& t, int n) { return t.syncedHoursAgo(n); }, "Synced # hour ago",
            "Synced # hours ago", "Синхронизировано # час назад", "Синхронизировано # часа назад",
            "Синхронизировано # часов назад"},
        {[](const AppLocalizations& t, int n) { return t.syncedDaysAgo(n); }, "Synced # day ago",
            "Synced # days ago", "Синхронизировано # день назад", "Синхронизировано # дня назад",
            "Синхронизировано # дней назад"},
        {[](const AppLocalizations& t, int n) { return t.changesWaiting(n); },
            "# change waiting to sync", "# changes waiting to sync",
            "# изменение ждёт синхронизации", "# изменения ждут синхронизации",
            "# изменений ждут синхронизации"},
        {[](const AppLocalizations& t, int n) { return t.notSynced(n); },
            "# note could not be synced", "# notes could not be synced",
            "# запись не удалось синхронизировать", "# записи не удалось синхронизировать",
            "# записей не удалось синхронизировать"},
        {[](const AppLocalizations& t, int n) { return t.titleTooLong(n); },
            "The title is longer than # character", "The title is longer than # characters",
            "Название длиннее # символа", "Название длиннее # символов",
            "Название длиннее # символов"},
        {[](const AppLocalizations& t, int n) { return t.noteTooLong(n); },
            "The note is longer than # character", "The note is longer than # characters",
            "Заметка длиннее # символа", "Заметка длиннее # символов",
            "Заметка длиннее # символов"},
        {[](const AppLocalizations& t, int n) { return t.tagNameTooLong(n); },
            "The tag name is longer than # character", "The tag name is longer than # characters",
            "Название тега длиннее # символа", "Название тега длиннее # символов",
            "Название тега длиннее # символов"},
        {[](const AppLocalizations& t, int n) { return t.importWillImport(n, QString::number(n)); },
            "# expense will be imported", "# expenses will be imported",
            "Будет импортирована # трата", "Будут импортированы # траты",
            "Будет импортировано # трат"},
        {[](const AppLocalizations& t, int n) { return t.importDuplicates(n, QString::number(n)); },
            "# looks like a duplicate", "# look like duplicates", "# похожа на дубликат",
            "# похожи на дубликаты", "# похожи на дубликаты"},
        {[](const AppLocalizations& t, int n) { return t.importInflows(n, QString::number(n)); },
            "# inflow skipped", "# inflows skipped", "# поступление пропущено",
            "# поступления пропущено", "# поступлений пропущено"},
        {[](const AppLocalizations& t, int n) {
             return t.importUnreadableRows(n, QString::number(n));
         },
            "# row cannot be read", "# rows cannot be read", "# строка не читается",
            "# строки не читаются", "# строк не читаются"},
        {[](const AppLocalizations& t, int n) { return t.importDone(n, QString::number(n)); },
            "# expense imported", "# expenses imported", "Импортирована # трата",
            "Импортированы # траты", "Импортировано # трат"},
        {[](const AppLocalizations& t, int n) { return t.importNewTags(n, QString::number(n)); },
            "# new tag", "# new tags", "# новая метка", "# новые метки", "# новых меток"},
    };
    enum Form { One, Few, Many };
    // The last digit alone doesn't decide the form: 11 ends in 1 yet takes the many form, while 21
    // goes with 1 and 22 with 2. Both 5 and 25 take the many form.
    const std::pair<int, Form> counts[]
        = {{1, One}, {2, Few}, {5, Many}, {11, Many}, {21, One}, {22, Few}, {25, Many}};
    for (const Case& c : cases) {
        for (const auto& [n, form] : counts) {
            const QString number = QString::number(n);
            const char* russian = form == One ? c.one : form == Few ? c.few : c.many;
            // For 21 the first row takes the singular form and expects "Синхронизировано 21 минуту
            // назад".
            EXPECT_EQ(c.text(ru, n), QString::fromUtf8(russian).replace(u'#', number));
            // English has its singular for 1 alone, so the same 21 expects "Synced 21 minutes
            // ago".
            EXPECT_EQ(c.text(en, n),
                QString::fromUtf8(n == 1 ? c.englishOne : c.englishOther).replace(u'#', number));
        }
    }
}

TEST(RussianCatalogue, EveryTextWithAnArgumentTellsTheTranslatorWhatItIs)
{
    QFile file(QStringLiteral(DRAVIK_TS_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << DRAVIK_TS_FILE;
    // Matches numbered arguments such as "%1" as well as the count "%n".
    static const QRegularExpression argument(QStringLiteral("%(\\d+|n)"));
    QXmlStreamReader ts(&file);
    QString context;
    QString source;
    bool noted = false;
    int withArguments = 0;
    while (!ts.atEnd()) {
        if (ts.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (ts.name() == QLatin1String("name")) {
            context = ts.readElementText();
        } else if (ts.name() == QLatin1String("source")) {
            source = ts.readElementText();
            // The note belongs to one message, so it is cleared at each source text. This relies
            // on the order inside a message: source, then the note, then the translation.
            noted = false;
        } else if (ts.name() == QLatin1String("extracomment")) {
            // A note made up of blanks counts as no note.
            noted = !ts.readElementText().trimmed().isEmpty();
        } else if (ts.name() == QLatin1String("translation") && source.contains(argument)) {
            // The check waits for the translation element because the note, if there is one, has
            // been read by then.
            ++withArguments;
            EXPECT_TRUE(noted) << context.toStdString() << ": " << source.toStdString();
        }
    }
    // The reader also reports its end after a parse error, so a broken file would leave the loop
    // early and look complete without this check.
    EXPECT_FALSE(ts.hasError()) << ts.errorString().toStdString();
    // Guards against a pass in which no message with an argument was seen at all.
    EXPECT_GT(withArguments, 0);
}

TEST(RussianCatalogue, EveryMessageIsTranslatedAndKeepsItsPlaceholders)
{
    QFile file(QStringLiteral(DRAVIK_TS_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << DRAVIK_TS_FILE;
    // Covers the numbered placeholders only; the count "%n" is compared separately for each form.
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    auto placeholders = [](const QString& text) {
        QStringList found;
        for (const auto& m : placeholder.globalMatch(text))
            found << m.captured();
        // Sorted because a translation may put its arguments in another order: "%2 %1" matches "%1
        // %2". Repeats are kept, so "%1 %1" doesn't match a single "%1".
        found.sort();
        return found;
    };
    QXmlStreamReader ts(&file);
    QString source;
    bool numerus = false;
    int messages = 0;
    while (!ts.atEnd()) {
        if (ts.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (ts.name() == QLatin1String("message")) {
            // Remembered from the message element, because it decides how the translation inside
            // it has to be read.
            numerus = ts.attributes().value("numerus") == QLatin1String("yes");
        } else if (ts.name() == QLatin1String("source")) {
            source = ts.readElementText();
        } else if (ts.name() == QLatin1String("translation")) {
            ++messages;
            const QString type = ts.attributes().value("type").toString();
            // A finished translation carries no type; marks such as "unfinished" or "vanished"
            // fail here.
            EXPECT_EQ(type, "") << source.toStdString();
            // A text with a count has Russian's three forms, each with the count.
            QStringList forms;
            if (numerus) {
                // Steps through the children of the translation and stops at its closing tag, so
                // the outer loop goes on with the next message.
                while (ts.readNextStartElement())
                    forms << ts.readElementText();
                EXPECT_EQ(forms.size(), 3) << source.toStdString();
            } else {
                // Without a count the translation holds its text directly, and it is checked as a
                // list of one form.
                forms << ts.readElementText();
            }
            for (const QString& translation : forms) {
                EXPECT_FALSE(translation.trimmed().isEmpty()) << source.toStdString();
                EXPECT_EQ(placeholders(translation), placeholders(source)) << source.toStdString();
                // Either both have the count or neither does. A form that spells the number out in
                // words would fail.
                EXPECT_EQ(
                    translation.contains(QLatin1String("%n")), source.contains(QLatin1String("%n")))
                    << source.toStdString();
            }
        }
    }
    EXPECT_FALSE(ts.hasError()) << ts.errorString().toStdString();
    EXPECT_GT(messages, 0);
}

TEST(AppLocalizations, SetsAreChosenByLanguageCodeOnly)
{
    // Each pair is a locale name and the language code expected for it, left empty where there is
    // no text set. Region, encoding and letter case make no difference, nor does the choice of "_"
    // or "-": "EN-us" gives "en", and "ru_RU.UTF-8" gives "ru".
    const std::pair<const char*, const char*> cases[] = {{"en", "en"}, {"ru", "ru"},
        {"ru_UA", "ru"}, {"ru-RU", "ru"}, {"en_GB", "en"}, {"EN-us", "en"}, {"ru_RU.UTF-8", "ru"},
        {"sr_RS@latin", ""}, {"de", ""}, {"iw", ""}, {"", ""}, {"C", ""}};
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(isSupportedLocale(locale), *expected != 0) << locale;
        // The lookup throws for a language without a set, so it is tried only for the supported
        // ones.
        if (*expected) {
            EXPECT_EQ(lookupAppLocalizations(locale).localeName(), expected) << locale;
        }
    }
    // Compares the order as well as the contents.
    EXPECT_EQ(supportedLanguages(), QStringList({"en", "ru"}));
}

TEST(AppLocalizations, OutdatedCodesAreReplaced)
{
    // The old code is replaced after the region is cut off, so "iw_IL" becomes "iw" and then "he".
    // Having no text set for the language doesn't matter here.
    EXPECT_EQ(languageCodeOf("iw_IL"), "he");
    EXPECT_EQ(languageCodeOf("in"), "id");
    // The script goes along with the region; only the language is left.
    EXPECT_EQ(languageCodeOf("zh-Hans-CN"), "zh");
}

TEST(AppLocalizations, UnsupportedLocaleIsAProgrammingError)
{
    // Caught by hand because the wording of the error is checked as well as its type.
    try {
        lookupAppLocalizations("xx");
        // Reached only when the lookup returns normally, which must fail the test.
        FAIL() << "no error for an unsupported locale";
    } catch (const UnsupportedLocaleError& e) {
        const QString text = QString::fromStdString(e.what());
        EXPECT_TRUE(
            text.startsWith("AppLocalizations.delegate failed to load unsupported locale \"xx\". "))
            << e.what();
        EXPECT_TRUE(text.contains("text tables were generated")) << e.what();
    }
    // A real language that merely has no text set is refused in the same way as an invented code.
    EXPECT_THROW(lookupAppLocalizations("de_DE"), UnsupportedLocaleError);
}

TEST(LanguageResolution, RequestedFirstThenSystemThenEnglish)
{
    // An absent request means that no language was chosen; the system's languages are listed in
    // order of preference.
    struct Case {
        std::optional<QString> requested;
        QStringList system;
        const char* expected;
    };
    // With no request the first system language that has a set wins: for "de_DE", "en_GB", "ru_RU"
    // the German is passed over and the answer is "en", although Russian is listed too. If none
    // fits, or the list is empty, the answer is English.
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
