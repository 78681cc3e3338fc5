/*
 * Wraps SQLite's C interface so that failures to open, prepare, bind or step surface as StoreError
 * and handles are freed by destructors. A SqlConnection opens the file and hands out statements,
 * either fresh from prepare() or shared by SQL text from cached(). A statement is bound, stepped,
 * and read through a SqlRow, which finds columns by name and reads from the statement's current
 * row, so values have to be taken before the next step or reset.
 */
#include "core/db/sql.h"

#include "core/db/store_error.h"

#include <sqlite3.h>

#include <utility>

namespace dravik {

namespace {

[[noreturn]] void throwSqlite(sqlite3* db, int rc, const std::string& what)
{
    // Without a handle only the code's generic text is available. With one, the message is that of
    // the connection's latest call, so no unrelated call may come between the failure and this
    // line.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw StoreError(what + ": " + message + " (code " + std::to_string(rc) + ")");
}

std::string columnText(std::string_view prefix, std::string_view column)
{
    std::string name;
    if (!prefix.empty()) {
        name.append(prefix);
        name.push_back('.');
    }
    name.append(column);
    return name;
}

} // namespace

// ---- SqlRow ----

int SqlRow::indexOf(std::string_view column) const
{
    return statement_->columnIndex(column, prefix_);
}

// Tells a name that is not in the result from a NULL value: requireNotNull() throws for both,
// optionalText() only for the first.
int SqlRow::require(std::string_view column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw StoreError("No column " + columnText(prefix_, column) + " in the result");
    return i;
}

int SqlRow::requireNotNull(std::string_view column) const
{
    const int i = require(column);
    if (sqlite3_column_type(statement_->stmt_, i) == SQLITE_NULL)
        throw StoreError("Unexpected NULL in column " + columnText(prefix_, column));
    return i;
}

bool SqlRow::isNull(std::string_view column) const
{
    return sqlite3_column_type(statement_->stmt_, require(column)) == SQLITE_NULL;
}

std::int64_t SqlRow::int64(std::string_view column) const
{
    return sqlite3_column_int64(statement_->stmt_, requireNotNull(column));
}

bool SqlRow::boolean(std::string_view column) const
{
    return int64(column) != 0;
}

static QString readText(sqlite3_stmt* stmt, int i)
{
    // Asked for before the length: SQLite may convert the value to UTF-8 here, and the byte count
    // is then that of the converted text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    const int bytes = sqlite3_column_bytes(stmt, i);
    return QString::fromUtf8(data, bytes);
}

QString SqlRow::text(std::string_view column) const
{
    return readText(statement_->stmt_, requireNotNull(column));
}

std::string SqlRow::utf8(std::string_view column) const
{
    const int i = requireNotNull(column);
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_->stmt_, i));
    return std::string(bytes, std::size_t(sqlite3_column_bytes(statement_->stmt_, i)));
}

std::optional<QString> SqlRow::optionalText(std::string_view column) const
{
    const int i = require(column);
    if (sqlite3_column_type(statement_->stmt_, i) == SQLITE_NULL)
        return std::nullopt;
    return readText(statement_->stmt_, i);
}

// ---- SqlStatement ----

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql)
    : db_(db)
{
    // The length is passed, so the view needs no closing zero. Only the first statement of the
    // text is compiled and the rest ignored, so one call takes one statement.
    const int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throwSqlite(db, rc, "Cannot prepare statement");
    }
    const int n = sqlite3_column_count(stmt_);
    names_.reserve(n);
    for (int i = 0; i < n; ++i)
        names_.emplace_back(sqlite3_column_name(stmt_, i));
}

SqlStatement::~SqlStatement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr))
    , stmt_(std::exchange(other.stmt_, nullptr))
    , names_(std::move(other.names_))
{
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    if (this != &other) {
        if (stmt_)
            sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        names_ = std::move(other.names_);
    }
    return *this;
}

void SqlStatement::fail(int rc, const char* what) const
{
    throwSqlite(db_, rc, what);
}

