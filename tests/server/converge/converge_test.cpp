// Random histories: two or three devices, each with its own store file and the app's own
// sync engine, edit the same expenses (some of them regular payments) and plans with skewed
// clocks and equal stamps, and sync through a fault-injecting proxy in front of a real
// dravik-sync-server: 500s before and after the server committed, answers cut off, time-outs
// after the commit, requests held while the devices keep editing, and 401s that sign a
// device out until it signs in again by e-mail code. Then every device syncs until nothing
// is pending, and each history must end with every device holding the same rows (no
// divergence), each row one of its edits and no older than any edit that counted (no lost
// edit; see check()). Some edits give a title past the server's limit: the server refuses
// that version, its device keeps it, and before the end the person gives it a title the
// server takes (no valid row may be refused). Pulls come in pages of three rows.
//
// DRAVIK_CONVERGE_HISTORIES sets how many histories run (by default 200, and 40 under the
// sanitizers, where one history costs ten times as much), DRAVIK_CONVERGE_SEED
// (default 1) the first seed; a failed history prints its seed and its steps, and
// DRAVIK_CONVERGE_SEED=<seed> DRAVIK_CONVERGE_HISTORIES=1 replays it (DRAVIK_CONVERGE_VERBOSE=1
// prints the steps of every history).
#include "core/db/database.h"
#include "core/sync/api_client.h"
#include "core/sync/api_exception.h"
#include "core/sync/memory_stores.h"
#include "core/sync/qstring_printer.h"
#include "core/sync/sync_engine.h"
#include "core/utils/fake_clock.h"
#include "fault_proxy.h"
#include "harness/server_harness.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <type_traits>

#include <stdlib.h>
#include <unistd.h>

using namespace dravik;
namespace srv = dravik::server::test;
using srv::Fault;

namespace {

int envInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Waits in the event loop, asleep between checks: the server and the proxy run on the same
// cores, and a waiter that spins takes their time.
bool idleWait(
    const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    if (pred())
        return true;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QElapsedTimer elapsed;
    elapsed.start();
    bool held = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        held = pred();
        if (held || elapsed.elapsed() > limit.count())
            loop.quit();
    });
    tick.start();
    loop.exec();
    return held;
}

