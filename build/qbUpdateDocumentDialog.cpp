/*
 * Asks which generated parts of a book to rebuild, and hands the answer back as a set of options;
 * the rebuilding itself is left to the caller. Create stores the project and builds one check box
 * with an explanation per part, enabling or disabling it by what the project holds. The boxes
 * start from suggestions derived from the project or, where a settings store exists, are tied to
 * its keys by validators. Pressing Update writes the boxes back through those validators, copies
 * them into m_options and ends the modal loop, so the options are to be read after that.
 */
#include "build/qbUpdateDocumentDialog.h"

#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/wxTableOfContents.h"
#include "ui/wxConfigValidator.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbUpdateDocumentDialog, wxDialog);

// Close needs no entry here: its id is wxID_CANCEL, which wxDialog handles itself by ending the
// dialog without running OnUpdate.
wxBEGIN_EVENT_TABLE(qbUpdateDocumentDialog, wxDialog)
    EVT_BUTTON(qbUpdateDocumentDialog::ID_UPDATE, qbUpdateDocumentDialog::OnUpdate)
    EVT_BUTTON(wxID_HELP, qbUpdateDocumentDialog::OnHelp)
wxEND_EVENT_TABLE()

namespace {

const int kUpdateDocumentHelpTopic = 1207;

// The application's settings store; without one (a program that has none), the suggestions stand
// and nothing is kept.
wxConfigBase* UpdateSettings()
{
    // The project manager's store wins over the global one, so the choices land beside the
    // application's other settings.
    if (tsProjectManager* manager = tsProjectManager::Get())
        if (wxConfigBase* config = manager->GetConfig())
            return config;
    // Passing false stops wxWidgets from creating a store on demand, so the result can be null and
    // callers have to test it.
    return wxConfigBase::Get(false);
}

void SetButtonHelp(wxWindow* button, const wxString& help)
{
    // The help text serves the context help button and is set regardless of the tooltip
    // preference, which governs only the hover text.
    button->SetHelpText(help);
    if (qbUpdateDocumentDialog::ShowToolTips())
        button->SetToolTip(help);
}

} // namespace

// The project has to be stored before CreateControls runs, because the rows are worked out from
// it; a null project is accepted and gives default suggestions. Returns false, with no controls
// built, when the window cannot be created.
bool qbUpdateDocumentDialog::Create(qbProject* project, wxWindow* parent, wxWindowID id, const wxString& caption,
                                    const wxPoint& pos, const wxSize& size, long style)
{
    m_project = project;
    // The context help style has to be set before the window is created to take effect; blocking
    // events keeps the dialog's command events from travelling up to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Fits the window to the finished rows and makes that its minimum size, so it must follow
    // CreateControls and precede centring.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool qbUpdateDocumentDialog::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    // With no customization object, tooltips are shown.
    return !customization || customization->ShowToolTips();
}

