#pragma once

// What the screen benchmarks share: waiting on the event loop, running a store task to its
// end, filling the store, finding and clicking items of a scene, the medians they report and
// their main().

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::bench {

// Runs the event loop until `pred` holds; false after `timeoutMs`.
template <typename Pred> bool spinUntil(Pred pred, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

template <typename T> T run(QCoro::Task<T> task)
{
    std::optional<T> out;
    auto runner = [&out](QCoro::Task<T> t) -> QCoro::Task<> { out.emplace(co_await std::move(t)); };
    auto r = runner(std::move(task));
    spinUntil([&] { return out.has_value(); }, 600000);
    return std::move(*out);
}

inline void runVoid(QCoro::Task<> task)
{
    bool done = false;
    auto runner = [&done](QCoro::Task<> t) -> QCoro::Task<> {
        co_await std::move(t);
        done = true;
    };
    auto r = runner(std::move(task));
    spinUntil([&] { return done; }, 600000);
}

// `count` synced expenses, one a day going back from today over `days` days (so about
// count / days in a month), every fifth in dollars. With `tags`, every seventh has none and
// the others take them in turn.
inline void insertExpenses(
    SqlConnection& c, int count, int days, std::int64_t now, const QStringList& tags = {})
{
    const QDate today = QDate::currentDate();
    auto& insert
        = c.cached(R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency",)"
                   R"( "tag_id", "spent_on", "recurrence", "updated_at_ms", "deleted", "pending"))"
                   R"( VALUES (?, ?, '', ?, ?, ?, ?, 'none', ?, 0, 0))");
    for (int i = 0; i < count; ++i) {
        insert.reset();
        const std::optional<QString> tag = !tags.isEmpty() && i % 7
            ? std::optional<QString>(tags.at(i % tags.size()))
            : std::nullopt;
        insert.bindAll(QStringLiteral("bench-%1").arg(i), QStringLiteral("Expense %1").arg(i % 40),
            std::int64_t(100 + (i * 37) % 90000), QString(i % 5 ? "RUB" : "USD"), tag,
            Dates::key(today.addDays(-(i % days))), std::int64_t(now - i));
        insert.execute();
    }
}

// Every object under `root`: QObject children and visual children both, as popups hang
// their items off the window's overlay rather than off the item that opened them.
inline void collect(QObject* root, QSet<QObject*>& seen, QList<QObject*>& out)
{
    if (seen.contains(root))
        return;
    seen.insert(root);
    out.append(root);
    for (QObject* child : root->children())
        collect(child, seen, out);
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            collect(child, seen, out);
}

// The first object named `name` under `root` (with `shownOnly`, the first visible item).
inline QObject* findNamed(QObject* root, const QString& name, bool shownOnly = false)
{
    QSet<QObject*> seen;
    QList<QObject*> all;
    collect(root, seen, all);
    for (QObject* o : all) {
        auto* item = qobject_cast<QQuickItem*>(o);
        if (o->objectName() == name && (!shownOnly || (item && item->isVisible())))
            return o;
    }
    return nullptr;
}

inline void click(QQuickWindow* window, QQuickItem* item)
{
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
}

// The application's shell (or the window `windowQml` describes) in a window of its own over a
// session of a temporary folder, the system clock and no account, its store seeded and then
// filled by `fill`. `error` says what went wrong, if anything did.
struct ShellScene {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    int frames = 0;
    QString error;

    ShellScene(const std::function<void(AppDatabase&)>& fill, int width, int height)
        : ShellScene(fill,
            QStringLiteral(R"(
import QtQuick
import Dravik
Window { visible: true; width: %1; height: %2; AppShell { anchors.fill: parent } }
)")
                .arg(width)
                .arg(height)
                .toUtf8())
    {
    }
    ShellScene(const std::function<void(AppDatabase&)>& fill, const QByteArray& windowQml)
    {
        session = std::make_unique<Session>(
            SessionServices{std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
                std::make_shared<MemoryCredentialStore>(), dir.path(), QString()});
        db = session->container().read(dbProvider);
        runVoid(db->seedIfEmpty());
        fill(*db);
        engine = std::make_unique<QQmlApplicationEngine>();
        session->attach(*engine);
        setupEngine(*engine);
        QQmlComponent component(engine.get());
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/bench.qml")));
        window = qobject_cast<QQuickWindow*>(component.create());
        if (!window) {
            error = component.errorString();
            return;
        }
        window->requestActivate();
        if (!QTest::qWaitForWindowExposed(window)) {
            error = QStringLiteral("the window was never exposed");
            return;
        }
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++frames; });
    }
    ~ShellScene()
    {
        delete window;
        engine.reset();
        db.reset();
        session.reset();
    }
    ShellScene(const ShellScene&) = delete;
    ShellScene& operator=(const ShellScene&) = delete;

    // Opens a section by its shortcut (Ctrl+`key`) and returns its screen, found by name.
    QObject* showSection(Qt::Key key, const QString& screenName)
    {
        QTest::keyClick(window, key, Qt::ControlModifier);
        QObject* screen = nullptr;
        spinUntil([&] { return (screen = findNamed(window, screenName)) != nullptr; });
        return screen;
    }
    // Waits for the first frame swapped after the call.
    void waitForFrame()
    {
        const int before = frames;
        spinUntil([&] { return frames > before; });
    }
};

// Sets `<prefix>median_ms` and, with `withMax`, `<prefix>max_ms` from `samples`.
inline void reportMedian(benchmark::State& state, std::vector<double> samples,
    const std::string& prefix = {}, bool withMax = true)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters[prefix + "median_ms"] = samples[samples.size() / 2];
    if (withMax)
        state.counters[prefix + "max_ms"] = samples.back();
}

// Offscreen, on the software renderer unless told otherwise.
inline int benchMain(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QUICK_BACKEND").isEmpty())
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace dravik::bench
