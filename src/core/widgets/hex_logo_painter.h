#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// Draws the hexagon logo at orbit phase `phase`. It renders into a texture of its own, so
// the orbit redraws only the logo; a repaint is asked for only when the phase changes. With
// `orbiting` it moves the phase itself, from the clock, while it can be seen: about once for
// every device pixel the dots travel, at most 25 times a second.
class HexLogoPainter : public QQuickPaintedItem {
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

    void paint(QPainter* painter) override;

    static constexpr int kFastestStepMs = 40;
    static constexpr int kSlowestStepMs = 80;
    // The orbit's step at the current size and pixel ratio.
    int stepMs() const;

signals:
    void phaseChanged();
    void orbitingChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // The hexagons and the monogram, which do not move, drawn once per size.
    const QImage& still(QSize pixels, qreal ratio);

    qreal phase_ = 0;
    class ShownTimer* orbit_ = nullptr;
    QImage still_;
};

} // namespace dravik
