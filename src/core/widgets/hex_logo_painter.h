#pragma once

#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>

class QSGImageNode;

namespace dravik {

// Draws the hexagon logo at orbit phase `phase`: the still hexagons and monogram as one
// texture, and the two dots as small textures of their own. A step of the orbit only moves
// the dots' nodes, in the scene graph's synchronisation, and asks the window for a frame:
// no item is marked changed, so the frame has no item to update and no hover to re-check,
// and only the dots' old and new places are drawn again. With `orbiting` it moves the phase
// itself, from the clock, while it can be seen: about once for every device pixel the dots
// travel, at most 25 times a second.
class HexLogoPainter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(bool orbiting READ orbiting WRITE setOrbiting NOTIFY orbitingChanged)

public:
    explicit HexLogoPainter(QQuickItem* parent = nullptr);

    qreal phase() const { return phase_; }
    void setPhase(qreal t);
    bool orbiting() const;
    void setOrbiting(bool orbiting);

    static constexpr int kFastestStepMs = 40;
    static constexpr int kSlowestStepMs = 80;
    // The orbit's step at the current size and pixel ratio.
    int stepMs() const;

    // Paints the still part of logos of these sides (points) on a worker thread, so that the
    // first frames that show them find it painted.
    static void paintAhead(const QList<qreal>& sides, qreal ratio);

signals:
    void phaseChanged();
    void orbitingChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void releaseResources() override;

private:
    // One amber dot, antialiased, with a transparent pixel around it.
    QImage dot(qreal ratio) const;
    int dotSide(qreal ratio) const;
    QRectF dotRect(int i) const;
    void watchSync(QQuickWindow* window);
    // On the synchronisation (the GUI thread waits): the dots to the current phase.
    void placeDots();
    void forgetNodes();

    qreal phase_ = 0;
    class ShownTimer* orbit_ = nullptr;
    // The scene graph owns these; they are only touched while it synchronises.
    std::array<QSGImageNode*, 2> dots_{};
    qreal dotsRatio_ = 0;
    bool dotsMoved_ = false;
    QMetaObject::Connection syncConnection_;
    QMetaObject::Connection invalidatedConnection_;
};

} // namespace dravik
