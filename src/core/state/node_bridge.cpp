/*
 * Holds a node's latest value, loading flag and error text for QML, and turns stored exceptions
 * into text.
 */
#include "core/state/node_bridge.h"

#include <exception>

namespace dravik {

QString errorText(std::exception_ptr e)
{
    if (!e)
        return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

NodeBridge::NodeBridge(QObject* parent)
    : QObject(parent)
{
}

NodeBridge::~NodeBridge() = default;

void NodeBridge::apply(QVariant value, bool loading, std::exception_ptr error)
{
    value_ = std::move(value);
    loading_ = loading;
    hasError_ = error != nullptr;
    // Qualified because the member getter of the same name hides the free function here.
    errorText_ = dravik::errorText(error);
    // Emitted last, so handlers read all four properties from the same update.
    emit changed();
}

StateScope::StateScope(QObject* parent)
    : QObject(parent)
{
}

StateScope::~StateScope() = default;

void StateScope::clear()
{
    subs_.clear();
}

} // namespace dravik
