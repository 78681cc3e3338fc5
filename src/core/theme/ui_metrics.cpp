#include "core/theme/ui_metrics.h"

#include <QQmlEngine>

namespace dravik {

namespace metrics {

bool isWide(double width)
{
    // NaN compares false, so it falls to the narrow layout.
    return width >= wideBreakpoint;
}

} // namespace metrics

namespace {
// Kept on the engine itself, so that one engine's choice never reaches another's.
constexpr char motionProperty[] = "dravikMotion";
} // namespace

Ui* Ui::create(QQmlEngine* engine, QJSEngine*)
{
    const QVariant motion = engine ? engine->property(motionProperty) : QVariant();
    return new Ui(!motion.isValid() || motion.toBool());
}

void Ui::setMotion(bool on)
{
    if (motion_ == on)
        return;
    motion_ = on;
    emit motionChanged();
}

void setMotion(QQmlEngine& engine, bool on)
{
    engine.setProperty(motionProperty, on);
    // Until QML imports Dravik.Theme the type has no id; its instance is made later and reads
    // the engine's property then.
    const int id = qmlTypeId("Dravik.Theme", 1, 0, "Ui");
    if (id < 0)
        return;
    if (auto* ui = engine.singletonInstance<Ui*>(id))
        ui->setMotion(on);
}

} // namespace dravik
