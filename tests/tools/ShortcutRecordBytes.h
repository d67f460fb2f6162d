/*
 * Builds expected bytes without calling the code under test, so a change in the stored format
 * shows up as a mismatch. Each value is a type word, a name and its data, and kEnd closes a run of
 * values.
 */
#pragma once

// Shortcut records and the bytes of the keyed record stream they are stored in, as the shortcut
// tests write them by hand.

#include "richtextutils/wxShortcuts.h"

#include <wx/defs.h>

#include <string>

namespace quobe::test::shortcuts {

using Bytes = std::string;

// Puts the low byte first whatever the machine's byte order: 5001 is 0x1389 and becomes 89 13 00
// 00.
inline Bytes Le32(wxUint32 value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline Bytes Str(const std::string& text)
{
    return Le32(static_cast<wxUint32>(text.size())) + text;
}

inline Bytes StringValue(const std::string& name, const std::string& value)
{
    return Str("string") + Str(name) + Str(value);
}

// Shifts the value as unsigned, so negative numbers give their two's complement bytes.
inline Bytes LongValue(const std::string& name, wxInt64 value)
{
    Bytes bytes = Str("long") + Str(name);
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((static_cast<wxUint64>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

inline Bytes BoolValue(const std::string& name, bool value)
{
    return Str("bool") + Str(name) + Bytes(1, value ? '\1' : '\0');
}

inline Bytes KeyValues(const std::string& prefix, int flags, int code, bool enabled)
{
    return LongValue(prefix + "-shortcut-flags", flags) + LongValue(prefix + "-shortcut-key", code) +
           BoolValue(prefix + "-shortcut-enabled", enabled);
}

// Being const, it is separate in each including source file and initialised before constants
// defined later there, which may therefore use it.
const Bytes kEnd = StringValue("*END*", "*END*");

// An enabled key.
inline wxShortcutKey Key(int flags, int code)
{
    wxShortcutKey key;
    key.SetFlags(flags);
    key.m_keyCode = code;
    key.m_enabled = true;
    return key;
}

inline wxShortcut Record(const wxString& category, const wxString& name, int id)
{
    wxShortcut record;
    record.m_category = category;
    record.m_name = name;
    record.m_commandId = id;
    return record;
}

} // namespace quobe::test::shortcuts
