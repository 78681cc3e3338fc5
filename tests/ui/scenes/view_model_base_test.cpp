/*
 * Checks that a view model derived from SessionViewModel finds its session and its translated
 * texts through the QML engine that creates it. TextsProbe stands for such a model and counts its
 * attachments, while Screen joins it to an engine, a session of fakes and a real window. The tests
 * read the rendered Text items before and after a language change. Session and engine are joined
 * before any probe is created, and the last test leaves that step out to show what happens then.
 */
#include "app/app_session.h"
#include "core/providers/language_nodes.h"
#include "core/providers/session_view_model.h"
#include "l10n/app_localizations.h"
#include "support/async.h"
#include "support/engine_warnings.h"
#include "support/fake_services.h"
#include "support/language.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace dravik::test {
namespace {

// A screen's view model written as a new one would be: nothing about the language or the
// session lookup of its own.
class TextsProbe : public SessionViewModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(int attachedCount READ attachedCount CONSTANT)

public:
    using SessionViewModel::SessionViewModel;

    // Nothing is kept here: a binding reads the text again when textsChanged fires, which is how
    // the title follows the language.
    QString title() const { return texts().plans(); }
    int attachedCount() const { return attachedCount_; }

private:
    // Counting, rather than setting a flag, lets the tests tell a second attachment from the
    // first.
    void attached(Session&) override { ++attachedCount_; }

    int attachedCount_ = 0;
};

// A new screen: a text from its view model and one from Texts, neither told the language.
constexpr char kScreen[] = R"(
import QtQuick
import Dravik.L10n
import DravikTest

Window {
    width: 320
    height: 200
    visible: true
    property alias probe: probe
    TextsProbe { id: probe }
    Text { objectName: "fromModel"; text: probe.title }
    Text { objectName: "fromTexts"; y: 40; text: Texts.set.calendar }
}
)";

void registerProbe()
{
    // The static local registers the type once per process, however many screens the tests build.
    static const int type = qmlRegisterType<TextsProbe>("DravikTest", 1, 0, "TextsProbe");
    Q_UNUSED(type);
}

// One run with its own window: a session of fakes whose system speaks English.
struct Screen {
    Screen()
        : session(services.services(),
            {systemLanguagesProvider.overrideWithValue(QStringList{QStringLiteral("en-US")})})
    {
        registerProbe();
        // The session is attached before the component is created, because the probe looks for its
        // session through the engine.
        session.attach(engine);
        setupEngine(engine);
        QQmlComponent component(&engine);
        component.setData(kScreen, QUrl(QStringLiteral("qrc:/new_screen.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        // A fatal assertion cannot be used in a constructor, so a test that needs the window
        // asserts on it again.
        EXPECT_NE(window, nullptr) << component.errorString().toStdString();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }
    QString text(const char* name) const
    {
        // A missing window or item gives an empty string, so a comparison fails instead of
        // crashing.
        QObject* item = window ? window->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
        return item ? item->property("text").toString() : QString();
    }

    // The order of these members matters. They are destroyed from last to first, so the window
    // goes before its engine, the engine before the session attached to it, and the session before
    // the services it was built from.
    FakeServices services;
    Session session;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST(SessionViewModel, ANewScreenFollowsALanguageSwitchWithNoBindingOfItsOwn)
{
    Screen screen;
    ASSERT_NE(screen.window, nullptr);
    EXPECT_EQ(screen.text("fromModel"), QStringLiteral("Plans"));
    EXPECT_EQ(screen.text("fromTexts"), QStringLiteral("Calendar"));
    EXPECT_EQ(screen.window->property("probe").value<TextsProbe*>()->attachedCount(), 1);

    chooseLanguage(screen.session, QStringLiteral("ru"));
    EXPECT_TRUE(waitUntil([&] { return screen.text("fromModel") == QStringLiteral("Планы"); }))
        << screen.text("fromModel").toStdString();
    // There is no second wait: once the model's text has changed, the binding to Texts must have
    // changed too.
    EXPECT_EQ(screen.text("fromTexts"), QStringLiteral("Календарь"));

    // Back to the system's language.
    chooseLanguage(screen.session, std::nullopt);
    // With no language chosen, the overridden system list, en-US, decides again.
    EXPECT_TRUE(waitUntil([&] { return screen.text("fromModel") == QStringLiteral("Plans"); }));
    EXPECT_EQ(screen.text("fromTexts"), QStringLiteral("Calendar"));
    // Still 1, so neither switch attached the model a second time.
    EXPECT_EQ(screen.window->property("probe").value<TextsProbe*>()->attachedCount(), 1);
}

TEST(SessionViewModel, TheLanguageIsEachSessionsOwn)
{
    Screen english;
    Screen russian;
    // Both screens are alive in one process, so a language kept globally would show up in the
    // English one below.
    chooseLanguage(russian.session, QStringLiteral("ru"));
    EXPECT_TRUE(
        waitUntil([&] { return russian.text("fromTexts") == QStringLiteral("Календарь"); }));
    EXPECT_EQ(russian.text("fromModel"), QStringLiteral("Планы"));
    EXPECT_EQ(english.text("fromTexts"), QStringLiteral("Calendar"));
    EXPECT_EQ(english.text("fromModel"), QStringLiteral("Plans"));
}

// Made by an engine without a session: the engine says which view model misses what, the
// model is never attached, and it shows its English defaults.
TEST(SessionViewModel, WithoutASessionItSaysSoAndIsNeverAttached)
{
    registerProbe();
    QQmlEngine engine;
    setupEngine(engine);
    // Set up before the component is created, since the warnings are reported during creation.
    const test::EngineWarnings warnings(engine);
    QQmlComponent component(&engine);
    component.setData("import DravikTest\nTextsProbe {}\n", QUrl(QStringLiteral("qrc:/probe.qml")));
    const std::unique_ptr<QObject> made(component.create());
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    auto* probe = qobject_cast<TextsProbe*>(made.get());
    ASSERT_NE(probe, nullptr);

    EXPECT_EQ(warnings.reported.filter(QStringLiteral("TextsProbe has no session")).size(), 1)
        << warnings.reported.join(QChar(10)).toStdString();
    EXPECT_EQ(warnings.reported.filter(QStringLiteral("Session::attach")).size(), 1);
    EXPECT_EQ(probe->attachedCount(), 0);
    EXPECT_EQ(probe->session(), nullptr);
    EXPECT_EQ(probe->title(), QStringLiteral("Plans"));
}

} // namespace
} // namespace dravik::test

#include "view_model_base_test.moc"
