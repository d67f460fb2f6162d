/*
 * Leads a new user through a modal chain of pages that set the document folder, language and
 * calibre folder, then records that setup was done. RunSetupWizard builds the wizard, runs it,
 * stores the outcome and may open the guide. Each page constructor creates the page, then its
 * controls, then fits its size. Validators tie most fields directly to the settings object or the
 * configuration, while the language is moved by hand. The pages find their wizard through
 * GetCurrent when they need its skip flag, its other pages or the language name it started with.
 */
#include "app/qbSetupWizard.h"

#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "foundation/DisplayScaling.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "ui/wxConfigValidator.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/valgen.h>

namespace {

// The version a finished run records; a stored 0 means the wizard has not run yet.
const int kSetupVersion = 313;

// Null without an application or its settings. Callers test for this and leave the matching
// control without a validator, so the pages still open but such a field stores nothing.
qbSettings* Settings()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app ? app->GetSettings() : nullptr;
}

wxConfigBase* Config()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app ? app->GetConfig() : nullptr;
}

tsProjectManager* Manager()
{
    return tsProjectManager::Get();
}

// Without a project manager the result is empty; used as a pattern list, that matches no folder.
wxString ReadString(const wxString& key)
{
    tsProjectManager* manager = Manager();
    return manager ? manager->ReadConfigString(key) : wxString();
}

// Patterns separated by "|", matched as written: the names of cloud services are spelt with
// capitals, and a folder that spells them otherwise is not theirs.
bool MatchesAnyPattern(const wxString& patterns, const wxString& text)
{
    // In this mode the tokenizer drops empty tokens, so "A||B" gives just A and B, and an empty
    // list gives no pattern at all. With "*Dropbox*|*OneDrive*", the folder /home/u/OneDrive/books
    // fails the first pattern and matches the second.
    wxStringTokenizer tokens(patterns, wxT("|"), wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        if (wxMatchWild(tokens.GetNextToken(), text, false))
            return true;
    return false;
}

// Does nothing for an empty name or an existing folder. A failure is not reported from here, so a
// caller that depends on the folder must test for it afterwards, as OnPageChanging does.
void MakeFolderQuietly(const wxString& folder)
{
    if (folder.empty() || wxFileName::DirExists(folder))
        return;
    // Log messages are suppressed for as long as this object lives, which covers the creation
    // below.
    wxLogNull quiet;
    CreateDirectories(folder);
}

// The converter inside the folder, or on the search path when the folder has none.
wxString FindConverter(const wxString& folder)
{
    if (!folder.empty()) {
        const wxString inside = wxFileName(folder, wxT("ebook-convert")).GetFullPath();
        // The file must be executable, not merely present, for the folder to count.
        if (wxFileName::IsFileExecutable(inside))
            return inside;
    }
    wxString found;
    wxStringTokenizer path(wxGetenv(wxT("PATH")), wxT(":"), wxTOKEN_STRTOK);
    // Directories are tried in the order of PATH and the loop stops at the first hit, so an
    // earlier directory wins over a later one.
    while (found.empty() && path.HasMoreTokens()) {
        const wxString candidate = wxFileName(path.GetNextToken(), wxT("ebook-convert")).GetFullPath();
        if (wxFileName::IsFileExecutable(candidate))
            found = candidate;
    }
    // A hit on the path counts only when no folder was given. If /opt/calibre is given and lacks
    // the program, the result is empty even when /usr/bin has it, and ShowConverterState then
    // names the folder in its message.
    return folder.empty() ? found : wxString();
}

} // namespace

// The wizard constructed last, not owned; its destructor resets this.
qbSetupWizard* qbSetupWizard::sm_current = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(qbSetupWizard, wxScrollingWizard);

wxBEGIN_EVENT_TABLE(qbSetupWizard, wxScrollingWizard)
    EVT_WIZARD_HELP(qbID_SETUP_WIZARD, qbSetupWizard::OnWizardHelp)
wxEND_EVENT_TABLE()

qbSetupWizard::qbSetupWizard()
{
    Init();
}

