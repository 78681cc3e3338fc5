/*
 * Rules shared by the file readers: imported text is tidied and cut to the protocol's limits, and
 * a signed amount becomes either a positive spent sum or the reason its row is left out.
 */
#include "core/import/row_text.h"

#include <dravik/protocol/limits.h>

namespace dravik::import {

namespace {

bool formulaStart(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Cut at a length in code points without splitting a surrogate pair.
QString cut(const QString& text, std::size_t maxChars)
{
    std::size_t points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair counts once, at its high half, so the cut falls before a whole character: "a😀b"
        // cut at 2 keeps "a😀".
        if (text[i].isLowSurrogate())
            continue;
        if (++points > maxChars)
            return text.left(i);
    }
    return text;
}

} // namespace

QString importedText(const QString& cellText, TextKind kind, bool ownExport)
{
    QString t = kind == TextKind::title ? cellText.simplified() : cellText.trimmed();
    // "'-5" becomes "-5", while "'tis" keeps its apostrophe.
    if (ownExport && t.size() > 1 && t.front() == u'\'' && formulaStart(t[1]))
        t.remove(0, 1);
    if (kind == TextKind::title) {
        t = cut(t, dravik::protocol::kMaxTitleChars);
        return t.isEmpty() ? QStringLiteral("—") : t;
    }
    return cut(t, dravik::protocol::kMaxNoteChars);
}

RowProblem classifyAmount(
    std::optional<std::int64_t> amount, SignRule rule, std::int64_t& spentMinor)
{
    if (!amount)
        return RowProblem::badAmount;
    const std::int64_t v = *amount;
    const bool spent = rule == SignRule::outflowsPositive ? v > 0 : v < 0;
    // Tested before the sign, or zero would pass for an inflow.
    if (v == 0)
        return RowProblem::noAmount;
    if (!spent)
        return RowProblem::inflow;
    spentMinor = v < 0 ? -v : v;
    return RowProblem::none;
}

} // namespace dravik::import
