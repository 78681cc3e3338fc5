/*
 * Releases its subscriptions together, on clear() or when the scope is destroyed.
 */
#include "core/state/state_scope.h"

namespace dravik {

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
