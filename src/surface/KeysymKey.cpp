/*
 * Turns an X key symbol into Qt's key code, trying the ranges first and the table last. Small
 * letters become capitals, other printable ASCII passes through unchanged, function keys map by
 * offset, and what matches nothing gives Qt::Key_unknown.
 */
#include "KeysymKey.h"

#include <Qt>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <utility>

namespace {

constexpr uint32_t kFirstPrintable = 0x20;
constexpr uint32_t kLastPrintable = 0x7E;
constexpr int kFunctionKeys = 24;

// Several symbols may share a key code: the left and right Shift, Control, Alt and Meta merge,
// while Super keeps its sides. The size is written out, so it must change with the rows: a spare
// row would be {0, 0} and match symbol 0.
constexpr std::array<std::pair<uint32_t, int>, 36> kNamedKeys{{
    {XKB_KEY_Tab, Qt::Key_Tab},
    {XKB_KEY_KP_Tab, Qt::Key_Tab},
    {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
    {XKB_KEY_Return, Qt::Key_Return},
    {XKB_KEY_KP_Enter, Qt::Key_Enter},
    {XKB_KEY_Escape, Qt::Key_Escape},
    {XKB_KEY_BackSpace, Qt::Key_Backspace},
    {XKB_KEY_Delete, Qt::Key_Delete},
    {XKB_KEY_Insert, Qt::Key_Insert},
    {XKB_KEY_Home, Qt::Key_Home},
    {XKB_KEY_End, Qt::Key_End},
    {XKB_KEY_Page_Up, Qt::Key_PageUp},
    {XKB_KEY_Page_Down, Qt::Key_PageDown},
    {XKB_KEY_Left, Qt::Key_Left},
    {XKB_KEY_Up, Qt::Key_Up},
    {XKB_KEY_Right, Qt::Key_Right},
    {XKB_KEY_Down, Qt::Key_Down},
    {XKB_KEY_Shift_L, Qt::Key_Shift},
    {XKB_KEY_Shift_R, Qt::Key_Shift},
    {XKB_KEY_Control_L, Qt::Key_Control},
    {XKB_KEY_Control_R, Qt::Key_Control},
    {XKB_KEY_Alt_L, Qt::Key_Alt},
    {XKB_KEY_Alt_R, Qt::Key_Alt},
    {XKB_KEY_Meta_L, Qt::Key_Meta},
    {XKB_KEY_Meta_R, Qt::Key_Meta},
    {XKB_KEY_Super_L, Qt::Key_Super_L},
    {XKB_KEY_Super_R, Qt::Key_Super_R},
    {XKB_KEY_ISO_Level3_Shift, Qt::Key_AltGr},
    {XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
    {XKB_KEY_Num_Lock, Qt::Key_NumLock},
    {XKB_KEY_Scroll_Lock, Qt::Key_ScrollLock},
    {XKB_KEY_Print, Qt::Key_Print},
    {XKB_KEY_Pause, Qt::Key_Pause},
    {XKB_KEY_Menu, Qt::Key_Menu},
    {XKB_KEY_KP_Space, Qt::Key_Space},
    {XKB_KEY_KP_Delete, Qt::Key_Delete},
}};

} // namespace

int QtKeyOfKeysym(uint32_t keysym) {
    // Must come before the printable range, which contains a to z and would return the lower-case
    // codes: 0x61 has to give 0x41.
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return static_cast<int>(keysym - XKB_KEY_a) + Qt::Key_A; // Qt names letters by capitals
    if (keysym >= kFirstPrintable && keysym <= kLastPrintable)
        return static_cast<int>(keysym); // the rest of ASCII is its own key code
    // The upper bound is exclusive: F24 is offset 23, the last one taken.
    if (keysym >= XKB_KEY_F1 && keysym < XKB_KEY_F1 + kFunctionKeys)
        return static_cast<int>(keysym - XKB_KEY_F1) + Qt::Key_F1;
    for (const auto& [sym, key] : kNamedKeys)
        if (sym == keysym)
            return key;
    return Qt::Key_unknown;
}
