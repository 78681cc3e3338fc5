/*
 * Turns backup data into text in the interface language. Dates go through formatFor, which finds
 * or builds an ICU format, and then through formatted, which applies it. Sizes and failure reasons
 * take their wording from AppLocalizations. Nothing here reports an error: a date that cannot be
 * formatted gives an empty text, while an unreadable day key or an unknown error comes back
 * unchanged.
 */
#include "features/settings/backup_texts.h"

#include "core/utils/dates.h"
#include "l10n/app_localizations.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>

namespace dravik {

namespace {

// A language other than Russian gets English dates.
const char* icuLocale(const QString& language)
{
    return language == QLatin1String("ru") ? "ru" : "en";
}

// One format per language and skeleton; `utc` for days handed as noon UTC.
const icu::SimpleDateFormat* formatFor(const char* locale, const char* skeleton, bool utc)
{
    // Each thread has its own cache, so formats are not shared between threads and no lock is
    // needed. The cache owns them: callers must not delete the returned pointer or keep it beyond
    // the thread.
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> cache;
    // For example "ru/yMMMd/utc". The zone is part of the key because it is set on the format
    // itself.
    const std::string key = std::string(locale) + '/' + skeleton + (utc ? "/utc" : "");
    if (auto it = cache.find(key); it != cache.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale), status));
    // A failure is not cached, so the next call tries again.
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern
        = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icu::Locale(locale), status);
    if (U_FAILURE(status))
        return nullptr;
    // The format takes ownership of the zone.
    if (utc)
        format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    return cache.emplace(key, std::move(format)).first->second.get();
}

QString formatted(const icu::SimpleDateFormat* format, std::int64_t ms)
{
    if (!format)
        return {};
    icu::UnicodeString out;
    format->format(static_cast<UDate>(ms), out);
    // ICU and Qt both hold UTF-16, so the units are copied without conversion; the length is
    // passed because the buffer need not end in a null.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

} // namespace

QString momentText(const QDateTime& at, const QString& language)
{
    if (!at.isValid())
        return {};
    // ICU's default zone is the process's local one.
    return formatted(formatFor(icuLocale(language), "yMMMdjmm", false), at.toMSecsSinceEpoch());
}

QString dayText(const QString& dayKey, const QString& language)
{
    const std::optional<QDate> day = Dates::parseDay(dayKey);
    if (!day)
        return dayKey;
    // Noon is both made and formatted in UTC, so the local zone cannot shift the date to a
    // neighbouring day.
    const QDateTime noon(*day, QTime(12, 0), Qt::UTC);
    return formatted(formatFor(icuLocale(language), "yMMMd", true), noon.toMSecsSinceEpoch());
}

QString sizeText(std::int64_t bytes, const QString& language)
{
    const AppLocalizations& texts = appLocalizationsOrEnglish(language);
    if (bytes < 1024)
        return texts.sizeBytes(QString::number(bytes));
    double value = double(bytes) / 1024.0;
    int unit = 0; // KB, MB, GB
    // 1536 bytes enter as 1.5 and stay KB. The steps stop at GB, so 5 * 1024^4 bytes read 5120.0
    // GB.
    while (value >= 1024.0 && unit < 2) {
        value /= 1024.0;
        ++unit;
    }
    QString number = QString::number(value, 'f', 1);
    // QString::number writes a point whatever the locale.
    if (language == QLatin1String("ru"))
        number.replace(u'.', u',');
    switch (unit) {
    case 0:
        return texts.sizeKilobytes(number);
    case 1:
        return texts.sizeMegabytes(number);
    default:
        return texts.sizeGigabytes(number);
    }
}

QString backupFailureReason(const QString& error, const QString& language)
{
    const AppLocalizations& texts = appLocalizationsOrEnglish(language);
    // The store's errors are SQLite's own texts; the usual ones are said in the language.
    static const QString folder = QStringLiteral("Cannot create the folder ");
    static const QString write = QStringLiteral("Cannot write ");
    // Looked for anywhere in the text and before the prefixes, so a full disk wins over the file
    // or folder named.
    if (error.contains(QLatin1String("disk is full")))
        return texts.diskFull();
    if (error.startsWith(folder))
        return texts.folderCannotBeMade(error.mid(folder.size()));
    if (error.startsWith(write)) {
        // Keeps what stands before the first ": ". "Cannot write /b/x.db.part: denied" gives
        // "/b/x.db.part", then "/b/x.db".
        QString file = error.mid(write.size()).section(QStringLiteral(": "), 0, 0);
        if (file.endsWith(QLatin1String(".part")))
            file.chop(5); // the copy's name while it is written
        return texts.fileCannotBeWritten(file);
    }
    return error;
}

} // namespace dravik
