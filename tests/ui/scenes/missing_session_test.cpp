/*
 * Creates a small QML view for each listed type in an engine that went through setupEngine but got
 * no session, then looks at what the engine warned about. Creation has to succeed, the action of
 * the row, if it has one, has to be callable, and the warnings have to name the type. Every row
 * gets an engine of its own, so a warning caused by one type cannot satisfy the check of another.
 */
#include "app/app_session.h"
#include "support/engine_warnings.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace dravik::test {
namespace {

// A view of the application made by an engine that has no session attached: the engine
// reports it, naming the view model and what it misses, and nothing crashes; the model
// shows nothing and its actions do nothing.
TEST(MissingSession, EveryViewModelSaysSoThroughTheEngine)
{
    struct Case {
        const char* type;
        const char* qml;
        // An action the view then asks for; it must do nothing.
        const char* action;
    };
    // Most types are the root element themselves. The last rows reach theirs through a property of
    // a QtObject, whose binding makes the engine look the name up. A row with an action also needs
    // the objectName "model", which is checked before the call.
    const Case cases[] = {
        {"HomeModel", "HomeModel { objectName: \"model\" }", "nextMonth"},
        {"QuickAddModel", "QuickAddModel { objectName: \"model\" }", "save"},
        {"DatePickerModel", "DatePickerModel { objectName: \"model\" }", nullptr},
        {"LoginModel", "LoginModel { objectName: \"model\"; email: \"a@b.c\" }", "requestCode"},
        {"MonthJump", "MonthJump {}", nullptr},
        {"CalendarModel", "CalendarModel { objectName: \"model\" }", "jumpToToday"},
        {"StatsModel", "StatsModel { objectName: \"model\" }", "nextMonth"},
        {"WishlistModel", "WishlistModel {}", nullptr},
        {"AddPlanModel", "AddPlanModel { objectName: \"model\" }", "save"},
        {"PurchaseModel", "PurchaseModel { objectName: \"model\" }", "save"},
        {"PlanTileModel", "PlanTileModel {}", nullptr},
        {"SearchModel", "SearchModel { text: \"taxi\" }", nullptr},
        {"ImportModel", "ImportModel {}", nullptr},
        {"AccountModel", "AccountModel { objectName: \"model\" }", "syncNow"},
        {"BackupModel", "BackupModel { objectName: \"model\" }", "backUpNow"},
        {"SettingsModel", "SettingsModel {}", nullptr},
        {"UpdateModel", "UpdateModel { objectName: \"model\" }", "checkForUpdates"},
        {"CsvExporter", "CsvExporter {}", nullptr},
        {"RecentlyDeletedModel", "RecentlyDeletedModel { objectName: \"model\" }", "reload"},
        {"ExpenseActions", "QtObject { property var tags: ExpenseActions.tagsById }", nullptr},
        {"PlanActions", "QtObject { property var actions: PlanActions }", nullptr},
        {"UndoActions", "QtObject { property bool undo: UndoActions.canUndo }", nullptr},
        {"TalloAppState", "QtObject { property int entry: TalloAppState.entry }", nullptr},
        {"AppSession", "QtObject { property string name: AppSession.objectName }", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QQmlEngine engine;
        setupEngine(engine);
        // Set up before the view is created, so that warnings raised during creation are recorded
        // too.
        const test::EngineWarnings warnings(engine);
        QQmlComponent component(&engine);
        // The imports are shared by all rows and end in a newline, so a row holds only its own
        // element. The URL just names this in-memory source in messages.
        component.setData(
            QByteArray("import QtQuick\nimport Dravik\nimport Dravik.Expenses\n"
                       "import Dravik.Auth\nimport Dravik.Presentation\nimport Dravik.Calendar\n"
                       "import Dravik.Stats\nimport Dravik.Plans\n"
                       "import Dravik.Search\nimport Dravik.Import\n"
                       "import Dravik.Settings\n")
                + c.qml,
            QUrl(QStringLiteral("qrc:/missing_session.qml")));
        const std::unique_ptr<QObject> view(component.create());
        ASSERT_NE(view, nullptr) << component.errorString().toStdString();
        if (c.action) {
            QObject* model = view->objectName() == QLatin1String("model") ? view.get() : nullptr;
            ASSERT_NE(model, nullptr);
            // True means that a method of this name was found and called, so a misspelt action in
            // the table fails here.
            EXPECT_TRUE(QMetaObject::invokeMethod(model, c.action));
        }

        // For the first row this is "HomeModel has no session". Several bindings may each report
        // it, hence at least one match and not exactly one.
        const QString expected = QString::fromLatin1(c.type) + QStringLiteral(" has no session");
        EXPECT_TRUE(warnings.reported.filter(expected).size() >= 1)
            << warnings.reported.join(QChar(10)).toStdString();
        EXPECT_TRUE(warnings.reported.filter(QStringLiteral("Session::attach")).size() >= 1);
    }
}

} // namespace
} // namespace dravik::test
