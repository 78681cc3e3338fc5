#pragma once

// The container's names for the one subscription handle: a `listen` returns a
// `ProviderSubscription`, a `Source` hands out a `SourceSubscription`; both are the
// `Subscription` that store queries return too.

#include "core/utils/subscription.h"

namespace dravik {

using ProviderSubscription = Subscription;
using SourceSubscription = Subscription;

} // namespace dravik
