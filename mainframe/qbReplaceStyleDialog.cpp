/*
 * Collects a style to find, a replacement and a scope, then passes them on as plain values; no
 * text is changed here. The sheet, style name and kind must be set before Create, because
 * CreateControls reads them once to fill the boxes. OnOK stores the scope and replacement in the
 * two variables below, which the next dialog starts from, and queues StartReplacing to run after
 * the modal loop. StartReplacing is static, so it works without the dialog and can be called on
 * its own.
 */
#include "mainframe/qbReplaceStyleDialog.h"

#include "framework/tsProjectManager.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

const int kHelpTopic = 1284;

// Not saved: they last as long as the program runs.
bool g_wholeProject = true;
// Empty until OK has been accepted once with both names filled in; until then the replacement box
// starts blank.
wxString g_lastReplacement;

// A kind that is not character, list or box falls to the default branch and gives paragraph names,
// so a value such as 0 or 9 behaves like ParagraphStyle. Without a sheet the result is empty, and
// the names can still be typed by hand.
wxArrayString SortedNamesOfKind(const wxRichTextStyleSheet* sheet, int kind)
{
    wxArrayString names;
    if (!sheet)
        return names;
    auto add = [&names](const wxRichTextStyleDefinition* def) {
        if (def)
            names.Add(def->GetName());
    };
    switch (kind) {
    case qbReplaceStyleDialog::CharacterStyle:
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            add(sheet->GetCharacterStyle(i));
        break;
    case qbReplaceStyleDialog::ListStyle:
        for (size_t i = 0; i < sheet->GetListStyleCount(); ++i)
            add(sheet->GetListStyle(i));
        break;
    case qbReplaceStyleDialog::BoxStyle:
        for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
            add(sheet->GetBoxStyle(i));
        break;
    default:
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            add(sheet->GetParagraphStyle(i));
        break;
    }
    // The default sort is case-sensitive, so "Title" comes before "body".
    names.Sort();
    return names;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbReplaceStyleDialog, wxDialog);

qbReplaceStyleDialog::qbReplaceStyleDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    // Create runs at once here, before a setter can be called, so the lists come up empty. To
    // offer names, use the default constructor, then the setters, then Create.
    Create(parent, id, caption, pos, size, style);
}

bool qbReplaceStyleDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style)
{
    // Stops the controls' command events from travelling past the dialog to its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    // Fits the dialog to its contents and makes that its minimum size, so the size passed in gives
    // way to the fitted one.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbReplaceStyleDialog::CreateControls()
{
    const auto describe = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    // Dialog units follow the dialog's font, so the spacing grows with the text.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    wxBoxSizer* column = MakeDialogColumn(this, border);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    const int width = ConvertDialogToPixels(wxSize(150, 0)).x;
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Find:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
              border);
    // Without wxCB_READONLY the box also accepts a name that is not in its list.
    m_find = new wxComboBox(this, ID_FIND_STYLE, wxEmptyString, wxDefaultPosition, wxSize(width, -1),
                            wxArrayString(), wxCB_DROPDOWN);
    describe(m_find, _("The style to find."));
    grid->Add(m_find, 1, wxEXPAND | wxALL, border);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Replace:")), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_replace = new wxComboBox(this, ID_REPLACE_WITH_STYLE, wxEmptyString, wxDefaultPosition, wxSize(width, -1),
                               wxArrayString(), wxCB_DROPDOWN);
    describe(m_replace, _("The style to replace."));
    grid->Add(m_replace, 1, wxEXPAND | wxALL, border);
    column->Add(grid, 0, wxEXPAND | wxALL, border);

    const wxSize spacer = ConvertDialogToPixels(wxSize(5, 5));
    column->Add(spacer.x, spacer.y, 0, wxALL, border);
    auto* scope = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group and the next button joins it, so choosing one clears the other.
    m_wholeProject = new wxRadioButton(this, ID_WHOLE_PROJECT, _("&For the whole project"), wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
    scope->Add(m_wholeProject, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_fromThisPoint = new wxRadioButton(this, ID_FROM_THIS_POINT, _("From this &point"));
    scope->Add(m_fromThisPoint, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    column->Add(scope, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    column->Add(spacer.x, spacer.y, 0, wxALL, border);
    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    column->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."), describe), 0, wxEXPAND | wxALL, border);

    const wxArrayString names = SortedNamesOfKind(m_styleSheet, m_styleKind);
    m_find->Set(names);
    m_replace->Set(names);
    // Set replaces the whole list of items, so the text goes in after it.
    m_find->SetValue(m_styleName);
    if (!g_lastReplacement.empty())
        m_replace->SetValue(g_lastReplacement);
    m_wholeProject->SetValue(g_wholeProject);
    m_fromThisPoint->SetValue(!g_wholeProject);

    Bind(wxEVT_BUTTON, &qbReplaceStyleDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_UPDATE_UI, &qbReplaceStyleDialog::OnUpdateOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &qbReplaceStyleDialog::OnHelp, this, wxID_HELP);
}

// The event is not skipped, so wxDialog's own OK handling does not run and EndModal here is what
// closes the dialog. The scope is remembered even when a name is missing and the dialog stays
// open.
void qbReplaceStyleDialog::OnOK(wxCommandEvent&)
{
    const wxString find = m_find->GetValue();
    const wxString replace = m_replace->GetValue();
    g_wholeProject = m_wholeProject->GetValue();
    // The button's state is refreshed only when update events are sent, so the names are tested
    // again at the click.
    if (find.empty() || replace.empty())
        return;
    g_lastReplacement = replace;
    EndModal(wxID_OK);
    // Once this dialog has gone: the window manager hands the keyboard back to the main window as
    // it closes, and would take it from a find dialog shown before then.
    const int kind = m_styleKind;
    const bool wholeProject = g_wholeProject;
    // The lambda holds copies and not the dialog itself, which may be destroyed before the event
    // loop gets to the call.
    wxTheApp->CallAfter([find, replace, kind, wholeProject] { StartReplacing(find, replace, kind, wholeProject); });
}

void qbReplaceStyleDialog::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(!m_find->GetValue().empty() && !m_replace->GetValue().empty());
}

void qbReplaceStyleDialog::OnHelp(wxCommandEvent&)
{
    if (wxUICustomization* customization = wxMessageDialogEx::GetUICustomization())
        customization->ShowHelp(kHelpTopic, this);
}

// The steps run in order: names and manager are checked, the project is prepared if the whole of
// it is searched, and only then are the frame and document tested. A false result can therefore
// come after ShowBookDocument has already been called.
bool qbReplaceStyleDialog::StartReplacing(const wxString& find, const wxString& replace, int kind,
                                          bool wholeProject)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (find.empty() || replace.empty() || !manager)
        return false;
    if (wholeProject) {
        // The cast gives null when there is no current project or it is of another class, and the
        // search goes on without this step.
        if (auto* project = wxDynamicCast(manager->GetCurrentProject(), qbProject))
            project->ShowBookDocument(false);
    }
    wxWindow* frame = manager->GetMainFrame();
    if (!frame || !manager->GetCurrentDocument())
        return false;
    return qbAdvancedFindDialog::ShowForStyle(frame, wholeProject, kind, find, replace) != nullptr;
}

bool qbReplaceStyleDialog::GetRememberedWholeProject() { return g_wholeProject; }

const wxString& qbReplaceStyleDialog::GetRememberedReplacement() { return g_lastReplacement; }

// Puts back the values the program starts with, so one test's choices do not reach the next.
void qbReplaceStyleDialog::ForgetForTesting()
{
    g_wholeProject = true;
    g_lastReplacement.clear();
}
