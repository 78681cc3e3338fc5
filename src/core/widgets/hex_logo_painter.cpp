/*
 * Draws a hexagon logo with two dots circling its outline, split so that a step of the orbit
 * paints no new picture. The hexagons and monogram go into a picture cached by size and pixel
 * ratio, and updatePaintNode turns it and a small dot picture into image nodes. After that
 * setPhase only raises a flag and asks for a frame, and placeDots moves the dot nodes as that
 * frame synchronises. The node pointers are borrowed from the scene graph, so they are dropped
 * whenever the window, its scene graph or the node tree goes.
 */
#include "core/widgets/hex_logo_painter.h"

#include "core/theme/palette.h"
#include "core/widgets/logo_geometry.h"
#include "core/widgets/shown_timer.h"

#include <QDateTime>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>
#include <QSGTexture>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <map>
#include <tuple>

namespace dravik {

namespace {

QPainterPath polygon(const QPolygonF& designPoints, qreal s)
{
    QPainterPath path;
    for (qsizetype i = 0; i < designPoints.size(); ++i) {
        const QPointF p = designPoints[i] * s;
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    // Closing gives the start point a join like the other corners instead of two loose caps.
    path.closeSubpath();
    return path;
}

QColor withAlpha(QRgb rgb, qreal a)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(a));
    return c;
}

// The hexagons and the monogram, which do not move, for a logo of `size` points.
QImage paintStill(QSizeF size, qreal ratio)
{
    // Rounded up so that no part of a pixel is lost: 33 points at ratio 1.5 are 49.5 pixels, so 50
    // are made.
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, which then takes coordinates in points; that is why s leaves
    // the ratio out.
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Taken from the width alone, as in dotRect, so that the dots run on the outline drawn here.
    const qreal s = size.width() / logo::kDesignSize;

    const QPainterPath inner = polygon(logo::innerHexagon(), s);
    const QPainterPath outer = polygon(logo::outerHexagon(), s);
    painter.fillPath(inner, withAlpha(colors::accent, 0.06));
    painter.strokePath(inner,
        QPen(
            withAlpha(colors::accent, 0.25), 0.75 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(outer,
        QPen(
            QColor::fromRgba(colors::accent), 2.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The monogram "T" kept inside (44, 34)-(76, 86) with its round caps.
    QPen stroke(
        QColor::fromRgba(colors::accent), 6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(stroke);
    painter.drawLine(QPointF(47, 37) * s, QPointF(73, 37) * s);
    painter.drawLine(QPointF(60, 37) * s, QPointF(60, 83) * s);
    painter.end();
    return picture;
}

// Still pictures by size and pixel ratio, kept for the run: a handful of sizes, a few
// kilobytes each, each painted once (the splash alone shows twice on the way in).
QImage still(QSizeF size, qreal ratio)
{
    static QMutex mutex;
    static std::map<std::tuple<qreal, qreal, qreal>, QImage> pictures;
    const auto key = std::make_tuple(size.width(), size.height(), ratio);
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = pictures.find(key); found != pictures.end())
            return found->second;
    }
    // Painted without the lock, so that a slow paint holds up no other thread. Two threads that
    // miss the same key may both paint it; emplace then keeps the first entry and each returns its
    // own equal picture.
    QImage picture = paintStill(size, ratio);
    const QMutexLocker lock(&mutex);
    pictures.emplace(key, picture);
    return picture;
}

} // namespace

// Fills the cache that updatePaintNode reads. The key is exact, so this helps only square logos of
// these very sides at this very ratio. The lambda holds copies because it may run after the caller
// has returned.
void HexLogoPainter::paintAhead(const QList<qreal>& sides, qreal ratio)
{
    QThreadPool::globalInstance()->start([sides, ratio] {
        for (const qreal side : sides)
            still(QSizeF(side, side), ratio);
    });
}

HexLogoPainter::HexLogoPainter(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // A parent that is already in a window sets this item's window inside QQuickItem's
    // constructor, where the virtual itemChange does not reach this class yet.
    if (window())
        watchSync(window());
}

bool HexLogoPainter::orbiting() const
{
    return orbit_ && orbit_->running();
}

void HexLogoPainter::setOrbiting(bool orbiting)
{
    if (orbiting == this->orbiting())
        return;
    // Made on the first start only: until then orbiting() is false, so switching off a logo that
    // never orbited has already returned.
    if (!orbit_) {
        orbit_ = new ShownTimer(this);
        orbit_->setObjectName(QStringLiteral("logoOrbit"));
        orbit_->setInterval(stepMs());
        // The phase is read from the clock, not counted in ticks: 8750 ms gives 1750 / 7000 =
        // 0.25. Late ticks do not slow the orbit, and several logos stay in step.
        connect(orbit_, &ShownTimer::triggered, this,
            [this] { setPhase(qreal(QDateTime::currentMSecsSinceEpoch() % 7000) / 7000); });
    }
    orbit_->setRunning(orbiting);
    emit orbitingChanged();
}

int HexLogoPainter::stepMs() const
{
    // The dots go round the outline once every 7 s: about one step for each device pixel
    // they travel, in whole multiples of the fastest step so that other items stepped at that
    // rate (an empty list's breathing icon) are drawn in the same frames.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal pixelsPerOrbit = logo::outlineLength() * width() / logo::kDesignSize * ratio;
    if (pixelsPerOrbit <= 0)
        return kFastestStepMs;
    // An orbit of 100 pixels gives 7000 / 100 / 40 = 1.75, rounded to 2 steps or 80 ms. One of 400
    // pixels gives 0.44, rounded to 0, which the clamp lifts to 40 ms.
    const int steps = qRound(7000 / pixelsPerOrbit / kFastestStepMs);
    return std::clamp(steps * kFastestStepMs, kFastestStepMs, kSlowestStepMs);
}

void HexLogoPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The step depends on the width only, while the still picture depends on both sides: a new
    // height alone rebuilds the nodes and leaves the timer as it is.
    if (orbit_ && newGeometry.width() != oldGeometry.width())
        orbit_->setInterval(stepMs());
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void HexLogoPainter::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The nodes belong to the scene graph of the window being left. The new window may be
        // null, and then nothing is watched.
        forgetNodes();
        watchSync(value.window);
    }
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    if (orbit_ && (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged))
        orbit_->setInterval(stepMs());
}

void HexLogoPainter::watchSync(QQuickWindow* window)
{
    disconnect(syncConnection_);
    disconnect(invalidatedConnection_);
    if (!window)
        return;
    // Direct: a threaded render loop synchronises on its own thread, the GUI thread waiting.
    syncConnection_ = connect(window, &QQuickWindow::beforeSynchronizing, this,
        &HexLogoPainter::placeDots, Qt::DirectConnection);
    invalidatedConnection_ = connect(window, &QQuickWindow::sceneGraphInvalidated, this,
        &HexLogoPainter::forgetNodes, Qt::DirectConnection);
}

void HexLogoPainter::releaseResources()
{
    forgetNodes();
}

void HexLogoPainter::forgetNodes()
{
    // Clears the pointers without deleting, as the nodes are not owned here. Until updatePaintNode
    // fills them again, placeDots does nothing and setPhase falls back to a full update.
    dots_ = {};
}

void HexLogoPainter::setPhase(qreal t)
{
    if (t == phase_)
        return;
    phase_ = t;
    emit phaseChanged();
    if (dots_[0] && window()) {
        dotsMoved_ = true;
        window()->update();
    } else {
        update();
    }
}

QRectF HexLogoPainter::dotRect(int i) const
{
    const qreal s = width() / logo::kDesignSize;
    const auto dot = logo::orbitDots(phase_)[std::size_t(i)];
    if (!dot || s <= 0 || dotsRatio_ <= 0)
        return {};
    // The dot's image: its 3 design units of radius and a transparent pixel around.
    const qreal half = dotSide(dotsRatio_) / (2 * dotsRatio_);
    return {*dot * s - QPointF(half, half), QSizeF(2 * half, 2 * half)};
}

void HexLogoPainter::placeDots()
{
    if (!dotsMoved_ || !dots_[0])
        return;
    // Frames asked for by other items synchronise too; the flag keeps them from touching the dots.
    dotsMoved_ = false;
    for (int i = 0; i < 2; ++i)
        dots_[std::size_t(i)]->setRect(dotRect(i));
}

QSGNode* HexLogoPainter::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // Made again only when the size, the pixel ratio or the window changes; the orbit's
    // steps move the dots in placeDots.
    delete old;
    forgetNodes();
    QQuickWindow* w = window();
    const qreal s = width() / logo::kDesignSize;
    if (!w || s <= 0)
        return nullptr;
    const qreal ratio = w->effectiveDevicePixelRatio();
    auto* root = new QSGNode;
    auto image = [w, root](const QImage& picture, const QRectF& rect) {
        QSGImageNode* node = w->createImageNode();
        node->setTexture(w->createTextureFromImage(picture));
        // The node deletes its texture with itself, so a rebuild leaves none behind.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        node->setRect(rect);
        root->appendChildNode(node);
        return node;
    };
    image(still(size(), ratio), QRectF(0, 0, width(), height()));
    // Must come before dotRect, which returns an empty rectangle while the ratio is 0. The dots
    // are appended after the still picture and so lie on top of it.
    dotsRatio_ = ratio;
    const QImage amber = dot(ratio);
    for (int i = 0; i < 2; ++i)
        dots_[std::size_t(i)] = image(amber, dotRect(i));
    dotsMoved_ = false;
    return root;
}

int HexLogoPainter::dotSide(qreal ratio) const
{
    return qCeil(6 * width() / logo::kDesignSize * ratio) + 2;
}

QImage HexLogoPainter::dot(qreal ratio) const
{
    const qreal s = width() / logo::kDesignSize;
    // In pixels, unlike paintStill, because this picture is given no pixel ratio.
    const qreal radius = 3 * s * ratio;
    const int side = dotSide(ratio);
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colors::amber));
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
    painter.end();
    return picture;
}

} // namespace dravik