SqlStatement& SqlStatement::bind(int index, const QString& value)
{
    // Lives only until the return, hence SQLITE_TRANSIENT, which makes SQLite take its own copy.
    // Parameter indexes start at 1.
    const QByteArray utf8 = value.toUtf8();
    // An empty text stays a text, never NULL.
    const int rc = sqlite3_bind_text(
        stmt_, index, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind parameter");
    return *this;
}

SqlStatement& SqlStatement::bind(int index, std::int64_t value)
{
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind parameter");
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const std::optional<QString>& value)
{
    return value ? bind(index, *value) : bindNull(index);
}

SqlStatement& SqlStatement::bindNull(int index)
{
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        fail(rc, "Cannot bind parameter");
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const SqlValue& value)
{
    struct Binder {
        SqlStatement& s;
        int i;
        void operator()(std::monostate) { s.bindNull(i); }
        void operator()(std::int64_t v) { s.bind(i, v); }
        void operator()(double v)
        {
            const int rc = sqlite3_bind_double(s.stmt_, i, v);
            if (rc != SQLITE_OK)
                s.fail(rc, "Cannot bind parameter");
        }
        void operator()(const QString& v) { s.bind(i, v); }
        void operator()(const QByteArray& v)
        {
            const int rc
                = sqlite3_bind_blob(s.stmt_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK)
                s.fail(rc, "Cannot bind parameter");
        }
    };
    std::visit(Binder{*this, index}, value);
    return *this;
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Leave the statement reusable after a failed step (constraint violation and so on).
    sqlite3_reset(stmt_);
    // The reset reports the failed step's error again, so the message fail() reads is still the
    // right one.
    fail(rc, "Statement failed");
}

void SqlStatement::execute()
{
    // Rows are discarded, but the statement has to run to its end: stopped at a row it would stay
    // active.
    while (step()) { }
}

void SqlStatement::reset()
{
    sqlite3_reset(stmt_);
    // sqlite3_reset() keeps the bound values. Once cleared, a parameter that is not bound again is
    // NULL and not what the last use left.
    sqlite3_clear_bindings(stmt_);
}

int SqlStatement::columnIndex(std::string_view name, std::string_view prefix) const
{
    const std::size_t n = names_.size();
    const std::size_t size = prefix.empty() ? name.size() : prefix.size() + 1 + name.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Starts after the last hit, so reading columns in result order finds each at the first
        // try, and wraps round for the others. With no columns the loop does not run, so n is
        // never a zero divisor.
        const std::size_t i = (hint_ + k) % n;
        const std::string_view candidate = names_[i];
        if (candidate.size() != size)
            continue;
        // Prefix e and name id match e.id, of size 1 + 1 + 2 = 4.
        const bool match = prefix.empty() ? candidate == name
                                          : candidate.substr(0, prefix.size()) == prefix
                && candidate[prefix.size()] == '.' && candidate.substr(prefix.size() + 1) == name;
        if (match) {
            hint_ = i + 1;
            return int(i);
        }
    }
    return -1;
}

// ---- SqlConnection ----

SqlConnection::SqlConnection(const QString& path)
{
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Copied first: the text belongs to the handle, which has to be closed even after a failed
        // open.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("Cannot open " + file.toStdString() + ": " + message);
    }
    // Errors then carry the finer code, such as 2067 for a UNIQUE violation where the basic one is
    // 19.
    sqlite3_extended_result_codes(db_, 1);
}

SqlConnection::~SqlConnection()
{
    cache_.clear(); // statements first, or the close fails as busy
    // A backup cut short by the close still holds the handle: v2 lets it go with the backup.
    sqlite3_close_v2(db_);
}

SqlStatement SqlConnection::prepare(std::string_view sql)
{
    return SqlStatement(db_, sql);
}

// One statement per SQL text, reset each time it is handed out: asking for the same text while an
// outer loop still steps through it would rewind that loop. The reference stays good as the map
// grows, because the map holds pointers.
SqlStatement& SqlConnection::cached(std::string_view sql)
{
    auto it = cache_.find(std::string(sql));
    if (it == cache_.end())
        it = cache_.emplace(std::string(sql), std::make_unique<SqlStatement>(db_, sql)).first;
    it->second->reset();
    return *it->second;
}

void SqlConnection::resetCached()
{
    // Ends reads left open by statements stopped at a row; their bindings stay.
    for (auto& [sql, statement] : cache_)
        sqlite3_reset(statement->handle());
}

void SqlConnection::execute(std::string_view sql)
{
    prepare(sql).execute();
}

std::int64_t SqlConnection::changes() const
{
    return sqlite3_changes64(db_);
}

std::int64_t SqlConnection::totalChanges() const
{
    return sqlite3_total_changes64(db_);
}

int SqlConnection::userVersion()
{
    auto s = prepare("PRAGMA user_version");
    return s.step() ? int(sqlite3_column_int64(s.handle(), 0)) : 0;
}

void SqlConnection::setUserVersion(int version)
{
    // PRAGMA takes no parameters; the version is a constant of this module.
    execute("PRAGMA user_version = " + std::to_string(version));
}

bool SqlConnection::inTransaction() const
{
    // SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK.
    return sqlite3_get_autocommit(db_) == 0;
}

} // namespace dravik
