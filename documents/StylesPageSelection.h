#pragma once

// The style the project properties' Styles page shows first the next time it is made: the editor's
// style commands choose it just before they open the page, which takes it once.

#include <wx/string.h>

class wxRichTextCtrl;

class qbStylesPageSelection
{
public:
    enum Kind
    {
        None = -1,
        Paragraph = 1,
        Character = 2,
        List = 3,
        Box = 4
    };

    static void Set(int kind, const wxString& name)
    {
        sm_kind = kind;
        sm_name = name;
    }
    static int GetKind() { return sm_kind; }
    static const wxString& GetName() { return sm_name; }
    static void Clear() { Set(None, wxString()); }

private:
    static int sm_kind;
    static wxString sm_name;
};

// The name of the style of the kind in force at the control's caret: the caret paragraph's paragraph
// or list style, the character style at the insertion point, the box style of the text box holding the
// caret. Empty when there is none, or when it is an automatic style of the document.
wxString StyleNameAtCaret(wxRichTextCtrl* control, int kind);
