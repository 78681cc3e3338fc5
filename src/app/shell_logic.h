#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// What a key press means to the shell.
enum class ShellAction { none, quickAdd, select0, select1, select2, select3, settings, search };

// The Latin key (or punctuation) at the same place on the keyboard for a letter of the
// Russian layout, as
// Qt's own shortcut map matches it; every other key as it is. A QML key handler sees only
// the key of the active layout, where Ctrl+N arrives as Ctrl+Т.
int latinKeyFor(int key);

// Ctrl+N, Ctrl+1..4, Ctrl+, (Settings) and Ctrl+F (Search) in either layout; Meta (Super on Linux, Control on macOS) counts as
// the second modifier. Exactly one of the two and no other modifier: with Shift or Alt
// nothing happens.
ShellAction shellActionFor(int key, Qt::KeyboardModifiers modifiers);

// The shell's view of what is built: the screen file of each section, Settings and the
// quick-add sheet, or the stand-in while a screen has not landed yet.
class ShellSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // -1 for nothing, 0 for quick add, 1..4 to select section 0..3, settingsAction for Settings.
    Q_INVOKABLE int actionFor(int key, int modifiers) const;
    Q_PROPERTY(int settingsAction READ settingsAction CONSTANT)
    int settingsAction() const { return int(ShellAction::settings) - 1; }
    Q_PROPERTY(int searchAction READ searchAction CONSTANT)
    int searchAction() const { return int(ShellAction::search) - 1; }

    // The screen of section `index` (0 Feed, 1 Calendar, 2 Plans, 3 Stats), or an empty URL.
    Q_INVOKABLE QUrl sectionSource(int index) const;
    Q_INVOKABLE QUrl settingsSource() const;
    Q_INVOKABLE QUrl quickAddSource() const;
    Q_INVOKABLE QUrl searchSource() const;

    // The file `name` under the Dravik modules ("Auth/LoginScreen.qml", or "QuickAddSeam.qml"
    // of the shell's own), when it exists.
    Q_INVOKABLE QUrl moduleFile(const QString& name) const { return moduleFileUrl(name); }
    static QUrl moduleFileUrl(const QString& name);

    // With false, every section, Settings and quick add show their stand-ins: tests of the
    // frame itself do not depend on the screens inside it.
    static void setScreensEnabled(bool enabled);
};

} // namespace dravik
