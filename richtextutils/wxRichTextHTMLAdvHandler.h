#pragma once

// The book HTML writer: the settings and per-document state that object templates read and extend while
// they produce their fragments of a document (levels, identifiers already written, phoneme alphabets).

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>

class wxRichTextHTMLAdvHandler : public wxRichTextFileHandler
{
public:
    wxRichTextHTMLAdvHandler(const wxString& name = "HTML", const wxString& extension = "html",
                             int type = wxRICHTEXT_TYPE_HTML);

    // 4 by default, 5 for HTML5.
    int GetHTMLLevel() const { return m_htmlLevel; }
    void SetHTMLLevel(int level) { m_htmlLevel = level; }
    // Above 0 while a DTBook document is written.
    int GetDTBookLevel() const { return m_dtbookLevel; }
    void SetDTBookLevel(int level) { m_dtbookLevel = level; }
    int GetSecondaryLevel() const { return m_secondaryLevel; }
    void SetSecondaryLevel(int level) { m_secondaryLevel = level; }

    // Identifiers already written in the current document; each is written once. Case-sensitive.
    bool HasWrittenId(const wxString& id) const { return m_writtenIds.Index(id) != wxNOT_FOUND; }
    // False when it was there already.
    bool AddWrittenId(const wxString& id);
    const wxSortedArrayString& GetWrittenIds() const { return m_writtenIds; }
    // Before each document.
    void ClearDocumentState() { m_writtenIds.Clear(); }

    // The phoneme alphabets the reader of the output accepts: comma-separated names, wildcards allowed;
    // empty accepts every alphabet.
    const wxString& GetPhonemeAlphabets() const { return m_phonemeAlphabets; }
    void SetPhonemeAlphabets(const wxString& alphabets) { m_phonemeAlphabets = alphabets; }
    // Pairs up the comma-separated phonemes and alphabets and keeps the pairs whose alphabet is accepted.
    // One phoneme without alphabet is kept with an empty alphabet; fewer alphabets than phonemes keeps
    // nothing. True when a pair was kept.
    virtual bool ChoosePhonemes(const wxString& phonemes, const wxString& alphabets,
                                wxArrayString& chosenPhonemes, wxArrayString& chosenAlphabets) const;

protected:
    // Whole documents are written by the book builders on top of this state.
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

private:
    int m_htmlLevel = 4;
    int m_dtbookLevel = 0;
    int m_secondaryLevel = 0;
    wxSortedArrayString m_writtenIds;
    wxString m_phonemeAlphabets;

    wxDECLARE_CLASS(wxRichTextHTMLAdvHandler);
};
