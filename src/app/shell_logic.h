#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// What a key press means to the shell.
enum class ShellAction { none, quickAdd, select0, select1, select2, select3, settings, search };

// The Latin key (or punctuation) at the same place on the keyboard for a letter of the
// Russian layout, as
// Qt's own shortcut map matches it; every other key as it is. A QML key handler sees only
// the key of the active layout, where Ctrl+N arrives as Ctrl+Т.
int latinKeyFor(int key);

// Ctrl+N, Ctrl+1..4, Ctrl+, (Settings) and Ctrl+F (Search) in either layout; Meta (Super on Linux,
// Control on macOS) counts as the second modifier. Exactly one of the two and no other modifier:
// with Shift or Alt nothing happens.
ShellAction shellActionFor(int key, Qt::KeyboardModifiers modifiers);

// The shell's keys for QML: what a key press means.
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
};

} // namespace dravik
