/*
 * Walks the UTF-16 units, counting a surrogate pair or a lone unit as one point; text within the
 * limit comes back unchanged.
 */
#include "core/utils/text_length.h"

namespace dravik {

QString cutToCodePoints(const QString& text, std::size_t maxCodePoints)
{
    std::size_t points = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        if (points == maxCodePoints)
            return text.left(at);
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size()
            && text.at(at + 1).isLowSurrogate();
        at += pair ? 2 : 1;
        ++points;
    }
    return text;
}

} // namespace dravik
