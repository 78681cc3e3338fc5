/*
 * Drives the whole application window with synthetic keys, clicks and platform events, and checks
 * what it shows or records: the layout around the 720 breakpoint, shortcuts, the quick-add sheet,
 * the entry gate, the start-up work, languages and the Settings page. The fixture fixes the system
 * language first, then each test builds its own Scene, acts on it and polls with waitUntil,
 * because effects may arrive in later turns of the event loop. Where nothing may happen, the tests
 * call settle() first, so that a late effect would still be caught.
 */
#include "scene.h"

#include "app/tallo_app_state.h"
#include "core/providers/app_entry_controller.h"
#include "core/providers/locale_controller.h"
#include "core/theme/palette.h"
#include "support/async.h"

#include <QSignalSpy>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// The system languages are set through a static function of Scene, so they outlast a single scene.
// They are set before the scene is built and cleared after the test, which keeps one test's
// language out of the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { Scene::setSystemLanguages(QStringList{"en-US"}); }
    void TearDown() override { Scene::setSystemLanguages(std::nullopt); }
};

// A sheet that cannot be found counts as closed, so this can be polled from before the sheet
// exists.
bool sheetOpened(const Scene& s)
{
    QObject* sheet = s.find("appSheet");
    return sheet && sheet->property("opened").toBool();
}

TEST_F(WindowTest, ShellUsesTheRailFrom720AndTheBottomBarBelow)
{
    Scene s;
    // The boundary itself belongs to the rail layout; 719 is the first width that gets the bottom
    // bar.
    s.resize(720);
    EXPECT_TRUE(s.shows("navRail"));
    EXPECT_FALSE(s.shows("bottomBar"));
    EXPECT_FALSE(s.shows("addButton"));
    s.resize(719);
    EXPECT_FALSE(s.shows("navRail"));
    EXPECT_TRUE(s.shows("bottomBar"));
    EXPECT_TRUE(s.shows("addButton")); // on the Feed only
}

TEST_F(WindowTest, AddButtonOnlyOnTheFeedInTheNarrowLayout)
{
    Scene s(Entry::home, {}, {600, 900});
    EXPECT_TRUE(s.shows("addButton"));
    // Leaving the first section is enough to hide the button, although the window stays narrow.
    QTest::keyClick(s.window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return !s.shows("addButton"); }));
}

TEST_F(WindowTest, ControlOrMetaDigitSelectsTheSection)
{
    Scene s;
    QObject* shell = s.find("appShell");
    ASSERT_NE(shell, nullptr);
    // Digits count from one and indexes from zero, so 3 selects index 2 and 1 selects index 0.
    QTest::keyClick(s.window(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return shell->property("shownIndex").toInt() == 2; }));
    EXPECT_EQ(shell->property("currentIndex").toInt(), 2);
    QTest::keyClick(s.window(), Qt::Key_1, Qt::MetaModifier);
    EXPECT_TRUE(waitUntil([&] { return shell->property("shownIndex").toInt() == 0; }));
}

