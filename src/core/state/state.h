#pragma once

// The state container: named nodes declared once as global constants, one container that
// holds their states, and the handle (`Ref`) through which computations and controllers
// reach other nodes.
//
//   inline const auto counterProvider = StateProvider<int>("counterProvider",
//       [](Ref&) { return 0; });
//   inline const auto doubledProvider = Provider<int>("doubledProvider",
//       [](Ref& ref) { return 2 * ref.watch(counterProvider); });
//
//   ProviderContainer c;
//   c.read(doubledProvider);                 // 0, both nodes created now
//   c.controller(counterProvider).set(4);    // doubledProvider is computed again: 8
//
// Kinds: `Provider` (computed), `FutureProvider` (asynchronous computed, a QCoro task),
// `StreamProvider` (subscribes a `Source`), `StateProvider` (mutable), and controller nodes
// `AsyncNotifierProvider` (an `AsyncController`) and `NotifierProvider` (a `Controller`).
// Asynchronous kinds hold an `AsyncValue`.
//
// Rules kept by the container:
// - a node has no state until first read or watched; every node then stays until the
//   container goes, except nodes declared with `Lifetime::autoDispose`, which go as soon as
//   nothing watches or listens to them;
// - a computation's watches are collected anew on each run;
// - watchers are told of a change: for computed nodes when the new value is not equal to
//   the old one; for mutable nodes and plain controllers when it is not the same value
//   (for value types: scalars and shared pointers compare, anything else always counts as
//   new); for asynchronous nodes on every new state except loading to loading;
// - invalidation runs the on-dispose hooks at once; the node is computed again before its
//   next read, and right away when anything watches it;
// - only the newest run of an asynchronous computation sets the state; a controller's own
//   `setState` also supersedes a run still in flight;
// - the error of a computed node is raised again to whoever reads or watches it;
// - disposing the container runs every on-dispose hook, watchers before what they watch.
//
// Everything runs on the thread of the event loop that owns the container. A coroutine that
// keeps its `Ref` (take it by value) may outlive its node: operations on it then raise
// `StateError`, and results it produces are dropped.
//
// Where the parts live: element.h (the graph mechanism), typed_element.h (values, notify
// rules, listeners), ref.h (`Ref`), node_kind.h (what every kind shares), computed_nodes.h
// and controller_nodes.h (the six kinds), container.h (`ProviderContainer`),
// subscription.h (the handle a listen returns), source.h (`Source`), async_value.h.

#include "core/state/async_value.h"
#include "core/state/computed_nodes.h"
#include "core/state/container.h"
#include "core/state/controller_nodes.h"
#include "core/state/element.h"
#include "core/state/node_kind.h"
#include "core/state/ref.h"
#include "core/state/source.h"
#include "core/state/subscription.h"
#include "core/state/typed_element.h"
