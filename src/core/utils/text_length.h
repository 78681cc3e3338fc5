#pragma once

#include <QString>

#include <cstddef>

namespace dravik {

// `text` cut to at most `maxCodePoints` Unicode code points (the sync server's measure of a
// length), never between the two halves of a surrogate pair.
QString cutToCodePoints(const QString& text, std::size_t maxCodePoints);

} // namespace dravik