qbSetupWizard::qbSetupWizard(wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    // Init comes before Create because the starting language name must be recorded before the
    // pages exist and can change it.
    Init();
    Create(parent, id, pos);
}

qbSetupWizard::~qbSetupWizard()
{
    // Cleared only if it still points here, so that destroying an older wizard does not forget a
    // newer one.
    if (sm_current == this)
        sm_current = nullptr;
}

void qbSetupWizard::Init()
{
    m_skipKindlePage = false;
    sm_current = this;
    // The finish page compares this with the name stored by then to decide whether to remind the
    // user of a restart.
    m_languageNameAtStart = ReadString(wxT("Misc/LanguageName"));
    SetSideBitmapBackground(*wxWHITE);
    SetSideBitmapPlacement(wxWIZARD_VALIGN_BOTTOM | wxWIZARD_HALIGN_CENTRE);
}

bool qbSetupWizard::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    // The help button and context help styles take effect only if they are set before the window
    // is created.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxWIZARD_EX_HELPBUTTON | wxDIALOG_EX_CONTEXTHELP);
    const wxBitmap picture = GetBitmapResource(wxT("wizard.png"));
    wxScrollingWizard::Create(parent, id, _("Quobe Setup"), picture, pos,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The pages are children of the wizard window, so they can be made only once it exists.
    CreateControls();
    return true;
}

void qbSetupWizard::CreateControls()
{
    // The creation order matters: Run starts with the first page it finds among the children,
    // which is this one.
    m_startPage = new qbSetupWizardStartPage(this);
    m_locationPage = new qbSetupWizardLocationPage(this);
    m_kindlePage = new qbSetupWizardKindlePage(this);
    m_helpPage = new qbSetupWizardHelpPage(this);
    m_finishPage = new qbSetupWizardFinishPage(this);
    // With its pages in this sizer, the wizard can choose a size that has room for the largest of
    // them.
    for (wxWizardPage* page : std::initializer_list<wxWizardPage*>{m_startPage, m_locationPage, m_kindlePage,
                                                                    m_helpPage, m_finishPage})
        GetPageAreaSizer()->Add(page);
    // Chain sets the link in both directions, so these four calls give Next and Back for all five
    // pages. The location and help pages override one direction each to pass over the Kindle page.
    wxWizardPageSimple::Chain(m_startPage, m_locationPage);
    wxWizardPageSimple::Chain(m_locationPage, m_kindlePage);
    wxWizardPageSimple::Chain(m_kindlePage, m_helpPage);
    wxWizardPageSimple::Chain(m_helpPage, m_finishPage);
}

wxWizardPage* qbSetupWizard::GetLocationPage() const
{
    return m_locationPage;
}

wxWizardPage* qbSetupWizard::GetKindlePage() const
{
    return m_kindlePage;
}

wxWizardPage* qbSetupWizard::GetHelpPage() const
{
    return m_helpPage;
}

// Knows the single name wizard.png, which it maps to a differently named resource. Any other name,
// or no application, gives an invalid bitmap.
wxBitmap qbSetupWizard::GetBitmapResource(const wxString& name)
{
    wxBitmap bitmap;
    qbQuobeApp* app = qbGetQuobeApp();
    if (name == wxT("wizard.png") && app) {
        // A program without the picture shows the wizard without it.
        wxLogNull quiet;
        app->GetResources().LoadBitmap(bitmap, wxT("Resources/setupwizard.png"), wxBITMAP_TYPE_PNG);
    }
    return bitmap;
}

// The pages call this through SetHelp while their controls are being built, so a change of the
// setting does not affect a wizard that is already open.
bool qbSetupWizard::ShowToolTips()
{
    qbSettings* settings = Settings();
    return settings && settings->m_showToolTips;
}

bool qbSetupWizard::Run()
{
    // Kindle books are made by calibre's converter on this system, so the page that finds it is
    // always shown.
    m_skipKindlePage = false;
    wxWizardPage* first = nullptr;
    // The wizard's children also include its buttons and other controls; the cast gives null for
    // those and the search goes on. If no child is a page, the last cast leaves first null.
    for (wxWindow* child : GetChildren())
        if ((first = wxDynamicCast(child, wxWizardPage)) != nullptr)
            break;
    if (!first)
        return false;
    // True only if the user reached the end and pressed Finish; cancelling gives false.
    return RunWizard(first);
}

