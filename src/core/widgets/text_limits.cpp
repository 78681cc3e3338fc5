/*
 * Gives QML the protocol's text lengths as ints, and reports pastes that a capped field will cut
 * short. PasteCut filters its target's events, reads the field's state just before the paste key
 * reaches it and lets the key through. The signal is queued, so cut arrives after the field has
 * handled the key.
 */
#include "core/widgets/text_limits.h"

#include <dravik/protocol/limits.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>

namespace dravik {

int TextLimits::title()
{
    return int(protocol::kMaxTitleChars);
}
int TextLimits::note()
{
    return int(protocol::kMaxNoteChars);
}
int TextLimits::tagName()
{
    return int(protocol::kMaxTagNameChars);
}

PasteCut::~PasteCut()
{
    if (target_)
        target_->removeEventFilter(this);
}

void PasteCut::setTarget(QQuickItem* target)
{
    if (target == target_)
        return;
    if (target_)
        target_->removeEventFilter(this);
    target_ = target;
    if (target_)
        target_->installEventFilter(this);
    emit targetChanged();
}

bool PasteCut::cuts(int length, int selected, int pasted, int maximum)
{
    // A negative maximum means no cap. With a cap of 10, 8 units held and 3 of them selected,
    // pasting 5 gives 10 and fits; pasting 6 gives 11 and is cut.
    return maximum >= 0 && length - selected + pasted > maximum;
}

bool PasteCut::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_ || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Paste))
        return false;
    // The field pastes as it always does; this only tells whether some was lost. It pastes
    // one line, as a single-line field takes it.
    const QString pasted = QGuiApplication::clipboard()->text();
    const int length = target_->property("length").toInt();
    const int selected = target_->property("selectedText").toString().size();
    const int maximum = target_->property("maximumLength").toInt();
    if (cuts(length, selected, int(pasted.size()), maximum))
        QMetaObject::invokeMethod(this, &PasteCut::cut, Qt::QueuedConnection);
    return false;
}

} // namespace dravik
