/*
 * Turns a locale name into one of the application's text sets and finds each text in it. Names are
 * first cut down to a language code, which is then matched against the supported list. Lookup
 * hands out shared static sets, and a set asks its catalogue for a text, falling back to the
 * English source passed in the call.
 */
#include "l10n/app_localizations.h"

#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ru.h"

#include <QKeySequence>
#include <QTranslator>

namespace dravik {

// The catalogue pointer is borrowed: it must outlive this set and every copy of it.
AppLocalizations::AppLocalizations(QString localeName, const QTranslator* catalogue)
    : localeName_(std::move(localeName))
    , catalogue_(catalogue)
{
}

QString AppLocalizations::translate(
    const char* context, const char* source, const char* disambiguation) const
{
    if (catalogue_) {
        QString text = catalogue_->translate(context, source, disambiguation);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

QString AppLocalizations::translate(
    const char* context, const char* source, const char* disambiguation, int n) const
{
    QString text;
    if (catalogue_)
        text = catalogue_->translate(context, source, disambiguation, n);
    if (text.isEmpty())
        text = QString::fromUtf8(source);
    // QTranslator uses n only to pick the plural form and leaves "%n" in the text, so the digits
    // go in here, for the English fallback too: "Synced %n minutes ago" with 5 gives "Synced 5
    // minutes ago".
    return text.replace(QLatin1String("%n"), QString::number(n));
}

QString AppLocalizations::expenseShortcut() const
{
    // Qt::CTRL is Command on macOS, so the one sequence reads right on every platform.
    return QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText);
}

namespace {

// Language subtags that were replaced by newer ones, read the way platforms read them.
QString replaceOutdatedCode(const QString& code)
{
    static const std::pair<const char*, const char*> replaced[]
        = {{"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
    for (const auto& [from, to] : replaced) {
        if (code == QLatin1String(from))
            return QString::fromLatin1(to);
    }
    return code;
}

} // namespace

QStringList supportedLanguages()
{
    // The first entry is the fallback in resolveLanguage. Each code here needs a branch in
    // lookupAppLocalizations, or appLocalizationsOrEnglish throws for it.
    return {QStringLiteral("en"), QStringLiteral("ru")};
}

QString languageCodeOf(const QString& localeName)
{
    qsizetype end = 0;
    while (end < localeName.size()) {
        const QChar c = localeName[end];
        if (c == u'_' || c == u'-' || c == u'.' || c == u'@')
            break;
        ++end;
    }
    // Lower-casing comes first because the outdated codes are matched exactly: "IW-IL" becomes
    // "iw", then "he".
    return replaceOutdatedCode(localeName.left(end).trimmed().toLower());
}

bool isSupportedLocale(const QString& localeName)
{
    return supportedLanguages().contains(languageCodeOf(localeName));
}

const AppLocalizations& lookupAppLocalizations(const QString& localeName)
{
    // Built on the first call and kept until the program exits, so callers may hold the returned
    // reference.
    static const AppLocalizationsEn english;
    static const AppLocalizationsRu russian;
    const QString code = languageCodeOf(localeName);
    if (code == QLatin1String("en"))
        return english;
    if (code == QLatin1String("ru"))
        return russian;
    throw UnsupportedLocaleError(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". "
                       "This is likely an issue with how the text tables were generated: "
                       "every supported locale must have a text set.")
            .arg(localeName)
            .toStdString());
}

const AppLocalizations& appLocalizationsOrEnglish(const QString& localeName)
{
    return lookupAppLocalizations(
        isSupportedLocale(localeName) ? localeName : QStringLiteral("en"));
}

QString resolveLanguage(const std::optional<QString>& requested, const QStringList& systemLocales)
{
    const QStringList supported = supportedLanguages();
    // An explicit request settles the answer: "de" gives "en" even when the system locales include
    // Russian.
    if (requested) {
        const QString code = languageCodeOf(*requested);
        return supported.contains(code) ? code : supported.first();
    }
    for (const QString& locale : systemLocales) {
        const QString code = languageCodeOf(locale);
        if (supported.contains(code))
            return code;
    }
    return supported.first();
}

} // namespace dravik
