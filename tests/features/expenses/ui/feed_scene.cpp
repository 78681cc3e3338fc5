/*
 * Builds a session over fake services, seeds its store and then opens the shell window on it; the
 * lookups search the window's objects by name.
 */
#include "feed_scene.h"

#include "support/async.h"

namespace dravik::test {

FeedScene::FeedScene(int width, int height, std::shared_ptr<Clock> clock)
    : services_(std::move(clock))
{
    session_ = std::make_unique<Session>(services_.services());
    db_ = session_->container().read(dbProvider);
    await(db_->seedIfEmpty());
    openShell(*session_, QSize(width, height));
}

FeedScene::~FeedScene()
{
    // The window goes first, while the session it shows is still alive; the store handle is
    // dropped before the session.
    closeWindow();
    db_.reset();
    session_.reset();
}

QList<QObject*> FeedScene::findAll(const QString& name) const
{
    QList<QObject*> out;
    for (QObject* o : all())
        if (o->objectName() == name)
            out.append(o);
    return out;
}

QObject* FeedScene::find(const QString& name, const char* key, const QVariant& value) const
{
    for (QObject* o : findAll(name))
        if (!key || o->property(key) == value)
            return o;
    return nullptr;
}

} // namespace dravik::test
