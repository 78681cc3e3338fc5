/*
 * Opens the application's shell on a session of fakes and turns its sheets into things a test can
 * wait for. The constructor fixes the clock, seeds the store and only then opens the window at the
 * plans section; the destructor takes these down in reverse. The sheet waits return null or false
 * on a timeout, so callers assert on them before going on.
 */
#include "plans_scene.h"

#include "support/async.h"

#include <QtTest/QTest>

namespace dravik::test {

// The same day as the one set in fixedClock; the two must change together.
const QString PlansScene::kToday = QStringLiteral("2026-03-15");

namespace {

std::shared_ptr<FakeClock> fixedClock()
{
    auto clock = std::make_shared<FakeClock>();
    clock->setNow(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    return clock;
}

} // namespace

PlansScene::PlansScene(int width, int height)
    : clock_(fixedClock())
    , services_(clock_)
{
    session_ = std::make_unique<Session>(services_.services());
    db_ = session_->container().read(dbProvider);
    await(db_->seedIfEmpty());

    openShell(*session_, QSize(width, height));
    showSection(2);
}

PlansScene::~PlansScene()
{
    // The window goes first, while the session and store it shows are still alive.
    closeWindow();
    db_.reset();
    session_.reset();
}

void PlansScene::showSection(int index)
{
    // Each index other than 2 waits for the home screen, so only the feed and the plans can be
    // opened this way.
    ShellScene::showSection(
        index, index == 2 ? QStringLiteral("wishlistScreen") : QStringLiteral("homeScreen"));
}

QObject* PlansScene::sheet(const QString& name) const
{
    QQuickItem* form = nullptr;
    if (!waitUntil([&] { return (form = shown(name)) != nullptr; }))
        return nullptr;
    if (!waitOpened(QStringLiteral("appSheet")) || !waitFocusIn(form))
        return nullptr;
    // Returned only when the form is shown, its popup has opened and the focus is inside, so keys
    // sent next reach it.
    return form->property("model").value<QObject*>();
}

bool PlansScene::sheetsClosed() const
{
    // The sheet is a popup, not an item.
    return waitUntil([&] {
        for (QObject* o : all())
            if (o->objectName() == QLatin1String("appSheet"))
                return false;
        return true;
    });
}

WishlistItemsCompanion plan(const QString& id, const QString& title, std::int64_t amountMinor,
    std::int64_t priority, bool purchased)
{
    WishlistItemsCompanion c;
    c.id = id;
    c.title = title;
    c.note = QString();
    c.amountMinor = amountMinor;
    c.currency = QStringLiteral("RUB");
    c.priority = priority;
    c.tagId = std::optional<QString>();
    c.plannedOn = std::optional<QString>();
    c.purchased = purchased;
    return c;
}

} // namespace dravik::test
