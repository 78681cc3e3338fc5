// Any bytes through the import's CSV path: the encoding guess, the decode, the guesses about
// the file's shape and the rows planned from them. Nothing may crash, and every row it would
// store must be storable: a real day, a positive amount, three letters of currency, a title.
#include "core/import/csv_table.h"
#include "core/import/fields.h"
#include "core/import/text_file.h"

#include <dravik/protocol/limits.h>

#include <QDate>

#include <cstdint>
#include <cstdlib>

using namespace dravik::import;

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QString encoding = detectEncoding(bytes);
        const QString text = decode(bytes, encoding);
        const CsvSettings settings = sniffCsv(text, encoding);
        const QList<QStringList> rows = readCsv(text, settings.delimiter);
        for (const PlannedRow& r : planCsv(rows, settings)) {
            if (r.problem != RowProblem::none)
                continue;
            require(QDate::fromString(r.spentOn, QStringLiteral("yyyy-MM-dd")).isValid());
            require(r.amountMinor > 0);
            require(r.currency.size() == 3);
            require(!r.title.isEmpty());
            require(std::size_t(r.title.size()) <= 2 * dravik::protocol::kMaxTitleChars);
        }
    } catch (const FileError&) {
        // A refused file is a fine answer.
    }
    return 0;
}
