#pragma once

#include <QQuickImageProvider>

namespace dravik {

// Serves the bundled rounded icons tinted in one colour: "image://icons/<name>?<#AARRGGBB>".
class IconProvider : public QQuickImageProvider {
public:
    IconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace dravik
