#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace dravik {

// The two currencies, in display order. Amounts are never converted between them.
enum class Currency { rub, usd };

// Every currency, in display order (toggles, statistics sections, calendar cell sums).
inline constexpr std::array<Currency, 2> allCurrencies{Currency::rub, Currency::usd};

// "Currency.rub", "Currency.usd".
QString toString(Currency currency);
// "₽" or "$".
QString currencySymbol(Currency currency);
// "RUB" or "USD": the stored and synced code.
QString currencyCode(Currency currency);
// Exactly "USD" is usd; every other text (lower case, empty, damaged) is rub.
Currency currencyFromCode(const QString& code);

// Sums of minor units per currency. Holds only the currencies added, in the order they were
// first added. A sum that would pass the 64-bit range stays at its end instead of wrapping
// (amounts come from other devices too).
class CurrencyTotals {
public:
    using Entry = std::pair<Currency, std::int64_t>;

    void add(Currency currency, std::int64_t amountMinor);
    // Adds to the entry of currencyFromCode(code).
    void add(const QString& code, std::int64_t amountMinor);
    bool contains(Currency currency) const;
    // The sum for `currency`, or 0 when it never occurred.
    std::int64_t get(Currency currency) const;
    // The sum for `currency`, or nothing when it never occurred.
    std::optional<std::int64_t> find(Currency currency) const;

    bool isEmpty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const CurrencyTotals&) const = default;

private:
    std::vector<Entry> entries_;
};

// a + b, held at the 64-bit range's end instead of overflowing.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

class Money {
public:
    // Full display form: "1 500 ₽" (no-break space in the number, ordinary space before
    // the sign), "$1,500.50". Number conventions follow the currency, not the interface.
    static QString format(std::int64_t amountMinor, Currency currency);
    // Short form without a currency sign for tight places: "1,5к", "12k", "999.99".
    static QString compact(std::int64_t amountMinor, const QString& languageCode);
    // Minor units from typed text ("1 234,5" -> 123450), or nothing when the text is not an
    // acceptable non-negative amount.
    static std::optional<std::int64_t> parse(const QString& text);
};

} // namespace dravik