template <typename T> T awaitIdle(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto r = runner();
    if (!done) {
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("a store or network task timed out");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

QString rowId(char kind, int n)
{
    return QStringLiteral("%1e000000-0000-4000-8000-%2")
        .arg(QChar(kind))
        .arg(n, 12, 10, QLatin1Char('0'));
}

// A folder of its own, removed with the object: in memory (/dev/shm) where there is one, as
// a run makes tens of thousands of store files and every commit would otherwise wait for
// the disk.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/dravik-converge.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        dir_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// The server and the proxy, shared by every history of a run; each history is an account
// of its own.
struct World {
    World()
        : database(folder.path("sync.sqlite"))
        , mailLog(folder.path("mail.log"))
        , process({"--port", "0", "--database", database, "--mail-log", mailLog,
                      "--auth-per-ip-per-minute", "100000000", "--log-requests", "false",
                      // Pages of three rows: most histories' pulls cross a page boundary.
                      "--pull-page-rows", "3"},
              folder.path("server.log"))
        , proxy(process.port())
        , url(QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()))
    {
    }

    ScratchFolder folder;
    std::string database;
    std::string mailLog;
    srv::ServerProcess process;
    srv::FaultProxy proxy;
    QString url;
};

// One device. Stamps come from its own clock (skewed against the others); the engine's time
// limits run on another, so that a time-out does not move the stamps.
struct Device {
    Device(const QString& file, int index)
        : db(file, stamps)
        , engine(db, secrets, timers)
        , name(QStringLiteral("d%1").arg(index))
        , number(index)
    {
    }

    FakeClock stamps{0};
    FakeClock timers{1'000'000'000'000};
    AppDatabase db;
    test::MemorySecretStore secrets;
    SyncEngine engine;
    QString name;
    int number;
    std::int64_t skewMs = 0;
    bool signedIn = false;
};

template <typename T> QList<T> all(AppDatabase& db, const char* table)
{
    const std::string q = std::string("SELECT * FROM \"") + table + "\" ORDER BY \"id\"";
    auto read = [q](SqlConnection& c) {
        QList<T> out;
        SqlStatement st = c.prepare(q);
        while (st.step())
            out.push_back(T::fromRow(st.row()));
        return out;
    };
    return awaitIdle(db.transaction(std::move(read), TableSet()));
}

// One row of a device, or none.
template <typename T> std::optional<T> one(AppDatabase& db, const char* table, const QString& id)
{
    const std::string q = std::string("SELECT * FROM \"") + table + "\" WHERE \"id\" = ?";
    auto read = [q, id](SqlConnection& c) {
        std::optional<T> out;
        SqlStatement st = c.prepare(q);
        st.bindAll(id);
        if (st.step())
            out = T::fromRow(st.row());
        return out;
    };
    return awaitIdle(db.transaction(std::move(read), TableSet()));
}

template <typename T> QString text(T row)
{
    row.pending = false;
    return row.toString();
}

// Every row of a device by table and id, in text form without its pending flag; the pending
// rows counted apart.
struct Snapshot {
    std::map<QString, QString> rows;
    std::map<QString, std::int64_t> stamps;
    int pending = 0;
};

Snapshot snapshot(AppDatabase& db)
{
    Snapshot s;
    for (const Expense& e : all<Expense>(db, "expenses")) {
        s.pending += e.pending ? 1 : 0;
        s.rows[QStringLiteral("expense ") + e.id] = text(e);
        s.stamps[QStringLiteral("expense ") + e.id] = e.updatedAtMs;
    }
    for (const WishlistItem& w : all<WishlistItem>(db, "wishlist_items")) {
        s.pending += w.pending ? 1 : 0;
        s.rows[QStringLiteral("plan ") + w.id] = text(w);
        s.stamps[QStringLiteral("plan ") + w.id] = w.updatedAtMs;
    }
    return s;
}

struct Edit {
    std::int64_t stamp = 0;
    QString row;
    int device = 0;
    // The same device wrote the row again afterwards: if this version had not reached the
    // server by then, the person replaced it before it could go anywhere.
    bool rewrittenHere = false;
};

struct Outcome {
    int divergences = 0;
    int lostEdits = 0;
    int refusedValid = 0;
    QString failure; // the harness itself could not go on
    std::vector<std::string> steps;
};

class History {
public:
    History(World& world, unsigned seed)
        : world_(world)
        , seed_(seed)
        , rng_(seed)
        , email_(QStringLiteral("h%1-%2@example.com")
                     .arg(seed)
                     .arg(QCoreApplication::applicationPid()))
    {
    }

    Outcome run()
    {
        try {
            play();
        } catch (const std::exception& e) {
            out_.failure = QString::fromUtf8(e.what());
        }
        // Nothing may still be under way when the devices go.
        world_.proxy.arm(Fault::none);
        world_.proxy.release();
        for (auto& d : devices_) {
            idleWait([&] { return !d->engine.isSyncing(); });
            d->engine.dispose();
        }
        devices_.clear();
        return out_;
    }

private:
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }

    void step(const std::string& s) { out_.steps.push_back(s); }

    void play()
    {
        world_.proxy.forgetDelivered();
        const int count = 2 + pick(2);
        for (int i = 0; i < count; ++i) {
            const std::string file
                = folder_.path(QStringLiteral("d%1.sqlite").arg(i).toStdString());
            devices_.push_back(std::make_unique<Device>(QString::fromStdString(file), i));
            Device& d = *devices_.back();
            d.skewMs = pick(3) == 0 ? kSkews[pick(int(std::size(kSkews)))] : 0;
            awaitIdle(d.engine.setServerOverride(world_.url));
            signIn(d);
        }
        const int steps = 12 + pick(30);
        for (int i = 0; i < steps; ++i) {
            now_ += pick(3); // ties between devices are part of the test
            Device& d = *devices_[pick(int(devices_.size()))];
            const int what = pick(20);
            if (what < 8) {
                edit(d);
            } else if (what < 14) {
                sync(d, randomFault());
            } else if (what < 17) {
                syncWhileEditing(d);
            } else if (what < 18) {
                d.skewMs = kSkews[pick(int(std::size(kSkews)))];
                step(d.name.toStdString() + " clock skew " + std::to_string(d.skewMs) + " ms");
            } else if (what < 19) {
                now_ += 1 + pick(5000);
            } else if (!d.signedIn) {
                signIn(d);
            } else {
                edit(d);
            }
        }
        // The last word of a history is often an edit made while its device's sync travels.
        for (auto& d : devices_)
            if (pick(2))
                syncWhileEditing(*d);
        settle();
        check();
    }

    Fault randomFault()
    {
        static constexpr Fault faults[] = {Fault::fail500, Fault::unauthorized,
            Fault::commitThen500, Fault::commitThenDrop, Fault::commitThenHold};
        return pick(2) == 0 ? Fault::none : faults[pick(int(std::size(faults)))];
    }

    void signIn(Device& d)
    {
        awaitIdle(d.engine.requestCode(email_));
        const std::optional<std::string> code
            = srv::codeFromMailLog(world_.mailLog, email_.toStdString());
        if (!code)
            throw std::runtime_error("no sign-in code in the mail log");
        // One code a minute per address is the server's rule; the mail log only grows.
        srv::sql(world_.database, "DELETE FROM code_sends");
        std::filesystem::resize_file(world_.mailLog, 0);
        awaitIdle(d.engine.verifyCode(email_, QString::fromStdString(*code)));
        d.signedIn = true;
        step(d.name.toStdString() + " signs in");
    }

    void setClock(Device& d) { d.stamps.setNowMs(kBaseMs + now_ + d.skewMs); }

    // One random write, kept with the row it left in the store.
    // `target`: a row of this device to edit ("expense <id>" or "plan <id>"), else any.
    void edit(Device& d, const QString& target = {})
    {
        setClock(d);
        const bool expense
            = target.isEmpty() ? pick(5) < 3 : target.startsWith(QLatin1String("expense "));
        const QString id = target.isEmpty() ? rowId(expense ? 'a' : 'b', pick(expense ? 6 : 4))
                                            : target.section(QLatin1Char(' '), 1);
        const QString key = (expense ? QStringLiteral("expense ") : QStringLiteral("plan ")) + id;
        const auto oldExpense = expense ? one<Expense>(d.db, "expenses", id) : std::nullopt;
        const auto oldPlan = expense ? std::nullopt : one<WishlistItem>(d.db, "wishlist_items", id);
        const bool exists = oldExpense || oldPlan;
        const int kind = pick(6);
        std::string what;
        if (kind == 0) {
            if (!exists)
                return;
            if (expense)
                awaitIdle(d.db.softDeleteExpense(id));
            else
                awaitIdle(d.db.softDeleteWishlistItem(id));
            what = "deletes";
        } else if (kind == 1 && exists) {
            // An edit as the sheets make it: the row as this device has it, a field changed.
            if (expense) {
                const Expense& e = *oldExpense;
                ExpensesCompanion c;
                c.id = id;
                c.title = pick(8) == 0 ? overLong() : QStringLiteral("edited %1").arg(pick(1000));
                c.note = e.note;
                c.amountMinor = e.amountMinor + 1;
                c.currency = e.currency;
                c.tagId = e.tagId;
                c.spentOn = e.spentOn;
                c.recurrence = e.recurrence;
                c.recurrenceUntil = e.recurrenceUntil;
                c.deleted = e.deleted;
                c.updatedAtMs = std::int64_t(0);
                awaitIdle(d.db.upsertExpense(c));
            } else {
                const WishlistItem& w = *oldPlan;
                WishlistItemsCompanion c;
                c.id = id;
                c.title = w.title;
                c.note = w.note;
                c.amountMinor = w.amountMinor;
                c.currency = w.currency;
                c.priority = std::int64_t(1 + pick(3));
                c.tagId = w.tagId;
                c.plannedOn = w.plannedOn;
                c.purchased = pick(2) == 1;
                c.deleted = w.deleted;
                c.updatedAtMs = std::int64_t(0);
                awaitIdle(d.db.upsertWishlistItem(c));
            }
            what = "edits";
        } else if (expense) {
            static const QString recurrences[] = {QStringLiteral("none"), QStringLiteral("none"),
                QStringLiteral("weekly"), QStringLiteral("monthly"), QStringLiteral("yearly")};
            ExpensesCompanion c;
            c.id = id;
            c.title = pick(8) == 0 ? overLong() : QStringLiteral("t%1").arg(pick(1000));
            c.note = pick(3) == 0 ? QStringLiteral("n%1").arg(pick(100)) : QString();
            c.amountMinor = std::int64_t(pick(200000)) - 50000;
            c.currency = pick(2) ? QStringLiteral("RUB") : QStringLiteral("USD");
            c.spentOn = QStringLiteral("2026-12-%1").arg(1 + pick(28), 2, 10, QLatin1Char('0'));
            c.recurrence = recurrences[pick(5)];
            c.recurrenceUntil = std::optional<QString>();
            c.deleted = false;
            c.updatedAtMs = std::int64_t(0);
            awaitIdle(d.db.upsertExpense(c));
            what = exists ? "rewrites" : "creates";
        } else {
            WishlistItemsCompanion c;
            c.id = id;
            c.title = pick(8) == 0 ? overLong() : QStringLiteral("w%1").arg(pick(1000));
            c.amountMinor = std::int64_t(pick(50000));
            c.currency = QStringLiteral("USD");
            c.priority = std::int64_t(1 + pick(3));
            c.plannedOn = pick(2) ? std::optional<QString>(QStringLiteral("2027-01-15"))
                                  : std::optional<QString>();
            c.purchased = false;
            c.deleted = false;
            c.updatedAtMs = std::int64_t(0);
            awaitIdle(d.db.upsertWishlistItem(c));
            what = exists ? "rewrites" : "creates";
        }
        noteEdit(d, key, what);
    }

    // A title past the server's limit: the server refuses the version, the device keeps it.
    QString overLong() { return QString(501 + pick(20), u'L'); }

    // The edit just written, as the row it left in the store.
    void noteEdit(Device& d, const QString& key, const std::string& what)
    {
        const bool expense = key.startsWith(QLatin1String("expense "));
        const QString id = key.section(QLatin1Char(' '), 1);
        const auto newExpense = expense ? one<Expense>(d.db, "expenses", id) : std::nullopt;
        const auto newPlan = expense ? std::nullopt : one<WishlistItem>(d.db, "wishlist_items", id);
        if (!newExpense && !newPlan)
            throw std::runtime_error("an edit left no row");
        const QString row = newExpense ? text(*newExpense) : text(*newPlan);
        std::vector<Edit>& list = edits_[key];
        for (Edit& e : list)
            e.rewrittenHere = e.rewrittenHere || e.device == d.number;
        list.push_back({kBaseMs + now_ + d.skewMs, row, d.number, false});
        step(d.name.toStdString() + " " + what + " " + key.toStdString() + " at "
            + std::to_string(now_ + d.skewMs));
    }

    // What the person does with a row the card lists as not synced: gives it a title the
    // server takes, keeping the rest (a deleted row stays deleted). A refused row that was
    // valid is a fault of its own.
    bool fixRefused(Device& d)
    {
        const SyncBacklog backlog = awaitIdle(d.db.syncBacklogOnce());
        bool fixed = false;
        for (const RefusedRow& r : backlog.refused) {
            const QString title = r.expense ? r.expense->title : r.plan ? r.plan->title : QString();
            if (title.size() <= 500) {
                ++out_.refusedValid;
                step("REFUSED A VALID ROW " + r.id().toStdString() + ": " + r.error.toStdString());
                continue;
            }
            now_ += 1;
            setClock(d);
            if (r.expense) {
                const Expense& e = *r.expense;
                ExpensesCompanion c;
                c.id = e.id;
                c.title = QStringLiteral("fixed %1").arg(pick(1000));
                c.note = e.note;
                c.amountMinor = e.amountMinor;
                c.currency = e.currency;
                c.tagId = e.tagId;
                c.spentOn = e.spentOn;
                c.recurrence = e.recurrence;
                c.recurrenceUntil = e.recurrenceUntil;
                c.deleted = e.deleted;
                c.updatedAtMs = std::int64_t(0);
                awaitIdle(d.db.upsertExpense(c));
                noteEdit(d, QStringLiteral("expense ") + e.id, "fixes the refused");
            } else if (r.plan) {
                const WishlistItem& w = *r.plan;
                WishlistItemsCompanion c;
                c.id = w.id;
                c.title = QStringLiteral("fixed %1").arg(pick(1000));
                c.note = w.note;
                c.amountMinor = w.amountMinor;
                c.currency = w.currency;
                c.priority = w.priority;
                c.tagId = w.tagId;
                c.plannedOn = w.plannedOn;
                c.purchased = w.purchased;
                c.deleted = w.deleted;
                c.updatedAtMs = std::int64_t(0);
                awaitIdle(d.db.upsertWishlistItem(c));
                noteEdit(d, QStringLiteral("plan ") + w.id, "fixes the refused");
            }
            fixed = true;
        }
        return fixed;
    }

    // Starts a sync; `done` turns true when it ends, with its failure in `error`.
    struct Run {
        bool done = false;
        std::exception_ptr error;
    };
    static QCoro::Task<> runSync(SyncEngine* engine, std::shared_ptr<Run> run)
    {
        try {
            auto syncing = engine->syncNow();
            co_await syncing;
        } catch (...) {
            run->error = std::current_exception();
        }
        run->done = true;
    }

    void waitFor(const std::function<bool()>& pred, const char* what)
    {
        if (!idleWait(pred, std::chrono::seconds(20)))
            throw std::runtime_error(std::string("timed out waiting for ") + what);
    }

    // What the app does with the outcome of a sync: a 401 signs the device out (its rows,
    // pending ones included, stay); every other failure waits for the next sync.
    void outcome(Device& d, const std::shared_ptr<Run>& run)
    {
        if (!run->error) {
            step("  ok");
            return;
        }
        try {
            std::rethrow_exception(run->error);
        } catch (const ApiException& e) {
            step("  " + e.toString().toStdString());
            if (e.status() == 401) {
                awaitIdle(d.engine.logout());
                d.signedIn = false;
                step("  " + d.name.toStdString() + " signed out");
            }
        } catch (const std::exception& e) {
            step(std::string("  ") + e.what());
        }
    }

    void sync(Device& d, Fault fault)
    {
        if (!d.signedIn)
            return;
        step(d.name.toStdString() + " syncs, " + srv::faultName(fault));
        const int holds = world_.proxy.holds();
        world_.proxy.arm(fault);
        auto run = std::make_shared<Run>();
        auto task = runSync(&d.engine, run);
        if (fault == Fault::commitThenHold) {
            waitFor([&] { return world_.proxy.holds() > holds || run->done; }, "the held answer");
            if (world_.proxy.holds() > holds) {
                // The answer is stored on the server and never arrives: the client's limit.
                d.timers.advance(ApiClient::timeLimit);
                waitFor([&] { return run->done; }, "the time-out");
                world_.proxy.release();
            }
        }
        waitFor([&] { return run->done; }, "a sync");
        world_.proxy.arm(Fault::none);
        outcome(d, run);
    }

    // A request held on its way to the server while this device and others edit, and this
    // device asks for another sync, which joins the one in flight.
    void syncWhileEditing(Device& d)
    {
        if (!d.signedIn)
            return;
        step(d.name.toStdString() + " syncs, held on the way");
        // The rows on their way out are the ones whose answer can come back older than an
        // edit made meanwhile: those are edited most.
        QStringList outgoing;
        for (const Expense& e : awaitIdle(d.db.pendingExpenses()))
            outgoing << QStringLiteral("expense ") + e.id;
        for (const WishlistItem& w : awaitIdle(d.db.pendingWishlist()))
            outgoing << QStringLiteral("plan ") + w.id;
        const int holds = world_.proxy.holds();
        world_.proxy.arm(Fault::holdBeforeForward);
        auto first = std::make_shared<Run>();
        auto task = runSync(&d.engine, first);
        waitFor([&] { return world_.proxy.holds() > holds || first->done; }, "the held request");
        const int edits = 1 + pick(3);
        for (int i = 0; i < edits; ++i) {
            now_ += pick(3);
            if (!outgoing.isEmpty() && pick(3) > 0) {
                now_ += 1; // strictly newer than what is on its way
                edit(d, outgoing[pick(int(outgoing.size()))]);
            } else {
                edit(pick(2) ? d : *devices_[pick(int(devices_.size()))]);
            }
        }
        auto joined = std::make_shared<Run>();
        std::optional<QCoro::Task<>> second;
        if (pick(2)) {
            step("  " + d.name.toStdString() + " asks again");
            second.emplace(runSync(&d.engine, joined));
        } else {
            joined->done = true;
        }
        world_.proxy.release();
        waitFor([&] { return first->done && joined->done; }, "the held sync");
        world_.proxy.arm(Fault::none);
        outcome(d, first);
    }

    // Every device signed in and syncing, without faults, until nothing is pending; then one
    // more round, so the last pushes reach everyone.
    void settle()
    {
        step("settle");
        for (auto& d : devices_)
            if (!d->signedIn)
                signIn(*d);
        int lastFix = -2;
        for (int round = 0; round < 10; ++round) {
            for (auto& d : devices_) {
                auto run = std::make_shared<Run>();
                auto task = runSync(&d->engine, run);
                waitFor([&] { return run->done; }, "a settling sync");
                if (run->error) {
                    outcome(*d, run);
                    throw std::runtime_error("a sync failed without a fault");
                }
            }
            int pending = 0;
            bool fixed = false;
            for (auto& d : devices_) {
                fixed = fixRefused(*d) || fixed;
                pending += snapshot(d->db).pending;
            }
            // A fixed row goes out in the next round, and reaches the others in the one after.
            if (fixed)
                lastFix = round;
            if (pending == 0 && round > 0 && round > lastFix + 1)
                return;
        }
    }

    void check()
    {
        std::vector<Snapshot> views;
        for (auto& d : devices_)
            views.push_back(snapshot(d->db));
        const Snapshot& first = views.front();
        std::set<QString> keys;
        for (const Snapshot& v : views)
            for (const auto& [key, row] : v.rows)
                keys.insert(key);
        for (const QString& key : keys) {
            bool same = true;
            for (const Snapshot& v : views) {
                auto a = first.rows.find(key);
                auto b = v.rows.find(key);
                same = same && a != first.rows.end() && b != v.rows.end() && a->second == b->second;
            }
            if (!same) {
                ++out_.divergences;
                step("DIVERGED " + key.toStdString());
                for (std::size_t i = 0; i < views.size(); ++i) {
                    auto r = views[i].rows.find(key);
                    step("  d" + std::to_string(i) + ": "
                        + (r == views[i].rows.end() ? std::string("(none)")
                                                    : r->second.toStdString()));
                }
            }
        }
        for (const Snapshot& v : views)
            if (v.pending > 0) {
                ++out_.divergences;
                step("STILL PENDING: " + std::to_string(v.pending) + " rows");
            }

        // The rules: a row ends as one of its edits, and no later (by stamp) than any edit
        // that counted: one that reached the server, or stayed the device's latest version
        // of the row. An edit its own device wrote over before sending it never counted (a
        // clock set back can give the newer write the older stamp); any other edit may only
        // lose to a version with an equal or later stamp.
        for (const auto& [key, list] : edits_) {
            const auto stored = first.rows.find(key);
            const std::int64_t storedStamp = stored == first.rows.end()
                ? std::numeric_limits<std::int64_t>::min()
                : first.stamps.at(key);
            bool madeByAnEdit = false;
            for (const Edit& e : list)
                madeByAnEdit = madeByAnEdit
                    || (stored != first.rows.end() && e.stamp == storedStamp
                        && e.row == stored->second);
            const Edit* lost = nullptr;
            for (const Edit& e : list) {
                if (e.rewrittenHere && !world_.proxy.delivered(key.toStdString(), e.stamp))
                    continue;
                if (storedStamp < e.stamp && (!lost || e.stamp > lost->stamp))
                    lost = &e;
            }
            if (lost || !madeByAnEdit) {
                ++out_.lostEdits;
                step("LOST EDIT of " + key.toStdString());
                if (lost)
                    step("  wanted " + lost->row.toStdString() + " from d"
                        + std::to_string(lost->device));
                else
                    step("  no edit made the row that stayed");
                step("  have "
                    + (stored == first.rows.end() ? std::string("(none)")
                                                  : stored->second.toStdString()));
            }
        }
    }

    static constexpr std::int64_t kBaseMs = 1'760'000'000'000;
    static constexpr std::int64_t kSkews[] = {0, 0, 1, -1, 2, 5000, -5000, 3'600'000};

    World& world_;
    unsigned seed_;
    std::mt19937 rng_;
    QString email_;
    ScratchFolder folder_;
    std::vector<std::unique_ptr<Device>> devices_;
    std::map<QString, std::vector<Edit>> edits_;
    std::int64_t now_ = 0;
    Outcome out_;
};

} // namespace

