/*
 * Turns a key press into a shell action: latinKeyFor brings a Russian letter to the key in the
 * same place, shellActionFor checks the modifiers and picks the action, and
 * ShellSections::actionFor renumbers it for QML.
 */
#include "app/shell_logic.h"

namespace dravik {

int latinKeyFor(int key)
{
    // Russian (ЙЦУКЕН) letters and the Latin letters or signs on the same keys; Qt's key
    // codes of those are their ASCII codes.
    static const QString russian = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬХЪЖЭБЮ");
    // Paired by index with the string above, so both must keep one length and order: Т is at 24,
    // and so is N.
    static const char latin[] = "QWERTYUIOPASDFGHJKLZXCVBNM[];',.";
    if (key < 0x400 || key > 0x4FF)
        return key;
    const qsizetype at = russian.indexOf(QChar(char16_t(key)));
    return at < 0 ? key : int(latin[at]);
}

ShellAction shellActionFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The number pad's flag is dropped, so Ctrl+1 works there too.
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
    // One less than the enum: quickAdd 1 gives 0, settings 6 gives 5.
    return a == ShellAction::none ? -1 : int(a) - 1;
}

} // namespace dravik