void qbSetupWizard::OnWizardHelp(wxWizardEvent&)
{
    // The wizard is modal: the page opens in a help dialog over it.
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelpTopic(1170, this, false);
}

// The pages' shared construction and layout.

bool qbSetupWizardPage::CreatePage(wxWizard* parent)
{
    // Validation and data transfer then also reach controls nested inside child windows of the
    // page.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxWizardPageSimple::Create(parent, nullptr, nullptr, wxNullBitmap))
        return false;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    // AddHeading and AddFolderRow add to this sizer, so CreatePage has to succeed before a page
    // builds its controls.
    m_innerSizer = new wxBoxSizer(wxVERTICAL);
    // The border is 3 dialog units turned into pixels, so it grows with the font of the page.
    outer->Add(m_innerSizer, 0, wxGROW | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    return true;
}

// Returns the inner sizer so that a page can pass it straight on to AddText or add further rows to
// it.
wxBoxSizer* qbSetupWizardPage::AddHeading(const wxString& heading)
{
    auto* text = new wxStaticText(this, wxID_STATIC, heading);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    text->SetFont(font);
    m_innerSizer->Add(text, 0, wxALIGN_LEFT | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    return m_innerSizer;
}

// Wrap breaks the text as it is at the time of the call, so a caller that sets a new label later
// must wrap it again. The width is in dialog units, not pixels.
wxStaticText* qbSetupWizardPage::AddText(wxSizer* sizer, const wxString& text, int wrapDialogUnits)
{
    auto* control = new wxStaticText(this, wxID_STATIC, text);
    control->Wrap(ConvertDialogToPixels(wxSize(wrapDialogUnits, 0)).x);
    sizer->Add(control, 0, wxALIGN_LEFT | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    return control;
}

// The help text serves the context help; the same words become a tooltip only if the user's
// settings allow tooltips.
void qbSetupWizardPage::SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    if (qbSetupWizard::ShowToolTips())
        window->SetToolTip(help);
}

// Puts a label above a row with a text field and its browse button, and returns the field so that
// the page can attach a validator. The button does nothing by itself: the page's event table must
// bind buttonId.
wxTextCtrl* qbSetupWizardPage::AddFolderRow(const wxString& label, wxWindowID textId, const wxString& textHelp,
                                            wxWindowID buttonId, const wxString& buttonLabel,
                                            const wxString& buttonHelp)
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    m_innerSizer->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP,
                      border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_innerSizer->Add(row, 0, wxGROW, 0);
    auto* field = new wxTextCtrl(this, textId, wxEmptyString);
    SetHelp(field, textHelp);
    // Proportion 1 gives the field the spare width, while the button, with proportion 0, stays as
    // narrow as its label.
    row->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* browse = new wxButton(this, buttonId, buttonLabel, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    SetHelp(browse, buttonHelp);
    row->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, border);
    return field;
}

// Starts from the folder now in the field and changes it only on OK. SetValue sends a text event,
// which is how the Kindle page's state line follows a browsed folder without further code.
void qbSetupWizardPage::BrowseForFolder(wxTextEntry* field, const wxString& message, long style)
{
    wxDirDialog dialog(wxGetTopLevelParent(this), message, field->GetValue(), style,
                       wxDefaultPosition, wxDefaultSize, wxT("wxDirCtrl"));
    if (dialog.ShowModal() == wxID_OK)
        field->SetValue(dialog.GetPath());
}

// Start page.

wxIMPLEMENT_DYNAMIC_CLASS(qbSetupWizardStartPage, wxWizardPageSimple);

qbSetupWizardStartPage::qbSetupWizardStartPage(wxWizard* parent)
{
    // The order is fixed: the controls need the window and sizer from CreatePage, and Fit measures
    // the controls.
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbSetupWizardStartPage::CreateControls()
{
    AddText(AddHeading(_("Welcome to Quobe!")),
            _("This wizard takes you through a few settings that are handy to set up in advance. You can "
              "cancel the wizard at any time, and you can make every one of these settings later in the "
              "Preferences dialog as well."));
}

// Location page.

wxIMPLEMENT_DYNAMIC_CLASS(qbSetupWizardLocationPage, wxWizardPageSimple);

wxBEGIN_EVENT_TABLE(qbSetupWizardLocationPage, wxWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, qbSetupWizardLocationPage::OnPageChanging)
    EVT_BUTTON(qbID_SETUP_BROWSE, qbSetupWizardLocationPage::OnBrowse)
wxEND_EVENT_TABLE()

qbSetupWizardLocationPage::qbSetupWizardLocationPage(wxWizard* parent)
{
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbSetupWizardLocationPage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    wxBoxSizer* inner = AddHeading(_("Settings"));
    AddText(inner, _("Please adjust these settings if required."));
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    m_folderCtrl = AddFolderRow(_("Default location for new &projects:"), qbID_SETUP_FOLDER,
                                _("The default folder for storing your documents."), qbID_SETUP_BROWSE, _("&Browse"),
                                _("Browse for a new project location."));
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("&Language (application restart needed if changed):")), 0,
               wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, border);
    m_languageCtrl = new wxComboBox(this, qbID_SETUP_LANGUAGE, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1), 0, nullptr,
                                    wxCB_READONLY);
    SetHelp(m_languageCtrl, _("The language in which this application is presented."));
    inner->Add(m_languageCtrl, 0, wxALIGN_LEFT | wxALL, border);
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    auto* tipRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(tipRow, 0, wxALIGN_LEFT, 0);
    auto* tips = new wxCheckBox(this, qbID_SETUP_TIPS, _("Show helpful &tips at start"));
    SetHelp(tips, _("Check to show a tip on startup."));
    tipRow->Add(tips, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // The validator keeps a pointer into the settings object, so the settings must outlive this
    // page. Transfers read and write the member directly, with no separate step to apply them.
    if (qbSettings* settings = Settings())
        m_folderCtrl->SetValidator(wxGenericValidator(&settings->m_documentFolder));
    if (wxConfigBase* config = Config())
        tips->SetValidator(wxConfigValidator(config, wxT("General/ShowTipOnStartUp")));
    // Entries are added in the order of GetLanguageNames and the box is not sorted. Both transfer
    // methods use an entry's position as an index into GetLanguageIds, so the two lists must run
    // in parallel; only the displayed text is translated.
    if (qbQuobeApp* app = qbGetQuobeApp())
        for (const wxString& name : app->GetLanguageNames())
            m_languageCtrl->Append(wxGetTranslation(name));
}