TEST_F(WindowTest, ShiftOrAltCombinationsDoNothing)
{
    Scene s;
    QObject* shell = s.find("appShell");
    ASSERT_NE(shell, nullptr);
    QTest::keyClick(s.window(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(s.window(), Qt::Key_4, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(s.window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(s.window(), Qt::Key_N, Qt::AltModifier);
    // Gives a wrongly accepted key the time to take effect before its absence is checked.
    s.settle();
    EXPECT_EQ(shell->property("currentIndex").toInt(), 0);
    EXPECT_EQ(s.find("appSheet"), nullptr);
}

TEST_F(WindowTest, ControlNOpensTheQuickAddSheetOnAnySection)
{
    Scene s;
    QTest::keyClick(s.window(), Qt::Key_2, Qt::ControlModifier);
    // The second section has to be on show before N is pressed, otherwise the sheet might open
    // over the first one and prove nothing about the others.
    ASSERT_TRUE(waitUntil([&] { return s.find("appShell")->property("shownIndex").toInt() == 1; }));
    QTest::keyClick(s.window(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return sheetOpened(s); }));
    // While the sheet has the focus the shell's shortcuts do not reach the shell.
    QTest::keyClick(s.window(), Qt::Key_4, Qt::ControlModifier);
    s.settle();
    // Had the key reached the shell, the index would now be 3.
    EXPECT_EQ(s.find("appShell")->property("currentIndex").toInt(), 1);
}

TEST_F(WindowTest, ControlNOpensTheSheetInTheEnglishAndTheRussianLayout)
{
    // With the Russian layout active, the key of N arrives as Т.
    for (const int key : {int(Qt::Key_N), 0x0422}) {
        // A new scene for each key, so the second case cannot pass on the sheet opened by the
        // first.
        Scene s;
        // The text goes with the key as a keyboard would send it without Shift: 0x0422 becomes the
        // small letter 0x0442, and N becomes n.
        const QString text = QChar(char16_t(key)).toLower();
        // The events enter at the platform layer with an explicit key and text. Synchronous
        // delivery means each one has been handled when the call returns.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                s.window(), type, key, Qt::ControlModifier, text);
        EXPECT_TRUE(waitUntil([&] { return sheetOpened(s); })) << "key " << key;
    }
}

TEST_F(WindowTest, ClosingTheSheetGivesTheShortcutsBackToTheShell)
{
    Scene s;
    QTest::keyClick(s.window(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return sheetOpened(s); }));
    QTest::keyClick(s.window(), Qt::Key_Escape);
    // Waits for the sheet to be gone, not merely closed, before the next shortcut is sent to the
    // shell.
    EXPECT_TRUE(waitUntil([&] { return s.find("appSheet") == nullptr; }));
    QTest::keyClick(s.window(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(
        waitUntil([&] { return s.find("appShell")->property("currentIndex").toInt() == 2; }));
    QTest::keyClick(s.window(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return sheetOpened(s); }));
}

TEST_F(WindowTest, SheetIsADialogFrom720AndABottomSheetBelow)
{
    // The two widths on either side of the breakpoint, each with the value expected of the
    // bottomSheet property.
    for (const auto& [width, bottom] : {std::pair{720, false}, std::pair{719, true}}) {
        Scene s(Entry::home, {}, {width, 860});
        QTest::keyClick(s.window(), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return sheetOpened(s); })) << width;
        QObject* sheet = s.find("appSheet");
        EXPECT_EQ(sheet->property("bottomSheet").toBool(), bottom) << width;
        const qreal sheetWidth = sheet->property("width").toReal();
        // A bottom sheet spans the window, here 719, while the dialog stays within 520 however
        // wide the window is.
        if (bottom)
            EXPECT_EQ(sheetWidth, width);
        else
            EXPECT_LE(sheetWidth, 520);
    }
}

TEST_F(WindowTest, GateLeadsToSignInShellOrSplash)
{
    {
        Scene s(Entry::login);
        EXPECT_TRUE(s.shows("signInPage"));
        EXPECT_FALSE(s.shows("appShell"));
    }
    {
        // An entry that ended in an error still leads into the shell, not to the sign-in page.
        Scene s(Entry::error);
        EXPECT_TRUE(s.shows("appShell"));
        EXPECT_FALSE(s.shows("signInPage"));
    }
    {
        Scene s(Entry::loading);
        EXPECT_TRUE(s.shows("splash"));
        // Settling the entry through its controller replaces the splash with the shell in the same
        // window.
        await(s.container().controller(appEntryProvider).enterHome(false));
        EXPECT_TRUE(waitUntil([&] { return s.shows("appShell"); }));
    }
}

TEST_F(WindowTest, ContinueWithoutSigningInEntersHomeSkipped)
{
    Scene s(Entry::login);
    QQuickItem* button = s.item("continueWithoutSignIn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Continue without signing in"));
    // The click needs window coordinates, so the button's own centre is mapped to the scene.
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_TRUE(waitUntil([&] { return s.shows("appShell"); }));
    // The choice is read back from the store, which shows that it was written down and not just
    // acted on.
    EXPECT_EQ(await(s.db().getValue(AppEntryController::skippedKey)), QStringLiteral("1"));
}

