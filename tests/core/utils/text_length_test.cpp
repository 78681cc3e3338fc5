#include "core/utils/text_length.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(CutToCodePoints, CountsCodePointsAndNeverSplitsAPair)
{
    const QString face = QString::fromUtf8("😀"); // two UTF-16 units, one code point
    struct Case {
        QString text;
        std::size_t max;
        QString expected;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"abc", 0, ""},
        {"", 3, ""},
        {face + face + face, 2, face + face},
        {"a" + face, 1, "a"},
        {face + "b", 1, face},
        // A lone half counts as one point, as the server counts it.
        {QString(QChar(0xD83D)) + "xy", 2, QString(QChar(0xD83D)) + "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutToCodePoints(c.text, c.max), c.expected)
            << c.text.toStdString() << " / " << c.max;
}

} // namespace
} // namespace dravik
