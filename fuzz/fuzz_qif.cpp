// Any text through the import's QIF reader and planner: nothing may crash, and every row it
// would store is storable (a real day, a positive amount, a title).
#include "core/import/fields.h"
#include "core/import/qif_reader.h"

#include <QDate>

#include <cstdint>
#include <cstdlib>

using namespace dravik::import;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QifRecord> records = readQif(text);
    for (const PlannedRow& r : planQif(records, sniffQif(records))) {
        if (r.problem != RowProblem::none)
            continue;
        if (!QDate::fromString(r.spentOn, QStringLiteral("yyyy-MM-dd")).isValid()
            || r.amountMinor <= 0 || r.title.isEmpty())
            std::abort();
    }
    return 0;
}