TEST_F(WindowTest, StartUpSeedsTheStoreAndTheSyncWaitsForTheMaterializer)
{
    // In this mode the fake materializer does not finish until releaseMaterializer is called,
    // which opens a gap in which a premature sync would be seen.
    Scene s(Entry::home, {}, {1280, 860}, Runs::waitForLatch);
    ASSERT_TRUE(waitUntil([&] { return s.calls().contains("materializer"); }));
    s.settle();
    EXPECT_FALSE(s.calls().contains("sync")) << "not while the materializer runs";
    s.releaseMaterializer();
    EXPECT_TRUE(waitUntil([&] { return s.calls().contains("sync"); }));
    // Settling once more before counting lets a second, unwanted sync show itself.
    s.settle();
    EXPECT_EQ(s.calls().count("sync"), 1);
    EXPECT_EQ(await(s.db().pendingTags()).size(), 6) << "the default tags are seeded";
}

TEST_F(WindowTest, AFailedMaterializerSkipsTheFirstSync)
{
    Scene s(Entry::home, {}, {1280, 860}, Runs::fail);
    // Any recorded call shows that the start-up work has begun; the settle after it leaves room
    // for a sync that must not come.
    EXPECT_TRUE(waitUntil([&] { return !s.calls().isEmpty(); }));
    s.settle();
    EXPECT_FALSE(s.calls().contains("sync"));
}

ExpensesCompanion monthlyRule(const QString& id)
{
    ExpensesCompanion c;
    c.id = id;
    c.title = QStringLiteral("Rent");
    c.note = QString();
    // Amounts are in minor units: 4500000 is 45 000.00 roubles.
    c.amountMinor = std::int64_t(4500000);
    c.currency = QStringLiteral("RUB");
    c.spentOn = QStringLiteral("2026-03-05");
    c.tagId = std::optional<QString>();
    c.recurrence = QStringLiteral("monthly");
    c.recurrenceUntil = std::optional<QString>();
    return c;
}

TEST_F(WindowTest, TemplatesChangingRunTheMaterializerAgain)
{
    Scene s;
    // The first sync comes after the start-up run of the materializer, so waiting for it keeps
    // that run from being mistaken for one caused by the change below.
    ASSERT_TRUE(waitUntil([&] { return s.calls().contains("sync"); }));
    // The second rule shows that the store is still being watched after the first change has been
    // handled.
    for (const char* id : {"rent", "flat"}) {
        s.calls().clear();
        await(s.db().upsertExpense(monthlyRule(QString::fromLatin1(id))));
        EXPECT_TRUE(waitUntil([&] { return s.calls().contains("materializer"); })) << id;
    }
}

TEST_F(WindowTest, EveryReturnToTheForegroundSyncs)
{
    Scene s;
    ASSERT_TRUE(waitUntil([&] { return s.calls().contains("sync"); }));
    s.calls().clear();
    // The window goes inactive first, so that becoming active is a real change of state. In round
    // 0 the count is 0 before the return and in round 1 it is 1, which leaves 2 at the end.
    for (int i = 0; i < 2; ++i) {
        QWindowSystemInterface::handleApplicationStateChanged<
            QWindowSystemInterface::SynchronousDelivery>(Qt::ApplicationInactive);
        EXPECT_EQ(s.calls().count("sync"), i) << "going to the background syncs nothing";
        QWindowSystemInterface::handleApplicationStateChanged<
            QWindowSystemInterface::SynchronousDelivery>(Qt::ApplicationActive);
        s.settle();
    }
    EXPECT_EQ(s.calls().count("sync"), 2);
}

