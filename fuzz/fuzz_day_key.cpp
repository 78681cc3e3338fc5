// Day keys on any text: a key that parses is a real day that prints back as a key of the
// same day, and the synced form accepts exactly the keys that print back unchanged.
#include "core/sync/sync_rows.h"
#include "core/utils/dates.h"

#include <cstdint>
#include <cstdlib>

using namespace dravik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QDate> day = Dates::parseDay(text);
    const bool synced = isSyncDayKey(text);
    if (!day) {
        if (synced)
            std::abort();
        return 0;
    }
    if (!day->isValid() || Dates::parseDay(Dates::key(*day)) != day)
        std::abort();
    if (synced != (text.size() == 10 && Dates::key(*day) == text))
        std::abort();
    return 0;
}
