#pragma once

// The forms in which the clipboard can be pasted into the editor by choice ("Paste Special"): the
// fixed list of format names, which of them the clipboard offers now, and the paste in one of them.

#include <wx/arrstr.h>

class wxRichTextCtrlEx;

class qbPasteSpecialFormats
{
public:
    qbPasteSpecialFormats();

    // The clipboard must be open.
    bool IsFormatAvailable(const wxString& name) const;
    // Opens the clipboard for the question and closes it again; nothing when it cannot be opened.
    void GetAvailableFormats(qbPasteSpecialFormats& available) const;
    wxString FindFirstAvailable(const qbPasteSpecialFormats& available) const;
    int IndexOf(const wxString& name) const;
    void GetDisplayNames(wxArrayString& names, bool translate) const;
    // The clipboard must be open.
    bool PasteAs(const wxString& name, wxRichTextCtrlEx* ctrl, long position, int flags) const;

    void Clear() { m_names.Clear(); }
    void Add(const wxString& name) { m_names.Add(name); }
    size_t GetCount() const { return m_names.GetCount(); }
    const wxString& operator[](size_t i) const { return m_names[i]; }

private:
    wxArrayString m_names;
};