TEST(Convergence, RandomHistoriesThroughFaultsEndInTheSameRowsWithNoEditLost)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kDefaultHistories = 40;
#else
    constexpr int kDefaultHistories = 200;
#endif
    const int histories = envInt("DRAVIK_CONVERGE_HISTORIES", kDefaultHistories);
    const unsigned firstSeed = unsigned(envInt("DRAVIK_CONVERGE_SEED", 1));
    const bool verbose = envInt("DRAVIK_CONVERGE_VERBOSE", 0) != 0;
    World world;
    QElapsedTimer clock;
    clock.start();
    int divergences = 0;
    int lost = 0;
    int refusedValid = 0;
    int broken = 0;
    for (int i = 0; i < histories; ++i) {
        const unsigned seed = firstSeed + unsigned(i);
        History history(world, seed);
        const Outcome o = history.run();
        divergences += o.divergences;
        lost += o.lostEdits;
        refusedValid += o.refusedValid;
        if (!o.failure.isEmpty())
            ++broken;
        if (o.divergences || o.lostEdits || o.refusedValid || !o.failure.isEmpty()) {
            std::ostringstream text;
            text << "history with seed " << seed << " (replay: DRAVIK_CONVERGE_SEED=" << seed
                 << " DRAVIK_CONVERGE_HISTORIES=1)";
            if (!o.failure.isEmpty())
                text << " could not run: " << o.failure.toStdString();
            text << "\n";
            for (const std::string& s : o.steps)
                text << "  " << s << "\n";
            ADD_FAILURE() << text.str();
        } else if (verbose) {
            std::cout << "history with seed " << seed << "\n";
            for (const std::string& s : o.steps)
                std::cout << "  " << s << "\n";
        }
    }
    std::cout << "histories " << histories << " (seeds " << firstSeed << ".."
              << firstSeed + unsigned(histories) - 1 << "), divergences " << divergences
              << ", lost pending edits " << lost << ", valid rows refused " << refusedValid
              << ", histories that could not run " << broken << ", " << clock.elapsed() / 1000.0
              << " s" << std::endl;
    EXPECT_EQ(divergences, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(refusedValid, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(world.process.stop(), 0);
}
