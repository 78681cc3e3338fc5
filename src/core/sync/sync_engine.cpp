#include "core/sync/sync_engine.h"

#include "core/db/database.h"
#include "core/sync/api_client.h"
#include "core/sync/json_writer.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_keys.h"
#include "core/sync/sync_rows.h"
#include "core/utils/clock.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QRegularExpression>

namespace dravik {

namespace {

// Raised to a caller whose engine went away while the call waited.
void requireEngine(const QPointer<SyncEngine>& self)
{
    if (!self)
        throw NetworkError("the sync engine is closed");
}

} // namespace

struct SyncEngine::FlightAwaiter {
    std::shared_ptr<Flight> flight;

    bool await_ready() const noexcept { return flight->done; }
    void await_suspend(std::coroutine_handle<> h) { flight->waiters.push_back(h); }
    void await_resume() const
    {
        if (flight->error)
            std::rethrow_exception(flight->error);
    }
};

SyncEngine::SyncEngine(AppDatabase& db, SecretStore& secrets, Clock& clock, NetworkFactory network)
    : db_(db)
    , secrets_(secrets)
    , clock_(clock)
    , http_(network())
{
}

SyncEngine::~SyncEngine() = default;

QString SyncEngine::defaultServerUrl()
{
    return QStringLiteral(DRAVIK_DEFAULT_SERVER_URL);
}

QNetworkAccessManager& SyncEngine::http()
{
    if (!http_)
        throw NetworkError("the sync engine is closed");
    return *http_;
}

void SyncEngine::dispose()
{
    http_.reset();
}

QCoro::Task<std::optional<QString>> SyncEngine::_readToken()
{
    const QPointer<SyncEngine> self(this);
    // After a sign-out, whatever the credential store still holds is stale.
    const std::optional<QString> signedOut = co_await db_.getValue(sync_keys::signedOut);
    requireEngine(self);
    if (signedOut)
        co_return std::nullopt;
    std::optional<QString> token = co_await secrets_.read(sync_keys::token);
    requireEngine(self);
    if (token && !token->isEmpty())
        co_return token;
    std::optional<QString> legacy = co_await db_.getValue(sync_keys::token);
    requireEngine(self);
    if (!legacy || legacy->isEmpty())
        co_return std::nullopt;
    co_await secrets_.write(sync_keys::token, *legacy);
    requireEngine(self);
    // Overwritten in the file, not only unlinked: the old store kept it in the clear.
    co_await db_.deleteValueSecurely(sync_keys::token);
    co_return legacy;
}

QCoro::Task<std::optional<SyncCredentials>> SyncEngine::credentials()
{
    const QPointer<SyncEngine> self(this);
    std::optional<QString> server = co_await db_.getValue(sync_keys::serverUrl);
    requireEngine(self);
    if (!server || server->isEmpty())
        co_return std::nullopt;
    std::optional<QString> token = co_await _readToken();
    if (!token)
        co_return std::nullopt;
    co_return SyncCredentials{*server, *token};
}

QCoro::Task<bool> SyncEngine::isConfigured()
{
    std::optional<QString> token = co_await _readToken();
    co_return token.has_value();
}

QCoro::Task<QString> SyncEngine::serverUrl()
{
    std::optional<QString> override = co_await db_.getValue(sync_keys::serverOverride);
    if (override && !override->isEmpty())
        co_return *override;
    co_return defaultServerUrl();
}

QCoro::Task<std::optional<QString>> SyncEngine::email()
{
    co_return co_await db_.getValue(sync_keys::email);
}

QCoro::Task<> SyncEngine::setServerOverride(QString text)
{
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    const QString cleaned = text.trimmed().remove(trailingSlashes);
    if (cleaned.isEmpty())
        co_await db_.deleteValue(sync_keys::serverOverride);
    else
        co_await db_.setValue(sync_keys::serverOverride, cleaned);
}

QCoro::Task<> SyncEngine::requestCode(QString email)
{
    const QPointer<SyncEngine> self(this);
    const QString server = co_await serverUrl();
    requireEngine(self);
    ApiClient client(server, std::nullopt, http(), clock_);
    co_await client.requestCode(email);
}

QCoro::Task<bool> SyncEngine::verifyCode(QString email, QString code)
{
    const QPointer<SyncEngine> self(this);
    const QString server = co_await serverUrl();
    requireEngine(self);
    // The credential store is asked first, while the code is still good: one that refuses is
    // reported before the server spends the code (one that is missing hands over to memory).
    co_await secrets_.read(sync_keys::token);
    requireEngine(self);
    ApiClient client(server, std::nullopt, http(), clock_);
    const VerifyResult result = co_await client.verifyCode(email, code);
    // Four separate writes, in this order. An exchange still under way for an earlier
    // sign-in no longer applies its answer.
    requireEngine(self);
    ++signInEpoch_;
    co_await db_.setValue(sync_keys::serverUrl, server);
    requireEngine(self);
    co_await secrets_.write(sync_keys::token, result.token);
    requireEngine(self);
    // Only once the new token is stored: a failed write leaves the person signed out.
    co_await db_.deleteValue(sync_keys::signedOut);
    requireEngine(self);
    const QString storedEmail = email.trimmed().toLower();
    const QString firstCursor = QStringLiteral("0");
    co_await db_.setValue(sync_keys::email, storedEmail);
    requireEngine(self);
    co_await db_.setValue(sync_keys::cursor, firstCursor);
    co_return result.created;
}

QCoro::Task<> SyncEngine::logout()
{
    const QPointer<SyncEngine> self(this);
    // An exchange under way keeps its answer to itself from here on.
    ++signInEpoch_;
    const QString marker = QStringLiteral("1");
    co_await db_.setValue(sync_keys::signedOut, marker);
    requireEngine(self);
    std::exception_ptr keychainFailure;
    try {
        co_await secrets_.remove(sync_keys::token);
    } catch (...) {
        keychainFailure = std::current_exception();
    }
    requireEngine(self);
    co_await db_.deleteValueSecurely(sync_keys::token);
    requireEngine(self);
    co_await db_.deleteValue(sync_keys::email);
    requireEngine(self);
    co_await db_.deleteValue(sync_keys::cursor);
    // Signed out all the same (the marker stands); the person is told the token stayed.
    if (keychainFailure)
        std::rethrow_exception(keychainFailure);
}

QCoro::Task<> SyncEngine::syncNow()
{
    std::shared_ptr<Flight> flight = flight_;
    if (flight) {
        rerun_ = true;
    } else {
        flight = std::make_shared<Flight>();
        flight_ = flight;
        // Runs on its own; every caller waits on the flight instead.
        _drain(flight);
    }
    // Named, not a temporary inside co_await: GCC destroys those twice.
    FlightAwaiter joined{flight};
    co_await joined;
}

QCoro::Task<> SyncEngine::_drain(std::shared_ptr<Flight> flight)
{
    // The engine may go while a pass waits; the flight, shared with every waiter, stays.
    const QPointer<SyncEngine> self(this);
    std::exception_ptr error;
    try {
        do {
            self->rerun_ = false;
            co_await self->_syncOnce();
        } while (self && self->rerun_);
    } catch (...) {
        error = std::current_exception();
    }
    if (self) {
        self->flight_.reset();
        self->rerun_ = false;
    }
    flight->done = true;
    flight->error = error;
    const auto waiters = std::move(flight->waiters);
    for (std::coroutine_handle<> h : waiters)
        h.resume();
}

namespace {

// What applying `answer` can write: its expenses and plans by id, so that the watched lists
// patch just those rows in (a full re-run of the month at a million rows costs far more than
// looking up even thousands by id), and the few tags and the cursor, which run again. A row
// without a string id is named by an empty one; such a row fails its apply.
template <typename Row> QHash<QString, PushedRow> versionsOfRows(const QList<Row>& rows)
{
    QHash<QString, PushedRow> out;
    out.reserve(rows.size());
    for (const Row& r : rows) {
        JsonWriter w;
        writeRow(w, r);
        out.insert(r.id, PushedRow{r.updatedAtMs, w.take()});
    }
    return out;
}

PushedVersions versionsOf(const SyncChanges& changes)
{
    return {versionsOfRows(changes.tags), versionsOfRows(changes.expenses),
        versionsOfRows(changes.wishlist)};
}

Written rowsOfAnswer(const SyncAnswer& answer)
{
    Written written(TableSet(Table::tags) | Table::keyValues);
    if (!answer.changesError.empty())
        return written;
    QStringList expenses = idsOf(answer.expenses);
    if (!expenses.isEmpty())
        written.rows(Table::expenses, std::move(expenses));
    QStringList wishlist = idsOf(answer.wishlist);
    if (!wishlist.isEmpty())
        written.rows(Table::wishlistItems, std::move(wishlist));
    return written;
}

} // namespace

QCoro::Task<> SyncEngine::_syncOnce()
{
    const QPointer<SyncEngine> self(this);
    const auto check = [&self] { requireEngine(self); };
    // Taken before the credentials are read: a sign-out from here on ends this exchange.
    const std::uint64_t epoch = signInEpoch_;
    const auto current = [&self, epoch] { return self && self->signInEpoch_ == epoch; };
    const std::optional<SyncCredentials> creds = co_await credentials();
    check();
    if (!creds || !current())
        co_return;
    const std::optional<QString> cursorText = co_await db_.getValue(sync_keys::cursor);
    check();
    bool ok = false;
    std::int64_t cursor = cursorText.value_or(QStringLiteral("0")).toLongLong(&ok, 10);
    if (!ok)
        cursor = 0;

    // Pending rows go out a request at a time; each answer is applied with its cursor before
    // the next request, which then sends that cursor. A row pushed and not sent back stays
    // pending for the next sync instead of being pushed again in this one. While an answer
    // says more rows remain, the next request pulls them at once, so a first sync of a large
    // account ends in this one; each page is stored with its cursor, so an interruption
    // between pages loses nothing.
    PushPosition position;
    bool first = true;
    bool more = false;
    int pulledPages = 0;
    while (true) {
        SyncChanges changes;
        if (!position.done())
            changes = co_await _nextBatch(position);
        check();
        const bool empty
            = changes.tags.isEmpty() && changes.expenses.isEmpty() && changes.wishlist.isEmpty();
        // With nothing to push, one request still pulls.
        if (empty && !first && !more)
            break;
        if (!current())
            co_return;
        PushedVersions pushed = versionsOf(changes);
        ApiClient client(creds->server, creds->token, http(), clock_);
        SyncAnswer received = co_await client.sync(cursor, std::move(changes));
        check();
        // Shared, not copied, with the apply job on the store's worker.
        const auto answer = std::make_shared<const SyncAnswer>(std::move(received));
        // Signed out, or in as someone else, while the answer travelled: it is not ours.
        if (!current())
            co_return;

        // The closure is named before the await: inside the co_await expression GCC 12
        // destroys its captures twice, which corrupts the heap in the optimised build.
        const QString server = creds->server;
        auto apply = [answer, cursor, server, pushed = std::move(pushed)](RemoteRows& store) {
            return applyAnswerFor(store, *answer, cursor, server, pushed);
        };
        // The task is named too: the row names it carries have a destructor.
        auto applying = db_.applyRemote(std::move(apply), rowsOfAnswer(*answer));
        const std::optional<std::int64_t> next = co_await applying;
        check();
        if (!next)
            co_return;
        // A page that does not move the cursor forward cannot be followed by another.
        more = answer->more && *next > cursor && ++pulledPages < kMaxPullPages;
        cursor = *next;
        first = false;
        if (position.done() && !more)
            break;
    }
    if (!current())
        co_return;
    const QString syncedAt = QString::number(clock_.nowMs());
    co_await db_.setValue(sync_keys::lastSyncedMs, syncedAt);
}

namespace {

// Appends rows of one page while the request stays under both limits; the position moves
// past each row taken, and past the table once its pages run out. False once it is full.
template <typename Row>
bool takePage(const QList<Row>& page, int asked, QList<Row>& out, int& rows, qsizetype& bytes,
    int& table, QString& afterId)
{
    for (const Row& row : page) {
        JsonWriter w;
        writeRow(w, row);
        const qsizetype size = w.take().size() + 1;
        if (rows > 0
            && (rows >= SyncEngine::kPushRowsPerRequest
                || bytes + size > SyncEngine::kPushBytesPerRequest))
            return false;
        out.push_back(row);
        ++rows;
        bytes += size;
        afterId = row.id;
    }
    if (page.size() < asked) {
        ++table;
        afterId.clear();
    }
    return rows < SyncEngine::kPushRowsPerRequest;
}

} // namespace

QCoro::Task<SyncChanges> SyncEngine::_nextBatch(PushPosition& position)
{
    const QPointer<SyncEngine> self(this);
    SyncChanges out;
    int rows = 0;
    qsizetype bytes = 0;
    bool room = true;
    while (room && !position.done()) {
        const int asked = kPushRowsPerRequest - rows;
        if (position.table == 0) {
            const QList<Tag> page = co_await db_.pendingTagsAfter(position.afterId, asked);
            requireEngine(self);
            room = takePage(page, asked, out.tags, rows, bytes, position.table, position.afterId);
        } else if (position.table == 1) {
            const QList<Expense> page = co_await db_.pendingExpensesAfter(position.afterId, asked);
            requireEngine(self);
            room = takePage(
                page, asked, out.expenses, rows, bytes, position.table, position.afterId);
        } else {
            const QList<WishlistItem> page
                = co_await db_.pendingWishlistAfter(position.afterId, asked);
            requireEngine(self);
            room = takePage(
                page, asked, out.wishlist, rows, bytes, position.table, position.afterId);
        }
    }
    co_return out;
}

bool SyncEngine::_remoteWins(
    std::int64_t remoteUpdatedAtMs, const std::optional<LocalRowState>& local)
{
    return !(local && local->pending && local->updatedAtMs > remoteUpdatedAtMs);
}

} // namespace dravik
