/*
 * Keeps a location and a description as a document, and edits them in a form whose validators
 * point straight at the document's two strings. The view loads the document, binds the fields and
 * fills them; typed text goes back into the strings only through TransferToDocument, while the
 * fields' own handlers mark the document modified at once. Those handlers find the document by
 * walking up from field to panel to container to view, so the windows must be nested and linked as
 * CreateWindow does it. Paths are stored relative to the project's folder where possible and made
 * absolute again on launch.
 */
#include "framework/tsShortcutDocument.h"

#include "foundation/PathUtils.h"
#include "foundation/StringHelpers.h"
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkFiles.h"
#include "framework/FrameworkText.h"
#include "framework/ShellLinks.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsViewContainerWindow.h"

#include <wx/button.h>
#include <wx/datstrm.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(tsShortcutDocument, tsDocument);
wxIMPLEMENT_CLASS(tsShortcutTemplate, tsDocumentTemplate);
wxIMPLEMENT_DYNAMIC_CLASS(tsShortcutView, tsView);
wxIMPLEMENT_DYNAMIC_CLASS(tsShortcutPanel, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(tsShortcutTextCtrl, wxTextCtrl);
wxIMPLEMENT_DYNAMIC_CLASS(tsShortcutDescriptionTextCtrl, wxTextCtrl);

namespace {

// Null means that the toolkit's dialog is used; ChooseFile tests this on each call, so a
// replacement takes effect at once.
tsShortcutDocument::FileChooser g_fileChooser = nullptr;

wxString ChooseWithDialog(wxWindow* parent, const wxString& message, const wxString& folder,
                          const wxString& file, const wxString& wildcard, long style)
{
    wxFileDialog dialog(parent, message, folder, file, wildcard, style, wxDefaultPosition, wxDefaultSize,
                        wxT("filedlg"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

bool IsMovingDocuments()
{
    // Without a manager the answer is false, so Clone then treats the copy as a new document.
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsMovingDocuments();
}

// The field's form, the form's container and the container's view lead to the document.
tsShortcutDocument* DocumentOfField(wxWindow* field)
{
    // Each link may be missing: while the form is being built the container has no view yet, and
    // the null result makes the fields' handlers leave the modified state alone.
    wxWindow* panel = field ? field->GetParent() : nullptr;
    auto* container = wxDynamicCast(panel ? panel->GetParent() : nullptr, tsViewContainerWindow);
    tsView* view = container ? container->GetView() : nullptr;
    return view ? wxDynamicCast(view->GetDocument(), tsShortcutDocument) : nullptr;
}

wxString FileNameOf(const wxString& path)
{
    // The name with its extension, so "docs/a.txt" gives "a.txt". Browse compares this with the
    // title.
    return wxFileName(path).GetFullName();
}

} // namespace

tsShortcutDocument::tsShortcutDocument(const wxString& title, const wxString& text)
    : tsDocument(title), m_text(text)
{
    SetTypeName(wxT("shortcut-document"));
    SetIconName(wxT("shortcut"));
}

void tsShortcutDocument::SetFileChooser(FileChooser chooser)
{
    g_fileChooser = chooser;
}

wxString tsShortcutDocument::ChooseFile(wxWindow* parent, const wxString& message, const wxString& folder,
                                        const wxString& file, const wxString& wildcard, long style)
{
    // Both ways of choosing return an empty path for a cancelled choice, which is what
    // OnNewDocument and Browse test for.
    return (g_fileChooser ? g_fileChooser : ChooseWithDialog)(parent, message, folder, file, wildcard, style);
}

wxString tsShortcutDocument::GetProjectFolder() const
{
    // A project that has no file name yet counts as having no folder; MakeRelativeToProject then
    // returns paths unchanged and Launch passes relative text on as typed.
    tsProject* project = GetProject();
    return project && !project->GetFilename().empty() ? wxPathOnly(project->GetFilename()) : wxString();
}

wxString tsShortcutDocument::MakeRelativeToProject(const wxString& path) const
{
    const wxString folder = GetProjectFolder();
    if (folder.empty())
        return path;
    // A result such as "../a.txt" lies above the folder, so it is rejected here and the path is
    // returned as it was given.
    wxString relative;
    // Paths outside the folder (another drive, or above it) stay absolute.
    if (MakeRelativePath(path, folder, relative) && !relative.StartsWith(wxT("..")))
        return relative;
    return path;
}

bool tsShortcutDocument::OnNewDocument(wxWindow* parent, int flags, wxObject* data)
{
    // Flag 2 wins over flag 4: with flags 6 the method returns here, with no question, no base
    // class call and no location set.
    if (flags & 2)
        return true;
    // The base class takes part only when flag 4 is set, and its refusal ends the creation before
    // the user is asked for a file.
    if ((flags & 4) && !tsDocument::OnNewDocument(parent, flags, data))
        return false;
    const wxString path = ChooseFile(parent, _("Choose an existing file"), GetProjectFolder(), wxString(),
                                     _("All Files (*)|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty())
        return false;
    return SetLocation(MakeRelativeToProject(path));
}

bool tsShortcutDocument::SetLocation(const wxString& path)
{
    SetCreated(wxDateTime::Now());
    m_location = path;
    SetModified(true);
    // A new document has nothing stored to read. Marking it loaded keeps the view, Clone and the
    // others, which call LoadContent on unloaded documents, from trying to read it.
    SetLoaded(true);
    return true;
}

bool tsShortcutDocument::WriteContent(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxArrayString tags;
    GetTags(tags);
    // ReadContent recognises the records by these names and by their string type, not by their
    // order, so a name changed here must be changed there too. The tags share one record: "red"
    // and "blue" are written as "red|blue".
    WriteCompactString(m_location, wxT("location"), data);
    WriteCompactString(m_text, wxT("text"), data);
    WriteCompactString(JoinStrings(tags, wxT("|")), wxT("document-tags"), data);
    WriteCompactVariantRecordEnd(data);
    return stream.IsOk();
}

bool tsShortcutDocument::ReadContent(wxInputStream& stream)
{
    if (!stream.IsOk())
        return false;
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariant record;
    // Stops at the first record that cannot be read or that ends the list. Fields whose records
    // are absent keep the values they had.
    while (ReadCompactRecordUtf8(record, data)) {
        const wxString name = record.GetName();
        if (record.GetType() != wxT("string"))
            continue;
        if (name == wxT("location")) {
            m_location = record.GetString();
        } else if (name == wxT("text")) {
            m_text = record.GetString();
        } else if (name == wxT("document-tags")) {
            // Stored tags are added to those the document already has, and empty pieces are
            // dropped: "red||blue" adds two tags. UnloadContent clears the tags, so loading again
            // does not add them twice.
            wxArrayString tags;
            GetTags(tags);
            for (const wxString& tag : TokenizeTrimmed(record.GetString(), wxT("|"))) {
                if (!tag.empty())
                    tags.Add(tag);
            }
            SetTags(tags);
        }
    }
    return true;
}

bool tsShortcutDocument::UnloadContent()
{
    // Unsaved edits are kept: only a document that matches its stored content is emptied.
    if (IsModified())
        return false;
    // Everything that ReadContent fills is emptied, and the loaded flag is cleared last so that
    // the next user of the content calls LoadContent. The strings themselves stay in place, so
    // pointers held by validators still refer to them.
    m_location.clear();
    m_text.clear();
    SetTags(wxArrayString());
    SetLoaded(false);
    return true;
}

tsDocument* tsShortcutDocument::Clone(tsProject* project)
{
    // An unloaded document has empty fields, which would otherwise be copied and then marked as
    // loaded content.
    if (!IsLoaded())
        LoadContent();
    auto* copy = new tsShortcutDocument(GetTitle(), wxString());
    // The attributes come first, so that the project and id set next are the ones that stand.
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    // A document being moved keeps its id. An ordinary copy takes the next free id of the target
    // project, or 0 when there is no project.
    copy->SetId(IsMovingDocuments() ? GetId() : project ? project->TakeNextId() : 0);
    copy->m_text = m_text;
    copy->m_location = m_location;
    copy->SetLoaded(true);
    // The caller receives a new object that has not been added to any list here.
    return copy;
}

int tsShortcutDocument::FindText(const wxString& text, int, int flags)
{
    // With flag 1 both the pattern and the searched text are lowered, which leaves the index
    // usable: "Note" in "C:/Docs/notes.txt" gives 8. The result does not tell whether the index
    // belongs to the location or to the description.
    const bool ignoreCase = (flags & 1) != 0;
    const wxString pattern = ignoreCase ? text.Lower() : text;
    const wxString location = ignoreCase ? m_location.Lower() : m_location;
    int found = location.Find(pattern);
    if (found != wxNOT_FOUND)
        return found;
    if (!IsLoaded())
        LoadContent();
    const wxString description = ignoreCase ? m_text.Lower() : m_text;
    found = description.Find(pattern);
    return found == wxNOT_FOUND ? -1 : found;
}

bool tsShortcutDocument::WriteHtmlBody(wxTextOutputStream& stream, wxObject*, int flags)
{
    // The location and the description are both written below, so the content must be present
    // first.
    if (!IsLoaded())
        LoadContent();
    if (!(flags & 4))
        WriteHtmlHeading(stream);
    // The location is written as stored: it is the user's own link.
    stream << wxT("<a href=\"") << m_location << wxT("\" target=\"_new\">") << m_location << wxT("</a>\r\n");
    if (!m_text.empty()) {
        stream << wxT("<BR>\r\n");
        WriteTextAsHTML(stream, m_text);
    }
    stream << wxT("<P>\r\n");
    return true;
}

wxString tsShortcutDocument::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtShortcut")) : wxString();
}

tsShortcutTemplate::tsShortcutTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass,
                                       const wxString& description, const wxString& typeName,
                                       const wxString& defaultExtension)
    : tsDocumentTemplate(documentClass, viewClass, description, typeName, defaultExtension, true)
{
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsShortcutView, tsView)
    EVT_MENU(tsID_SHORTCUT_LAUNCH, tsShortcutView::OnLaunch)
    EVT_MENU(tsID_SHORTCUT_BROWSE, tsShortcutView::OnBrowse)
wxEND_EVENT_TABLE()
// clang-format on

tsShortcutView::tsShortcutView()
    : tsView(wxT("Shortcut"))
{
}

tsShortcutView::~tsShortcutView()
{
    // Inside a destructor the call reaches this class's own version. If the window was destroyed
    // earlier, the pointers are already null and no window is destroyed again.
    DestroyWindow();
}

tsShortcutDocument* tsShortcutView::GetShortcut() const
{
    // Null when there is no document or when it is of another class; callers test for that.
    return wxDynamicCast(GetDocument(), tsShortcutDocument);
}

bool tsShortcutView::CreateWindow(wxWindow* parent)
{
    // A second call keeps the existing form, so repeated calls neither leak windows nor lose what
    // was typed.
    if (m_containerWindow)
        return true;
    m_containerWindow = new tsViewContainerWindow(parent, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                                  wxCLIP_CHILDREN | wxTAB_TRAVERSAL);
    m_panel =
        new tsShortcutPanel(m_containerWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN);
    // A window owns its drop target and deletes it, so the panel and both fields each need an
    // object of their own. The fields have one because a drop over a child window does not use the
    // panel's target.
    m_panel->SetDropTarget(new tsShortCutTarget(m_panel));
    m_panel->GetLocationCtrl()->SetDropTarget(new tsShortCutTarget(m_panel));
    m_panel->GetDescriptionCtrl()->SetDropTarget(new tsShortCutTarget(m_panel));
    m_containerWindow->SetContent(m_panel);
    // This link completes the path that DocumentOfField follows; without it, typing would not mark
    // the document modified.
    m_containerWindow->SetView(this);
    m_panel->SetView(this);
    SetWindow(m_containerWindow);
    SetContentWindow(m_panel);
    return true;
}

bool tsShortcutView::DestroyWindow()
{
    // The members and the base class's pointers are cleared before the window goes, so that
    // nothing called during its destruction can reach the form through this view.
    wxWindow* window = m_containerWindow;
    m_containerWindow = nullptr;
    m_panel = nullptr;
    SetWindow(nullptr);
    SetContentWindow(nullptr);
    if (window)
        window->Destroy();
    return true;
}

bool tsShortcutView::Activate()
{
    return UpdateFromDocument(GetDocument());
}

bool tsShortcutView::UpdateFromDocument(tsDocument*)
{
    // Without a form there is nothing to refresh, and this counts as success.
    if (!m_containerWindow || !m_panel)
        return true;
    tsShortcutDocument* document = GetShortcut();
    if (document)
        m_containerWindow->SetHeaderTitle(document->GetTitle());
    // Loading must come before the transfer below, which copies the document's strings into the
    // fields as they are at that moment.
    if (document && !document->IsLoaded())
        document->LoadContent();
    if (document) {
        // The control keeps its own clone of the validator, but the clone still points at the
        // document's string. The document must therefore outlive the binding, which Close removes.
        m_panel->GetLocationCtrl()->SetValidator(wxGenericValidator(document->GetLocationField()));
        m_panel->GetDescriptionCtrl()->SetValidator(wxGenericValidator(document->GetTextField()));
    } else {
        m_panel->GetLocationCtrl()->SetValidator(wxDefaultValidator);
        m_panel->GetDescriptionCtrl()->SetValidator(wxDefaultValidator);
    }
    // Filling the fields fires their change handlers, which mark the document modified.
    m_panel->TransferDataToWindow();
    RefreshTags(true);
    // Must follow the transfer, since it takes back the modified mark that the fields' handlers
    // set while being filled.
    if (document)
        document->SetModified(false);
    // A read-only project locks the two fields and the browse button. The launch button is left
    // alone, as launching changes nothing in the document. A document without a project is
    // writable.
    const bool writable = !(document && document->GetProject() && document->GetProject()->IsReadOnly());
    m_panel->GetLocationCtrl()->Enable(writable);
    m_panel->GetDescriptionCtrl()->Enable(writable);
    if (wxWindow* browse = m_panel->FindWindow(tsID_SHORTCUT_BROWSE))
        browse->Enable(writable);
    m_containerWindow->Show();
    return true;
}

bool tsShortcutView::Close(int flags)
{
    // When the base class refuses to close, the form stays open and must keep its bindings, so the
    // validators are dropped only after it has agreed.
    if (!tsView::Close(flags))
        return false;
    if (m_panel) {
        m_panel->GetLocationCtrl()->SetValidator(wxDefaultValidator);
        m_panel->GetDescriptionCtrl()->SetValidator(wxDefaultValidator);
    }
    return true;
}

bool tsShortcutView::TransferToDocument(tsDocument*)
{
    // The validators write the fields back into the document's location and description. Until
    // this runs, GetLocation and GetText may still return older values than the form shows.
    if (m_panel)
        m_panel->TransferDataFromWindow();
    return true;
}

void tsShortcutView::OnTitleChanged()
{
    tsView::OnTitleChanged();
    if (m_panel) {
        tsProjectManager* manager = tsProjectManager::Get();
        // Applies the manager's current default font again, with the same system font as fallback
        // that CreateControls uses.
        m_panel->GetDescriptionCtrl()->SetFont(manager ? manager->GetDefaultFont()
                                                       : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
}

void tsShortcutView::OnLaunch(wxCommandEvent&)
{
    if (m_panel)
        m_panel->Launch();
}

void tsShortcutView::OnBrowse(wxCommandEvent&)
{
    if (m_panel)
        m_panel->Browse();
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsShortcutPanel, wxPanel)
    EVT_BUTTON(tsID_SHORTCUT_BROWSE, tsShortcutPanel::OnBrowse)
    EVT_BUTTON(tsID_SHORTCUT_LAUNCH, tsShortcutPanel::OnLaunch)
    EVT_UPDATE_UI(tsID_SHORTCUT_LAUNCH, tsShortcutPanel::OnUpdateLaunch)
wxEND_EVENT_TABLE()
// clang-format on

tsShortcutPanel::tsShortcutPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    Create(parent, id, pos, size, style);
}

bool tsShortcutPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
{
    // Command events from the fields and buttons stop at this panel instead of travelling on to
    // its parents. The buttons therefore need the panel's own event table; the view's table serves
    // the menu commands with the same ids.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void tsShortcutPanel::CreateControls()
{
    // Three dialog units turned into pixels, so that the spacing follows the panel's font. The
    // conversion needs a created window, which is why Create calls this method only after the base
    // class has succeeded.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, border);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("A program or document to launch.")), 0, wxALL, border);
    inner->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, border);
    inner->Add(new wxStaticText(this, wxID_STATIC, _("Location:")), 0, wxLEFT | wxRIGHT | wxTOP, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxEXPAND);
    m_locationCtrl = new tsShortcutTextCtrl(this, tsID_SHORTCUT_LOCATION, wxString(), wxDefaultPosition,
                                            wxDefaultSize, wxTE_RICH);
    m_locationCtrl->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_locationCtrl->SetToolTip(_("The location of the application or document."));
    m_locationCtrl->SetHelpText(_("The location of the application or document."));
    row->Add(m_locationCtrl, 1, wxALL | wxALIGN_CENTER_VERTICAL, border);

    auto* browse =
        new wxButton(this, tsID_SHORTCUT_BROWSE, wxT("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    browse->SetToolTip(_("Click to browse for an application or document."));
    browse->SetHelpText(_("Click to browse for an application or document."));
    row->Add(browse, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);

    auto* launch = new wxButton(this, tsID_SHORTCUT_LAUNCH, _("Launch"));
    launch->SetToolTip(_("Click to launch the application or document"));
    launch->SetHelpText(_("Click to launch the application or document"));
    row->Add(launch, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, border);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("Description:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_descriptionCtrl =
        new tsShortcutDescriptionTextCtrl(this, tsID_SHORTCUT_DESCRIPTION, wxString(), wxDefaultPosition,
                                          ConvertDialogToPixels(wxSize(267, 49)), wxTE_MULTILINE | wxTE_RICH);
    tsProjectManager* manager = tsProjectManager::Get();
    m_descriptionCtrl->SetFont(manager ? manager->GetDefaultFont()
                                       : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_descriptionCtrl->SetToolTip(_("An optional description."));
    m_descriptionCtrl->SetHelpText(_("An optional description."));
    inner->Add(m_descriptionCtrl, 1, wxEXPAND | wxALL, border);

    SetHelpText(_("Store a shortcut to an application or document in this note."));
}

void tsShortcutPanel::SetLocationText(const wxString& path)
{
    // Only the field changes here; the document's string follows when TransferToDocument runs.
    if (m_locationCtrl)
        m_locationCtrl->SetValue(path);
    tsShortcutDocument* document = m_view ? m_view->GetShortcut() : nullptr;
    if (document) {
        document->SetModified(true);
        if (tsProject* project = document->GetProject())
            project->SetModified(true, false);
    }
}

void tsShortcutPanel::Launch()
{
    if (!m_locationCtrl)
        return;
    // Takes the text from the field rather than the document, so a location that was just typed
    // can be launched before it is transferred.
    const wxString text = m_locationCtrl->GetValue();
    if (text.empty())
        return;
    tsShortcutDocument* document = m_view ? m_view->GetShortcut() : nullptr;
    const wxString folder = document ? document->GetProjectFolder() : wxString();
    // Web addresses go to the launcher as they are; relative paths are taken from the project's folder.
    const wxString path =
        folder.empty() || IsAbsolutePath(text) || IsWebAddress(text) ? text : MakeAbsolutePath(text, folder);
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->LaunchDocument(path, this);
}

void tsShortcutPanel::Browse()
{
    if (!m_locationCtrl)
        return;
    // Read before SetLocationText replaces it, because the title check at the end needs the
    // previous file's name.
    const wxString oldText = m_locationCtrl->GetValue();
    tsShortcutDocument* document = m_view ? m_view->GetShortcut() : nullptr;
    wxString start = document ? document->GetLocation() : wxString();
    const wxString folder = document ? document->GetProjectFolder() : wxString();
    // The chooser needs a full starting path: a relative location is joined to the project's
    // folder, an absolute one is used as it is, and an empty one starts in the project's folder.
    if (!start.empty() && !IsAbsolutePath(start) && !folder.empty())
        start = AppendPathComponent(folder, start);
    else if (start.empty())
        start = AppendPathComponent(folder, wxString());
    wxString startFolder;
    wxString startName;
    wxString startExtension;
    SplitFilePath(start, &startFolder, &startName, &startExtension);
    // Joins the parts again for the chooser: "report" and "txt" give "report.txt", while a name
    // without an extension gets no trailing dot.
    const wxString startFile = startExtension.empty() ? startName : startName + wxT(".") + startExtension;
    wxString path =
        tsShortcutDocument::ChooseFile(this, _("Choose an application or document"), startFolder, startFile,
                                       _("Program Files (*.exe)|*.exe|All Files (*.*)|*.*"), wxFD_OPEN);
    // A cancelled choice leaves the field, the title and the modified state as they were.
    if (path.empty())
        return;
    if (document)
        path = document->MakeRelativeToProject(path);
    // Locations chosen here are stored with forward slashes, so "docs\a.txt" becomes "docs/a.txt".
    // This follows the relative step so that its result is converted as well.
    path.Replace(wxT("\\"), wxT("/"));
    SetLocationText(path);

    if (!document)
        return;
    const wxString title = document->GetTitle();
    // The title follows the file only while it is still the default or the old file's name. With
    // "docs/a.txt" in the field and the title "a.txt", choosing "docs/b.txt" renames the document
    // to "b.txt"; a title such as "My tools" is kept.
    if (title == _("Untitled") || (!oldText.empty() && title == FileNameOf(oldText))) {
        const wxString newTitle = FileNameOf(path);
        if (!newTitle.empty() && newTitle != title) {
            document->SetTitle(newTitle);
            // The title also appears outside the form, so the listings, the frame titles and the
            // view's header are each refreshed after the change.
            document->RefreshListings();
            if (m_view) {
                m_view->UpdateFrameTitles();
                m_view->UpdateHeader();
            }
        }
    }
}

void tsShortcutPanel::OnBrowse(wxCommandEvent&)
{
    Browse();
}

void tsShortcutPanel::OnLaunch(wxCommandEvent&)
{
    Launch();
}

void tsShortcutPanel::OnUpdateLaunch(wxUpdateUIEvent& event)
{
    // Matches the test in Launch, which does nothing for an empty field.
    event.Enable(m_locationCtrl && !m_locationCtrl->GetValue().empty());
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsShortcutTextCtrl, wxTextCtrl)
    EVT_CHAR(tsShortcutTextCtrl::OnChar)
    EVT_TEXT(tsID_SHORTCUT_LOCATION, tsShortcutTextCtrl::OnText)
wxEND_EVENT_TABLE()
// clang-format on

tsShortcutTextCtrl::tsShortcutTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style | wxTE_RICH, wxDefaultValidator, wxT("text"))
{
}

void tsShortcutTextCtrl::OnChar(wxKeyEvent& event)
{
    if (tsShortcutDocument* document = DocumentOfField(this))
        document->SetModified(true);
    // Skipping lets the control process the key; without it the character would never reach the
    // text.
    event.Skip();
}

void tsShortcutTextCtrl::OnText(wxCommandEvent& event)
{
    // Catches changes that involve no key press, such as pasting or a SetValue call from Browse or
    // a file drop.
    if (tsShortcutDocument* document = DocumentOfField(this))
        document->SetModified(true);
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsShortcutDescriptionTextCtrl, wxTextCtrl)
    EVT_CHAR(tsShortcutDescriptionTextCtrl::OnChar)
    EVT_TEXT(tsID_SHORTCUT_DESCRIPTION, tsShortcutDescriptionTextCtrl::OnText)
wxEND_EVENT_TABLE()
// clang-format on

tsShortcutDescriptionTextCtrl::tsShortcutDescriptionTextCtrl(wxWindow* parent, wxWindowID id,
                                                                 const wxString& value, const wxPoint& pos,
                                                                 const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style | wxTE_RICH, wxDefaultValidator, wxT("text"))
{
}

void tsShortcutDescriptionTextCtrl::OnChar(wxKeyEvent& event)
{
    if (tsShortcutDocument* document = DocumentOfField(this)) {
        document->SetModified(true);
        // Typing in the description marks the project as well as the document, whereas the text
        // handler below marks the document alone.
        if (tsProject* project = document->GetProject())
            project->SetModified(true, false);
    }
    event.Skip();
}

void tsShortcutDescriptionTextCtrl::OnText(wxCommandEvent& event)
{
    // Also runs when UpdateFromDocument fills the field, which is why that method resets the
    // modified state afterwards.
    if (tsShortcutDocument* document = DocumentOfField(this))
        document->SetModified(true);
    event.Skip();
}

bool tsShortCutTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    if (files.IsEmpty() || !m_panel)
        return true;
    // Further files in the same drop are ignored.
    wxString path = files[0];
    // The extension is compared without regard to case, so "Tool.LNK" is resolved too. If no
    // target is found, the path of the link file itself becomes the location.
    if (GetFileExtension(path).IsSameAs(wxT("lnk"), false)) {
        const wxString target = ResolveShellLink(path);
        if (!target.empty())
            path = target;
    }
    // The field's change handler marks the document modified.
    m_panel->GetLocationCtrl()->SetValue(path);
    return true;
}
