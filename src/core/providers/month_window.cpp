#include "core/providers/month_window.h"

#include "core/utils/dates.h"

#include <algorithm>

namespace dravik {

namespace {

// The rows of `from`..`to` out of a window's rows, which run from the latest day down.
QList<Expense> slice(const QList<Expense>& rows, const QString& from, const QString& to)
{
    const auto begin = std::partition_point(
        rows.begin(), rows.end(), [&](const Expense& e) { return e.spentOn > to; });
    const auto end = std::partition_point(
        begin, rows.end(), [&](const Expense& e) { return e.spentOn >= from; });
    return QList<Expense>(begin, end);
}

bool covers(
    const std::optional<std::pair<QString, QString>>& range, const QString& from, const QString& to)
{
    return range && range->first <= from && to <= range->second;
}

} // namespace

MonthWindow::MonthWindow(std::shared_ptr<AppDatabase> db)
    : db_(std::move(db))
{
}

MonthWindow::~MonthWindow() = default;

std::optional<std::pair<QString, QString>> MonthWindow::readRange() const
{
    if (next_)
        return std::pair(next_->from, next_->to);
    if (shown_)
        return std::pair(shown_->from, shown_->to);
    return std::nullopt;
}

Source<QList<Expense>> MonthWindow::month(QDate day)
{
    const QDate first(day.year(), day.month(), 1);
    std::weak_ptr<MonthWindow> weak = weak_from_this();
    return Source<QList<Expense>>([weak, first](Source<QList<Expense>>::DataFn onData,
                                      Source<QList<Expense>>::ErrorFn onError) {
        auto self = weak.lock();
        if (!self)
            return SourceSubscription();
        if (self->delivering_ == 0)
            self->listeners_.remove_if([](const Listener& l) { return !l.active; });
        self->listeners_.push_back(
            Listener{Dates::key(first), Dates::key(first.addMonths(1).addDays(-1)),
                std::move(onData), std::move(onError), std::nullopt, true});
        Listener* listener = &self->listeners_.back();
        self->centreOn(first);
        self->serve(*listener);
        return SourceSubscription([weak, listener] {
            if (auto window = weak.lock())
                window->remove(listener);
        });
    });
}

void MonthWindow::centreOn(QDate first)
{
    centre_ = first;
    const QString monthFrom = Dates::key(first);
    const QString monthTo = Dates::key(first.addMonths(1).addDays(-1));
    QString from = Dates::key(first.addMonths(-1));
    QString to = Dates::key(first.addMonths(2).addDays(-1));
    const Window* wanted = next_ ? &*next_ : shown_ ? &*shown_ : nullptr;
    if (wanted && wanted->from == from && wanted->to == to)
        return;
    // A month no window holds is read alone first, so that its rows come as soon as they
    // would without neighbours; the window around it is read next.
    const auto holds = [&](const std::optional<Window>& w) {
        return w && w->from <= monthFrom && monthTo <= w->to;
    };
    if (wanted && !wanted->rows && wanted->from == monthFrom && wanted->to == monthTo)
        return; // the month alone is on its way, and its window after it
    if (!holds(shown_) && !holds(next_)) {
        from = monthFrom;
        to = monthTo;
    }
    // A window asked for and not yet read is not needed any more.
    next_.reset();
    Window& window = shown_ ? next_.emplace() : shown_.emplace();
    window.from = from;
    window.to = to;
    window.generation = ++generations_;
    std::weak_ptr<MonthWindow> weak = weak_from_this();
    const std::uint64_t generation = window.generation;
    window.subscription = db_->watchExpensesBetween(from, to).subscribe(
        [weak, generation](const QList<Expense>& rows) {
            if (auto self = weak.lock())
                self->onRows(generation, rows);
        },
        [weak, generation](std::exception_ptr error) {
            if (auto self = weak.lock())
                self->onError(generation, error);
        });
}

void MonthWindow::onRows(std::uint64_t generation, const QList<Expense>& rows)
{
    if (next_ && next_->generation == generation) {
        // The new window takes over; the one it replaces stops at once.
        shown_ = std::move(next_);
        next_.reset();
    } else if (!shown_ || shown_->generation != generation) {
        return;
    }
    const bool first = !shown_->rows;
    shown_->rows = rows;
    // Ended subscriptions stay in the list, inactive, until the next subscribe: a subscriber
    // may end one or start another from within its delivery.
    ++delivering_;
    for (Listener& listener : listeners_)
        serve(listener);
    --delivering_;
    // A month read alone: now its neighbours.
    if (first && centre_.isValid())
        centreOn(centre_);
}

void MonthWindow::onError(std::uint64_t generation, std::exception_ptr error)
{
    const Window* window = next_ && next_->generation == generation ? &*next_
        : shown_ && shown_->generation == generation                ? &*shown_
                                                                    : nullptr;
    if (!window)
        return;
    const std::pair<QString, QString> range(window->from, window->to);
    ++delivering_;
    for (Listener& listener : listeners_)
        if (listener.active && covers(range, listener.from, listener.to) && listener.onError) {
            auto onError = listener.onError;
            onError(error);
        }
    --delivering_;
}

void MonthWindow::serve(Listener& listener)
{
    if (!listener.active || !shown_ || !shown_->rows)
        return;
    if (!covers(std::pair(shown_->from, shown_->to), listener.from, listener.to))
        return;
    QList<Expense> rows = slice(*shown_->rows, listener.from, listener.to);
    if (listener.last && *listener.last == rows)
        return;
    listener.last = rows;
    // A copy: the subscriber may end its subscription from within.
    auto onData = listener.onData;
    onData(std::move(rows));
}

void MonthWindow::remove(Listener* listener)
{
    // The window stays live without subscribers: a stream node ends its subscription before
    // it subscribes again for the next month, which must find the rows already read.
    listener->active = false;
    listener->onData = nullptr;
    listener->onError = nullptr;
}

} // namespace dravik
