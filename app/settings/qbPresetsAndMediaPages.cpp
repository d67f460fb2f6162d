/*
 * Two settings pages that edit the program's shared tables. The media types page only offers a
 * button that opens a modal editor on the shared media type database. The presets page owns a
 * preset source for its whole life, and both its manager panel and the library names offered for
 * custom checking come from that source. The panel is made when the page is first shown, so the
 * code that uses it allows for its absence. The custom checking text and its history travel
 * through the settings in the two Transfer methods, while the tick box beside them is bound to its
 * setting.
 */
#include "app/settings/qbPresetsAndMediaPages.h"

#include "app/settings/qbSettings.h"
#include "foundation/wxMimeTypeDB.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "ui/wxMimeTypeDbEditorDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

const int Border = 5;

} // namespace

qbMediaTypesPage::qbMediaTypesPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("Media types"));
    auto* explanation = new wxStaticText(
        this, wxID_ANY,
        _("These are the associations between file extensions and media types (or MIME types), needed for "
          "projects that contain font or media files.\n\nWhen a font or media file is added to a project, the "
          "media type is deduced from the extension and the Quobe media type database. The media type is "
          "included with the file description in the Epub's OPF file."));
    // The width is given in dialog units, so the wrapped text keeps its proportions when the
    // dialog font changes.
    explanation->Wrap(ConvertDialogToPixels(wxSize(267, -1)).x);
    top->Add(explanation, 0, wxALL, Border * 2);
    auto* edit = new wxButton(this, wxID_ANY, _("&Edit Media Types"));
    SetHelp(edit, _("Click to edit media types."));
    edit->Bind(wxEVT_BUTTON, &qbMediaTypesPage::OnEditMediaTypes, this);
    // The button is greyed while there is no database. The state is worked out again at each
    // update event, so it follows a database that appears or goes later.
    edit->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(wxMimeTypeDB::Get() != nullptr); });
    top->Add(edit, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, Border);
    GetSizer()->SetSizeHints(this);
}

void qbMediaTypesPage::OnEditMediaTypes(wxCommandEvent&)
{
    wxMimeTypeDB* table = wxMimeTypeDB::Get();
    // Asked again at the click, because the button's state is only as fresh as the last update
    // event.
    if (!table)
        return;
    // The editor changes the table in place and stores it as it closes.
    wxMimeTypeDbEditorDialog dialog(table, wxGetTopLevelParent(this), wxID_ANY, _("Media Types Editor"),
                                    wxDefaultPosition, wxSize(267, 185),
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dialog.ShowModal();
}

// The source is made before the body runs, with the GlobalOnly choice. It has to outlast the
// panel's use of it, which is why the destructor detaches the panel before the members go.
qbFindAndReplacePresetsSettingsPage::qbFindAndReplacePresetsSettingsPage(wxWindow* parent, qbSettings& settings,
                                                                         wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config),
      m_source(std::make_unique<qbAdvancedFindPresetCollectionSource>(
          nullptr, qbAdvancedFindPresetCollectionSource::GlobalOnly))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("Find and Replace presets"));
    auto* explanation = new wxStaticText(
        this, wxID_ANY, _("Presets can be used in the Find and Replace dialog and for custom problem reporting."));
    explanation->Wrap(ConvertDialogToPixels(wxSize(280, -1)).x);
    top->Add(explanation, 0, wxALL, Border);
    // Made when the page is first shown: the panel's notebook takes the keyboard when it is made,
    // and made in a hidden page it moved the keyboard from OK to the page list.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // Skipped so that other handlers still see the show event. The event also comes when the
        // page is hidden, hence the test that follows.
        event.Skip();
        if (event.IsShown())
            MakePresetManager();
    });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("&Custom checking:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    // The box is not read-only: several libraries joined by '|' can be typed, which no single
    // entry in the list would give.
    m_customChecking = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                      wxCB_DROPDOWN);
    SetHelp(m_customChecking,
            _("The libraries to be used for custom checking. Separate multiple libraries with '|'."));
    row->Add(m_customChecking, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    wxCheckBox* inCompile =
        AddCheck(this, _("&When compiling"), _("Check to show custom messages with other compile messages."));
    m_bindings.Check(inCompile, m_settings.m_customCheckingInCompile);
    row->Add(inCompile, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, Border);
    GetSizer()->SetSizeHints(this);
}

