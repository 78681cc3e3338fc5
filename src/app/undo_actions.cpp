/*
 * Joins the run's shared UndoHistory to QML. The history's signals are passed on as this object's
 * own, canUndo and canRedo ask it directly, and undo and redo hand its coroutines to the session
 * as background work.
 */
#include "app/undo_actions.h"

#include "core/providers/session.h"
#include "core/providers/undo_history.h"

#include <QKeySequence>

namespace dravik {

namespace {

// A platform may bind several sequences to one action, or none; the list then has several texts,
// or is empty.
QVariantList keysOf(QKeySequence::StandardKey key)
{
    QVariantList out;
    for (const QKeySequence& k : QKeySequence::keyBindings(key))
        out.append(k.toString(QKeySequence::PortableText));
    return out;
}

// Drops the step's Outcome, giving the plain task that startBackground is handed.
QCoro::Task<> settle(QCoro::Task<UndoHistory::Outcome> step)
{
    co_await std::move(step);
}

} // namespace

UndoActions* UndoActions::create(QQmlEngine* engine, QJSEngine*)
{
    Session* session = Session::requireFor(engine, "UndoActions");
    return session ? new UndoActions(*session) : nullptr;
}

UndoActions::UndoActions(Session& session, QObject* parent)
    : SessionViewModel(parent)
    , history_(session.container().read(undoHistoryProvider))
{
    attach(session);
    connect(history_.get(), &UndoHistory::changed, this, &UndoActions::changed);
    connect(history_.get(), &UndoHistory::refused, this, &UndoActions::refused);
    // Translated case by case, not cast: QML relies on this class's own numbers, which start at 1,
    // and `none` emits nothing.
    connect(history_.get(), &UndoHistory::noticed, this, [this](UndoHistory::Notice n) {
        switch (n) {
        case UndoHistory::Notice::expenseDeleted:
            emit noticed(ExpenseDeleted);
            break;
        case UndoHistory::Notice::paymentDeleted:
            emit noticed(PaymentDeleted);
            break;
        case UndoHistory::Notice::planDeleted:
            emit noticed(PlanDeleted);
            break;
        case UndoHistory::Notice::purchaseRecorded:
            emit noticed(PurchaseRecorded);
            break;
        case UndoHistory::Notice::none:
            break;
        }
    });
}

bool UndoActions::canUndo() const
{
    return history_->canUndo();
}

bool UndoActions::canRedo() const
{
    return history_->canRedo();
}

QVariantList UndoActions::undoKeys()
{
    return keysOf(QKeySequence::Undo);
}

QVariantList UndoActions::redoKeys()
{
    return keysOf(QKeySequence::Redo);
}

void UndoActions::undo()
{
    // The step is started only while there is a session to own the running task.
    if (session())
        session()->startBackground(settle(history_->undo()));
}

void UndoActions::redo()
{
    if (session())
        session()->startBackground(settle(history_->redo()));
}

} // namespace dravik
