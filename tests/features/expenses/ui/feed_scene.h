#pragma once

#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "support/fake_services.h"
#include "support/shell_scene.h"

#include <QList>
#include <QString>
#include <QVariant>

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

// The application's shell (the home feed as its first section) over a session of fakes:
// the store in a temporary folder, seeded, and the system clock unless told otherwise.
class FeedScene : public ShellScene {
public:
    explicit FeedScene(int width = 800, int height = 760,
        std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    ~FeedScene();

    AppDatabase& db() { return *db_; }
    Session& session() { return *session_; }
    ProviderContainer& container() { return session_->container(); }
    Clock& clock() { return *services_.clock; }

    // The first object of the window named `name`, on show or not (a closing sheet, a row
    // swiped away), whose property `key` equals `value` when a key is given.
    QObject* find(const QString& name, const char* key = nullptr, const QVariant& value = {}) const;
    // Every object of the window named `name`, on show or not: what the feed has made.
    QList<QObject*> findAll(const QString& name) const;

private:
    FakeServices services_;
    std::unique_ptr<Session> session_;
    std::shared_ptr<AppDatabase> db_;
};

} // namespace dravik::test
