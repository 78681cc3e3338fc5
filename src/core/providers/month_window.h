#pragma once

#include "core/db/database.h"
#include "core/state/source.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <optional>

namespace dravik {

// The expenses of the month on show, read by one live query over that month and the two
// around it: a step to the next or previous month finds its rows already read and gets them
// at once, while the query moves on to the new month's neighbours (on the store's worker,
// after the month itself). Writes and syncs keep the three months exact, as any live query
// (WatchQuery); the last window stays live until the next one has been read, so a month
// never shows rows older than the store's. A month no window holds (the first, or one far
// from the last) is read alone first, then the window around it.
class MonthWindow : public std::enable_shared_from_this<MonthWindow> {
public:
    explicit MonthWindow(std::shared_ptr<AppDatabase> db);
    ~MonthWindow();
    MonthWindow(const MonthWindow&) = delete;
    MonthWindow& operator=(const MonthWindow&) = delete;

    // Live expenses, templates included, of the month that `day` is in, in the order of
    // AppDatabase::watchExpensesBetween. A subscriber hears the month at once when the
    // window holds it (within the subscribe call), and again only when its rows change.
    // The newest subscriber's month is the window's centre.
    Source<QList<Expense>> month(QDate day);

    // The first and last day keys the window's live query reads (tests).
    std::optional<std::pair<QString, QString>> readRange() const;

private:
    struct Listener {
        QString from;
        QString to;
        Source<QList<Expense>>::DataFn onData;
        Source<QList<Expense>>::ErrorFn onError;
        std::optional<QList<Expense>> last;
        bool active = true;
    };
    struct Window {
        QString from;
        QString to;
        Subscription subscription;
        std::optional<QList<Expense>> rows;
        std::uint64_t generation = 0;
    };

    void centreOn(QDate first);
    void onRows(std::uint64_t generation, const QList<Expense>& rows);
    void onError(std::uint64_t generation, std::exception_ptr error);
    void serve(Listener& listener);
    void remove(Listener* listener);

    std::shared_ptr<AppDatabase> db_;
    // What the months are served from, and the window on its way to replace it.
    std::optional<Window> shown_;
    std::optional<Window> next_;
    std::uint64_t generations_ = 0;
    // Day 1 of the newest subscriber's month.
    QDate centre_;
    std::list<Listener> listeners_;
    // Deliveries under way: the list is not pruned meanwhile.
    int delivering_ = 0;
};

} // namespace dravik
