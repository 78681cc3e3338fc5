#pragma once

#include "support/async.h"
#include "support/shell_scene.h"

#include <QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik::test {

// Gives `item` the keyboard focus as Tab does and presses Enter: the sheet named `sheet` opens
// with its field `field` reading `text`. Escape then closes it again.
inline void expectEnterOpensSheet(const ShellScene& scene, QQuickItem* item, const char* sheet,
    const char* field, const char* text)
{
    item->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.waitShown(QString::fromLatin1(sheet)));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* shown = scene.shown(QString::fromLatin1(field));
        return shown && shown->property("text").toString() == QString::fromLatin1(text);
    }));
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(scene.waitShown(QString::fromLatin1(sheet), false));
}

} // namespace dravik::test
