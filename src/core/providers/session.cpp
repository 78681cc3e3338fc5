/*
 * Owns the container of a run: it turns the given services into node overrides, runs background
 * tasks and ties itself to QML engines so that view models can find it. An engine carries the
 * session as a dynamic property, which attach sets, the lookups read and the destructor clears.
 * Shutdown first gives background tasks a limited time to finish and only then disposes the
 * container, because those tasks may still read nodes.
 */
#include "core/providers/session.h"

#include "core/providers/background_work.h"
#include "core/providers/service_nodes.h"

#include <QEventLoop>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QTimer>

namespace dravik {

namespace {

// The engine's own property: the lookup is per engine, never process-wide.
constexpr char kSessionProperty[] = "_dravikSession";

QString typeNameOf(const QObject* object)
{
    // className includes the namespace; the part after the last colon is kept. Without a colon
    // lastIndexOf gives -1, so mid(0) returns the whole name.
    const QString full = QString::fromLatin1(object->metaObject()->className());
    return full.mid(full.lastIndexOf(u':') + 1);
}

} // namespace

Session::Session(SessionServices services, std::vector<Override> overrides, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    // A null service gets no override, so reading its node throws unless `overrides` supplies it.
    // The two folders are overridden even when empty.
    std::vector<Override> all;
    if (services_.clock)
        all.push_back(clockProvider.overrideWithValue(services_.clock));
    if (services_.preferences)
        all.push_back(preferencesProvider.overrideWithValue(services_.preferences));
    if (services_.credentials)
        all.push_back(credentialStoreProvider.overrideWithValue(services_.credentials));
    all.push_back(documentsFolderProvider.overrideWithValue(services_.documentsFolder));
    all.push_back(appDataFolderProvider.overrideWithValue(services_.appDataFolder));
    for (Override& o : overrides)
        all.push_back(std::move(o));
    container_ = std::make_unique<ProviderContainer>(std::move(all));
    background_ = container_->read(backgroundWorkProvider);
}

Session::~Session()
{
    shutdown();
    // An engine may be gone already, which leaves its QPointer null, or may have been attached to
    // another session since, whose property must stay.
    for (const QPointer<QQmlEngine>& engine : engines_)
        if (engine && engine->property(kSessionProperty).value<QObject*>() == this)
            engine->setProperty(kSessionProperty, QVariant());
}

Clock& Session::clock()
{
    return *container_->read(clockProvider);
}

void Session::startBackground(QCoro::Task<> task)
{
    background_->start(std::move(task));
}

void Session::shutdown(std::chrono::milliseconds limit)
{
    if (shutDown_)
        return;
    // Set before waiting: the nested loop delivers events that could call shutdown again, and that
    // call must return at once.
    shutDown_ = true;
    // The tasks move on only through the event loop: their store jobs and network replies
    // come back as events. Input is left alone; the window is gone or going.
    if (background_->running() > 0) {
        // Entered only with tasks running; otherwise no idle signal might come and the loop would
        // last the whole limit. The timer ends the wait if a task hangs.
        QEventLoop loop;
        connect(background_.get(), &BackgroundWork::idle, &loop, &QEventLoop::quit);
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A task still waiting now finds its nodes gone when it resumes (Ref::mounted, QPointer).
    container_->dispose();
}

void Session::attach(QQmlEngine& engine)
{
    engine.setProperty(kSessionProperty, QVariant::fromValue<QObject*>(this));
    engines_.emplace_back(&engine);
}

Session* Session::of(const QJSEngine* engine)
{
    if (!engine)
        return nullptr;
    // A missing property gives a null QObject pointer, and the cast passes it on as null.
    return qobject_cast<Session*>(engine->property(kSessionProperty).value<QObject*>());
}

Session* Session::require(QObject* viewModel)
{
    QQmlEngine* engine = qmlEngine(viewModel);
    if (Session* session = of(engine))
        return session;
    qmlWarning(viewModel) << typeNameOf(viewModel)
                          << " has no session: no session of the run is attached to its engine"
                             " (Session::attach), so it shows nothing and does nothing";
    return nullptr;
}

Session* Session::requireFor(QQmlEngine* engine, const char* typeName)
{
    if (Session* session = of(engine))
        return session;
    // Raises a JavaScript exception in the calling QML code, where `require` only logs a warning.
    // With no engine there is nowhere to raise it, so the caller just gets null.
    if (engine)
        engine->throwError(QStringLiteral("%1 has no session: no session of the run is attached "
                                          "to this engine (Session::attach)")
                               .arg(QLatin1String(typeName)));
    return nullptr;
}

} // namespace dravik
