#pragma once

#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/fake_clock.h"
#include "support/fake_services.h"
#include "support/shell_scene.h"

#include <memory>

namespace dravik::test {

// The application's shell over a session of fakes (a seeded store in a temporary folder, a
// clock standing at Sunday 15 March 2026, midday) at a given width, opened at the plans
// section.
class PlansScene : public ShellScene {
public:
    explicit PlansScene(int width = 800, int height = 860);
    ~PlansScene();

    AppDatabase& db() { return *db_; }
    Session& session() { return *session_; }
    FakeClock& clock() { return *clock_; }

    using ShellScene::showSection;
    // Shows section `index` (0 feed, 2 plans) by its shortcut.
    void showSection(int index);
    // The open sheet's form named `name` (its model as "model"), once it has the focus.
    QObject* sheet(const QString& name) const;
    // Waits until no sheet is open.
    bool sheetsClosed() const;

    static const QString kToday;

private:
    std::shared_ptr<FakeClock> clock_;
    FakeServices services_;
    std::unique_ptr<Session> session_;
    std::shared_ptr<AppDatabase> db_;
};

// A plan as the store takes it: roubles, no tag, no day, no note unless set after.
WishlistItemsCompanion plan(const QString& id, const QString& title, std::int64_t amountMinor,
    std::int64_t priority, bool purchased = false);

} // namespace dravik::test
