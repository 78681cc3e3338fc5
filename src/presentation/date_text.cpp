/*
 * Writes calendar days as text through ICU. formatDateOfYear only picks a pattern and hands over
 * to formatDatePattern, which borrows a formatter from a per-thread cache and gives it noon UTC of
 * the day. An invalid date, or a formatter ICU cannot build, yields an empty string.
 */
#include "presentation/date_text.h"

#include <QDateTime>
#include <QTimeZone>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace dravik {

namespace {

// The formatter belongs to the calling thread's cache, so callers must not delete it or pass it to
// another thread. Entries are never dropped. A failed build returns null and is not cached, so the
// next call tries again.
const icu::SimpleDateFormat* formatter(const std::string& pattern, const char* locale)
{
    // Formatters are costly to build and redraws ask for the same few patterns.
    thread_local std::map<std::pair<std::string, std::string>,
        std::unique_ptr<icu::SimpleDateFormat>>
        cache;
    auto key = std::make_pair(pattern, std::string(locale));
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(pattern), icu::Locale(locale), status);
    if (U_FAILURE(status))
        return nullptr;
    // The date is handed over as noon UTC of its day, so no zone shift can move it.
    f->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    return cache.emplace(key, std::move(f)).first->second.get();
}

} // namespace

QString formatDatePattern(const QDate& date, const QString& pattern, const QString& language)
{
    if (!date.isValid())
        return {};
    const char* locale = language == QLatin1String("ru") ? "ru" : "en";
    const icu::SimpleDateFormat* f = formatter(pattern.toStdString(), locale);
    if (!f)
        return {};
    const QDateTime noon(date, QTime(12, 0), Qt::UTC);
    icu::UnicodeString out;
    // UDate is a double counting milliseconds since the 1970 epoch in UTC, the same count Qt
    // returns, so a cast is enough.
    f->format(static_cast<UDate>(noon.toMSecsSinceEpoch()), out);
    std::string utf8;
    out.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

QString formatDateOfYear(const QDate& date, const QString& pattern, const QString& yearPattern,
    const QString& today, const QString& language)
{
    const QDate now = QDate::fromString(today, Qt::ISODate);
    // Calendar years are compared, not distance: 2024-12-31 seen on 2025-01-02 takes yearPattern.
    // An unreadable today falls back to the plain pattern.
    const bool otherYear = now.isValid() && now.year() != date.year();
    return formatDatePattern(date, otherYear ? yearPattern : pattern, language);
}

} // namespace dravik
