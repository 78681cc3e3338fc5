#pragma once

// What the search compares of every expense, held in memory beside the store's connection so
// that a search over a million rows reads no table: the folded title and note (UTF-8), the
// amount, the currency, the tag, the day and whether the row is live and a rule.
//
// Exactness. SQLite's update hook names every row inserted, updated or deleted through the
// connection, whatever wrote it (a local write, a sync's apply, an undo, an import), committed
// or rolled back; those rows are read again before the next use. Writes the hook does not see
// make the cache read everything again: another connection's commits (PRAGMA data_version)
// and the file's content replaced by a restore (forget()). The store writes no
// INSERT OR REPLACE and no unconditional DELETE on the expenses, the two deletions the hook
// leaves out.
//
// Worker thread only, like the connection it belongs to (SqlConnection::attached).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dravik {

class SqlConnection;
class SqlStatement;
struct SearchQuery;

namespace detail {

class SearchCache {
public:
    // The query as compared against the cache: words folded to UTF-8, tags and currency as
    // the cache's numbers.
    struct Compiled {
        Compiled() = default;
        // Moved only: the finders point into the words, which a move leaves in place.
        Compiled(Compiled&&) = default;
        Compiled& operator=(Compiled&&) = default;
        Compiled(const Compiled&) = delete;
        Compiled& operator=(const Compiled&) = delete;

        std::vector<std::string> words;
        // One per word, made once: a search per row that prepares nothing.
        std::vector<std::boyer_moore_horspool_searcher<std::string::const_iterator>> finders;
        // Per word, the tags (by the cache's number) whose folded name holds it.
        std::vector<std::vector<char>> wordInTag;
        // Empty for any tag; otherwise wanted[tag number].
        std::vector<char> wantedTags;
        bool anyTag = true;
        // -1 for any currency; -2 for one no row has.
        int currency = -1;
        std::int64_t minMinor = 0;
        std::int64_t maxMinor = 0;
        QString fromDay;
        QString toDay;
        std::int32_t fromKey = 0;
        std::int32_t toKey = 0;
        // A bound that is no day key: days are compared as text.
        bool textBounds = false;
    };

    // One scan's finds: the ordinary expenses counted and summed by currency code, the rows
    // to read in full (the newest, and every rule), by rowid.
    struct Finds {
        std::int64_t count = 0;
        std::vector<std::pair<QString, std::int64_t>> totals;
        std::vector<std::int64_t> listed;
        std::vector<std::int64_t> rules;
    };

    explicit SearchCache(SqlConnection& db);
    ~SearchCache();
    SearchCache(const SearchCache&) = delete;
    SearchCache& operator=(const SearchCache&) = delete;

    static SearchCache& of(SqlConnection& db);

    // From the update hook: the row `rowid` of the expenses was inserted, updated or deleted.
    void written(std::int64_t rowid);

    // Drops every row held: the next use reads the table again.
    void forget();
    // forget(), and gives the memory back to the system.
    void release();

    // Reads again the rows written since the last call (or drops everything when too many
    // were, or another connection wrote).
    void refresh(SqlConnection& db);
    // Reads up to `rows` rows past the last one held; true once the table is held whole.
    bool extend(SqlConnection& db, int rows);
    bool complete() const { return complete_; }
    // The highest rowid held (0 for none).
    std::int64_t heldUpTo() const { return heldUpTo_; }
    std::size_t size() const { return rows_.size(); }

    // `query`'s terms for scan(); `tagNames` folded by tag id.
    Compiled compile(const SearchQuery& query, const QStringList& words,
        const std::vector<std::pair<QString, QString>>& tagNames);
    // Matches at most `limit` of the rows held with lo <= rowid < hi: the lowest first
    // (upwards) or the highest first, listing the newest `listLimit` ordinary expenses (and
    // every one on the same day as the last of them). Gives the new end of the window: past
    // the last row looked at (upwards: the new lo; else the new hi).
    std::int64_t scan(const Compiled& query, std::int64_t lo, std::int64_t hi, bool upwards,
        std::size_t limit, std::size_t listLimit, Finds& out) const;
    // Whether a row is held with lo <= rowid < hi.
    bool holds(std::int64_t lo, std::int64_t hi) const;

private:
    // 32 bytes: a million rows in 32 MB beside their text.
    struct Row {
        std::int64_t rowid = 0;
        std::int64_t amount = 0;
        std::uint32_t text = 0; // offset in text_: folded title, '\0', folded note
        std::uint32_t length = 0;
        std::int32_t day = 0; // yyyymmdd, or kOddDay (the text kept in oddDays_)
        // 0 for none, else tagIds_[tag - 1]; kWideTag: the numbers are kept in wide_.
        std::uint32_t tag : 22 = 0;
        std::uint32_t currency : 8 = 0; // kWideCurrency: kept in wide_
        std::uint32_t flags : 2 = 0;
    };
    static_assert(sizeof(Row) == 32);
    static constexpr std::uint8_t kLive = 1;
    static constexpr std::uint8_t kRule = 2;
    static constexpr std::int32_t kOddDay = 0x7fffffff;
    static constexpr std::uint32_t kWideTag = (1u << 22) - 1;
    static constexpr std::uint32_t kWideCurrency = 255;
    struct Wide {
        std::uint32_t tag = 0;
        std::uint16_t currency = 0;
    };

    std::uint32_t tagOf(const Row& row) const
    {
        return row.tag == kWideTag ? wide_.at(row.rowid).tag : row.tag;
    }
    std::uint16_t currencyOf(const Row& row) const
    {
        return row.currency == kWideCurrency ? wide_.at(row.rowid).currency
                                             : std::uint16_t(row.currency);
    }

    // Reads the row `statement` stands on (rowid and the columns of kColumns) into `row`,
    // its text appended to text_.
    void read(SqlStatement& statement, Row& row);
    void put(Row row);
    std::uint32_t tagNumber(const char* id, int bytes);
    std::uint16_t currencyNumber(const char* code, int bytes);
    bool dayWithin(const Row& row, const Compiled& query) const;

    SqlConnection& db_;
    std::vector<Row> rows_; // by rowid
    std::string text_;
    std::size_t textInUse_ = 0;
    std::unordered_map<std::int64_t, QString> oddDays_;
    // Rows whose tag or currency number is past what a Row holds (hardly ever).
    std::unordered_map<std::int64_t, Wide> wide_;
    std::vector<QString> tagIds_;
    std::unordered_map<std::string, std::uint32_t> tagNumbers_;
    std::vector<QString> currencies_;
    std::int64_t heldUpTo_ = 0;
    bool complete_ = false;
    std::optional<std::int64_t> dataVersion_;
    std::vector<std::int64_t> written_;
    bool tooManyWritten_ = false;
};

} // namespace detail
} // namespace dravik
