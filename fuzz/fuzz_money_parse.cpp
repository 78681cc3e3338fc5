// Money::parse on any text: never negative, and whatever it accepts reads back the same
// from its own plain form.
#include "core/utils/money.h"

#include <cstdint>
#include <cstdlib>

using namespace dravik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<std::int64_t> minor = Money::parse(text);
    if (!minor)
        return 0;
    if (*minor < 0)
        std::abort();
    const QString plain
        = QStringLiteral("%1.%2").arg(*minor / 100).arg(*minor % 100, 2, 10, QLatin1Char('0'));
    const std::optional<std::int64_t> again = Money::parse(plain);
    // The parse goes through a double: near 2^53 minor units it may be a unit off; below
    // ten trillion whole units it must agree exactly.
    if (*minor < 1'000'000'000'000'000 && again != minor)
        std::abort();
    return 0;
}
