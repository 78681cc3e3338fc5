#include "app/shell_logic.h"

#include "core/widgets/sheets.h"

namespace dravik {

int latinKeyFor(int key)
{
    // Russian (ЙЦУКЕН) letters and the Latin letters or signs on the same keys; Qt's key
    // codes of those are their ASCII codes.
    static const QString russian = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬХЪЖЭБЮ");
    static const char latin[] = "QWERTYUIOPASDFGHJKLZXCVBNM[];',.";
    if (key < 0x400 || key > 0x4FF)
        return key;
    const qsizetype at = russian.indexOf(QChar(char16_t(key)));
    return at < 0 ? key : int(latin[at]);
}

ShellAction shellActionFor(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier && mods != Qt::MetaModifier)
        return ShellAction::none;
    switch (latinKeyFor(key)) {
    case Qt::Key_N:
        return ShellAction::quickAdd;
    case Qt::Key_1:
        return ShellAction::select0;
    case Qt::Key_2:
        return ShellAction::select1;
    case Qt::Key_3:
        return ShellAction::select2;
    case Qt::Key_4:
        return ShellAction::select3;
    case Qt::Key_Comma:
        return ShellAction::settings;
    case Qt::Key_F:
        return ShellAction::search;
    default:
        return ShellAction::none;
    }
}

int ShellSections::actionFor(int key, int modifiers) const
{
    const ShellAction a = shellActionFor(key, Qt::KeyboardModifiers(modifiers));
    return a == ShellAction::none ? -1 : int(a) - 1;
}

namespace {
bool screensEnabled = true;
} // namespace

void ShellSections::setScreensEnabled(bool enabled) { screensEnabled = enabled; }

QUrl ShellSections::moduleFileUrl(const QString& name)
{
    if (!screensEnabled && name != QLatin1String("QuickAddSeam.qml"))
        return {};
    // Screens live in their features' modules: "Expenses/HomeScreen.qml".
    return dravikModuleFile(name);
}

QUrl ShellSections::sectionSource(int index) const
{
    static const char* const screens[]
        = {"Expenses/HomeScreen.qml", "Calendar/CalendarScreen.qml", "Plans/WishlistScreen.qml",
              "Stats/StatsScreen.qml"};
    if (index < 0 || index > 3)
        return {};
    return moduleFileUrl(QString::fromLatin1(screens[index]));
}

QUrl ShellSections::settingsSource() const
{
    return moduleFileUrl(QStringLiteral("Settings/SettingsScreen.qml"));
}

QUrl ShellSections::searchSource() const
{
    return moduleFileUrl(QStringLiteral("Search/SearchPage.qml"));
}

QUrl ShellSections::quickAddSource() const
{
    const QUrl sheet = moduleFileUrl(QStringLiteral("Expenses/QuickAddSheet.qml"));
    return sheet.isEmpty() ? moduleFileUrl(QStringLiteral("QuickAddSeam.qml")) : sheet;
}

} // namespace dravik
