#pragma once

#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <set>

class QJSEngine;
class QQmlEngine;

namespace dravik {

// Where one part of the window leads to another: the four sections, the pages above the
// shell and the sheets features open for each other. Each feature's module provides its own
// destinations (files of its own module); everyone else names only the destination, so no
// feature names another's file. One per engine: `Navigation` in QML.
class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Destination {
        FeedSection,
        CalendarSection,
        PlansSection,
        StatsSection,
        SettingsPage,
        SearchPage,
        SignInScreen,
        UpdateBanner,
        // Options: edit (an expense map), initialDate, initialRecurrence.
        QuickAddSheet,
        // Options: edit (a plan map), or none for a new plan.
        AddPlanSheet,
        // Options: item (a plan map).
        PurchaseSheet,
        // Options: path (a file to start with), or none.
        ImportSheet,
    };
    Q_ENUM(Destination)

    // The registry of `engine`, made on first use.
    static Navigation& of(QQmlEngine& engine);
    static Navigation* create(QQmlEngine* engine, QJSEngine*);

    // The QML file `name` of the module Dravik.<module>, where the build puts it.
    static QUrl moduleFile(const char* module, const char* name);

    // `file` (a QML file) is where `destination` leads.
    void provide(Destination destination, const QUrl& file);
    // Like provide, and kept over what a feature provides later: tests of the window alone
    // put stand-ins in place of the screens. An empty `file` leads nowhere.
    void standIn(Destination destination, const QUrl& file);

    // The file of `destination`, or an empty URL when nothing provides it.
    Q_INVOKABLE QUrl source(dravik::Navigation::Destination destination) const;
    // The screen of section `index` (0 Feed, 1 Calendar, 2 Plans, 3 Stats), or an empty URL.
    Q_INVOKABLE QUrl section(int index) const;
    // Opens the sheet `destination` over the window of `context` (Sheets.showAppSheet) with
    // `options` as its properties; an option left empty (null, undefined, "") is left out, so
    // the sheet keeps its own default. Returns the sheet, or null when nothing provides it.
    Q_INVOKABLE QObject* openSheet(dravik::Navigation::Destination destination, QQuickItem* context,
        const QVariantMap& options = {});

private:
    explicit Navigation(QQmlEngine& engine);

    QQmlEngine& engine_;
    std::map<Destination, QUrl> files_;
    std::set<Destination> standIns_;
};

} // namespace dravik
