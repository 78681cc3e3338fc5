// The feature modules are static plugins inside App: importing them here keeps the linker
// from dropping their type registrations and resources.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dravik_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Dravik_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_ExpensesPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_PlansPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_CalendarPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_StatsPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_ImportPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_SearchPlugin)
Q_IMPORT_QML_PLUGIN(Dravik_SettingsPlugin)
