/*
 * Installs a spelling dictionary from a file the user picks. AddDictionaryFile checks the .dic
 * file and the .aff file beside it, copies them into the default dictionary folder, makes sure
 * that folder is on the search path in the settings, then has the manager reload its list and
 * select the newcomer. The settings, manager and engine are borrowed, either through SetServices
 * or from the application when Create finds none set. The outcome stays in m_added and
 * m_addedName, and the dialog remains open for another file.
 */
#include "app/spelling/qbAddDictionaryDialog.h"

#include "ui/ControlHelp.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "app/spelling/qbDictionaryManager.h"
#include "documents/qbMySpellInterface.h"
#include "foundation/PathUtils.h"
#include "foundation/SystemColours.h"
#include "richtextutils/HunspellInterface.h"
#include "ui/WindowRoutines.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/sizer.h>

wxIMPLEMENT_CLASS(qbAddDictionaryDialog, wxDialog);

namespace {

enum
{
    ID_INFORMATION = 3301,
    ID_ADD = 3302
};

wxString Caption()
{
    return _("Add Dictionary");
}

// Only the last extension is replaced: "/d/en.v2.dic" gives "/d/en.v2.aff". The result is lower
// case whatever the case of the original extension.
wxString AffixPathOf(const wxString& dictionaryPath)
{
    wxFileName file(dictionaryPath);
    file.ClearExt();
    return file.GetFullPath() + wxS(".aff");
}

// Works on copies made absolute, so that a path written with "~" or ".." compares equal to the
// full path of the same file.
bool SameFile(const wxString& first, const wxString& second)
{
    wxFileName a(first);
    wxFileName b(second);
    a.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    b.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return a.SameAs(b);
}

// Copying a file onto itself would first empty it: a dictionary chosen from the folder it would be
// copied to is already there.
bool CopyInto(const wxString& source, const wxString& destination)
{
    if (SameFile(source, destination))
        return true;
    // Silences wxWidgets' own error report; a failure is told by the return value alone. An
    // existing destination is overwritten.
    wxLogNull quiet;
    return wxCopyFile(source, destination, true);
}

} // namespace

// Call it before Create to keep the application's services out. Null pointers count as set too:
// Create then leaves them alone, and AddDictionaryFile returns false without settings or a
// manager.
void qbAddDictionaryDialog::SetServices(qbSettings* settings, qbDictionaryManager* manager,
                                        wxSpellCheckEngineInterface* engine, const wxString& programFolder)
{
    m_settings = settings;
    m_manager = manager;
    m_engine = engine;
    m_programFolder = programFolder;
    m_servicesSet = true;
}

bool qbAddDictionaryDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    if (!m_servicesSet) {
        if (qbQuobeApp* app = qbGetQuobeApp())
            SetServices(app->GetSettings(), &app->GetDictionaryManager(), app->GetSpellEngine(), app->GetAppDir());
    }
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    // CreateControls installs the sizer that Fit measures, and centring comes last because it
    // needs the final size.
    CreateControls();
    GetSizer()->Fit(this);
    Centre();
    return true;
}

void qbAddDictionaryDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, border);

    m_informationPane = new wxHtmlWindow(this, ID_INFORMATION, wxDefaultPosition,
                                         ConvertDialogToPixels(wxSize(280, 92)),
                                         GetDefaultBorderStyle() | wxHW_SCROLLBAR_NEVER);
    SetControlHelpAndTip(m_informationPane, _("Describes how to import a dictionary."));
    inner->Add(m_informationPane, 1, wxEXPAND | wxALL, border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* add = new wxButton(this, ID_ADD, _("&Add Dictionary..."));
    SetControlHelpAndTip(add, _("Click to select a dictionary to import."));
    buttons->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // With the id wxID_CANCEL, wxDialog closes on this button and on Escape without a handler
    // here.
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    SetControlHelpAndTip(close, _("Closes this dialog."));
    close->SetDefault();
    buttons->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    add->Bind(wxEVT_BUTTON, &qbAddDictionaryDialog::OnAddDictionary, this);

    wxString page;
    qbQuobeApp* app = qbGetQuobeApp();
    // No application object or an unreadable resource ends in the built-in page below, so the pane
    // is never left blank.
    if (!app || !app->GetResources().LoadText(page, wxS("Resources/dictionary.htm")))
        page.clear();
    if (page.empty())
        page = wxS("<html><head><title>Warning</title></head><body><P>Sorry, could not find resource for Add "
                   "Dictionary dialog.<P></body></html>");
    // The page must be set before it is measured, because its height is known only once it is laid
    // out. A page 120 pixels high, for instance, gives a pane of 135.
    m_informationPane->SetPage(page);
    // The page is short: the pane grows to hold all of it rather than scroll.
    const wxSize size(m_informationPane->GetSize().x + 10, m_informationPane->GetInternalRepresentation()
                                                              ? m_informationPane->GetInternalRepresentation()->GetHeight() + 15
                                                              : m_informationPane->GetSize().y);
    m_informationPane->SetSize(size);
    // Without the minimum size, the Fit in Create would shrink the pane back to its earlier one.
    m_informationPane->SetMinSize(size);
}