// The base class fills the controls that have validators; the language has none and is selected
// here. With ids 10, 20, 30 and the current language 20, the index is 1 and the second entry is
// selected. A language missing from the list leaves the selection as it was.
bool qbSetupWizardLocationPage::TransferDataToWindow()
{
    wxWizardPageSimple::TransferDataToWindow();
    if (qbQuobeApp* app = qbGetQuobeApp()) {
        const int at = app->GetLanguageIds().Index(app->GetLanguage());
        if (at != wxNOT_FOUND && at < static_cast<int>(m_languageCtrl->GetCount()))
            m_languageCtrl->SetSelection(at);
    }
    return true;
}

// The base transfer must come first, as it stores the typed folder that is then created below.
// With no language selected, or a position beyond the ids, the application keeps its language.
bool qbSetupWizardLocationPage::TransferDataFromWindow()
{
    wxWizardPageSimple::TransferDataFromWindow();
    qbQuobeApp* app = qbGetQuobeApp();
    const int at = m_languageCtrl->GetSelection();
    if (app && at != wxNOT_FOUND && at < static_cast<int>(app->GetLanguageIds().size()))
        app->SetLanguage(app->GetLanguageIds()[at]);
    if (qbSettings* settings = Settings())
        MakeFolderQuietly(settings->GetDocumentFolder());
    return true;
}