QStringList railLabels(const Scene& s)
{
    QStringList labels;
    for (int i = 0; i < 4; ++i) {
        // A missing destination adds an empty label instead of shortening the list, so a failed
        // comparison shows which one is absent.
        QObject* d = s.find(QStringLiteral("railDestination%1").arg(i));
        labels << (d ? d->property("label").toString() : QString());
    }
    return labels;
}

TEST_F(WindowTest, RussianSystemLanguageWithARegionGivesRussianLabels)
{
    // Replaces the fixture's en-US and must come before the scene is built. Only the language part
    // counts, as the region here is not Russia.
    Scene::setSystemLanguages(QStringList{"ru-UA"});
    Scene s;
    EXPECT_EQ(railLabels(s), (QStringList{"Лента", "Календарь", "Планы", "Статистика"}));
}

TEST_F(WindowTest, GermanSystemOrAStoredDeGiveEnglish)
{
    Scene::setSystemLanguages(QStringList{"de-DE"});
    {
        Scene s;
        EXPECT_EQ(railLabels(s), (QStringList{"Feed", "Calendar", "Plans", "Stats"}));
    }
    // The stored "de" wins over the Russian system and then falls back to English. Were it
    // ignored, the labels would be Russian.
    Scene::setSystemLanguages(QStringList{"ru-RU"});
    Scene s(Entry::home, QString("de"));
    EXPECT_EQ(railLabels(s), (QStringList{"Feed", "Calendar", "Plans", "Stats"}));
}

TEST_F(WindowTest, ChoosingALanguageSwitchesAtOnce)
{
    Scene s;
    EXPECT_EQ(railLabels(s).first(), QStringLiteral("Feed"));
    auto& locale = s.container().controller(localeControllerProvider);
    await(locale.setLocale(QString("ru")));
    EXPECT_TRUE(waitUntil([&] { return railLabels(s).first() == QStringLiteral("Лента"); }));
    // The toolkit's own texts follow.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // An empty choice hands the decision back to the system's language, which the fixture set to
    // en-US.
    await(locale.setLocale(std::nullopt));
    EXPECT_TRUE(waitUntil([&] { return railLabels(s).first() == QStringLiteral("Feed"); }));
}

TEST_F(WindowTest, AFailedWriteOfTheLanguageIsReportedAndTheLanguageStays)
{
    Scene s;
    // The state is a QML singleton, so the instance of this scene's own engine is fetched by its
    // type id.
    auto* state
        = s.engine().singletonInstance<TalloAppState*>(qmlTypeId("Dravik", 1, 0, "TalloAppState"));
    ASSERT_NE(state, nullptr);
    // The spy has to exist before the write that fails, or the signal would be missed.
    QSignalSpy failed(state, &TalloAppState::languageSaveFailed);
    s.prefs().failWrites = true;
    state->setLocale(QStringLiteral("ru"));
    ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }));
    s.settle();
    // Fatal, because the next line takes the first entry of the list. The settle before it would
    // also reveal a failure reported twice.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("preferences not writable"));
    EXPECT_EQ(state->language(), QStringLiteral("en"));

    s.prefs().failWrites = false;
    state->setLocale(QStringLiteral("ru"));
    EXPECT_TRUE(waitUntil([&] { return state->language() == QStringLiteral("ru"); }));
    // Still the one report from before: the successful write added none.
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(WindowTest, SettingsButtonOpensThePageAndBackReturnsToTheSameSection)
{
    Scene s;
    const auto section = [&] { return s.find("appShell")->property("currentIndex").toInt(); };
    QTest::keyClick(s.window(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return s.find("appShell")->property("shownIndex").toInt() == 1; }));
    QQuickItem* settings = s.item("settingsButton");
    ASSERT_NE(settings, nullptr);
    const QPointF c = settings->mapToScene(QPointF(settings->width() / 2, settings->height() / 2));
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, c.toPoint());
    QObject* pages = s.find("pages");
    ASSERT_NE(pages, nullptr);
    const auto depth = [&] { return pages->property("depth").toInt(); };
    // Depth 2 is Settings on top of the shell. Waiting for busy to clear as well lets the
    // transition end, so the back button is clicked where it comes to rest.
    EXPECT_TRUE(waitUntil([&] { return depth() == 2 && !pages->property("busy").toBool(); }));
    QQuickItem* back = s.item("backButton");
    ASSERT_NE(back, nullptr);
    const QPointF b = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, b.toPoint());
    EXPECT_TRUE(waitUntil([&] { return depth() == 1 && !pages->property("busy").toBool(); }));
    // The shell stayed below the page, so it still has the section chosen before Settings opened.
    EXPECT_EQ(section(), 1);
    // The shortcuts work again without a click.
    QTest::keyClick(s.window(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return section() == 2; }));
}

