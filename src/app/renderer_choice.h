#pragma once

#include <QByteArray>

namespace dravik {

// Whether an OpenGL renderer string names a rasterizer that runs on the CPU (Mesa's llvmpipe
// and softpipe, SwiftShader, Windows' GDI fallback).
bool isSoftwareRasterizer(const QByteArray& glRenderer);

// Where the only OpenGL is a software rasterizer, Qt Quick's own software renderer is chosen
// instead: it repaints only what changed, where OpenGL on the CPU redraws the whole window
// every frame. Call after the application object exists and before the first window; a
// renderer chosen through Qt's own QT_QUICK_BACKEND or QSG_RHI_BACKEND is left alone.
// Returns whether the software renderer was chosen.
bool preferSoftwareRendererOverSoftwareGl();

} // namespace dravik
