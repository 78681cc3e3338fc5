#pragma once

#include "core/state/queued_refresh.h"
#include "core/state/state_scope.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>

namespace dravik {

class AppLocalizations;
class Session;

// What every view model shares: it finds its session, follows the session's language, and
// holds its subscriptions to state nodes. Derived classes name it `dravik::SessionViewModel`
// in full: the QML type registrar finds a base of another module only by its full name.
//
// Made by QML, it takes the session of its engine in `classBegin` (Session::require: without
// one the engine reports it, and the view model shows nothing and does nothing); made in
// C++, its constructor taking a `Session&` calls `attach`. Either way `attached` runs once
// the session is known, and the subscriptions made through `watch` and `refreshOn` close
// when the view model goes.
//
//   StatsModel::StatsModel(Session& session, QObject* parent) : StatsModel(parent)
//   {
//       attach(session);
//   }
//   void StatsModel::attached(Session&) { refreshOn(monthExpensesProvider); refresh(); }
class SessionViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit SessionViewModel(QObject* parent = nullptr);
    ~SessionViewModel() override;

    void classBegin() final;
    void componentComplete() override { }

    // The session, or null before `attach` (and for one made without a session).
    Session* session() const;
    // "en" or "ru": the session's language node, English before `attach`.
    QString textLanguage() const { return language_; }
    // The text set of textLanguage().
    const AppLocalizations& texts() const;

    // Recomputes what the view model shows; `refreshOn` queues it.
    virtual void refresh() { }

signals:
    // The interface language changed: every text shown is to be made again.
    void textsChanged();

protected:
    // Follows `session` from now on, then `attached(session)`. Once only.
    void attach(Session& session);
    // The session is known: subscribe and read here.
    virtual void attached(Session& session) { Q_UNUSED(session); }
    // After textsChanged (not for the language found on attach).
    virtual void onLanguageChanged() { }

    // `onChange` after every notified change of `p` (errors included). Only once attached.
    template <NodeDeclaration P> void watch(const P& p, std::function<void()> onChange)
    {
        if (ProviderContainer* c = container())
            scope_.watch(*c, p, std::move(onChange));
    }
    // One `refresh` on the next turn for every notified change of `p` in this turn.
    template <NodeDeclaration P> void refreshOn(const P& p)
    {
        if (ProviderContainer* c = container())
            updates_.watch(*c, p);
    }
    // At the start of `refresh`: a refresh still queued has nothing left to do.
    void markFresh() { updates_.markFresh(); }

    // The session's container, or null before `attach`.
    ProviderContainer* container() const;
    // `read(container)`, or `fallback` without a session or when the read throws.
    template <typename T, typename Read> T readNode(T fallback, Read read) const
    {
        ProviderContainer* c = container();
        return c ? readOr(*c, std::move(fallback), read) : fallback;
    }
    // lastValue of `p`, or `fallback` without a session.
    template <NodeDeclaration P, typename T> T lastOf(const P& p, T fallback) const
    {
        ProviderContainer* c = container();
        return c ? lastValue(*c, p, std::move(fallback)) : fallback;
    }

private:
    void readLanguage();

    QPointer<Session> session_;
    QString language_ = QStringLiteral("en");
    // The subscriptions close when the base goes, after the derived members: nothing a view
    // model's members do while they go notifies a node. A refresh still queued is dropped.
    QueuedRefresh updates_{[this] { refresh(); }};
    StateScope scope_;
};

// A view model's setter of a text property: `member` takes `v` and `signal` is sent, unless
// it held `v` already.
#define DRAVIK_SETTER(Class, name, member, signal)                                                 \
    void Class::name(const QString& v)                                                             \
    {                                                                                              \
        if (member == v)                                                                           \
            return;                                                                                \
        member = v;                                                                                \
        emit signal();                                                                             \
    }

} // namespace dravik
