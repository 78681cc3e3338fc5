#include "core/theme/ui_metrics.h"

namespace dravik::metrics {

bool isWide(double width)
{
    // NaN compares false, so it falls to the narrow layout.
    return width >= wideBreakpoint;
}

} // namespace dravik::metrics
