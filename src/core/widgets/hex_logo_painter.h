#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// Draws the hexagon logo at orbit phase `phase`. It renders into a texture of its own, so
// the orbit redraws only the logo; a repaint is asked for only when the phase changes.
class HexLogoPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    explicit HexLogoPainter(QQuickItem* parent = nullptr);

    qreal phase() const { return phase_; }
    void setPhase(qreal t);

    void paint(QPainter* painter) override;

signals:
    void phaseChanged();

private:
    qreal phase_ = 0;
};

} // namespace dravik