void qbAddDictionaryDialog::OnAddDictionary(wxCommandEvent&)
{
    wxFileDialog chooser(this, _("Choose a dictionary"), wxString(), wxString(), _("Dictionary files (*.dic)|*.dic"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() != wxID_OK || !wxFileName::FileExists(chooser.GetPath()))
        return;
    AddDictionaryFile(chooser.GetPath());
}

// All checks come before the first change to the disk or the settings, so a file refused by them,
// or a "no" to the question, leaves both untouched. True means that the .dic file is in the
// folder.
bool qbAddDictionaryDialog::AddDictionaryFile(const wxString& path)
{
    if (!m_settings || !m_manager)
        return false;
    const wxFileName chosen(path);
    if (chosen.GetExt().Lower() != wxS("dic")) {
        ShowMessage(_("This is not a .dic file."), Caption(), wxOK | wxICON_ERROR, this);
        return false;
    }
    const wxString affixPath = AffixPathOf(path);
    // Remembered because it is used twice: a missing affix file first needs the user's consent,
    // and later means there is nothing more to copy.
    const bool hasAffix = wxFileName::FileExists(affixPath);
    if (!hasAffix && ShowMessage(_("No affix file (extension .aff) was found. Continue?"), Caption(),
                                 wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return false;
    // The spelling library trusts its files: one that would make it allocate without bound or parse
    // binary data is refused before it is installed.
    const wxString problem = HunspellInterface::CheckDictionaryFiles(affixPath, path, false);
    if (!problem.empty()) {
        ShowMessage(problem, Caption(), wxOK | wxICON_ERROR, this);
        return false;
    }

    const wxString folder = qbSettings::GetDefaultDictionaryFolder();
    if (!wxFileName::DirExists(folder))
        CreateDirectories(folder);
    // A reference, so the assignments below write straight into the settings. An empty path
    // becomes the folder alone; "/a" becomes "/a;" followed by the folder.
    wxString& custom = m_settings->m_dictionarySearchPath;
    if (custom.empty())
        custom = folder;
    else if (custom.Find(folder) == wxNOT_FOUND)
        custom += wxS(";") + folder;

    // The folder is listed for "*.dic", which is case-sensitive here: an upper-case extension is
    // installed in lower case so that the dictionary is found.
    const wxString destination = folder + wxFILE_SEP_PATH + chosen.GetName() + wxS(".dic");
    if (!CopyInto(path, destination)) {
        ShowMessage(_("There was a problem copying the file to the dictionary folder.\nPlease copy the dictionary "
                      "files manually to a suitable folder\nand add it to the dictionary search path."),
                    Caption(), wxOK | wxICON_QUESTION, this);
        return false;
    }
    // The affix path is derived from the installed name, so both files share a base name: "En.DIC"
    // is stored as "En.dic" with "En.aff" beside it.
    if (hasAffix)
        CopyInto(affixPath, AffixPathOf(destination));

    // Must follow the copying, since the reload has to find the new files on the search path.
    m_manager->LoadDictionaries(qbDictionaryManager::WithSystemFolder(m_settings->GetDictionarySearchPath()),
                                m_programFolder, m_engine, wxString());
    // The manager is asked by file name without extension but selects by the dictionary's own
    // name, which may differ, hence the lookup in between.
    if (qbDictionary* added = m_manager->FindByFileName(chosen.GetName())) {
        const wxString name = added->GetName();
        m_manager->SelectDictionary(m_engine, name);
        m_addedName = name;
    }
    // Set even when the lookup found nothing, as the file is installed by then; m_addedName
    // changes only when it succeeded.
    m_added = true;
    // Shown over this dialog: a box of no window hands the keyboard, once closed, to whatever
    // window the window manager picks, mostly the main window, and this dialog then ignores keys.
    ShowMessage(_("Successfully added the dictionary."), Caption(), wxOK | wxICON_INFORMATION, this);
    return true;
}
