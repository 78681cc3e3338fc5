#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// Draws the hexagon logo at orbit phase `phase`. It renders into a texture of its own, so
// the orbit redraws only the logo; a repaint is asked for only when the phase changes. With
// `orbiting` it moves the phase itself, from the clock, 25 times a second while it can be seen.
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

signals:
    void phaseChanged();
    void orbitingChanged();

private:
    // The hexagons and the monogram, which do not move, drawn once per size.
    const QImage& still(QSize pixels, qreal ratio);

    qreal phase_ = 0;
    class ShownTimer* orbit_ = nullptr;
    QImage still_;
};

} // namespace dravik
