#include "app/renderer_choice.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef DRAVIK_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace dravik {

namespace {

// On X11, Mesa draws on the GPU only through the server's DRI3 or DRI2, and NVIDIA's driver
// through its own extension; a server with GLX but none of them (Xvfb, Xvnc) leaves OpenGL to
// the CPU. Asking the server spares loading the GL driver (LLVM with it, some 70 MiB resident
// for the life of the process) only to read the renderer's name.
bool x11OpenGlIsSoftware()
{
#ifdef DRAVIK_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const char* const names[] = {"GLX", "DRI3", "DRI2", "NV-GLX"};
    xcb_query_extension_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_query_extension(connection, uint16_t(std::strlen(names[i])), names[i]);
    bool present[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (auto* reply = xcb_query_extension_reply(connection, cookies[i], nullptr)) {
            present[i] = reply->present;
            std::free(reply);
        }
    }
    return present[0] && !present[1] && !present[2] && !present[3];
#else
    return false;
#endif
}

} // namespace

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
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")
        || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return false;
    if (x11OpenGlIsSoftware()) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const bool software = text && isSoftwareRasterizer(QByteArray(text));
    context.doneCurrent();
    if (software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return software;
}

} // namespace dravik