// Passes over the Kindle page when the skip flag is set; otherwise the chained link applies. It
// must agree with GetPrev of the help page, or Back would show a page that Next had left out.
wxWizardPage* qbSetupWizardLocationPage::GetNext() const
{
    qbSetupWizard* wizard = qbSetupWizard::GetCurrent();
    if (wizard && wizard->GetSkipKindlePage())
        return wizard->GetHelpPage();
    return wxWizardPageSimple::GetNext();
}

// Checks the folder before the wizard moves on. A veto keeps the user on this page, and each of
// the two warnings can be overridden with OK.
void qbSetupWizardLocationPage::OnPageChanging(wxWizardEvent& event)
{
    // The direction is true for Next and false for Back, so going back is not held up by a bad
    // folder.
    if (!event.GetDirection())
        return;
    // Brings the typed folder into the settings, since the checks below ask the settings and not
    // the field.
    TransferDataFromWindow();
    qbSettings* settings = Settings();
    if (!settings)
        return;
    const wxString folder = settings->GetDocumentFolder();
    // The patterns come from the configuration, so the set of folders treated as cloud storage can
    // change without touching this code.
    if (MatchesAnyPattern(ReadString(wxT("General/EditInTempFolderPattern")), folder)) {
        const int answer = wxMessageBox(
            _("Your default Quobe documents folder is currently set to store Quobe projects in the cloud. Due to a "
              "compatibility issue with these services, this means that Quobe editing will take place in a "
              "temporary folder, and the project will be copied to the proper location when you close the project "
              "or quit Quobe.\n\nClick OK if this is what you intend, or Cancel to edit the default project "
              "location and give it a local name (for example, one that doesn't include Dropbox, Google Drive or "
              "OneDrive).\n\nYou can also edit this location in Preferences later. For more information, please "
              "type a keyword such as OneDrive, or KB0029, into the Quobe toolbar."),
            wxTheApp->GetAppDisplayName(), wxOK | wxCANCEL | wxICON_INFORMATION, wxGetTopLevelParent(this));
        if (answer == wxCANCEL) {
            // The handler returns at once, so neither the temporary-folder flag nor the write
            // check below is reached.
            event.Veto();
            return;
        }
        if (tsProjectManager* manager = Manager())
            manager->WriteConfigBool(wxT("General/EditInTempFolder"), true);
    }
    MakeFolderQuietly(folder);
    // Creation above fails silently, so a folder that could not be made shows up here as missing.
    // One that exists but refuses writing gets the same message.
    if (!wxFileName::DirExists(folder) || !IsWritableFolder(folder)) {
        // The desktop's own permissions decide here: there is no controlled folder access to switch.
        const wxString message =
            wxString::Format(_("Quobe does not have permission to write to the document folder, so creating new "
                               "projects may fail.\n\n%s\n\nYou can also edit the default document folder "
                               "later in Quobe preferences."),
                             _("You may be able to give Quobe permission by changing the folder's permissions "
                               "in your file manager.")) +
            wxT(" ") + _("To run this check again later, use the menu command View | Setup.");
        // OK moves on with the folder unchanged; only Cancel holds the page.
        if (wxMessageBox(message, wxTheApp->GetAppDisplayName(), wxOK | wxCANCEL | wxICON_INFORMATION,
                         wxGetTopLevelParent(this)) == wxCANCEL)
            event.Veto();
    }
}

void qbSetupWizardLocationPage::OnBrowse(wxCommandEvent&)
{
    BrowseForFolder(m_folderCtrl, _("Choose a default folder for documents."));
}

// Kindle page.

wxIMPLEMENT_DYNAMIC_CLASS(qbSetupWizardKindlePage, wxWizardPageSimple);

wxBEGIN_EVENT_TABLE(qbSetupWizardKindlePage, wxWizardPageSimple)
    EVT_BUTTON(qbID_SETUP_BROWSE_CONVERTER, qbSetupWizardKindlePage::OnBrowse)
    EVT_TEXT(qbID_SETUP_CONVERTER, qbSetupWizardKindlePage::OnFolderChanged)
wxEND_EVENT_TABLE()

