#pragma once

// The way QML sees state nodes.
//
// `NodeBridge` exposes one node as properties: `value` (the node's value converted to a
// QVariant; for asynchronous nodes the value rule's data, kept while loading), `loading`,
// `hasError` and `errorText`, all announced by `changed`. A view model (or the code that
// creates a QML view) binds it once and hands it to QML:
//
//   auto* totals = new NodeBridge(viewModel);        // disposed with its parent
//   totals->bind(container, monthTotalsProvider,
//       [](const CurrencyTotals& t) { return QVariant::fromValue(toVariantMap(t)); });
//
// `StateScope` is for view models that expose their own Q_PROPERTYs: it keeps any number
// of node subscriptions and closes them when it goes; the callback typically emits the
// view model's change signals.
//
//   scope->watch(container, todayProvider, [this] { emit todayChanged(); });
//
// Both only listen; they never create or keep nodes beyond their own lifetime, and they
// must be destroyed before the container (parent them to an object the root owns).

#include "core/state/state.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace dravik {

class NodeBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit NodeBridge(QObject* parent = nullptr);
    ~NodeBridge() override;

    // Follows `p` from now on (replacing an earlier binding); `toVariant` converts a value.
    template <NodeDeclaration P, typename Convert>
    void bind(ProviderContainer& c, const P& p, Convert toVariant)
    {
        using V = typename P::Value;
        auto onChange = [this, toVariant](const std::optional<V>&, const V& v) {
            if constexpr (detail::IsAsyncValue<V>::value) {
                const auto& data = v.valueOrNull();
                apply(data ? QVariant(toVariant(*data)) : QVariant(), v.isLoading(), v.error());
            } else {
                apply(QVariant(toVariant(v)), false, nullptr);
            }
        };
        auto onError = [this](std::exception_ptr e) { apply(QVariant(), false, e); };
        sub_ = c.listen(p, onChange, true, onError);
    }

    QVariant value() const { return value_; }
    bool loading() const { return loading_; }
    bool hasError() const { return hasError_; }
    QString errorText() const { return errorText_; }

signals:
    void changed();

private:
    void apply(QVariant value, bool loading, std::exception_ptr error);

    ProviderSubscription sub_;
    QVariant value_;
    bool loading_ = false;
    bool hasError_ = false;
    QString errorText_;
};

class StateScope : public QObject {
    Q_OBJECT

public:
    explicit StateScope(QObject* parent = nullptr);
    ~StateScope() override;

    // Calls `onChange` after every notified change of `p` (errors included).
    template <NodeDeclaration P>
    void watch(ProviderContainer& c, const P& p, std::function<void()> onChange)
    {
        using V = typename P::Value;
        subs_.push_back(c.listen(
            p, [onChange](const std::optional<V>&, const V&) { onChange(); }, false,
            [onChange](std::exception_ptr) { onChange(); }));
    }
    // Closes every subscription.
    void clear();

private:
    std::vector<ProviderSubscription> subs_;
};

// The text of an error held by a node, for showing or diagnostics.
QString errorText(std::exception_ptr e);

} // namespace dravik
