/*
 * Probes OpenGL through a throwaway context and offscreen surface, and switches Qt Quick to its
 * software renderer if the driver's name shows CPU rendering. When the probe fails at any step,
 * Qt's own choice stays.
 */
#include "app/renderer_choice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace dravik {

bool isSoftwareRasterizer(const QByteArray& glRenderer)
{
    const QByteArray r = glRenderer.toLower();
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swr"})
        if (r.contains(name))
            return true;
    return false;
}

bool preferSoftwareRendererOverSoftwareGl()
{
    // A variable that is set but empty counts as a choice too.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return false;
    QOpenGLContext context;
    if (!context.create())
        return false;
    // A context can be made current only on a surface, and no window exists yet.
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // glGetString may return null, and its text is read while the context is still current.
    const bool software = text && isSoftwareRasterizer(QByteArray(text));
    context.doneCurrent();
    if (software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return software;
}

} // namespace dravik
