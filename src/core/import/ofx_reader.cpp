#include "core/import/ofx_reader.h"

#include "core/import/fields.h"
#include "core/import/row_text.h"

#include <libofx/libofx.h>

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

namespace dravik::import {

bool looksLikeOfx(const QByteArray& head)
{
    return head.contains("OFXHEADER") || head.contains("<OFX>") || head.contains("<?OFX");
}

namespace {

struct Collect {
    QList<PlannedRow> rows;
    int number = 0;
    bool statement = false;
};

QString text(const char* s)
{
    // OFX 1.x files are often in a single-byte encoding; libofx hands the bytes on.
    const QByteArray b(s);
    const QString utf8 = QString::fromUtf8(b);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(b) : utf8;
}

int onTransaction(const OfxTransactionData data, void* out)
{
    auto* c = static_cast<Collect*>(out);
    PlannedRow p;
    p.line = ++c->number;
    p.title = importedText(data.name_valid ? text(data.name) : QString(), TextKind::title, false);
    p.note = importedText(data.memo_valid ? text(data.memo) : QString(), TextKind::note, false);
    QString currency;
    if (data.currency_valid)
        currency = text(data.currency);
    else if (data.account_ptr && data.account_ptr->currency_valid)
        currency = text(data.account_ptr->currency);
    p.currency = currencyOf(currency).value_or(QStringLiteral("RUB"));
    if (!data.date_posted_valid) {
        p.problem = RowProblem::badDate;
    } else {
        p.spentOn = QDateTime::fromSecsSinceEpoch(data.date_posted)
                        .date()
                        .toString(QStringLiteral("yyyy-MM-dd"));
        std::optional<std::int64_t> minor;
        // Cents from the double libofx gives, rounded: 12.34 is 12.339999... in binary.
        if (data.amount_valid && std::isfinite(data.amount) && std::fabs(data.amount) < 9.0e16)
            minor = std::llround(data.amount * 100.0);
        p.problem = classifyAmount(minor, SignRule::outflowsNegative, p.amountMinor);
    }
    p.included = p.problem == RowProblem::none;
    c->rows.append(std::move(p));
    return 0;
}

int onStatement(const OfxStatementData, void* out)
{
    static_cast<Collect*>(out)->statement = true;
    return 0;
}

} // namespace

QList<PlannedRow> readOfx(const QString& path)
{
    // libofx keeps its message switches and parser state in globals.
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = 0;
    ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = 0;
    ofx_ERROR_msg = 0;
    Collect collect;
    std::unique_ptr<void, decltype(&libofx_free_context)> ctx(
        libofx_get_new_context(), &libofx_free_context);
    ofx_set_transaction_cb(ctx.get(), onTransaction, &collect);
    ofx_set_statement_cb(ctx.get(), onStatement, &collect);
    const QByteArray file = QFile::encodeName(path);
    libofx_proc_file(ctx.get(), file.constData(), AUTODETECT);
    if (!collect.statement && collect.rows.isEmpty())
        throw FileError(FileProblem::unreadable, "no OFX statement in the file");
    return collect.rows;
}

} // namespace dravik::import
