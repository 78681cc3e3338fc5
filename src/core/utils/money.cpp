/*
 * Formats, parses and sums money held as whole minor units, 100 to the main unit. Display text
 * comes from formatNumber(), which takes its ICU formatter from a per-thread cache, while parse()
 * checks the characters itself and so does not depend on a locale. CurrencyTotals is a short list
 * searched from the front, and its sums go through saturatingAdd().
 */
#include "core/utils/money.h"

#include <limits>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace dravik {

namespace {

// Building an ICU formatter costs far more than using one, and calendar cells format many
// amounts per frame, so formatters are kept per thread by (locale, pattern).
const icu::DecimalFormat& formatter(const char* locale, const char* pattern)
{
    // One cache per thread needs no lock. Entries are not removed, so a returned reference stays
    // valid until its thread ends, and it must not be handed to another thread.
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::DecimalFormat>>
        cache;
    auto key = std::make_pair(std::string(locale), std::string(pattern));
    auto it = cache.find(key);
    if (it != cache.end())
        return *it->second;

    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale(locale), status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("number symbols unavailable for ") + locale);
    // The formatter adopts the symbols.
    auto format = std::make_unique<icu::DecimalFormat>(
        icu::UnicodeString::fromUTF8(pattern), symbols.release(), status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("bad number pattern ") + pattern);
    // Halves round away from zero instead of ICU's default, half to even: 12.5 thousand is shown
    // as 13, not 12.
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    return *cache.emplace(std::move(key), std::move(format)).first->second;
}

QString formatNumber(double value, const char* locale, const char* pattern)
{
    icu::UnicodeString out;
    formatter(locale, pattern).format(value, out);
    // ICU and Qt both store UTF-16, so the buffer can be read as QChar. QString copies it before
    // `out` is destroyed.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString toString(Currency currency)
{
    switch (currency) {
    case Currency::rub:
        return QStringLiteral("Currency.rub");
    case Currency::usd:
        return QStringLiteral("Currency.usd");
    }
    return {};
}

QString currencySymbol(Currency currency)
{
    return currency == Currency::usd ? QStringLiteral("$") : QStringLiteral("\u20BD");
}

QString currencyCode(Currency currency)
{
    return currency == Currency::usd ? QStringLiteral("USD") : QStringLiteral("RUB");
}

Currency currencyFromCode(const QString& code)
{
    return code == QLatin1String("USD") ? Currency::usd : Currency::rub;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // Only two numbers of one sign overflow; the total sticks at the end they ran past.
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

void CurrencyTotals::add(Currency currency, std::int64_t amountMinor)
{
    for (auto& [c, sum] : entries_) {
        if (c == currency) {
            sum = saturatingAdd(sum, amountMinor);
            return;
        }
    }
    // Appending keeps the order of first use. The defaulted operator== compares that order too, so
    // equal sums added in a different order compare as unequal.
    entries_.emplace_back(currency, amountMinor);
}

void CurrencyTotals::add(const QString& code, std::int64_t amountMinor)
{
    add(currencyFromCode(code), amountMinor);
}

bool CurrencyTotals::contains(Currency currency) const
{
    return find(currency).has_value();
}

std::int64_t CurrencyTotals::get(Currency currency) const
{
    return find(currency).value_or(0);
}

std::optional<std::int64_t> CurrencyTotals::find(Currency currency) const
{
    for (const auto& [c, sum] : entries_) {
        if (c == currency)
            return sum;
    }
    return std::nullopt;
}

QString Money::format(std::int64_t amountMinor, Currency currency)
{
    const bool whole = amountMinor % 100 == 0; // a zero remainder is zero whatever its sign
    // Decimals are both shown or both left out: 150050 keeps two digits, 150000 has none.
    const char* pattern = whole ? "#,##0" : "#,##0.00";
    const double value = static_cast<double>(amountMinor) / 100.0;
    if (currency == Currency::usd)
        return QStringLiteral("$") + formatNumber(value, "en_US", pattern);
    return formatNumber(value, "ru", pattern) + QStringLiteral(" \u20BD");
}

QString Money::compact(std::int64_t amountMinor, const QString& languageCode)
{
    const bool russian = languageCode == QLatin1String("ru");
    const char* locale = russian ? "ru" : "en_US";
    const double x = static_cast<double>(amountMinor) / 100.0;
    // Only amounts from 1000 main units up are shortened; a negative amount, however large, takes
    // the plain form at the end.
    if (x >= 1000.0) {
        const double thousands = x / 1000.0;
        // One decimal below ten thousand, none from there on: 150000 minor units are 1.5 thousand
        // and give "1.5k", while 1234500 are 12.345 thousand and give "12k".
        const char* pattern = thousands >= 10.0 ? "#,##0" : "0.#";
        return formatNumber(thousands, locale, pattern)
            + (russian ? QStringLiteral("\u043A") : QStringLiteral("k"));
    }
    return formatNumber(x, locale, "#,##0.##");
}

std::optional<std::int64_t> Money::parse(const QString& text)
{
    QString s = text;
    // Ordinary spaces are dropped everywhere. Other white space goes only from the ends, in
    // trimmed() below; inside the number it makes the loop reject the text.
    s.remove(QChar(u' '));
    s.replace(QChar(u','), QChar(u'.'));
    if (s.isEmpty())
        return std::nullopt;
    s = s.trimmed();

    // One number: digits, optionally a point and more digits, at least one digit in all.
    int digits = 0;
    int points = 0;
    // Signs and exponents are refused here, so the value read below cannot be negative.
    for (QChar c : s) {
        if (isAsciiDigit(c))
            ++digits;
        else if (c == u'.')
            ++points;
        else
            return std::nullopt;
    }
    // Also catches text that trimmed() left empty, such as a lone tab, and a point without digits.
    if (digits == 0 || points > 1)
        return std::nullopt;

    const std::string ascii = s.toStdString();
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt; // out of range for a double
    // Rounded, not cut: 1.15 * 100.0 is 114.99999999999999 as a double and has to become 115.
    const double minor = std::round(value * 100.0);
    // 2^63 is exactly representable; anything at or above it does not fit in int64.
    if (!std::isfinite(minor) || minor >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(minor);
}

} // namespace dravik