qbSetupWizardKindlePage::qbSetupWizardKindlePage(wxWizard* parent)
{
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbSetupWizardKindlePage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    wxBoxSizer* inner = AddHeading(_("Creating Kindle Books"));
    AddText(inner, _("To create Kindle books, Quobe uses the ebook-convert program that comes with calibre. "
                     "Install calibre from your system's package manager, or tell Quobe below which folder "
                     "holds ebook-convert.\n\nYou can also set the calibre folder later in Quobe Preferences, "
                     "via the Helpers page.\n\nIf you don't want to create Kindle books, just click Next."));
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    m_folderCtrl = AddFolderRow(_("&Folder of ebook-convert (empty to search the path):"), qbID_SETUP_CONVERTER,
                                _("The folder that holds calibre's ebook-convert program."),
                                qbID_SETUP_BROWSE_CONVERTER, _("B&rowse"),
                                _("Browse for the folder that holds ebook-convert."));
    // Starts empty; ShowConverterState fills it when the page receives its data and again at each
    // change of the field.
    m_stateText = AddText(inner, wxEmptyString);

    if (qbSettings* settings = Settings())
        m_folderCtrl->SetValidator(wxGenericValidator(&settings->m_calibreDir));
}

// The state is worked out from the field's text, so it must be refreshed after the base class has
// put the stored folder there. The direct call also covers a transfer that sends no text event.
bool qbSetupWizardKindlePage::TransferDataToWindow()
{
    const bool done = wxWizardPageSimple::TransferDataToWindow();
    ShowConverterState();
    return done;
}

// Reports one of three outcomes: the converter that was found, a given folder that lacks it, or
// nothing found on the search path. It only informs, and does not stop the user from going on.
void qbSetupWizardKindlePage::ShowConverterState()
{
    // Blanks are cut from both ends for this search only: " /opt/calibre " is looked up as
    // /opt/calibre, while the field keeps its text.
    const wxString folder = m_folderCtrl->GetValue().Trim().Trim(false);
    const wxString converter = FindConverter(folder);
    wxString state;
    if (!converter.empty())
        state = wxString::Format(_("Kindle books will be made with %s."), converter);
    else if (!folder.empty())
        state = wxString::Format(_("There is no ebook-convert in %s."), folder);
    else
        state = _("ebook-convert was not found: install calibre to create Kindle books.");
    m_stateText->SetLabel(state);
    // The new label needs its own wrapping, and it may take more or fewer lines than before, so
    // the page is laid out again.
    m_stateText->Wrap(ConvertDialogToPixels(wxSize(240, 0)).x);
    Layout();
}

void qbSetupWizardKindlePage::OnFolderChanged(wxCommandEvent&)
{
    // A text event can arrive while the controls are still being built. The state text is made
    // after the folder field, so once it exists both controls that ShowConverterState uses are
    // there.
    if (m_stateText)
        ShowConverterState();
}

void qbSetupWizardKindlePage::OnBrowse(wxCommandEvent&)
{
    BrowseForFolder(m_folderCtrl, _("Choose the folder that holds ebook-convert."));
}

// Help page.

wxIMPLEMENT_DYNAMIC_CLASS(qbSetupWizardHelpPage, wxWizardPageSimple);

