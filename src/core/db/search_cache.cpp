/*
 * Keeps a compact copy of the expenses table and answers searches from it. The update hook only
 * notes the rowids written; refresh() then rereads those rows, or drops the copy when another
 * connection committed or too many rows changed. extend() fills the copy in rowid order, slice by
 * slice, compile() turns a query into the numbers given to tags and currencies so far, and scan()
 * matches a window of rows. After a write, refresh() has to come before the others, and compile()
 * belongs after the reading, since it does not know numbers given later. rows_ stays sorted by
 * rowid for the binary searches.
 */
#include "core/db/search_cache.h"

#include "core/db/expense_search.h"
#include "core/db/sql.h"

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>

namespace dravik::detail {

namespace {

// Beyond this many rows written between two uses, reading the table again in slices costs
// less than reading each row by itself in one job.
constexpr std::size_t kMostRewritten = 20'000;
// Rows reserved at most ahead of a whole read (a rowid far past the others reserves no more).
constexpr std::int64_t kMostReserved = 16'000'000;

// read() takes these by position, 0 for rowid to 8 for deleted, so a change of order here has to
// be made there too.
constexpr const char* kColumns = R"("rowid", "title", "note", "amount_minor", "currency",)"
                                 R"( "tag_id", "spent_on", "recurrence", "deleted")";

// Runs inside the writing statement, where SQLite forbids using the connection, so it only notes
// the rowid. The operation is ignored: refresh() learns from the table whether the row still
// exists.
void hook(void* self, int, const char* database, const char* table, sqlite3_int64 rowid)
{
    if (std::strcmp(table, "expenses") == 0 && std::strcmp(database, "main") == 0)
        static_cast<SearchCache*>(self)->written(std::int64_t(rowid));
}

const char* textAt(sqlite3_stmt* st, int column, int& bytes)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    bytes = sqlite3_column_bytes(st, column);
    return p ? p : "";
}

// searchFold in UTF-8; ASCII (most titles) without a round trip through UTF-16.
void appendFolded(std::string& out, const char* s, int bytes)
{
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = static_cast<unsigned char>(s[i]) < 0x80;
    if (ascii) {
        for (int i = 0; i < bytes; ++i) {
            const char c = s[i];
            out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        }
        return;
    }
    out += searchFold(QString::fromUtf8(s, bytes)).toStdString();
}

// yyyymmdd of a "YYYY-MM-DD" key (whose order as text is the order of the numbers), or none.
std::optional<std::int32_t> dayNumber(const char* s, int bytes)
{
    // Only the shape is checked, not the calendar: 2024-03-09 gives 20240309 and 2024-13-40 gives
    // 20241340, which still sorts as its text does.
    if (bytes != 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    std::int32_t n = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7)
            continue;
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

std::optional<std::int32_t> dayNumber(const QString& key)
{
    const QByteArray b = key.toUtf8();
    return dayNumber(b.constData(), int(b.size()));
}

// Gives the heap's free pages back to the system: the copy's large blocks are returned as they
// are freed, but what the heap kept of the smaller ones would stay resident.
void trimHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

SearchCache::SearchCache(SqlConnection& db)
    : db_(db)
{
    // SQLite keeps the pointer, so this object has to stay at its address while the connection is
    // open. A connection has one update hook, and setting another replaces this one.
    sqlite3_update_hook(db.handle(), hook, this);
}

// The connection is closed by now (it owns this object): nothing to uninstall.
SearchCache::~SearchCache() = default;

SearchCache& SearchCache::of(SqlConnection& db)
{
    return db.attached<SearchCache>();
}

void SearchCache::written(std::int64_t rowid)
{
    // Nothing held: the first extend() reads every row as it is then.
    if (!complete_ && heldUpTo_ == 0)
        return;
    if (tooManyWritten_)
        return;
    if (written_.size() >= kMostRewritten)
        tooManyWritten_ = true;
    else
        written_.push_back(rowid);
}

// The numbers of tags and currencies outlive this, as does dataVersion_: rows read later get the
// same numbers for the same ids.
void SearchCache::forget()
{
    rows_.clear();
    rows_.shrink_to_fit();
    text_.clear();
    text_.shrink_to_fit();
    textInUse_ = 0;
    oddDays_.clear();
    wide_.clear();
    heldUpTo_ = 0;
    complete_ = false;
    written_.clear();
    tooManyWritten_ = false;
}

void SearchCache::release()
{
    forget();
    oddDays_ = {};
    wide_ = {};
    written_ = {};
    trimHeap();
}

void SearchCache::refresh(SqlConnection& db)
{
    // data_version changes when another connection commits, not for writes through this one. On
    // the first call there is nothing to compare with, so the value is only recorded.
    SqlStatement& version = db.cached("PRAGMA data_version");
    const std::int64_t now = version.step() ? sqlite3_column_int64(version.handle(), 0) : 0;
    version.reset();
    if (dataVersion_ && *dataVersion_ != now)
        forget();
    dataVersion_ = now;
    if (tooManyWritten_)
        forget();
    if (written_.empty())
        return;
    std::sort(written_.begin(), written_.end());
    written_.erase(std::unique(written_.begin(), written_.end()), written_.end());
    SqlStatement& one
        = db.cached(std::string("SELECT ") + kColumns + R"( FROM "expenses" WHERE "rowid" = ?)");
    for (const std::int64_t rowid : written_) {
        // Rows past those held come with the next extend().
        if (!complete_ && rowid > heldUpTo_)
            continue;
        one.reset();
        one.bindAll(rowid);
        // A rowid with no row was deleted, or inserted and rolled back, so its entry goes if there
        // is one.
        if (one.step()) {
            Row row;
            read(one, row);
            put(row);
        } else {
            auto it = std::lower_bound(rows_.begin(), rows_.end(), rowid,
                [](const Row& r, std::int64_t id) { return r.rowid < id; });
            if (it != rows_.end() && it->rowid == rowid) {
                textInUse_ -= it->length;
                rows_.erase(it);
            }
            // read() clears these for a row it rereads; a row that is gone needs it done here.
            oddDays_.erase(rowid);
            wide_.erase(rowid);
        }
    }
    // A statement left on a row keeps its read transaction open. The list is emptied only now, so
    // if a step throws the rowids stay for the next call.
    one.reset();
    written_.clear();
}

bool SearchCache::extend(SqlConnection& db, int rows)
{
    if (complete_)
        return true;
    if (heldUpTo_ == 0 && rows_.empty()) {
        // Rowids are dense but for rows removed for good: the highest bounds the count, so
        // the rows are not copied again and again as they grow.
        SqlStatement& highest = db.cached(R"(SELECT max("rowid") FROM "expenses")");
        const std::int64_t most = highest.step() ? sqlite3_column_int64(highest.handle(), 0) : 0;
        highest.reset();
        rows_.reserve(std::size_t(std::clamp<std::int64_t>(most, 0, kMostReserved)));
    }
    SqlStatement& next = db.cached(std::string("SELECT ") + kColumns
        + R"( FROM "expenses" WHERE "rowid" > ? ORDER BY "rowid" LIMIT ?)");
    next.bindAll(heldUpTo_, rows);
    int read_ = 0;
    while (next.step()) {
        Row row;
        read(next, row);
        rows_.push_back(row);
        heldUpTo_ = row.rowid;
        ++read_;
    }
    next.reset();
    // A short slice means the end was reached. With slices of 1000, a table of 2500 rows is
    // complete at the third call, and one of 2000 also needs a third, which reads none. `rows` has
    // to be above 0, or this never becomes true.
    complete_ = read_ < rows;
    if (complete_) {
        // Growing in slices left the former, smaller blocks of the text behind.
        text_.shrink_to_fit();
        trimHeap();
    }
    return complete_;
}

void SearchCache::read(SqlStatement& statement, Row& row)
{
    sqlite3_stmt* st = statement.handle();
    row.rowid = sqlite3_column_int64(st, 0);
    // A rewritten row may have become ordinary, so its former side entries go first.
    oddDays_.erase(row.rowid);
    wide_.erase(row.rowid);
    if (sqlite3_column_int64(st, 8) != 0) {
        // Deleted: kept as a place, found by nothing.
        row.flags = 0;
        return;
    }
    int bytes = 0;
    const char* s = textAt(st, 7, bytes);
    row.flags = kLive | (std::string_view(s, std::size_t(bytes)) == "none" ? 0 : kRule);
    row.amount = sqlite3_column_int64(st, 3);
    s = textAt(st, 4, bytes);
    const std::uint16_t currency = currencyNumber(s, bytes);
    std::uint32_t tag = 0;
    if (sqlite3_column_type(st, 5) != SQLITE_NULL) {
        s = textAt(st, 5, bytes);
        tag = tagNumber(s, bytes);
    }
    // Either number being too large moves both to wide_, since tagOf() and currencyOf() each look
    // at their own field: tag 5 with currency 300 stores both markers and Wide{5, 300}.
    if (tag >= kWideTag || currency >= kWideCurrency) {
        row.tag = kWideTag;
        row.currency = kWideCurrency;
        wide_[row.rowid] = Wide{tag, currency};
    } else {
        row.tag = tag;
        row.currency = currency;
    }
    s = textAt(st, 6, bytes);
    if (const auto day = dayNumber(s, bytes)) {
        row.day = *day;
    } else {
        row.day = kOddDay;
        oddDays_[row.rowid] = QString::fromUtf8(s, bytes);
    }
    const std::size_t start = text_.size();
    s = textAt(st, 1, bytes);
    appendFolded(text_, s, bytes);
    // The zero byte keeps a word from matching across the end of the title and the start of the
    // note.
    text_.push_back('\0');
    s = textAt(st, 2, bytes);
    appendFolded(text_, s, bytes);
    row.text = std::uint32_t(start);
    row.length = std::uint32_t(text_.size() - start);
    textInUse_ += row.length;
}

void SearchCache::put(Row row)
{
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row.rowid,
        [](const Row& r, std::int64_t id) { return r.rowid < id; });
    if (it != rows_.end() && it->rowid == row.rowid) {
        textInUse_ -= it->length;
        *it = row;
    } else {
        rows_.insert(it, row);
        heldUpTo_ = std::max(heldUpTo_, row.rowid);
    }
    // Rewritten rows leave their former text behind: copy the live texts once half is waste.
    if (text_.size() > 2 * textInUse_ + (1u << 20)) {
        // With 10 MB of live text the copy waits until text_ passes about 21 MB; the fixed extra
        // spares small caches frequent copies.
        std::string compact;
        compact.reserve(textInUse_);
        for (Row& r : rows_) {
            const std::size_t start = compact.size();
            compact.append(text_, r.text, r.length);
            r.text = std::uint32_t(start);
        }
        text_ = std::move(compact);
    }
}

// Numbers start at 1, leaving 0 for no tag: the first id is tagIds_[0] with number 1. A number is
// never reused, so the rows held stay valid as tags are added.
std::uint32_t SearchCache::tagNumber(const char* id, int bytes)
{
    const std::string key(id, std::size_t(bytes));
    auto it = tagNumbers_.find(key);
    if (it != tagNumbers_.end())
        return it->second;
    tagIds_.push_back(QString::fromUtf8(id, bytes));
    const auto n = std::uint32_t(tagIds_.size());
    tagNumbers_.emplace(key, n);
    return n;
}

std::uint16_t SearchCache::currencyNumber(const char* code, int bytes)
{
    const QString c = QString::fromUtf8(code, bytes);
    for (std::size_t i = 0; i < currencies_.size(); ++i)
        if (currencies_[i] == c)
            return std::uint16_t(i);
    currencies_.push_back(c);
    return std::uint16_t(currencies_.size() - 1);
}

SearchCache::Compiled SearchCache::compile(const SearchQuery& query, const QStringList& words,
    const std::vector<std::pair<QString, QString>>& tagNames)
{
    Compiled c;
    std::unordered_map<QString, QString> names;
    for (const auto& [id, name] : tagNames)
        names.emplace(id, name);
    // Needed for more than speed: the finders hold iterators into these strings, and a
    // reallocation would move short ones, whose characters lie inside the string object.
    c.words.reserve(std::size_t(words.size()));
    for (const QString& w : words) {
        c.words.push_back(w.toStdString());
        c.finders.emplace_back(c.words.back().cbegin(), c.words.back().cend());
        // Slot 0 stays 0, so a row without a tag matches a word by its own text alone.
        std::vector<char> inTag(tagIds_.size() + 1, 0);
        for (std::size_t t = 0; t < tagIds_.size(); ++t) {
            auto it = names.find(tagIds_[t]);
            inTag[t + 1] = it != names.end() && it->second.contains(w);
        }
        c.wordInTag.push_back(std::move(inTag));
    }
    if (!query.tagIds.isEmpty()) {
        c.anyTag = false;
        // Again slot 0 stays 0: asking for tags leaves out the rows without one.
        c.wantedTags.assign(tagIds_.size() + 1, 0);
        for (std::size_t t = 0; t < tagIds_.size(); ++t)
            c.wantedTags[t + 1] = query.tagIds.contains(tagIds_[t]);
    }
    if (!query.currency.isEmpty()) {
        // Kept when the code is unknown: no currency number equals it, so scan() rejects every
        // row, whereas -1 would accept all.
        c.currency = -2;
        for (std::size_t i = 0; i < currencies_.size(); ++i)
            if (currencies_[i] == query.currency)
                c.currency = int(i);
    }
    c.minMinor = query.minMinor.value_or(std::numeric_limits<std::int64_t>::min());
    c.maxMinor = query.maxMinor.value_or(std::numeric_limits<std::int64_t>::max());
    c.fromDay = query.fromDay;
    c.toDay = query.toDay;
    const auto from = dayNumber(query.fromDay);
    const auto to = dayNumber(query.toDay);
    c.fromKey = from.value_or(std::numeric_limits<std::int32_t>::min());
    c.toKey = to.value_or(std::numeric_limits<std::int32_t>::max());
    // An empty bound is open and no cause for text comparison; a bound such as 2024-3-9 is,
    // because it has no number.
    c.textBounds = (!query.fromDay.isEmpty() && !from) || (!query.toDay.isEmpty() && !to);
    return c;
}

bool SearchCache::dayWithin(const Row& row, const Compiled& q) const
{
    if (row.day != kOddDay && !q.textBounds)
        return row.day >= q.fromKey && row.day <= q.toKey;
    // A day or bound that is not a day key: compared as text, as SQL would.
    QString day;
    if (row.day == kOddDay) {
        auto it = oddDays_.find(row.rowid);
        day = it == oddDays_.end() ? QString() : it->second;
    } else {
        // Turns 20240309 back into 2024-03-09, zeros included, or the text order would be wrong.
        day = QStringLiteral("%1-%2-%3")
                  .arg(row.day / 10000, 4, 10, QChar('0'))
                  .arg(row.day / 100 % 100, 2, 10, QChar('0'))
                  .arg(row.day % 100, 2, 10, QChar('0'));
    }
    return (q.fromDay.isEmpty() || day >= q.fromDay) && (q.toDay.isEmpty() || day <= q.toDay);
}

bool SearchCache::holds(std::int64_t lo, std::int64_t hi) const
{
    auto it = std::lower_bound(
        rows_.begin(), rows_.end(), lo, [](const Row& r, std::int64_t id) { return r.rowid < id; });
    return it != rows_.end() && it->rowid < hi;
}

std::int64_t SearchCache::scan(const Compiled& q, std::int64_t lo, std::int64_t hi, bool upwards,
    std::size_t limit, std::size_t listLimit, Finds& out) const
{
    const auto byRowid = [](const Row& r, std::int64_t id) { return r.rowid < id; };
    auto first = std::lower_bound(rows_.begin(), rows_.end(), lo, byRowid);
    auto last = std::lower_bound(first, rows_.end(), hi, byRowid);
    if (first == last)
        return upwards ? lo : hi;
    // The limit counts rows looked at, matching or not, which bounds the work of one call.
    if (last - first > std::ptrdiff_t(limit)) {
        if (upwards)
            last = first + std::ptrdiff_t(limit);
        else
            first = last - std::ptrdiff_t(limit);
    }
    const auto it = first;
    const auto end = last;
    std::vector<std::int64_t> sums(currencies_.size(), 0);
    std::vector<char> seen(currencies_.size(), 0);
    // (day, rowid) of the ordinary expenses found.
    std::vector<std::pair<std::int32_t, std::int64_t>> found;
    const std::string::const_iterator text = text_.cbegin();
    for (auto r = it; r != end; ++r) {
        const Row& row = *r;
        if (!(row.flags & kLive))
            continue;
        const std::uint16_t currency = currencyOf(row);
        if (q.currency != -1 && int(currency) != q.currency)
            continue;
        if (row.amount < q.minMinor || row.amount > q.maxMinor)
            continue;
        const std::uint32_t tag = tagOf(row);
        // A tag numbered after compile() lies past the vector and counts as not wanted.
        if (!q.anyTag && !(tag < q.wantedTags.size() && q.wantedTags[tag]))
            continue;
        // A rule skips the day test and is handed over uncounted, whatever its own day.
        const bool rule = row.flags & kRule;
        if (!rule && !dayWithin(row, q))
            continue;
        bool all = true;
        for (std::size_t w = 0; w < q.words.size() && all; ++w) {
            const std::vector<char>& inTag = q.wordInTag[w];
            // Each word has to be found, but one may be in the tag's name and another in the text.
            if (tag < inTag.size() && inTag[tag])
                continue;
            const auto from = text + std::ptrdiff_t(row.text);
            const auto to = from + std::ptrdiff_t(row.length);
            all = std::search(from, to, q.finders[w]) != to;
        }
        if (!all)
            continue;
        if (rule) {
            out.rules.push_back(row.rowid);
            continue;
        }
        ++out.count;
        sums[currency] += row.amount;
        seen[currency] = 1;
        // Rows with a day that is no key sort as newest, so that they are always read whole.
        found.emplace_back(row.day, row.rowid);
    }
    // seen tells a currency whose amounts add up to 0 from one with no finds.
    for (std::size_t i = 0; i < currencies_.size(); ++i)
        if (seen[i])
            out.totals.emplace_back(currencies_[i], sums[i]);
    const auto newer = [](const auto& a, const auto& b) { return a.first > b.first; };
    if (found.size() > listLimit && listLimit > 0) {
        // Puts the last day to list in its place without a full sort. With a limit of 2 and days
        // 9, 8, 8, 1 the cut is 8 and three rows are listed, in no set order.
        std::nth_element(
            found.begin(), found.begin() + std::ptrdiff_t(listLimit - 1), found.end(), newer);
        const std::int32_t lastDay = found[listLimit - 1].first;
        // Ties with the last one listed are read too: the caller orders a day's rows further.
        for (const auto& [day, rowid] : found)
            if (day >= lastDay)
                out.listed.push_back(rowid);
    } else if (listLimit > 0) {
        for (const auto& [day, rowid] : found)
            out.listed.push_back(rowid);
    }
    // The next window neither skips nor repeats a row: of rowids 3, 7, 9 with a limit of 2,
    // upwards from 0 gives 8 as the new lo, downwards from 10 gives 7 as the new hi, which is
    // exclusive.
    return upwards ? (end - 1)->rowid + 1 : it->rowid;
}

} // namespace dravik::detail
