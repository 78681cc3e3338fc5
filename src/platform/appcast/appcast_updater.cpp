/*
 * Runs update checks against the feed, by timer or on request, and reports them to listeners and,
 * for interactive checks, to a prompt. Both kinds go through _check, which tells the listeners in
 * a fixed order: started, then failed if something went wrong, then found or not found. A failure
 * is thrown to the caller after the listeners have heard of it. Listeners are held as raw
 * pointers, so each must be removed before it is destroyed.
 */
#include "platform/appcast/appcast_updater.h"

#include "core/utils/clock.h"
#include "platform/appcast/appcast.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <algorithm>

namespace dravik {

AppcastUpdater::AppcastUpdater(Clock& clock, QString installedVersion,
    std::shared_ptr<UpdatePrompt> prompt, Starter start, AppcastLimits limits)
    : clock_(clock)
    , installed_(std::move(installedVersion))
    , prompt_(std::move(prompt))
    , start_(std::move(start))
    , limits_(limits)
    , http_(std::make_unique<QNetworkAccessManager>())
{
}

AppcastUpdater::~AppcastUpdater() = default;

void AppcastUpdater::addListener(UpdateListener* listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AppcastUpdater::removeListener(UpdateListener* listener)
{
    std::erase(listeners_, listener);
}

void AppcastUpdater::setFeedUrl(const QUrl& url)
{
    feed_ = url;
}

void AppcastUpdater::setCheckInterval(std::chrono::seconds interval)
{
    // Dropped first, so an interval of zero or less leaves no timer at all.
    timer_.reset();
    if (interval.count() <= 0)
        return;
    const QPointer<AppcastUpdater> self(this);
    timer_ = clock_.periodic(interval, [self] {
        if (self && self->start_)
            self->start_(self->checkInBackground());
    });
}

void AppcastUpdater::tell(const std::function<void(UpdateListener&)>& event)
{
    // A listener may remove itself while it is told.
    const std::vector<UpdateListener*> listeners = listeners_;
    // Looked up again in the live list: if the first listener removes the second, the second is
    // skipped, not called. One added meanwhile hears the next event.
    for (UpdateListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            event(*l);
}

QCoro::Task<std::optional<UpdateItem>> AppcastUpdater::_check()
{
    const QPointer<AppcastUpdater> self(this);
    tell([](UpdateListener& l) { l.checkStarted(); });
    std::optional<UpdateItem> newest;
    QString failure;
    try {
        QCoro::Task<QByteArray> fetch = fetchAppcast(*http_, feed_, clock_, limits_);
        const QByteArray body = co_await std::move(fetch);
        newest = appcast::newestItem(body);
        // A broken feed raises no exception, so the reason is set here.
        if (!newest)
            failure = QStringLiteral("the update feed cannot be read");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // A null guard means the updater went away during the wait, so its listeners and installed
    // version are out of reach.
    if (!self)
        co_return std::nullopt;
    if (!failure.isEmpty())
        tell([&failure](UpdateListener& l) { l.checkFailed(failure); });
    if (newest && appcast::isNewer(newest->version, installed_)) {
        const UpdateItem item = *newest;
        tell([&item](UpdateListener& l) { l.updateFound(item); });
        co_return item;
    }
    // An unreadable feed or version is no update.
    tell([](UpdateListener& l) { l.updateNotFound(); });
    // Thrown, not returned as nothing, so that checkInteractively does not go on to report the
    // installed version as current.
    if (!failure.isEmpty())
        throw AppcastFetchError(failure.toStdString());
    co_return std::nullopt;
}

QCoro::Task<> AppcastUpdater::checkInBackground()
{
    QCoro::Task<std::optional<UpdateItem>> check = _check();
    co_await std::move(check);
}

QCoro::Task<> AppcastUpdater::checkInteractively()
{
    const QPointer<AppcastUpdater> self(this);
    QCoro::Task<std::optional<UpdateItem>> check = _check();
    const std::optional<UpdateItem> found = co_await std::move(check);
    if (!self || !self->prompt_)
        co_return;
    if (found)
        self->prompt_->showUpdate(*found, self->installed_);
    else
        self->prompt_->showUpToDate(self->installed_);
}

bool openHttpsLink(const QUrl& url, const std::function<bool(const QUrl&)>& open)
{
    // Stricter than the rule for feeds: plain HTTP to localhost is refused here too.
    if (!url.isValid() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        return false;
    return open(url);
}

} // namespace dravik