qbFindAndReplacePresetsSettingsPage::~qbFindAndReplacePresetsSettingsPage()
{
    // The panel is destroyed with the page's children, after this body: it must not reach the
    // source once the source is gone.
    if (m_presetManager)
        m_presetManager->SetSource(nullptr);
}

// Called each time the page is shown, but builds the panel once; later calls return at the first
// test.
void qbFindAndReplacePresetsSettingsPage::MakePresetManager()
{
    if (m_presetManager)
        return;
    // Noted before the panel is made, since making it moves the keyboard focus; it is given back
    // at the end.
    wxWindow* focused = FindFocus();
    m_presetManager = new wxRichTextAdvancedFindPresetManagerPanel(this, wxID_ANY, wxDefaultPosition,
                                                                   wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_presetManager->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    m_presetManager->SetSource(m_source.get());
    // Between the explanation and the custom checking row.
    GetSizer()->Insert(2, m_presetManager, 1, wxEXPAND | wxALL, Border);
    // The page may have been filled before the panel existed, and that transfer passed it by, so
    // the panel is filled here.
    m_presetManager->TransferDataToWindow();
    // Where the page is shorter than the panel, the custom checking row is scrolled to.
    FitInside();
    Layout();
    // The focus goes back only within this dialog's own top-level window. If it was in another
    // window, or nowhere in the program, it is left alone.
    if (focused && wxGetTopLevelParent(focused) == wxGetTopLevelParent(this))
        focused->SetFocus();
}

bool qbFindAndReplacePresetsSettingsPage::TransferDataToWindow()
{
    wxArrayString entries;
    for (const char* fixed : {"(none)", "Global/*", "Project/*", "*"})
        entries.Add(fixed);
    for (const wxString& path : m_source->GetLibraryPaths()) {
        if (entries.Index(path, true) == wxNOT_FOUND)
            entries.Add(path);
    }
    for (const wxString& earlier : m_settings.m_customCheckingHistory) {
        if (entries.Index(earlier, true) == wxNOT_FOUND)
            entries.Add(earlier);
    }
    m_customChecking->Set(entries);
    // Put in after Set, which replaces the whole list. The stored text need not be one of the
    // entries, and ChangeValue sends no text event.
    m_customChecking->ChangeValue(m_settings.m_customCheckingLibraries);
    qbSettingsPageBase::TransferDataToWindow();
    if (m_presetManager)
        m_presetManager->TransferDataToWindow();
    return true;
}

// The combo box is not among the bindings, so its text is stored by hand here, and the history is
// given that same text. The base class then has the last word on success.
bool qbFindAndReplacePresetsSettingsPage::TransferDataFromWindow()
{
    m_settings.m_customCheckingLibraries = m_customChecking->GetValue();
    RememberCustomChecking(m_settings.m_customCheckingHistory, m_settings.m_customCheckingLibraries);
    return qbSettingsPageBase::TransferDataFromWindow();
}

void qbFindAndReplacePresetsSettingsPage::RememberCustomChecking(wxArrayString& history, const wxString& value)
{
    // An empty value and "(none)" name no library, so neither is remembered. A value already held
    // leaves the history as it is, without moving to another place; the comparison heeds case.
    if (value.empty() || value == wxS("(none)") || history.Index(value, true) != wxNOT_FOUND)
        return;
    while (history.size() >= MaxHistory)
        history.RemoveAt(history.size() - 1);
    history.Add(value);
}
