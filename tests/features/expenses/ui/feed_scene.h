#pragma once

#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "support/fake_services.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace dravik::test {

// A whole rouble expense row as a write needs it: once, untagged and without a note unless
// told otherwise.
inline ExpensesCompanion roubleExpense(const QString& id, const QString& title,
    std::int64_t amountMinor, const QString& day, std::optional<QString> tag = {},
    const QString& note = {})
{
    ExpensesCompanion c;
    c.id = id;
    c.title = title;
    c.note = note;
    c.amountMinor = amountMinor;
    c.currency = QStringLiteral("RUB");
    c.tagId = std::move(tag);
    c.spentOn = day;
    c.recurrence = QStringLiteral("none");
    c.recurrenceUntil = std::optional<QString>();
    return c;
}

// A session of fakes (the store in a temporary folder, seeded; the system clock unless told
// otherwise) and a window with the application's shell (home feed as the first section) at a
// given size.
class FeedScene {
public:
    explicit FeedScene(int width = 800, int height = 760,
        std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    ~FeedScene();

    AppDatabase& db() { return *db_; }
    Session& session() { return *session_; }
    ProviderContainer& container() { return session_->container(); }
    Clock& clock() { return *services_.clock; }
    QQuickWindow* window() const { return window_; }

    // The first object of the scene (popups included) named `name` whose property `key`
    // equals `value` when a key is given.
    QObject* find(const QString& name, const char* key = nullptr, const QVariant& value = {}) const;
    QList<QObject*> findAll(const QString& name) const;
    // Puts the window's keyboard focus on `item`.
    void focus(QObject* item) const;

private:
    FakeServices services_;
    std::unique_ptr<Session> session_;
    std::shared_ptr<AppDatabase> db_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

// Types `text` into the window's focused item, key by key.
void typeText(QWindow* window, const QString& text);

} // namespace dravik::test
