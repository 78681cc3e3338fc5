// Renders every screen and state of the window into PNG files, from a fixed demo store in
// a temporary documents folder and a fixed clock, at two sizes and in both languages.
//   dravik-screenshots OUT_DIR

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/providers/backup_plan.h"
#include "core/providers/sign_in.h"
#include "core/providers/store_nodes.h"
#include "core/providers/undo_history.h"
#include "core/sync/api_exception.h"
#include "core/theme/ui_metrics.h"
#include "core/update/update_service.h"
#include "core/utils/dates.h"
#include "core/utils/fake_clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "support/async.h"
#include "support/root_fakes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdio>
#include <tuple>

namespace {

using namespace dravik;

// The sign-in screen's server: a code is always sent, and every code is refused.
class RefusingSignIn final : public SignInService {
public:
    // Finishes at once and without error, which is enough for the screen to go on to entering the
    // code.
    QCoro::Task<> requestCode(QString) override { co_return; }
    QCoro::Task<> verifyCode(QString, QString) override
    {
        throw ApiException(400, QStringLiteral("invalid code"));
        // Never reached, but it makes the function a coroutine. Without it the exception would
        // leave the call itself instead of arriving through the awaited task.
        co_return;
    }
    QCoro::Task<> firstSync() override { co_return; }
};

// Tells at start that a newer version is published, or that none is.
class PublishedUpdate final : public UpdateFramework {
public:
    explicit PublishedUpdate(bool available)
        : available_(available)
    {
    }
    // The listeners are borrowed, not owned, so each must be removed before it is destroyed.
    void addListener(UpdateListener* l) override { listeners_.push_back(l); }
    void removeListener(UpdateListener* l) override { std::erase(listeners_, l); }
    void setFeedUrl(const QUrl&) override { }
    void setCheckInterval(std::chrono::seconds) override { }
    QCoro::Task<> checkInBackground() override
    {
        // Listeners are told directly from within the check, while the live vector is being
        // walked, so a callback must not add or remove one.
        for (UpdateListener* l : listeners_) {
            if (available_)
                l->updateFound({QStringLiteral("0.2.0"), QUrl()});
            else
                l->updateNotFound();
        }
        co_return;
    }
    // The interactive check tells the listeners nothing; the pictures depend on the background one
    // only.
    QCoro::Task<> checkInteractively() override { co_return; }

private:
    bool available_;
    std::vector<UpdateListener*> listeners_;
};

// How far the sign-in screen goes before the picture.
enum class SignIn { email, code, error };

// The shots list only the fields that differ from the defaults below.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
struct Shot {
    // The first part of the file name, and what the PICTURE argument is compared with. Many shots
    // are initialised by position and the others name fields in declaration order, so a new field
    // belongs at the end.
    QString name;
    test::Entry entry;
    // Keys pressed (with Control) after loading, e.g. "3" or "N".
    QList<Qt::Key> keys;
    // Opens the Settings page after the steps on the main window are done. The scroll, the clicks
    // and the import that belong to Settings have no effect without it.
    bool settings = false;
    SignIn signIn = SignIn::email;
    // Typed into the quick-add sheet after it opens.
    QString typed;
    // Shows the empty store instead of the demo month.
    bool empty = false;
    // Items clicked, by object name, after the keys and the typing.
    QStringList clicks;
    // Keys pressed without a modifier after the clicks (menus).
    QList<Qt::Key> plainKeys;
    // Scrolls the feed's list to its end.
    bool feedToEnd = false;
    // The pointer rests on the item of this name.
    QString hover;
    // Signed in as anna@example.com.
    bool signedIn = false;
    // A newer version is published.
    bool updateAvailable = false;
    // Items clicked, by object name, once Settings is open.
    QStringList settingsClicks;
    // Opens the import sheet from Settings with a file of this text.
    QByteArray importFile;
    // The store of a device whose sync has trouble: two changes waiting, an expense and a
    // plan the server would not take, the last sync 25 minutes ago.
    bool syncTrouble = false;
    // Settings scrolled to the item of this name first.
    QString settingsScrollTo;
    // The data folder cannot hold snapshots (the card shows why).
    bool backupsFail = false;
    // An expense of the demo store deleted once the window is on show (the bar offers Undo).
    QString deletes;
};

// The demo month: a spread of one-off expenses up to today, one planned tomorrow, a monthly
// rent and a weekly subscription, limits for both currencies.
void fillDemoStore(const QString& folder, Clock& clock)
{
    using test::await;
    // The file is created under the name the application uses, so a session given this folder
    // opens the same store.
    AppDatabase db(QDir(folder).filePath(QString::fromLatin1(AppDatabase::kFileName)), clock);
    // Taken from the fixed clock, not the system's, so the dates, and with them the pictures, are
    // the same on each run.
    const QDate today = clock.now().date();
    // Seeding comes before the rows, which refer to tags by the fixed ids below.
    await(db.seedIfEmpty());
    const QString food = QStringLiteral("7a000001-0000-4000-8000-000000000001");
    const QString transport = QStringLiteral("7a000001-0000-4000-8000-000000000002");
    const QString home = QStringLiteral("7a000001-0000-4000-8000-000000000003");
    const QString fun = QStringLiteral("7a000001-0000-4000-8000-000000000004");
    const QString health = QStringLiteral("7a000001-0000-4000-8000-000000000005");
    const QString subs = QStringLiteral("7a000001-0000-4000-8000-000000000006");
    struct Row {
        const char* title;
        // In minor units: 245050 is 2 450.50 roubles and 1599 is 15.99 dollars.
        std::int64_t amount;
        const char* currency;
        // Counted back from today, so a negative number lies ahead: -1 is tomorrow.
        int daysBack;
        QString tag;
        const char* recurrence;
        const char* note;
    };
    // With today at 18 March, 17 days back is 1 March and 20 days back is 26 February. The weekly
    // row starts on 6 March and so falls on 20 March again, the day that the calendar-payment
    // picture opens. Moving a row can therefore empty a picture that relies on its date.
    const QList<Row> rows = {
        {"Groceries", 245050, "RUB", 0, food, "none", ""},
        {"Coffee", 25000, "RUB", 0, food, "none", "Oat flat white"},
        {"Metro card", 120000, "RUB", 0, transport, "none", ""},
        {"Streaming", 1599, "USD", 1, subs, "none", ""},
        {"Pharmacy", 68000, "RUB", 1, health, "none", "Vitamins"},
        {"Taxi", 90000, "RUB", 3, transport, "none", ""},
        {"Cinema", 110000, "RUB", 4, fun, "none", ""},
        {"Rent", 4500000, "RUB", 17, home, "monthly", ""},
        {"Cloud storage", 299, "USD", 12, subs, "weekly", ""},
        {"Dinner", 350000, "RUB", -1, food, "none", "Birthday"},
        {"Hardware store", 415000, "RUB", 9, home, "none", ""},
        {"Books", 2400, "USD", 6, fun, "none", ""},
        // February: roubles only, for the statistics of one currency.
        {"Groceries", 318000, "RUB", 20, food, "none", ""},
        {"Electricity", 264000, "RUB", 24, home, "none", ""},
        {"Taxi", 75000, "RUB", 27, transport, "none", ""},
        {"Gift", 150000, "RUB", 31, QString(), "none", ""},
    };
    int n = 0;
    for (const Row& r : rows) {
        ExpensesCompanion c;
        // Ids follow the order of the list. The feed-undo picture deletes demo-1, so putting
        // another row first changes what it shows.
        c.id = QStringLiteral("demo-%1").arg(++n);
        c.title = QString::fromUtf8(r.title);
        c.note = QString::fromUtf8(r.note);
        c.amountMinor = r.amount;
        c.currency = QString::fromLatin1(r.currency);
        // A row without a tag stores no value at all, not an empty id.
        c.tagId = r.tag.isEmpty() ? std::optional<QString>() : std::optional<QString>(r.tag);
        c.spentOn = Dates::key(today.addDays(-r.daysBack));
        c.recurrence = QString::fromLatin1(r.recurrence);
        c.recurrenceUntil = std::optional<QString>();
        c.updatedAtMs = std::int64_t(1773800000000);
        c.deleted = false;
        // Set explicitly, so the demo rows do not count as changes waiting to be sent.
        c.pending = false;
        await(db.upsertExpense(c));
    }
    // Plans of every priority, one without an amount, and two bought.
    struct Plan {
        const char* title;
        std::int64_t amount;
        const char* currency;
        int priority;
        int inDays; // planned day from today; 0 for none
        QString tag;
        const char* note;
        bool purchased;
    };
    const QList<Plan> plans = {
        {"Winter tyres", 2400000, "RUB", 1, 10, transport, "", false},
        {"Dentist", 1500000, "RUB", 1, 0, health, "Check-up", false},
        {"Headphones", 1299000, "RUB", 2, 0, fun, "", false},
        {"Desk lamp", 0, "RUB", 2, 0, home, "", false},
        {"Game console", 49900, "USD", 3, 0, fun, "", false},
        {"Concert tickets", 800000, "RUB", 3, 25, fun, "Two seats", false},
        {"Kettle", 350000, "RUB", 2, 0, home, "", true},
        {"Running shoes", 990000, "RUB", 1, 0, health, "", true},
    };
    int m = 0;
    for (const Plan& p : plans) {
        WishlistItemsCompanion c;
        c.id = QStringLiteral("plan-%1").arg(++m);
        c.title = QString::fromUtf8(p.title);
        c.note = QString::fromUtf8(p.note);
        c.amountMinor = p.amount;
        c.currency = QString::fromLatin1(p.currency);
        c.priority = std::int64_t(p.priority);
        c.tagId = std::optional<QString>(p.tag);
        // Zero means no planned day. Otherwise 10 gives 28 March, the day that the calendar-plan
        // picture opens, and 25 gives 12 April.
        c.plannedOn = p.inDays ? std::optional<QString>(Dates::key(today.addDays(p.inDays)))
                               : std::optional<QString>();
        c.purchased = p.purchased;
        await(db.upsertWishlistItem(c));
    }
    // Deleted lately, for the page of recently deleted rows: hours and days before now.
    struct Gone {
        const char* title;
        std::int64_t amount;
        const char* currency;
        const char* recurrence;
        int hoursAgo;
    };
    const QList<Gone> gone = {
        {"Taxi to airport", 180000, "RUB", "none", 2},
        {"Gym membership", 350000, "RUB", "monthly", 30},
        {"Lunch", 1250, "USD", "none", 200},
    };
    const std::int64_t now = clock.nowMs();
    int g = 0;
    for (const Gone& r : gone) {
        ExpensesCompanion c;
        c.id = QStringLiteral("gone-%1").arg(++g);
        c.title = QString::fromUtf8(r.title);
        c.amountMinor = r.amount;
        c.currency = QString::fromLatin1(r.currency);
        // The counter doubles as the number of days back, so the three rows were spent on 17, 16
        // and 15 March.
        c.spentOn = Dates::key(today.addDays(-g));
        c.recurrence = QString::fromLatin1(r.recurrence);
        // Only a placeholder: the update below replaces it with the time of the deletion.
        c.updatedAtMs = std::int64_t(0);
        await(db.upsertExpense(c));
        // The row is marked deleted by plain SQL so that the deletion can lie in the past. Two
        // hours ago is now minus 7 200 000 ms, and 200 hours ago is a little over eight days. The
        // id and the time are captured by value, so the function does not depend on the loop's
        // variables.
        await(db.transaction(
            [id = c.id.value(), at = now - std::int64_t(r.hoursAgo) * 3'600'000](
                SqlConnection& sql) {
                sql.cached(
                       R"(UPDATE "expenses" SET "deleted" = 1, "updated_at_ms" = ? WHERE "id" = ?)")
                    .bindAll(at, id)
                    .execute();
            },
            Table::expenses));
    }
    WishlistItemsCompanion bike;
    bike.id = QStringLiteral("gone-plan");
    bike.title = QStringLiteral("Bike helmet");
    bike.amountMinor = std::int64_t(650000);
    bike.currency = QStringLiteral("RUB");
    bike.plannedOn = std::optional<QString>(Dates::key(today.addDays(12)));
    await(db.upsertWishlistItem(bike));
    // This deletion needs no chosen age, so it goes through the store's own method, unlike the
    // expenses above.
    await(db.softDeleteWishlistItem(QStringLiteral("gone-plan")));
    await(db.setValue(QStringLiteral("budget.RUB"), QStringLiteral("12000000")));
    await(db.setValue(QStringLiteral("budget.USD"), QStringLiteral("5000")));
    // Closed here because other owners follow: the sessions open this file themselves, and main
    // copies it to make the snapshots.
    db.close();
}

// The demo store as a device has it after the server refused two of its rows.
void addSyncTrouble(const QString& folder, Clock& clock)
{
    using test::await;
    // Expects a folder that fillDemoStore has already filled and closed, and adds to that store.
    AppDatabase db(QDir(folder).filePath(QString::fromLatin1(AppDatabase::kFileName)), clock);
    ExpensesCompanion e;
    e.id = QStringLiteral("refused-expense");
    // 15 characters and 520 more make 535, over the limit of 500 that the refusal below names.
    e.title = QStringLiteral("Weekly market: ") + QString(520, u'·');
    e.amountMinor = std::int64_t(120000);
    e.currency = QStringLiteral("RUB");
    e.spentOn = Dates::key(clock.now().date().addDays(-1));
    await(db.upsertExpense(e));
    WishlistItemsCompanion w;
    w.id = QStringLiteral("refused-plan");
    w.title = QStringLiteral("Bike");
    // 5100 characters, over the limit of 5000 named in the second refusal.
    w.note = QString(5100, u'n');
    w.amountMinor = std::int64_t(4500000);
    w.currency = QStringLiteral("RUB");
    await(db.upsertWishlistItem(w));
    // 25 minutes are 1 500 000 ms, so with the clock at 14:30 the last sync was at 14:05.
    const QString lastSynced = QString::number(clock.nowMs() - 25 * 60'000);
    // The order of the statements matters: the pending marks are cleared in all three tables
    // first, and only then set again on the chosen rows. The other way round, nothing would be
    // left waiting.
    auto refuse = [lastSynced](SqlConnection& c) {
        // Everything else went through; two new expenses wait.
        for (const char* table : {"tags", "expenses", "wishlist_items"})
            c.execute(std::string("UPDATE \"") + table + "\" SET \"pending\" = 0");
        c.execute(
            R"(UPDATE "expenses" SET "pending" = 1 WHERE "id" IN ()"
            R"('refused-expense', (SELECT "id" FROM "expenses" ORDER BY "spent_on" DESC LIMIT 2)))");
        // A refused row stays pending, so the plan is both waiting and refused.
        c.execute(R"(UPDATE "wishlist_items" SET "pending" = 1 WHERE "id" = 'refused-plan')");
        // The id and the time of change are selected from the row itself, so the refusal always
        // matches the version that is stored.
        c.execute(
            R"(INSERT INTO "sync_refusals" SELECT 'expenses', "id", "updated_at_ms",)"
            R"( 'title is longer than 500 characters' FROM "expenses" WHERE "id" = 'refused-expense')");
        c.execute(
            R"(INSERT INTO "sync_refusals" SELECT 'wishlist_items', "id", "updated_at_ms",)"
            R"( 'note is longer than 5000 characters' FROM "wishlist_items" WHERE "id" = 'refused-plan')");
        // Written through the same connection, so the time of the last sync is stored in one
        // transaction with the rows it belongs to.
        SqlStatement& st
            = c.cached(R"(INSERT INTO "key_values" VALUES ('sync.last_synced_ms', ?))");
        st.bindAll(lastSynced).execute();
    };
    await(db.transaction(std::move(refuse), kAllTables));
    // As in fillDemoStore, the file has to be free before a session opens it.
    db.close();
}

// Items are reached through their QObject children and their visual children, which mostly
// overlap: each object is looked at once.
QObject* findNamed(QObject* root, const QString& name, QSet<QObject*>& seen)
{
    // An object already visited was searched in full or is being searched further up, so leaving
    // it out loses nothing and keeps the overlapping trees from being walked repeatedly.
    if (seen.contains(root))
        return nullptr;
    seen.insert(root);
    if (root->objectName() == name)
        return root;
    for (QObject* c : root->children())
        if (QObject* hit = findNamed(c, name, seen))
            return hit;
    // An item's visual children can have a different QObject parent, so the object tree alone
    // would miss some of them.
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* c : item->childItems())
            if (QObject* hit = findNamed(c, name, seen))
                return hit;
    return nullptr;
}

// Starts a search with an empty set of visited objects. The match may be hidden; findShown is the
// one that demands visibility.
QObject* findNamed(QObject* root, const QString& name)
{
    QSet<QObject*> seen;
    return findNamed(root, name, seen);
}

// The first item of that name that is on show.
QQuickItem* findShown(QObject* root, const QString& name)
{
    // Goes through the tree level by level with a queue, so the match nearest the root wins. A
    // hidden item of the right name is passed over, but what lies below it is still searched.
    QSet<QObject*> seen;
    QList<QObject*> pending{root};
    while (!pending.isEmpty()) {
        QObject* o = pending.takeFirst();
        if (seen.contains(o))
            continue;
        seen.insert(o);
        auto* item = qobject_cast<QQuickItem*>(o);
        // isVisible also takes the ancestors into account, so an item on a hidden page does not
        // count.
        if (item && o->objectName() == name && item->isVisible())
            return item;
        pending += o->children();
        if (item)
            for (QQuickItem* c : item->childItems())
                pending.append(c);
    }
    return nullptr;
}

// True when `item` is short of the end of an entry: a fade or a slide (`slide`, `shift`).
bool entering(const QQuickItem* item)
{
    for (const char* moving : {"slide", "shift"}) {
        const QVariant v = item->property(moving);
        // Opacity counts only for items that have one of these properties. Something permanently
        // translucent is therefore not taken for an entry, while an item with shift at 0 and
        // opacity at 0.4 is still on its way.
        if (v.isValid() && (v.toDouble() != 0 || item->opacity() != 1))
            return true;
    }
    return false;
}

// True when nothing on show is short of the end of its entry or still flicking, no popup is
// opening or closing and no page is coming or going.
bool still(QObject* root, QSet<QObject*>& seen)
{
    // A missing object has nothing in motion, and one seen before has already been judged in this
    // pass.
    if (!root || seen.contains(root))
        return true;
    seen.insert(root);
    auto* item = qobject_cast<QQuickItem*>(root);
    // A Flickable sets moving while it is dragged or flicked; an item without that property reads
    // as false here.
    if (item && item->isVisible() && (entering(item) || item->property("moving").toBool()))
        return false;
    const QVariant opened = root->property("opened");
    // A popup is visible during its transitions but opened only once it is fully open, so the two
    // differ exactly while it comes or goes. Items are left out, since their own visibility means
    // something else.
    if (!item && opened.isValid() && opened.toBool() != root->property("visible").toBool())
        return false;
    // Of the objects that have a busy property only the page stack is asked, so a spinner cannot
    // hold up the picture.
    if (root->objectName() == QLatin1String("pages") && root->property("busy").toBool())
        return false;
    for (QObject* child : root->children())
        if (!still(child, seen))
            return false;
    if (item)
        for (QQuickItem* child : item->childItems())
            if (!still(child, seen))
                return false;
    return true;
}

// Waits until what the window shows has come to rest: what was asked of the store has
// answered, everything stands where its entry leaves it (motion is off: at once) and the
// window has drawn it.
void settle(QQuickWindow* window, AppDatabase& db)
{
    // The answers of the first round can start new loads or entries, and the second round waits
    // for those. Each wait ends after ten seconds whatever happened, so a window that never rests
    // gives a picture all the same.
    for (int round = 0; round < 2; ++round) {
        (void)test::await(db.getValue(QStringLiteral("app.locale")));
        (void)QTest::qWaitFor(
            [&] {
                // The set must be new at each poll. Objects left in it from the poll before would
                // be skipped and so taken for still.
                QSet<QObject*> seen;
                return still(window, seen) && still(window->contentItem(), seen);
            },
            10000);
        int frames = 0;
        const QMetaObject::Connection counting
            = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
        (void)QTest::qWaitFor(
            [&] {
                // A window at rest draws nothing by itself, so a frame is asked for at each poll.
                // Two are awaited because the first may have been prepared before the last change.
                window->update();
                return frames >= 2;
            },
            10000);
        // The handler holds a reference to the local counter, so it must be cut off before the
        // counter goes out of scope.
        QObject::disconnect(counting);
    }
}

bool render(const Shot& shot, const QString& language, QSize size, const QDir& out,
    const QString& documents, const QString& appData, const std::shared_ptr<FakeClock>& clock)
{
    // A session per picture on that picture's store: the gate held where the picture needs
    // it, the language chosen, nothing written by the root, every code refused.
    auto prefs = std::make_shared<FakePreferences>();
    // Stored before the session is built, so the window starts in this language and needs no
    // switch.
    prefs->values.insert(QStringLiteral("app.locale"), language);
    auto hold = std::make_shared<test::Latch>();
    auto calls = std::make_shared<QStringList>();
    auto credentials = std::make_shared<MemoryCredentialStore>();
    // Being signed in takes two parts: the token here, and the address that is written to the
    // store once the session exists.
    if (shot.signedIn)
        credentials->secrets.insert(QStringLiteral("sync.token"), QStringLiteral("demo"));
    // The overrides replace the entry gate, the materializer, the sync, the sign-in service and
    // the update framework, so what the window shows depends on the shot and its store alone.
    AppSession session({clock, prefs, credentials, documents, appData},
        {test::fixedEntry(shot.entry, hold), test::recordingMaterializer(calls),
            test::recordingSync(calls),
            signInServiceProvider.overrideWithValue(std::make_shared<RefusingSignIn>()),
            updateFrameworkProvider.overrideWithValue(
                std::make_shared<PublishedUpdate>(shot.updateAvailable))});
    if (shot.signedIn)
        test::await(
            session.container()
                .read(dbProvider)
                ->setValue(QStringLiteral("sync.email"), QStringLiteral("anna@example.com")));
    // Opens the latch on each way out of this function. It is declared after the session and so
    // runs before the session is destroyed, which lets an entry that is still held finish while
    // its session exists.
    struct Release {
        std::shared_ptr<test::Latch> hold;
        ~Release() { hold->open(); }
    } release{hold};
    QQmlApplicationEngine engine;
    // The final look of each state, not a moment of its way there.
    setMotion(engine, false);
    if (!session.load(engine))
        return false;
    // The shared pointer is kept for the whole function, so the reference below stays valid for
    // the calls to settle.
    const std::shared_ptr<AppDatabase> held = session.container().read(dbProvider);
    AppDatabase& store = *held;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    window->resize(size);
    window->requestActivate();
    // Only a warning: the picture is attempted even if exposure was not reported in time.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s: the window was never exposed", qPrintable(shot.name));
    settle(window, store);
    for (Qt::Key key : shot.keys) {
        QTest::keyClick(window, key, Qt::ControlModifier);
        // Settled after each key, because the next one may be meant for what this one opened.
        settle(window, store);
    }
    if (!shot.typed.isEmpty()) {
        // Typed as single Latin-1 characters, so a shot's text has to stay within that set.
        for (QChar ch : shot.typed)
            QTest::keyClick(window, ch.toLatin1());
        settle(window, store);
    }
    for (const QString& name : shot.clicks) {
        // Takes the first item of that name in the tree, visible or not. Where several rows share
        // a name, such as wishTitle, the click goes to the first one found.
        auto* item = qobject_cast<QQuickItem*>(findNamed(window, name));
        // A missing item fails the picture with a message, since the state it was meant to show
        // cannot be reached.
        if (!item) {
            std::fprintf(stderr, "%s: no item %s\n", qPrintable(shot.name), qPrintable(name));
            return false;
        }
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
        // The next item may exist only after this click: in quickadd-date-other the day appears
        // once datePill has opened its calendar.
        settle(window, store);
    }
    for (Qt::Key key : shot.plainKeys) {
        QTest::keyClick(window, key);
        settle(window, store);
    }
    // Kept until the end, because the same history takes back the deletion after the picture is
    // saved.
    auto history = session.container().read(undoHistoryProvider);
    if (!shot.deletes.isEmpty())
        test::await(history->deleteExpense(shot.deletes));
    if (!shot.plainKeys.isEmpty())
        settle(window, store);
    if (shot.feedToEnd) {
        // Dragged up by the pointer a few times, as a person would.
        if (QQuickItem* list = findShown(window->contentItem(), QStringLiteral("feedList"))) {
            // The drag starts at 80% of the list's height, which leaves room to pull upwards by
            // 60%. In a list 800 high it goes from 640 to 160.
            const QPointF mid = list->mapToScene(QPointF(list->width() / 2, list->height() * 0.8));
            for (int n = 0; n < 5; ++n) {
                const QPoint p = mid.toPoint();
                QTest::mousePress(window, Qt::LeftButton, {}, p);
                const int dy = int(list->height() * 0.6);
                // Twelve steps of 16 ms each make a drag that the list recognises; for the 480
                // pixels of that example each step is 40. The release comes at the point where the
                // last step ended.
                for (int i = 1; i <= 12; ++i)
                    QTest::mouseMove(window, p - QPoint(0, dy * i / 12), 16);
                QTest::mouseRelease(window, Qt::LeftButton, {}, p - QPoint(0, dy), 16);
                // The flick after the release keeps the list moving, and the next press has to
                // wait until it stops.
                settle(window, store);
            }
        }
    }
    if (!shot.hover.isEmpty()) {
        // If the item is not on show, the picture is taken without a hover and not reported as
        // failed.
        if (QQuickItem* item = findShown(window->contentItem(), shot.hover)) {
            const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseMove(window, c.toPoint());
        }
        settle(window, store);
    }
    if (shot.settings) {
        // The page is opened by calling the application's own method, so this works in both
        // layouts whichever button leads there.
        if (QObject* pages = findNamed(window->contentItem(), QStringLiteral("talloApp")))
            QMetaObject::invokeMethod(pages, "openSettingsPage");
        settle(window, store);
        if (!shot.settingsScrollTo.isEmpty()) {
            auto* list = qobject_cast<QQuickItem*>(
                findShown(window->contentItem(), QStringLiteral("settingsList")));
            QQuickItem* target = findShown(window->contentItem(), shot.settingsScrollTo);
            if (!list || !target) {
                std::fprintf(stderr, "%s: cannot scroll to %s\n", qPrintable(shot.name),
                    qPrintable(shot.settingsScrollTo));
                return false;
            }
            auto* content = list->property("contentItem").value<QQuickItem*>();
            // The target's place is measured within the scrolled content, and 20 pixels are left
            // free above it.
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y() - 20;
            const qreal last = list->property("contentHeight").toReal() - list->height();
            // Kept between the top and the last full view. With content of 1500 in a list of 800,
            // a target at 900 stops at 700. If the content is shorter than the list, the upper
            // limit is negative and 0 wins.
            list->setProperty("contentY", std::max<qreal>(0, std::min(y, last)));
            settle(window, store);
        }
        for (const QString& name : shot.settingsClicks) {
            // Unlike the clicks on the main window, these ask for an item on show, so a hidden one
            // of the same name is not picked.
            QQuickItem* item = findShown(window->contentItem(), name);
            if (!item) {
                std::fprintf(stderr, "%s: no item %s\n", qPrintable(shot.name), qPrintable(name));
                return false;
            }
            const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
            settle(window, store);
        }
        if (!shot.importFile.isEmpty()) {
            QQuickItem* button = findShown(window->contentItem(), QStringLiteral("importButton"));
            if (!button) {
                std::fprintf(stderr, "%s: no import button\n", qPrintable(shot.name));
                return false;
            }
            // The signal is emitted directly instead of clicking with the mouse, so the button
            // need not be scrolled into view.
            QMetaObject::invokeMethod(button, "clicked");
            settle(window, store);
            // The folder is deleted at the end of this block, so the wait for loading to finish
            // has to stay inside it.
            QTemporaryDir files;
            const QString path = files.filePath(QStringLiteral("statement.csv"));
            QFile file(path);
            // A short write counts as a failure too, since the sheet would then show only part of
            // the statement.
            if (!file.open(QIODevice::WriteOnly)
                || file.write(shot.importFile) != shot.importFile.size())
                return false;
            // Closing writes out what is still buffered, so the model reads the complete file.
            file.close();
            QQuickItem* sheet = findShown(window->contentItem(), QStringLiteral("importSheet"));
            QObject* model = sheet ? sheet->property("model").value<QObject*>() : nullptr;
            if (!model)
                return false;
            // The path goes straight to the sheet's model, so no file dialog is involved.
            QMetaObject::invokeMethod(model, "loadPath", Q_ARG(QString, path));
            (void)QTest::qWaitFor(
                [&] { return model->property("state").toString() != QLatin1String("loading"); },
                10000);
            settle(window, store);
        }
    }
    // The email step is what the screen shows at first, so that picture needs nothing more.
    if (shot.signIn != SignIn::email) {
        if (QObject* login = findNamed(window->contentItem(), QStringLiteral("loginModel"))) {
            login->setProperty("email", QStringLiteral("anna@example.com"));
            QMetaObject::invokeMethod(login, "requestCode");
            (void)QTest::qWaitFor([&] { return !login->property("busy").toBool(); }, 10000);
            settle(window, store);
            // The error state builds on the code state: a code has to be requested before one can
            // be refused. The sign-in service above refuses whatever is entered.
            if (shot.signIn == SignIn::error) {
                login->setProperty("code", QStringLiteral("12345"));
                QMetaObject::invokeMethod(login, "verify");
                (void)QTest::qWaitFor([&] { return !login->property("busy").toBool(); }, 10000);
                settle(window, store);
            }
        }
    }
    // Everything at rest, the month totals' count-up included (motion is off).
    settle(window, store);
    // Taken before the deletion is undone below, so the bar offering Undo is still in the picture.
    const QImage image = window->grabWindow();
    // For example feed-en-600x900.png. The language and the size are part of the name, so the four
    // variants of a shot do not overwrite each other.
    const QString file = out.filePath(QStringLiteral("%1-%2-%3x%4.png")
                                          .arg(shot.name, language)
                                          .arg(size.width())
                                          .arg(size.height()));
    // The format follows from the .png suffix. A folder that cannot be written to gives false
    // here, which reaches the exit code.
    const bool ok = image.save(file);
    // The demo store serves the pictures after this one too.
    if (!shot.deletes.isEmpty())
        test::await(history->undo());
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    // Flushed for each picture, so the progress shows at once even when the output goes to a pipe.
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Both variables are set before the application object is built, as Qt picks its platform on
    // construction. The platform is always offscreen, while a rendering backend already chosen in
    // the environment is kept.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, because Qt removes the options it knows from
    // argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: dravik-screenshots OUT_DIR [PICTURE]\n");
        // 2 stands for wrong usage, while 1 at the end means that a picture failed.
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    // An optional second argument renders that one picture only.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The path "." is relative to the output folder, so this creates that folder itself with any
    // missing parents.
    out.mkpath(QStringLiteral("."));

    // A fixed clock: Wednesday 18 March 2026, 14:30 local time.
    auto clock = std::make_shared<FakeClock>();
    // The demo dates are counted from this day, and some shots name a calendar day such as
    // 2026-03-20. Changing it means adjusting those names too.
    clock->setNow(QDateTime(QDate(2026, 3, 18), QTime(14, 30)));
    QTemporaryDir documents;
    // Left unfilled on purpose: shots marked empty start their session here.
    QTemporaryDir emptyDocuments;
    QTemporaryDir troubleDocuments;
    fillDemoStore(documents.path(), *clock);
    // The troubled store is a second, separate copy, so its refused rows do not appear in the
    // other pictures.
    fillDemoStore(troubleDocuments.path(), *clock);
    addSyncTrouble(troubleDocuments.path(), *clock);
    // A data folder with earlier snapshots of the demo store (the one at start joins them),
    // and one that cannot hold any.
    QTemporaryDir appData;
    const QDir backups(QDir(appData.path()).filePath(QStringLiteral("backups")));
    backups.mkpath(QStringLiteral("."));
    const QString store
        = QDir(documents.path()).filePath(QString::fromLatin1(AppDatabase::kFileName));
    // The snapshots are copies of the closed store and differ only in their names, which carry the
    // time in UTC and the flag given as the third value.
    for (const auto& [day, hour, before] : {std::tuple{12, 9, false}, std::tuple{15, 9, false},
             std::tuple{16, 20, true}, std::tuple{17, 9, false}})
        QFile::copy(store,
            backups.filePath(snapshotFileName(
                QDateTime(QDate(2026, 3, day), QTime(hour, 0), QTimeZone::utc()), before)));
    QTemporaryDir failingData;
    // A plain file stands where the data folder should be, so no folder can be created beneath it
    // and storing a snapshot fails on any system.
    const QString notAFolder = QDir(failingData.path()).filePath(QStringLiteral("file"));
    // The temporary object creates the empty file and closes it again at the end of the statement.
    QFile(notAFolder).open(QIODevice::WriteOnly);

    // The first shots give their fields by position and so depend on the order in Shot; the later
    // ones name what they set.
    const QList<Shot> shots = {
        {QStringLiteral("splash"), test::Entry::loading, {}},
        {QStringLiteral("signin"), test::Entry::login, {}},
        {QStringLiteral("signin-code"), test::Entry::login, {}, false, SignIn::code},
        {QStringLiteral("signin-error"), test::Entry::login, {}, false, SignIn::error},
        {QStringLiteral("feed"), test::Entry::home, {}},
        {QStringLiteral("feed-empty"), test::Entry::home, {}, false, SignIn::email, {}, true},
        {QStringLiteral("feed-end"), test::Entry::home, {}, false, SignIn::email, {}, false, {}, {},
            true},
        {QStringLiteral("feed-hover"), test::Entry::home, {}, false, SignIn::email, {}, false, {},
            {}, false, QStringLiteral("monthHeader")},
        {QStringLiteral("quickadd-filled"), test::Entry::home, {Qt::Key_N}, false, SignIn::email,
            QStringLiteral("1250")},
        {QStringLiteral("quickadd-date"), test::Entry::home, {Qt::Key_N}, false, SignIn::email, {},
            false, {QStringLiteral("datePill")}},
        {QStringLiteral("quickadd-date-other"), test::Entry::home, {Qt::Key_N}, false,
            SignIn::email, {}, false,
            {QStringLiteral("datePill"), QStringLiteral("day-2026-03-12"),
                QStringLiteral("datePill")}},
        {QStringLiteral("quickadd-repeat"), test::Entry::home, {Qt::Key_N}, false, SignIn::email,
            {}, false, {QStringLiteral("repeatPill")}},
        {QStringLiteral("quickadd-rule"), test::Entry::home, {Qt::Key_N}, false, SignIn::email,
            QStringLiteral("45000"), false, {QStringLiteral("repeatPill")},
            {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}},
        {QStringLiteral("calendar"), test::Entry::home, {Qt::Key_2}},
        {QStringLiteral("calendar-empty"), test::Entry::home, {Qt::Key_2}, false, SignIn::email, {},
            true},
        {QStringLiteral("calendar-payment"), test::Entry::home, {Qt::Key_2}, false, SignIn::email,
            {}, false, {QStringLiteral("cell-2026-03-20")}},
        {QStringLiteral("calendar-plan"), test::Entry::home, {Qt::Key_2}, false, SignIn::email, {},
            false, {QStringLiteral("cell-2026-03-28")}},
        {QStringLiteral("calendar-next"), test::Entry::home, {Qt::Key_2}, false, SignIn::email, {},
            false, {QStringLiteral("nextMonthButton")}},
        {QStringLiteral("plans"), test::Entry::home, {Qt::Key_3}},
        {QStringLiteral("plans-empty"), test::Entry::home, {Qt::Key_3}, false, SignIn::email, {},
            true},
        {QStringLiteral("plans-purchased"), test::Entry::home, {Qt::Key_3}, false, SignIn::email,
            {}, false, {QStringLiteral("purchasedToggle")}},
        {QStringLiteral("plans-add"), test::Entry::home, {Qt::Key_3}, false, SignIn::email, {},
            false, {QStringLiteral("addPlanButton")}},
        {QStringLiteral("plans-edit"), test::Entry::home, {Qt::Key_3}, false, SignIn::email, {},
            false, {QStringLiteral("wishTitle")}},
        {QStringLiteral("plans-purchase"), test::Entry::home, {Qt::Key_3}, false, SignIn::email, {},
            false, {QStringLiteral("checkCircle")}},
        {QStringLiteral("stats"), test::Entry::home, {Qt::Key_4}},
        {QStringLiteral("stats-rub"), test::Entry::home, {Qt::Key_4}, false, SignIn::email, {},
            false, {QStringLiteral("statsPreviousMonth")}},
        {QStringLiteral("stats-empty"), test::Entry::home, {Qt::Key_4}, false, SignIn::email, {},
            false, {QStringLiteral("statsPreviousMonth"), QStringLiteral("statsPreviousMonth")}},
        {QStringLiteral("quickadd"), test::Entry::home, {Qt::Key_N}},
        {.name = QStringLiteral("search"), .entry = test::Entry::home, .keys = {Qt::Key_F}},
        {.name = QStringLiteral("search-found"),
            .entry = test::Entry::home,
            .keys = {Qt::Key_F},
            .typed = QStringLiteral("re")},
        {.name = QStringLiteral("search-nothing"),
            .entry = test::Entry::home,
            .keys = {Qt::Key_F},
            .typed = QStringLiteral("zzz")},
        {QStringLiteral("settings"), test::Entry::home, {}, true},
        {.name = QStringLiteral("settings-signedin"),
            .entry = test::Entry::home,
            .settings = true,
            .signedIn = true},
        {.name = QStringLiteral("settings-advanced"),
            .entry = test::Entry::home,
            .settings = true,
            .settingsClicks = {QStringLiteral("foldHeader")}},
        {.name = QStringLiteral("settings-update"),
            .entry = test::Entry::home,
            .settings = true,
            .signedIn = true,
            .updateAvailable = true},
        {.name = QStringLiteral("update-banner"),
            .entry = test::Entry::home,
            .updateAvailable = true},
        {.name = QStringLiteral("settings-import"),
            .entry = test::Entry::home,
            .settings = true,
            .importFile = QByteArray("Дата операции;Описание;Сумма;Категория\n"
                                     "05.03.2026;Пятёрочка;-1 234,56;Еда\n"
                                     "06.03.2026;Метро;-62,00;Транспорт\n"
                                     "07.03.2026;Зарплата;85 000,00;\n"
                                     "09.03.2026;Кофейня;-350,00;Кафе\n"
                                     "12.03.2026;Аптека;-1 020,00;Здоровье\n"
                                     "14.03.2026;Кофейня;-350,00;Кафе\n"
                                     "14.03.2026;Кофейня;-350,00;Кафе\n")},
        {.name = QStringLiteral("settings-sync-trouble"),
            .entry = test::Entry::home,
            .settings = true,
            .signedIn = true,
            .syncTrouble = true},
        {.name = QStringLiteral("settings-sync-trouble-edit"),
            .entry = test::Entry::home,
            .settings = true,
            .signedIn = true,
            .settingsClicks = {QStringLiteral("editRefused0")},
            .syncTrouble = true},
        {.name = QStringLiteral("settings-backups"),
            .entry = test::Entry::home,
            .settings = true,
            .settingsScrollTo = QStringLiteral("backupCard")},
        {.name = QStringLiteral("settings-backup-failed"),
            .entry = test::Entry::home,
            .settings = true,
            .settingsScrollTo = QStringLiteral("backupCard"),
            .backupsFail = true},
        {.name = QStringLiteral("restore"),
            .entry = test::Entry::home,
            .settings = true,
            .settingsClicks = {QStringLiteral("restoreButton")},
            .settingsScrollTo = QStringLiteral("backupCard")},
        {.name = QStringLiteral("restore-confirm"),
            .entry = test::Entry::home,
            .settings = true,
            .signedIn = true,
            .settingsClicks = {QStringLiteral("restoreButton"), QStringLiteral("snapshot-1")},
            .settingsScrollTo = QStringLiteral("backupCard")},
        {.name = QStringLiteral("feed-undo"),
            .entry = test::Entry::home,
            .deletes = QStringLiteral("demo-1")},
        {.name = QStringLiteral("recently-deleted"),
            .entry = test::Entry::home,
            .settings = true,
            .settingsClicks = {QStringLiteral("recentlyDeletedButton")},
            .settingsScrollTo = QStringLiteral("backupCard")},
    };
    // Each shot is rendered four times, in two languages and two sizes. In the loop render stands
    // before the && so that it still runs after a failure: one bad picture makes the exit code 1
    // but does not stop the rest.
    bool ok = true;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ru")})
        for (QSize size : {QSize(600, 900), QSize(1280, 860)})
            for (const Shot& shot : shots)
                if (only.isEmpty() || shot.name == only)
                    ok = render(shot, language, size, out,
                             shot.empty             ? emptyDocuments.path()
                                 : shot.syncTrouble ? troubleDocuments.path()
                                                    : documents.path(),
                             shot.backupsFail ? notAFolder : appData.path(), clock)
                        && ok;
    return ok ? 0 : 1;
}