void qbUpdateDocumentDialog::CreateControls()
{
    const qbUpdateOptions suggested = m_project ? SuggestedUpdateOptions(*m_project) : qbUpdateOptions();
    const wxTablesOfContent* tables = m_project ? &m_project->GetProjectData().m_tablesOfContents : nullptr;
    const bool hasContents = tables && tables->GetCount() > 0;
    // hasContents is tested first, so item 0 is only read when it exists. A book with one table
    // and an empty NavMap gives hasContents true and managed false: the row is enabled but gets
    // the second explanation.
    const bool managed = hasContents && tables->GetItem(0).GetNavMap().GetCount() > 0;
    const bool endnotesMode = m_project && m_project->GetProjectData().m_footnotesInfo.m_endnotesMode;
    wxConfigBase* config = UpdateSettings();

    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    auto* grid = new wxFlexGridSizer(2, FromDIP(5), FromDIP(10));
    grid->AddGrowableCol(1);
    column->Add(grid, 1, wxEXPAND | wxALL, FromDIP(8));
    // Builds one row and returns its box for OnUpdate to read later. An enabled box takes its
    // value from the validator when the dialog is initialised, or directly from the suggestion
    // when there is no store.
    const auto row = [&](const wxString& label, const wxString& key, bool suggestion, bool enabled,
                         const wxString& explanation) {
        auto* box = new wxCheckBox(this, wxID_ANY, label);
        box->SetValue(false);
        if (enabled && config)
            box->SetValidator(wxConfigValidator(config, key, suggestion ? "1" : "0"));
        else if (enabled)
            box->SetValue(suggestion);
        // A disabled box stays unticked whatever the suggestion was, since neither branch above
        // touched it.
        box->Enable(enabled);
        grid->Add(box, 0, wxALIGN_TOP);
        auto* text = new wxStaticText(this, wxID_STATIC, explanation);
        // Wrapping fixes the text's width before the sizer measures it; otherwise a long
        // explanation would stretch the dialog to one line.
        text->Wrap(FromDIP(250));
        grid->Add(text, 0, wxEXPAND);
        return box;
    };

    // The contents page is gathered from the headings whenever the book has a table of contents,
    // so a table that lists nothing yet can be updated too.
    wxString contentsText;
    if (managed)
        contentsText = _("Quobe is currently managing the table of contents, and checking this option will gather "
                         "information for the Contents page and NavMap. Run the Table of Contents wizard or edit "
                         "project preferences to be sure that the desired entries are being found.");
    else if (hasContents)
        contentsText = _("Checking this option will gather the headings of the book for the Contents page and "
                         "NavMap. Run the Table of Contents wizard to choose which entries are found.");
    else {
        // A missing project or configuration gets the same wording as a configuration with the
        // setting off.
        const qbBuildConfiguration* configuration = m_project ? m_project->GetCurrentConfiguration() : nullptr;
        contentsText = _("Quobe is not currently managing the table of contents, so you cannot update it. Run the "
                         "Table of Contents Wizard to change this.");
        contentsText << " "
                     << (configuration && configuration->GetBool("Generate table of contents")
                             ? _("The current configuration is set to create a simple table of contents "
                                 "automatically.")
                             : _("The current configuration is set to NOT create a table of contents "
                                 "automatically."));
    }
    m_contents = row(_("Table of Contents"), "General/UpdateDocumentContents", suggested.contents, hasContents,
                     contentsText);
    // This row exists only with two or more tables, which is why OnUpdate checks the box pointer
    // before using it.
    if (tables && tables->GetCount() > 1) {
        wxString names;
        // Item 0 is the main contents table, handled by the row above, so names start at 1: a main
        // table followed by "Figures" and "Maps" gives "Figures, Maps".
        for (int i = 1; i < tables->GetCount(); ++i) {
            if (!names.empty())
                names << ", ";
            names << tables->GetItem(i).GetTOCInfo().GetTitle();
        }
        m_customContents = row(_("Custom Tables of Contents"), "General/UpdateDocumentCustomTables",
                               suggested.customContents, true, wxString::Format(_("The custom tables are: %s"), names));
    }
    m_bibliography = row(_("Bibliography"), "General/UpdateDocumentBibliography", suggested.bibliography, true,
                         _("Quobe will create or recreate a bibliography page if you check this option."));
    m_index = row(_("Alphabetical Index"), "General/UpdateDocumentIndex", suggested.index, true,
                  _("Quobe will create or recreate an index page if you check this option."));
    m_endnotes = row(_("Endnotes"), "General/UpdateDocumentEndnotes", suggested.endnotes, endnotesMode,
                     endnotesMode ? _("Quobe will create or recreate an endnotes page if you check this option.")
                                  : _("Quobe will not create endnotes since this option is currently disabled. "
                                      "You can enable it from Project Properties."));
    // The doubled ampersand shows as a single one; a lone one would be taken as a mnemonic marker.
    m_fields = row(_("Fields and Numbering"), "General/UpdateFieldsAndNumbering", suggested.fields, true,
                   _("Quobe will update fields and renumber headings if you check this option. You can change "
                     "auto update and heading numbering options in Project Properties/Fields && Numbering."));
    m_drawings = row(_("Drawing objects"), "General/UpdateDrawingObjects", suggested.drawings, true,
                     _("Quobe will update the PNG bitmaps in drawing objects from SVG images, if you check this "
                       "option."));

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    SetButtonHelp(help, _("Shows help for this dialog."));
    buttons->Add(help, 0, wxALIGN_CENTER_VERTICAL);
    buttons->AddStretchSpacer();
    auto* update = new wxButton(this, ID_UPDATE, _("&Update"));
    SetButtonHelp(update, _("Updates the document."));
    buttons->Add(update, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(5));
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    SetButtonHelp(close, _("Closes this dialog."));
    buttons->Add(close, 0, wxALIGN_CENTER_VERTICAL);
    update->SetDefault();
    update->SetFocus();
}

void qbUpdateDocumentDialog::OnUpdate(wxCommandEvent&)
{
    // Disabled boxes carry no validator, so their keys keep what they held.
    TransferDataFromWindow();
    // Flushing writes the choices out now instead of leaving them to the store's own later save.
    if (wxConfigBase* config = UpdateSettings())
        config->Flush();
    // An option counts only if its row was built, is enabled and is ticked.
    const auto state = [](const wxCheckBox* box) { return box && box->IsEnabled() && box->GetValue(); };
    m_options = qbUpdateOptions();
    m_options.contents = state(m_contents);
    m_options.customContents = state(m_customContents);
    m_options.bibliography = state(m_bibliography);
    m_options.index = state(m_index);
    m_options.endnotes = state(m_endnotes);
    m_options.fields = state(m_fields);
    m_options.drawings = state(m_drawings);
    // Comes last because the caller regains control once the modal loop ends, and m_options must
    // be complete by then.
    EndModal(wxID_OK);
}

void qbUpdateDocumentDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic(wxString::Format("%d", kUpdateDocumentHelpTopic), this);
}

// Derives the starting ticks from the project without changing it; parts not assigned here, such
// as drawings, keep the defaults of qbUpdateOptions.
qbUpdateOptions SuggestedUpdateOptions(qbProject& project)
{
    const qbQuobeProjectData& data = project.GetProjectData();
    qbUpdateOptions options;
    const wxTablesOfContent& tables = data.m_tablesOfContents;
    options.contents = tables.GetCount() > 0;
    // The first table is the main one, so one table suggests contents alone, while two or more
    // suggest the custom tables as well.
    options.customContents = tables.GetCount() > 1;
    options.index = data.m_indexInfo.m_autoBuild;
    options.endnotes = data.m_footnotesInfo.m_endnotesMode;
    options.bibliography = data.m_bibInfo.m_autoBuild;
    options.fields = true;
    return options;
}
