/*
 * Asks one modal question before Epub files are imported, and skips it when no chosen path is an
 * Epub. The paths are reduced to file names, which are joined for the heading. Each check box is
 * tied to a settings key by a validator, so the answers travel through the settings and the caller
 * learns only whether to go on. Help and tooltips depend on a shared customization object that may
 * be absent.
 */
#include "import/qbImportEpubOptionsDialog.h"

#include "framework/tsProjectManager.h"
#include "ui/wxConfigValidator.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

constexpr int kHelpTopic = 1222;

} // namespace

// The part before the slash is a wxConfig group. Renaming a key would cut users off from the
// answer already stored under it.
const char* const qbImportEpubOptionsDialog::kImportCover = "EpubImport/EpubImportCover";
const char* const qbImportEpubOptionsDialog::kMakeCoverDefault = "EpubImport/EpubImportMakeCoverDefault";
const char* const qbImportEpubOptionsDialog::kCopyToDefaultMetadata = "EpubImport/EpubImportCopyToDefaultMetadata";
const char* const qbImportEpubOptionsDialog::kNoteMetadata = "EpubImport/EpubImportNoteMetadata";
const char* const qbImportEpubOptionsDialog::kCreateParentDocument = "EpubImport/EpubImportCreateParentDocument";

// Creation by class name uses the default constructor, which makes no window; Create must then be
// called.
wxIMPLEMENT_DYNAMIC_CLASS(qbImportEpubOptionsDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qbImportEpubOptionsDialog, wxDialog)
    EVT_BUTTON(wxID_HELP, qbImportEpubOptionsDialog::OnHelp)
wxEND_EVENT_TABLE()

qbImportEpubOptionsDialog::qbImportEpubOptionsDialog(const wxString& fileNames, wxWindow* parent, wxWindowID id,
                                                     const wxString& title, const wxPoint& position,
                                                     const wxSize& size, long style)
{
    Create(fileNames, parent, id, title, position, size, style);
}

bool qbImportEpubOptionsDialog::Create(const wxString& fileNames, wxWindow* parent, wxWindowID id,
                                       const wxString& title, const wxPoint& position, const wxSize& size,
                                       long style)
{
    // Stored before the controls are made, because CreateControls reads it for the heading.
    m_fileNames = fileNames;
    // Extra styles have to be set before the window is created for the context help button to
    // appear. Blocking events keeps this dialog's command events from travelling on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, title, position, size, style);
    CreateControls();
    // The sizer exists only after CreateControls. Fitting comes before centring, so that the final
    // size is the one centred.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbImportEpubOptionsDialog::CreateControls()
{
    const int border = 5;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* column = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxGROW | wxALL, border);

    m_heading = new wxStaticText(this, wxID_STATIC, _("Importing"));
    column->Add(m_heading, 0, wxALIGN_LEFT | wxALL, border);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Choose options for importing this Epub into the existing project.")),
                0, wxALIGN_LEFT | wxALL, border);

    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    // This helper and the option helper below both append to the same column, so the order of
    // their calls is the order on screen.
    auto heading = [&](const wxString& label) {
        auto* text = new wxStaticText(this, wxID_STATIC, label);
        text->SetFont(bold);
        column->Add(text, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, border);
    };
    const bool tips = ShowToolTips();
    auto describe = [tips](wxWindow* window, const wxString& help) {
        window->SetHelpText(help);
        if (tips)
            window->SetToolTip(help);
    };
    // The program's settings, where the Epub import reads them.
    tsProjectManager* manager = tsProjectManager::Get();
    // The false argument stops wxWidgets from creating a settings object on demand, so the result
    // can still be null when none has been set.
    wxConfigBase* config = manager && manager->GetConfig() ? manager->GetConfig() : wxConfigBase::Get(false);
    // Each check box sits indented under its heading.
    auto option = [&](const wxString& label, const wxString& help, const char* key) {
        auto* box = new wxCheckBox(this, wxID_ANY, label);
        // Clear is only the state before the validator transfers the value kept under the key.
        box->SetValue(false);
        describe(box, help);
        box->SetValidator(wxConfigValidator(config, key));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(FromDIP(15));
        row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        column->Add(row, 0, wxALIGN_LEFT);
    };

    heading(_("Cover design"));
    option(_("&Import cover into new cover design"),
           _("Check to add a new cover design, clear to discard the design."), kImportCover);
    option(_("&Make the imported cover design the default"),
           _("Check to show the imported cover design as the default for all configurations."),
           kMakeCoverDefault);
    heading(_("Metadata"));
    option(_("&Copy the imported metadata to the project metadata"),
           _("Check to overwrite the current project metadata."), kCopyToDefaultMetadata);
    option(_("&Add a new text document listing the imported metadata"),
           _("Check to make a note of the imported metadata under Scraps."), kNoteMetadata);
    heading(_("Structure"));
    option(_("Create a &parent document"),
           _("Check to create a new parent book section document for the Epub."), kCreateParentDocument);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);

    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    describe(ok, _("Confirms your choices."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    describe(cancel, _("Cancels this import operation."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    describe(help, _("Shows help on this dialog."));
    buttons->AddButton(help);
    // Realize arranges the buttons added so far, so it has to follow the last AddButton.
    buttons->Realize();
    column->Add(buttons, 0, wxGROW | wxALL, border);

    // The names go in before Create fits the window, so the heading's full width is counted in the
    // dialog's size.
    m_heading->SetLabel(wxString::Format(_("Importing %s"), m_fileNames));
}

// Without a customization object the button does nothing, and the dialog stays open either way.
void qbImportEpubOptionsDialog::OnHelp(wxCommandEvent&)
{
    if (wxUICustomization* customization = wxMessageDialogEx::GetUICustomization())
        customization->ShowHelp(kHelpTopic, this);
}

// The dialog uses no images of its own, so the name is ignored and the null bitmap is the answer
// to each request.
wxBitmap qbImportEpubOptionsDialog::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon qbImportEpubOptionsDialog::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

// Tooltips are on unless a customization object says otherwise.
bool qbImportEpubOptionsDialog::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return customization ? customization->ShowToolTips() : true;
}

// The extension is compared in lower case but the name keeps its spelling: "/b/One.EPUB" and
// "/b/notes.txt" give just "One.EPUB". Equal names from different folders both stay.
wxArrayString EpubFileNamesOf(const wxArrayString& paths)
{
    wxArrayString names;
    for (const wxString& path : paths) {
        const wxFileName name(path);
        if (name.GetExt().Lower() == "epub")
            names.Add(name.GetFullName());
    }
    return names;
}

bool AskEpubImportOptions(const wxArrayString& paths, wxWindow* parent)
{
    const wxArrayString books = EpubFileNamesOf(paths);
    // With no Epub there is nothing to ask, and true lets the caller carry on with its other
    // files.
    if (books.empty())
        return true;
    wxString names;
    // The separator is added only once something is there, so "a.epub" and "b.epub" become
    // "a.epub, b.epub".
    for (const wxString& name : books)
        names << (names.empty() ? "" : ", ") << name;
    qbImportEpubOptionsDialog options(names, parent, wxID_ANY, _("Epub Import Options"));
    // Closing the window counts as cancelling, since only the OK button's result is accepted.
    return options.ShowModal() == wxID_OK;
}