// Below 720 the bottom bar leads to Settings; Ctrl+, (Б in the Russian layout) opens it in
// both layouts, and the shell's keys work again once it closes.
TEST_F(WindowTest, SettingsOpenFromTheBottomBarAndByControlComma)
{
    Scene s(Entry::home, {}, {600, 900});
    QObject* pages = s.find("pages");
    ASSERT_NE(pages, nullptr);
    const auto depth = [&] { return pages->property("depth").toInt(); };
    QQuickItem* gear = s.item("barSettingsButton");
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->isVisible());
    const QPointF c = gear->mapToScene(QPointF(gear->width() / 2, gear->height() / 2));
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, c.toPoint());
    ASSERT_TRUE(waitUntil([&] { return depth() == 2; }));
    QTest::keyClick(s.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return depth() == 1; }));

    struct Case {
        QSize size;
        int key;
    };
    // The narrow layout and the wide one with a comma, then the wide one with 0x0411, the Cyrillic
    // letter on the comma's key.
    for (const Case& k : {Case{{600, 900}, Qt::Key_Comma}, Case{{1280, 860}, Qt::Key_Comma},
             Case{{1280, 860}, 0x0411}}) {
        s.resize(k.size.width(), k.size.height());
        // Key events go to the item with the focus, so the shell must have it back before the
        // shortcut is sent.
        ASSERT_TRUE(waitUntil([&] { return s.window()->activeFocusItem() != nullptr; }));
        const QString text = QChar(char16_t(k.key)).toLower();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                s.window(), type, k.key, Qt::ControlModifier, text);
        EXPECT_TRUE(waitUntil([&] { return depth() == 2; }))
            << "width " << k.size.width() << " key " << k.key;
        QTest::keyClick(s.window(), Qt::Key_Escape);
        // Fatal, because the next case must start from depth 1; otherwise its check for depth 2
        // would pass without the shortcut doing anything.
        ASSERT_TRUE(waitUntil([&] { return depth() == 1; }));
    }
}

// Tooltips wear the dark theme, and one goes once its owner is pressed (which here opens a
// page over it) instead of staying on top of what opened.
TEST_F(WindowTest, ATooltipIsDarkAndGoesWhenItsOwnerIsPressed)
{
    Scene s;
    QQuickItem* gear = s.item("settingsButton");
    ASSERT_NE(gear, nullptr);
    QObject* tip = nullptr;
    // A popup is a QObject and not an item, so it is looked for among the object children. The
    // class name is only searched for the word, since a type defined in QML gets a generated
    // suffix.
    for (QObject* child : gear->children())
        if (QByteArray(child->metaObject()->className()).contains("ToolTip"))
            tip = child;
    ASSERT_NE(tip, nullptr);
    const QPoint centre
        = gear->mapToScene(QPointF(gear->width() / 2, gear->height() / 2)).toPoint();
    QTest::mouseMove(s.window(), centre);
    // The tooltip must be fully open before the press, or its going away would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return tip->property("opened").toBool(); }));
    auto* face = tip->property("background").value<QQuickItem*>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->property("color").value<QColor>(), QColor::fromRgba(colors::surfaceHigh));
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(waitUntil([&] { return !tip->property("visible").toBool(); }));
    EXPECT_TRUE(waitUntil([&] { return s.find("pages")->property("depth").toInt() == 2; }));
}

} // namespace
} // namespace dravik::test
