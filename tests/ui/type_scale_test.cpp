/*
 * Checks that text at fractional pixel sizes is measured in proportion, and that the bundled fonts
 * are really the ones used. The size arithmetic and the font faces are tested directly in C++. The
 * QML text items are tested by building a small scene and comparing implicit widths.
 */
#include "app/app_session.h"
#include "core/theme/typography.h"

#include <QFontDatabase>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace dravik {
namespace {

TEST(TypeScale, SizesBetweenWholePixelsAreLaidOutAtAWholeMultiple)
{
    // A whole size stays as it is, and a fractional one is multiplied by four: 13.5 gives 54 and
    // 11.25 gives 45. Zero and NaN give 1, since a font's pixel size must be above zero.
    const std::pair<double, int> cases[] = {
        {13, 13},
        {13.5, 54},
        {12.5, 50},
        {10.5, 42},
        {14.5, 58},
        {11.25, 45},
        {0, 1},
        {std::nan(""), 1},
    };
    for (auto [size, laidOut] : cases)
        EXPECT_EQ(AppType::layoutPixelSize(size), laidOut) << size;
    EXPECT_EQ(AppType::atLayoutSize(AppType::text(13.5, 600), 13.5).pixelSize(), 54);
    EXPECT_EQ(AppType::atLayoutSize(AppType::text(13.5, 600), 13.5).weight(), 600);
}

TEST(TypeScale, EveryBundledFaceIsRegisteredAndDrawsItsOwnGlyphs)
{
    ASSERT_TRUE(loadBundledFonts());
    const std::pair<const char*, int> faces[] = {
        {kTextFamily, 400},
        {kTextFamily, 500},
        {kTextFamily, 600},
        {kTextFamily, 700},
        {kTextFamily, 800},
        {kAmountFamily, 800},
        {kDisplayFamily, 600},
    };
    for (auto [family, weight] : faces) {
        const QString name = QString::fromLatin1(family);
        EXPECT_TRUE(QFontDatabase::hasFamily(name)) << family;
        QFont font(name);
        font.setPixelSize(20);
        font.setWeight(QFont::Weight(weight));
        // The face the text engine picks is the bundled one at this weight, and its outlines
        // come out of the registered bytes.
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid()) << family << " " << weight;
        // Qt silently substitutes another family when the requested one is not found, so the
        // resolved name and weight are compared too.
        EXPECT_EQ(raw.familyName(), name);
        EXPECT_EQ(raw.weight(), weight) << family;
        const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("W"));
        ASSERT_EQ(glyphs.size(), 1);
        // Glyph index 0 is the font's missing-character glyph.
        EXPECT_NE(glyphs[0], 0u) << family << " " << weight;
        EXPECT_FALSE(raw.pathForGlyph(glyphs[0]).isEmpty()) << family << " " << weight;
    }
}

// The implicit widths of QML items, each given with its size and face, all showing the
// same line.
QList<double> widths(const QStringList& items)
{
    loadBundledFonts();
    // Declared before the component and the root so that it is destroyed after both.
    QQmlEngine engine;
    setupEngine(engine);
    const QString qml = QStringLiteral(
        "import QtQuick\nimport Dravik.Theme\nimport Dravik.Widgets\n"
        "Column {\n readonly property string line: 'Coffee beans and a taxi home 1 234,50'\n"
        "%1\n}\n")
                            .arg(items.join(u'\n'));
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/type_scale_test.qml")));
    std::unique_ptr<QObject> root(component.create());
    // A function that returns a value cannot use ASSERT_TRUE. On failure the list stays empty, and
    // the callers' size checks stop the test.
    EXPECT_TRUE(root) << component.errorString().toStdString();
    QList<double> out;
    if (root)
        for (QQuickItem* item : qobject_cast<QQuickItem*>(root.get())->childItems())
            out << item->implicitWidth();
    return out;
}

TEST(TypeScale, HalfPixelSizesMeasureHalfwayBetweenTheirNeighbours)
{
    // Each string leaves its brace open; the size, the text and the closing brace are added below.
    for (const char* element : {"ScaledText { weight: 600;", "AmountText {"}) {
        QStringList items;
        for (const char* size : {"13", "13.5", "14"})
            items << QStringLiteral("%1 size: %2; text: line }").arg(element, size);
        const QList<double> w = widths(items);
        ASSERT_EQ(w.size(), 3) << element;
        EXPECT_LT(w[0], w[1]) << element;
        EXPECT_LT(w[1], w[2]) << element;
        // The tolerance is a fifth of the gap between the neighbours: for widths 260 and 280,
        // anything from 266 to 274 passes. Rounding 13.5 to 13 or 14 would land on a neighbour's
        // width and fail.
        EXPECT_NEAR(w[1], (w[0] + w[2]) / 2, (w[2] - w[0]) * 0.2) << element;
    }
}

TEST(TypeScale, WholeSizesMeasureAsAPlainTextOfThatSize)
{
    // Items come in pairs, the custom element first and then a plain Text with the matching font,
    // so 0 is compared with 1 and 2 with 3.
    const QList<double> w = widths({
        "ScaledText { size: 12; weight: 600; text: line }",
        "Text { font: AppType.text(12, 600); text: line }",
        "AmountText { size: 15; text: line }",
        "Text { font: AppType.amount(15); text: line }",
    });
    ASSERT_EQ(w.size(), 4);
    EXPECT_DOUBLE_EQ(w[0], w[1]);
    EXPECT_DOUBLE_EQ(w[2], w[3]);
}

} // namespace
} // namespace dravik
