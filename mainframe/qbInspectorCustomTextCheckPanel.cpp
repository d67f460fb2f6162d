/*
 * Builds a small panel with an HTML description above two buttons, and turns the clicks into
 * command words for the inspector. SetItemDetails fills the description and enables the buttons;
 * SendCommand climbs two window levels to find the inspector and hands it the word. The controls
 * exist only after Create has run, so SetItemDetails must not come before it.
 */
#include "mainframe/qbInspectorCustomTextCheckPanel.h"

#include "mainframe/qbInspectorPane.h"
#include "ui/wxEnhancedHtmlWindow.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/sizer.h>

// Dynamic creation goes through the default constructor, which makes no window, so a call of
// Create has to follow it.
wxIMPLEMENT_DYNAMIC_CLASS(qbInspectorCustomTextCheckPanel, wxPanel);

qbInspectorCustomTextCheckPanel::qbInspectorCustomTextCheckPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                                 const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool qbInspectorCustomTextCheckPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbInspectorCustomTextCheckPanel::CreateControls()
{
    const auto describe = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    m_description = new wxEnhancedHtmlWindow(this, ID_DESCRIPTION, wxDefaultPosition,
                                             ConvertDialogToPixels(wxSize(80, 55)),
                                             wxHW_SCROLLBAR_AUTO | GetDefaultBorder());
    m_description->SetBorders(4);
    // With a proportion of 0 the description keeps its height of 55 dialog units, while wxEXPAND
    // stretches it across the panel.
    column->Add(m_description, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    m_exception = new wxButton(this, ID_EXCEPTION, _("Exception"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    describe(m_exception, _("Add an exception."));
    buttons->Add(m_exception, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_preset = new wxButton(this, ID_PRESET, _("Preset"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    describe(m_preset, _("Edit the preset for this item."));
    buttons->Add(m_preset, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, border);
    // Clicks propagate from the buttons to the panel, so both are bound here and told apart by id.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendCommand(wxS("addexception")); }, ID_EXCEPTION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendCommand(wxS("editpreset")); }, ID_PRESET);
}

void qbInspectorCustomTextCheckPanel::SetItemDetails(const wxString& html, int index)
{
    m_description->SetPage(html);
    // Index 0 is a valid choice; only -1 greys the buttons.
    m_exception->Enable(index != -1);
    m_preset->Enable(index != -1);
}

void qbInspectorCustomTextCheckPanel::SendCommand(const wxString& command)
{
    // The panel sits in the inspector's book of details panels.
    wxWindow* book = GetParent();
    // The command is dropped silently when the panel has no grandparent window or that window is
    // of another class.
    if (auto* inspector = dynamic_cast<qbRichTextInspectorPalettePanel*>(book ? book->GetParent() : nullptr))
        inspector->ProcessItemCommand(command);
}
