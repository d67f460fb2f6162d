/*
 * Builds a dialog page with one multi-line text box and carries an object's notes to and from it.
 * The text passes through three places: the object's property, the m_notes of the record and the
 * m_notes of the page, which a validator links to the box. To show notes, load the record, call
 * TransferToPage and then let the page transfer its data to the window. Saving runs the other way:
 * the page reads its window first, then come TransferFromPage and the save.
 */
#include "richtextutils/templates/wxRichTextNotesPage.h"

#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextNotesPage, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(wxRichTextNotesPage)

namespace {

const char* const kNotesProperty = "Notes";

} // namespace

wxRichTextNotesPage::wxRichTextNotesPage(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool wxRichTextNotesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
{
    // The child controls need an existing parent window, so a failed base creation ends here,
    // before any of them is made.
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

void wxRichTextNotesPage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The window owns its sizer and, through it, the nested ones, and the controls are its
    // children. Nothing made here needs deleting.
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);

    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(heading, 0, wxEXPAND);
    auto* label = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    label->SetFont(bold);
    // Set after the font, so that the label is measured in the bold face.
    label->SetLabel(_("Notes"));
    heading->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    heading->Add(new wxStaticLine(this, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_notesCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_RICH2);
    // The validator holds the address of m_notes, not a copy. Box and member are brought together
    // only when the window's data is transferred, so between transfers they may differ.
    m_notesCtrl->SetValidator(wxGenericValidator(&m_notes));
    inner->Add(m_notesCtrl, 1, wxEXPAND | wxALL, border);
}

// A null object leaves the notes held so far; it does not clear them.
void wxRichTextObjectNotes::LoadFromObject(const wxRichTextObject* object)
{
    if (object)
        LoadFromProperties(object->GetProperties());
}

void wxRichTextObjectNotes::LoadFromProperties(const wxRichTextProperties& properties)
{
    m_notes = properties.GetPropertyString(kNotesProperty);
}

void wxRichTextObjectNotes::SaveToObject(wxRichTextObject* object) const
{
    if (object)
        SaveToProperties(object->GetProperties());
}

void wxRichTextObjectNotes::SaveToProperties(wxRichTextProperties& properties) const
{
    if (m_notes.empty() && properties.Find(kNotesProperty) != wxNOT_FOUND) {
        properties.Remove(kNotesProperty);
        return;
    }
    properties.SetProperty(kNotesProperty, m_notes);
}

// No object counts as one without notes, so only a text that is not empty differs from it.
bool wxRichTextObjectNotes::DiffersFromObject(const wxRichTextObject* object) const
{
    return object ? DiffersFromProperties(object->GetProperties()) : !m_notes.empty();
}

// A missing property reads as an empty string, so empty notes equal an object that has no such
// property.
bool wxRichTextObjectNotes::DiffersFromProperties(const wxRichTextProperties& properties) const
{
    return m_notes != properties.GetPropertyString(kNotesProperty);
}

// Sets the page's member, not the text box; the new text shows after the page's next transfer to
// the window.
void wxRichTextObjectNotes::TransferToPage() const
{
    if (wxRichTextNotesPage* page = GetNotesPage())
        page->SetNotes(m_notes);
}

// Gets the text as of the page's last transfer from the window, so typing since then is not
// included. Without a page the record keeps its own notes.
void wxRichTextObjectNotes::TransferFromPage()
{
    if (wxRichTextNotesPage* page = GetNotesPage())
        m_notes = page->GetNotes();
}

// Looked up afresh on each call, so the record holds no page pointer that could outlive the page.
wxRichTextNotesPage* wxRichTextObjectNotes::GetNotesPage() const
{
    return m_dialog ? FindFormattingDialogPage<wxRichTextNotesPage>(*m_dialog) : nullptr;
}
