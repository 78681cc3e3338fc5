/*
 * Checks isSoftwareRasterizer against the renderer strings of CPU rasterizers, of graphics cards
 * and an empty one, which counts as hardware.
 */
#include "app/renderer_choice.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(RendererChoice, OnlyRasterizersOnTheCpuCountAsSoftware)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    // Mentioning LLVM must not decide it: the AMD string carries "LLVM 15.0.6" just as the
    // llvmpipe one does, yet expects false.
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
             Case{"softpipe", true},
             Case{"Google SwiftShader", true},
             Case{"GDI Generic Software Rasterizer", true},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
             Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
             Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
             Case{"", false},
         }) {
        EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
    }
}

} // namespace
} // namespace dravik
