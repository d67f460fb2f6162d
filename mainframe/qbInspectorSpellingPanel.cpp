/*
 * Shows the misspelling chosen in the inspector and turns presses of its buttons into actions on
 * that word. SetItem keeps the index and the word; a button handler passes both, with its verb,
 * through Apply to the inspector two levels up the window tree. The controls are made in Create,
 * so a default-constructed panel needs Create before SetItem.
 */
#include "mainframe/qbInspectorSpellingPanel.h"

#include "mainframe/qbInspectorPane.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbInspectorSpellingPanel, wxPanel);

qbInspectorSpellingPanel::qbInspectorSpellingPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool qbInspectorSpellingPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    // The sizer made here must exist before the size hints are taken from it below.
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbInspectorSpellingPanel::CreateControls()
{
    const auto describe = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    const int twoUnits = ConvertDialogToPixels(wxSize(2, 0)).x;
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    m_wordLabel = new wxStaticText(this, wxID_STATIC, _("Word"), wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    column->Add(m_wordLabel, 0, wxEXPAND | wxALL, twoUnits);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, twoUnits);
    // Each row ties an id and a label to the member that receives the button; flags name the sides
    // that get the border. A button added here also needs a Bind below before it does anything.
    const struct {
        int id;
        wxString label;
        wxString help;
        int flags;
        wxButton** button;
    } rows[] = {
        {ID_IGNORE, _("Ignore"), _("Ignore this word for now."), wxLEFT, &m_ignore},
        {ID_ADD, _("Add"), _("Add this word to the personal dictionary."), wxLEFT, &m_add},
        {ID_REPLACE, _("Replace"), _("Show suggestions for replacing this word."), wxLEFT | wxRIGHT, &m_replace},
        {ID_PREVIOUS, wxS("<<"), wxString(), wxTOP | wxBOTTOM, &m_previous},
        {ID_NEXT, wxS(">>"), wxString(), wxRIGHT | wxTOP | wxBOTTOM, &m_next},
    };
    for (const auto& row : rows) {
        *row.button = new wxButton(this, row.id, row.label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        if (!row.help.empty())
            describe(*row.button, row.help);
        buttons->Add(*row.button, 0, wxALIGN_CENTER_VERTICAL | row.flags, border);
    }
    // Kept in the layout for a later stepping through the list; nothing shows them yet.
    m_previous->Hide();
    m_next->Hide();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(wxS("ignore")); }, ID_IGNORE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(wxS("add")); }, ID_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(wxS("replace")); }, ID_REPLACE);
    // Starts without an item, so the three action buttons stay disabled until SetItem gets an
    // index other than -1.
    SetItem(-1, wxString());
}

void qbInspectorSpellingPanel::SetItem(int index, const wxString& word)
{
    m_itemIndex = index;
    m_word = word;
    if (index == -1) {
        m_wordLabel->SetLabel(_("(select an item)"));
    } else {
        wxString shown = word;
        // A single ampersand in a label marks a shortcut letter, so R&D is given as R&&D to show
        // as typed. m_word keeps the plain form, which Apply hands on.
        shown.Replace(wxS("&"), wxS("&&"));
        m_wordLabel->SetLabel(shown);
    }
    for (wxButton* button : {m_ignore, m_add, m_replace})
        button->Enable(index != -1);
}

void qbInspectorSpellingPanel::Apply(const wxString& action)
{
    // The panel sits in the inspector's book of details panels.
    wxWindow* book = GetParent();
    // Anywhere but inside a child of the inspector the cast gives null and the press does nothing.
    if (auto* inspector = dynamic_cast<qbRichTextInspectorPalettePanel*>(book ? book->GetParent() : nullptr))
        inspector->ApplySpellingAction(m_itemIndex, m_word, action);
}
