/*
 * Checks how a key press becomes a shell action, and how a Cyrillic key code is turned into the
 * Latin key in the same place on the keyboard. A table of key, modifiers and expected action feeds
 * one parameterized test, so a new shortcut rule needs only a new row. A separate test calls the
 * layout mapping directly.
 */
#include "app/shell_logic.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

struct KeyCase {
    int key;
    Qt::KeyboardModifiers mods;
    ShellAction expected;
};

class ShellKeysTest : public ::testing::TestWithParam<KeyCase> { };

// Control or Meta alone triggers an action. Neither, both, or an added Shift or Alt gives none,
// while the keypad flag is ignored, so Control with keypad 3 still selects.
TEST_P(ShellKeysTest, ExactlyOneOfTheTwoModifiers)
{
    const auto& c = GetParam();
    EXPECT_EQ(shellActionFor(c.key, c.mods), c.expected);
}

// Digits count from one and selections from zero: Key_4 gives select3, and Key_5 is past the end
// and gives none.
INSTANTIATE_TEST_SUITE_P(Cases, ShellKeysTest,
    ::testing::Values(KeyCase{Qt::Key_N, Qt::ControlModifier, ShellAction::quickAdd},
        KeyCase{Qt::Key_N, Qt::MetaModifier, ShellAction::quickAdd},
        KeyCase{Qt::Key_1, Qt::ControlModifier, ShellAction::select0},
        KeyCase{Qt::Key_4, Qt::MetaModifier, ShellAction::select3},
        KeyCase{Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, ShellAction::select2},
        KeyCase{Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier, ShellAction::none},
        KeyCase{Qt::Key_3, Qt::ControlModifier | Qt::AltModifier, ShellAction::none},
        KeyCase{Qt::Key_N, Qt::ControlModifier | Qt::MetaModifier, ShellAction::none},
        KeyCase{Qt::Key_3, Qt::NoModifier, ShellAction::none},
        KeyCase{Qt::Key_5, Qt::ControlModifier, ShellAction::none},
        // The Russian layout: Т sits on N, Ы on S.
        KeyCase{0x0422, Qt::ControlModifier, ShellAction::quickAdd},
        KeyCase{0x0422, Qt::MetaModifier, ShellAction::quickAdd},
        KeyCase{0x0422, Qt::ControlModifier | Qt::ShiftModifier, ShellAction::none},
        KeyCase{0x042B, Qt::ControlModifier, ShellAction::none},
        // Settings: the comma key, where the Russian layout has Б.
        KeyCase{Qt::Key_Comma, Qt::ControlModifier, ShellAction::settings},
        KeyCase{Qt::Key_Comma, Qt::MetaModifier, ShellAction::settings},
        KeyCase{Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier, ShellAction::none},
        KeyCase{0x0411, Qt::ControlModifier, ShellAction::settings},
        KeyCase{0x042E, Qt::ControlModifier, ShellAction::none}));

TEST(LatinKeyTest, RussianLettersMapToTheirKeysOthersStay)
{
    EXPECT_EQ(latinKeyFor(0x0419), Qt::Key_Q); // Й
    EXPECT_EQ(latinKeyFor(0x042C), Qt::Key_M); // Ь
    EXPECT_EQ(latinKeyFor(0x0422), Qt::Key_N); // Т
    // A code without a Latin counterpart comes back unchanged, as do keys that are already Latin
    // or not letters.
    EXPECT_EQ(latinKeyFor(0x0401), 0x0401); // Ё sits on a symbol key
    EXPECT_EQ(latinKeyFor(0x0411), Qt::Key_Comma); // Б
    EXPECT_EQ(latinKeyFor(0x042E), Qt::Key_Period); // Ю
    EXPECT_EQ(latinKeyFor(Qt::Key_N), Qt::Key_N);
    EXPECT_EQ(latinKeyFor(Qt::Key_Escape), Qt::Key_Escape);
}

} // namespace
} // namespace dravik
