#pragma once

#include <QString>

#include <functional>

namespace dravik {

class Session;

// Deletes an expense the way a swipe does: soft delete as background work of the session,
// then a sync asked for. `onFailed` runs when the store refuses the delete (the row stays, so
// its tile returns).
void deleteExpenseFromFeed(
    Session& session, const QString& id, std::function<void()> onFailed = {});

} // namespace dravik