qbSetupWizardHelpPage::qbSetupWizardHelpPage(wxWizard* parent)
{
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbSetupWizardHelpPage::CreateControls()
{
    wxBoxSizer* inner = AddHeading(_("Getting Help"));
    AddText(inner, _("If you get stuck, try typing some keywords into the Search Help field in the Quobe toolbar."));
    AddText(inner, _("You can also click the Help button to browse the Quobe manual."));
    AddText(inner, _("Don't forget that there's a free book about Quobe on the web site that you can download or "
                     "view online."));
    AddText(inner, _("You can also get in touch with us via the Support page."));
}

// The counterpart of GetNext on the location page: with the skip flag set, Back goes straight to
// that page, and otherwise follows the chain.
wxWizardPage* qbSetupWizardHelpPage::GetPrev() const
{
    qbSetupWizard* wizard = qbSetupWizard::GetCurrent();
    if (wizard && wizard->GetSkipKindlePage())
        return wizard->GetLocationPage();
    return wxWizardPageSimple::GetPrev();
}

// Finish page.

wxIMPLEMENT_DYNAMIC_CLASS(qbSetupWizardFinishPage, wxWizardPageSimple);

qbSetupWizardFinishPage::qbSetupWizardFinishPage(wxWizard* parent)
{
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbSetupWizardFinishPage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    wxBoxSizer* inner = AddHeading(_("Finished!"));
    AddText(inner,
            _("Thank you - you can run this wizard again from the View menu.\n\nAs with any valuable data, please "
              "remember to make frequent backups of your Quobe projects. Also consider using the Snapshot command "
              "on the File menu to quickly make a copy of the current state of your project.\n\nNote that even if "
              "you are only interested in creating Kindle files, you can switch to the Epub configuration and use "
              "it to compile and check your book before compiling for Kindle. You may find the Epub error viewer "
              "easier than the more terse list of errors that the Kindle converter produces.\n\nPress Finish to "
              "start working with Quobe.\n\nHave fun!"));
    // Left empty here with a wrap width of 213 dialog units; TransferDataToWindow supplies the
    // text if the language has changed.
    m_languageNote = AddText(inner, wxEmptyString, 213);
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    auto* guide = new wxCheckBox(this, qbID_SETUP_GUIDE, _("&Show the Getting Started guide next"));
    SetHelp(guide, _("Check to show the Getting Started guide after this dialog closes."));
    inner->Add(guide, 0, wxALIGN_LEFT | wxALL, border);
    // RunSetupWizard reads this same key after the wizard has finished, so the two must stay the
    // same.
    if (wxConfigBase* config = Config())
        guide->SetValidator(wxConfigValidator(config, wxT("General/ShowGettingStartedGuideAfterSetup"), wxT("0")));
}

// Runs when the page is about to be shown, after the location page has passed any new language to
// the application, so the stored name can be compared with the one recorded in Init.
bool qbSetupWizardFinishPage::TransferDataToWindow()
{
    qbSetupWizard* wizard = qbSetupWizard::GetCurrent();
    if (wizard && wizard->GetLanguageNameAtStart() != ReadString(wxT("Misc/LanguageName"))) {
        m_languageNote->SetLabel(_("(Don't forget to restart the application since you changed the language.)"));
        m_languageNote->Wrap(ScaleForDPI(320));
    }
    return wxWizardPageSimple::TransferDataToWindow();
}

// Runs the wizard and returns true whether it was finished or cancelled. The showGuide argument
// decides about the guide after a cancel; after Finish with a project manager, the user's checkbox
// replaces it.
bool RunSetupWizard(wxWindow* parent, bool showGuide)
{
    auto* wizard = new qbSetupWizard(parent, qbID_SETUP_WIZARD, wxDefaultPosition);
    tsProjectManager* manager = Manager();
    if (wizard->Run()) {
        if (manager) {
            manager->WriteConfigInt(wxT("General/SetupWizardRunLastVersion"), kSetupVersion);
            // Read only after Run, because the checkbox writes its value to the configuration when
            // the finish page is left.
            showGuide = manager->ReadConfigBool(wxT("General/ShowGettingStartedGuideAfterSetup"), false);
        }
    } else if (manager && manager->ReadConfigInt(wxT("General/SetupWizardRunLastVersion"), 0) == 0) {
        // Asked only while the stored version is 0. Yes writes nothing, so 0 remains and setup
        // still counts as not run; No stores 313, and a later cancel then asks nothing.
        if (wxMessageBox(_("Do you want to run the Setup Wizard next time Quobe starts?"), _("Quobe Setup Wizard"),
                         wxYES_NO | wxICON_QUESTION, parent) == wxNO)
            manager->WriteConfigInt(wxT("General/SetupWizardRunLastVersion"), kSetupVersion);
    }
    // The wizard lives on the heap and is a window, so it is released with Destroy, which lets
    // events still waiting for it be dealt with, and not with delete.
    wizard->Destroy();
    if (showGuide)
        qbFrameHost::Get().RunToolLink(wxT("tool:gettingstartedhtb"));
    return true;
}
