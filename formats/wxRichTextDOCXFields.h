#pragma once

// One instruction of a Word field ("PAGEREF _Ref1 \h", "XE "Cats:Siamese" \t "see Pets"") taken
// apart: its type, its first argument and its switches. Word's grammar is loose; what cannot be
// read ends the parsing and what was read so far is used.

#include <wx/arrstr.h>
#include <wx/string.h>

struct wxDOCXField
{
    // Lower-cased first word ("xe", "hyperlink", "pageref").
    wxString m_type;
    // The first argument without its quotes; empty when a switch follows the type directly.
    wxString m_argument;
    wxArrayString m_switchArguments;
    // Parallel to the arguments: the character after a backslash ("h", "l"), or the word after "\*"
    // for a format switch ("Arabic", "MERGEFORMAT"), case kept.
    wxArrayString m_switchNames;
    // A field this reader does not convert, kept on the stack so that its "end" closes only itself.
    bool m_inert = false;

    void Parse(const wxString& instruction);
    // The first switch of that name (case-sensitive); empty when there is none.
    wxString GetSwitchArgument(const wxString& name) const;
    bool HasSwitch(const wxString& name) const { return m_switchNames.Index(name) != wxNOT_FOUND; }
};
