/*
 * Shows a media record as a page of the formatting dialog, with a General tab bound mostly by
 * validators and a Tracks tab handled by hand. On the way in, the record's tracks text is split
 * into m_trackArray; edits go straight into that array and the list, and on the way out it is
 * joined into text again. m_currentTrack names the entry shown in the track fields, or -1 for
 * none. m_updating marks changes made by the page itself, so that their events are not taken for
 * user edits. The lists are filled from sm_templates, which has to be set before data is
 * transferred in.
 */
#include "richtextutils/templates/wxRichTextMediaPropertiesPage.h"

#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/ControlHelp.h"
#include "ui/WindowRoutines.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextMediaPropertiesPage, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(wxRichTextMediaPropertiesPage)

wxRichTextSpecialObjectTemplates* wxRichTextMediaPropertiesPage::sm_templates = nullptr;

namespace {

// Shown in place of an empty media type. It is compared with the box's text on the way back, so it
// must stay the same in both directions and is not translated.
const char* const kAutomaticType = "(auto)";

// Replaces a box's list. Clearing a combo box drops its text as well, so values have to be set
// after this call. Freezing avoids flicker while the items change.
void Refill(wxComboBox* box, const wxArrayString& items)
{
    box->Freeze();
    box->Clear();
    if (!items.empty())
        box->Append(items);
    box->Thaw();
}

} // namespace

wxRichTextMediaPropertiesPage::wxRichTextMediaPropertiesPage(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                             const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

// Returns before making any control when the base window cannot be created.
bool wxRichTextMediaPropertiesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
{
    // The fields with validators sit inside a notebook panel and are not direct children of the
    // page, so transfer and validation have to descend to reach them.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// Builds both tabs and binds their events on the page itself; command and update events travel up
// to it from controls inside the notebook. It fills no track data, which TransferDataToWindow does
// later.
void wxRichTextMediaPropertiesPage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, border);

    AddHeadingRow(this, column, _("Media properties"), border);
    auto* note = new wxStaticText(this, wxID_STATIC,
                                  _("These media properties will only show in some export formats and will not "
                                    "have an effect within the editor."));
    // Without a limit the note would stay on one long line and widen the whole page.
    note->Wrap(ConvertDialogToPixels(wxSize(233, 0)).x);
    column->Add(note, 0, wxALL, border);

    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    column->Add(notebook, 1, wxEXPAND | wxALL, border);
    auto* general = new wxPanel(notebook, ID_GENERAL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    general->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    notebook->AddPage(general, _("General"));
    auto* tracks = new wxPanel(notebook, ID_TRACKS_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    tracks->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    notebook->AddPage(tracks, _("Tracks"));

    // Zero rows lets the grid grow as needed, with two columns of which the second takes the extra
    // width.
    const auto grid = [](wxSizer* into) {
        auto* made = new wxFlexGridSizer(0, 2, 0, 0);
        made->AddGrowableCol(1);
        into->Add(made, 0, wxEXPAND);
        return made;
    };
    // Adds one label and control pair and subscribes the control to OnUpdate, so a field added
    // through this helper follows the read-only state by itself.
    const auto row = [&](wxWindow* parent, wxFlexGridSizer* rows, const wxString& label, wxWindow* control,
                         const wxString& help) {
        // A check box carries its own text. The spacer fills its label cell, or the cells that
        // follow would slip by one column.
        if (label.empty())
            rows->AddSpacer(0);
        else
            rows->Add(new wxStaticText(parent, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        rows->Add(control, 0, wxEXPAND | wxALL, border);
        SetControlHelpAndTip(control, help);
        Bind(wxEVT_UPDATE_UI, &wxRichTextMediaPropertiesPage::OnUpdate, this, control->GetId());
    };

    auto* generalColumn = new wxBoxSizer(wxVERTICAL);
    general->SetSizer(generalColumn);
    wxFlexGridSizer* fields = grid(generalColumn);
    const wxString kinds[] = {"Audio", "Video", "Image"};
    auto* kind = new wxComboBox(general, ID_KIND, wxEmptyString, wxDefaultPosition, wxDefaultSize, WXSIZEOF(kinds),
                                kinds, wxCB_READONLY | wxCB_DROPDOWN);
    // Validators keep the address of a field inside m_mediaInfo, so the record has to be changed
    // in place and live as long as the controls.
    kind->SetValidator(wxGenericValidator(&m_mediaInfo.m_mediaKind));
    row(general, fields, _("&Media kind:"), kind, _("The kind of media."));
    m_fileCtrl = new wxComboBox(general, ID_FILE, wxEmptyString, wxDefaultPosition,
                                wxSize(std::max(200, general->ConvertDialogToPixels(wxSize(133, 0)).x), -1));
    m_fileCtrl->SetValidator(wxGenericValidator(&m_mediaInfo.m_fileName));
    row(general, fields, _("&File name:"), m_fileCtrl, _("The media file name."));
    m_posterCtrl = new wxComboBox(general, ID_POSTER, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    m_posterCtrl->SetValidator(wxGenericValidator(&m_mediaInfo.m_posterFileName));
    row(general, fields, _("&Poster file name:"), m_posterCtrl,
        _("An optional image to show the first frame of a video."));
    auto* title = new wxTextCtrl(general, ID_TITLE);
    title->SetValidator(wxGenericValidator(&m_mediaInfo.m_mediaTitle));
    row(general, fields, _("&Title:"), title, _("The media object title."));
    auto* fallback = new wxTextCtrl(general, ID_FALLBACK, wxEmptyString, wxDefaultPosition,
                                    wxSize(general->ConvertDialogToPixels(wxSize(133, 0)).x, -1));
    fallback->SetValidator(wxGenericValidator(&m_mediaInfo.m_alt));
    row(general, fields, _("&Fallback text:"), fallback,
        _("Optional fallback text for readers that do not support media."));
    // No validator here: "(auto)" stands for an empty type, so the two transfer methods translate
    // between them.
    m_mediaTypeCtrl = new wxComboBox(general, ID_MEDIA_TYPE);
    row(general, fields, _("Media &type:"), m_mediaTypeCtrl, _("Identifies the file type."));
    auto* controls = new wxCheckBox(general, ID_CONTROLS, _("Show c&ontrols"));
    controls->SetValidator(wxGenericValidator(&m_mediaInfo.m_showControls));
    row(general, fields, wxEmptyString, controls, _("Check to show the media controls."));

    auto* trackColumn = new wxBoxSizer(wxVERTICAL);
    tracks->SetSizer(trackColumn);
    trackColumn->Add(new wxStaticText(tracks, wxID_STATIC, _("&Tracks:")), 0, wxALL, border);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    trackColumn->Add(listRow, 1, wxEXPAND);
    // Not bound to OnUpdate, so tracks can still be selected and looked at when the page is
    // read-only.
    m_trackList = new wxListBox(tracks, ID_TRACKS, wxDefaultPosition, wxSize(-1, 80), 0, nullptr, wxLB_SINGLE);
    SetControlHelpAndTip(m_trackList, _("The list of tracks for this media object."));
    listRow->Add(m_trackList, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxEXPAND);
    const std::pair<int, std::pair<wxString, wxString>> trackButtons[] = {
        {ID_ADD, {_("&Add"), _("Adds a new item.")}},
        {ID_DELETE, {_("&Delete"), _("Deletes the selected item.")}},
        {ID_CLEAR_ALL, {_("Clea&r All"), _("Deletes all items.")}}};
    for (const auto& [id, texts] : trackButtons) {
        auto* button = new wxButton(tracks, id, texts.first);
        SetControlHelpAndTip(button, texts.second);
        buttons->Add(button, 0, wxEXPAND | wxALL, border);
        // These buttons are not added through the row helper, so they need their own binding.
        Bind(wxEVT_UPDATE_UI, &wxRichTextMediaPropertiesPage::OnUpdate, this, id);
    }
    wxFlexGridSizer* trackFields = grid(trackColumn);
    // The track fields have no validators because they show whichever track is selected;
    // SelectTrack fills them and StoreCurrentTrack reads them.
    m_trackKindCtrl = new wxComboBox(tracks, ID_TRACK_KIND);
    row(tracks, trackFields, _("&Kind:"), m_trackKindCtrl, _("The kind of track."));
    m_trackFileCtrl = new wxComboBox(tracks, ID_TRACK_FILE);
    row(tracks, trackFields, _("&File name:"), m_trackFileCtrl, _("The track file name."));
    m_languageCtrl = new wxComboBox(tracks, ID_LANGUAGE);
    row(tracks, trackFields, _("&Language:"), m_languageCtrl, _("The track language."));
    m_labelCtrl = new wxTextCtrl(tracks, ID_LABEL);
    row(tracks, trackFields, _("&Label:"), m_labelCtrl, _("A label for the track."));
    m_defaultCtrl = new wxCheckBox(tracks, ID_DEFAULT, _("&Default"));
    row(tracks, trackFields, wxEmptyString, m_defaultCtrl, _("Use this track as the default."));

    // A combo box reports a choice from its list and typed text as different events, and both have
    // to reach the track.
    for (int id : {ID_TRACK_KIND, ID_TRACK_FILE, ID_LANGUAGE}) {
        Bind(wxEVT_COMBOBOX, &wxRichTextMediaPropertiesPage::OnTrackEdited, this, id);
        Bind(wxEVT_TEXT, &wxRichTextMediaPropertiesPage::OnTrackEdited, this, id);
    }
    Bind(wxEVT_TEXT, &wxRichTextMediaPropertiesPage::OnTrackEdited, this, ID_LABEL);
    Bind(wxEVT_CHECKBOX, &wxRichTextMediaPropertiesPage::OnTrackEdited, this, ID_DEFAULT);
    Bind(wxEVT_LISTBOX, &wxRichTextMediaPropertiesPage::OnTrackSelected, this, ID_TRACKS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { AddTrack(); }, ID_ADD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteTrack(); }, ID_DELETE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ClearTracks(); }, ID_CLEAR_ALL);
    kind->SetFocus();
}

// A track of kind "captions" with label "English", file "a.vtt" and language "en" reads: captions
// "English": a.vtt (en). An empty label is left out together with its quotes.
wxString wxRichTextMediaPropertiesPage::TrackLine(const wxRichTextMediaTrack& track)
{
    wxString line = track.m_kind;
    if (!track.m_label.empty())
        line << " \"" << track.m_label << "\"";
    line << ": " << track.m_fileName << " (" << track.m_language << ")";
    return line;
}

// Rebuilding the list loses its selection, so the callers here follow with SelectTrack to restore
// one and bring the fields into line.
void wxRichTextMediaPropertiesPage::UpdateTrackList()
{
    m_trackList->Freeze();
    m_trackList->Clear();
    for (size_t i = 0; i < m_trackArray.GetCount(); ++i)
        m_trackList->Append(TrackLine(m_trackArray.Item(i)));
    m_trackList->Thaw();
}

// Shows one track in the fields and makes it current. An index outside the array empties the
// fields and sets -1, so callers can pass -1 to select nothing.
void wxRichTextMediaPropertiesPage::SelectTrack(int index)
{
    // Setting a combo box's value raises a text event. Unguarded, OnTrackEdited would run while
    // the fields hold a mix of two tracks and store that mix in the old one.
    m_updating = true;
    if (index >= 0 && index < static_cast<int>(m_trackArray.GetCount())) {
        const wxRichTextMediaTrack& track = m_trackArray.Item(static_cast<size_t>(index));
        m_trackList->SetSelection(index);
        m_trackFileCtrl->SetValue(track.m_fileName);
        m_languageCtrl->SetValue(track.m_language);
        m_trackKindCtrl->SetValue(track.m_kind);
        // ChangeValue raises no event, unlike SetValue on the combo boxes above.
        m_labelCtrl->ChangeValue(track.m_label);
        m_defaultCtrl->SetValue(track.m_default);
    } else {
        index = -1;
        m_trackFileCtrl->SetValue(wxEmptyString);
        m_languageCtrl->SetValue(wxEmptyString);
        m_trackKindCtrl->SetValue(wxEmptyString);
        m_labelCtrl->ChangeValue(wxEmptyString);
        m_defaultCtrl->SetValue(false);
    }
    // Changed only once the fields are filled, and before the guard is lifted, so the next user
    // edit goes to the track now shown.
    m_currentTrack = index;
    m_updating = false;
}

void wxRichTextMediaPropertiesPage::StoreCurrentTrack()
{
    // With no track selected the fields belong to no entry, and there is nothing to store.
    if (m_currentTrack < 0 || m_currentTrack >= static_cast<int>(m_trackArray.GetCount()))
        return;
    wxRichTextMediaTrack& track = m_trackArray.Item(static_cast<size_t>(m_currentTrack));
    track.m_fileName = m_trackFileCtrl->GetValue();
    track.m_language = m_languageCtrl->GetValue();
    track.m_kind = m_trackKindCtrl->GetValue();
    track.m_label = m_labelCtrl->GetValue();
    track.m_default = m_defaultCtrl->GetValue();
}

void wxRichTextMediaPropertiesPage::AddTrack()
{
    // Saves the fields before SelectTrack overwrites them with the new track's values.
    StoreCurrentTrack();
    m_trackArray.Add(wxRichTextMediaTrack());
    UpdateTrackList();
    // The new entry is the last one: with two tracks before, the count is now 3 and index 2 is
    // selected. Its fields show the defaults "subtitles" and "en".
    SelectTrack(static_cast<int>(m_trackArray.GetCount()) - 1);
}

bool wxRichTextMediaPropertiesPage::ConfirmDelete()
{
    return wxMessageBox(_("Delete this item?"), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                        wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) == wxYES;
}

// Returns true only when a track was removed; no selection or a refused question changes nothing.
// The range is tested first, so the question is not asked without a track to delete.
bool wxRichTextMediaPropertiesPage::DeleteTrack()
{
    if (m_currentTrack < 0 || m_currentTrack >= static_cast<int>(m_trackArray.GetCount()) || !ConfirmDelete())
        return false;
    // The track array offers no way to remove a single entry, so the others are copied in order to
    // a new one.
    wxRichTextMediaTrackArray kept;
    for (size_t i = 0; i < m_trackArray.GetCount(); ++i)
        if (static_cast<int>(i) != m_currentTrack)
            kept.Add(m_trackArray.Item(i));
    m_trackArray = kept;
    UpdateTrackList();
    // The first remaining track becomes current, whichever was deleted: removing index 1 of three
    // leaves two and selects index 0.
    SelectTrack(m_trackArray.GetCount() > 0 ? 0 : -1);
    return true;
}

// Empties the array at once, without the question that DeleteTrack asks.
void wxRichTextMediaPropertiesPage::ClearTracks()
{
    m_trackArray.Clear();
    UpdateTrackList();
    SelectTrack(-1);
}

void wxRichTextMediaPropertiesPage::OnTrackEdited(wxCommandEvent& WXUNUSED(event))
{
    // Ignores events raised by the page's own updates, and keeps a read-only page from changing
    // its tracks.
    if (m_updating || m_readOnly || m_currentTrack < 0 ||
        m_currentTrack >= static_cast<int>(m_trackArray.GetCount()))
        return;
    StoreCurrentTrack();
    // Replaces just the one line, so the list is not rebuilt at each keystroke.
    m_trackList->SetString(static_cast<unsigned int>(m_currentTrack),
                           TrackLine(m_trackArray.Item(static_cast<size_t>(m_currentTrack))));
}

void wxRichTextMediaPropertiesPage::OnTrackSelected(wxCommandEvent& WXUNUSED(event))
{
    // The track being left needs no saving here, since OnTrackEdited has stored each change as it
    // was made. A selection of -1 empties the fields.
    if (!m_updating)
        SelectTrack(m_trackList->GetSelection());
}

// Runs for each control bound to it and picks the rule by id. Deleting needs a current track and
// clearing needs at least one; the rest depend on the read-only flag alone.
void wxRichTextMediaPropertiesPage::OnUpdate(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case ID_DELETE:
        event.Enable(!m_readOnly && m_currentTrack >= 0);
        return;
    case ID_CLEAR_ALL:
        event.Enable(!m_readOnly && m_trackArray.GetCount() > 0);
        return;
    default:
        event.Enable(!m_readOnly);
        return;
    }
}

bool wxRichTextMediaPropertiesPage::TransferDataToWindow()
{
    // Refilling the combo boxes can raise text events while m_currentTrack still refers to the
    // previous contents, so edits are ignored until the new tracks are in place.
    m_updating = true;
    // Null without a registry or when the template is of another class; the lists then keep what
    // they have and the values below are still shown.
    auto* media = sm_templates ? wxDynamicCast(sm_templates->FindTemplate("media-object"),
                                               wxRichTextMediaObjectTemplate)
                               : nullptr;
    if (media) {
        const wxArrayString files = media->GetMediaFileNames();
        Refill(m_fileCtrl, files);
        Refill(m_posterCtrl, files);
        Refill(m_trackFileCtrl, files);
        const wxString trackKinds[] = {"subtitles", "captions", "descriptions", "chapters", "metadata"};
        Refill(m_trackKindCtrl, wxArrayString(WXSIZEOF(trackKinds), trackKinds));
        wxArrayString languages;
        // Offers the bare language as well as the full code: "en-GB" adds "en" and "en-GB". A code
        // without a hyphen gives the same piece twice, and the search drops the second.
        for (const wxString& code : wxEncodingEnumeratorModule::GetLanguageCodes())
            for (const wxString& piece : {code.BeforeFirst('-'), code})
                if (!piece.empty() && languages.Index(piece) == wxNOT_FOUND)
                    languages.Add(piece);
        languages.Sort();
        Refill(m_languageCtrl, languages);
        wxArrayString types = media->GetMediaTypes();
        // Adds the object's own type when the template does not offer it, so the list always has
        // an entry for the current value.
        if (!m_mediaInfo.m_mediaType.empty() && types.Index(m_mediaInfo.m_mediaType) == wxNOT_FOUND)
            types.Add(m_mediaInfo.m_mediaType);
        types.Sort();
        // Inserted after sorting so that it stays at index 0, which is selected below for an empty
        // type.
        types.Insert(kAutomaticType, 0);
        Refill(m_mediaTypeCtrl, types);
    }
    if (m_mediaTypeCtrl->GetCount() > 0) {
        if (m_mediaInfo.m_mediaType.empty())
            m_mediaTypeCtrl->SetSelection(0);
        else
            m_mediaTypeCtrl->SetValue(m_mediaInfo.m_mediaType);
    } else
        m_mediaTypeCtrl->SetValue(m_mediaInfo.m_mediaType);
    m_trackArray.FromString(m_mediaInfo.m_tracks);
    UpdateTrackList();
    m_updating = false;
    // SelectTrack sets and clears the guard itself. It also replaces the index left from earlier
    // contents, choosing the first track or none.
    SelectTrack(m_trackArray.GetCount() > 0 ? 0 : -1);
    // Comes last because the refills above clear the file and poster boxes; the validators now put
    // the record's values into them.
    return wxRichTextDialogPage::TransferDataToWindow();
}

bool wxRichTextMediaPropertiesPage::TransferDataFromWindow()
{
    // Picks up the fields of the current track before the array is turned into text below. A
    // read-only page leaves the track as it was loaded.
    if (!m_readOnly)
        StoreCurrentTrack();
    const wxString type = m_mediaTypeCtrl->GetValue();
    // Without a list of types the box still shows the object's own, which is kept.
    m_mediaInfo.m_mediaType = type == kAutomaticType ? wxString() : type;
    m_mediaInfo.m_tracks = m_trackArray.ToString();
    // The validators copy the remaining fields of the General tab into the record, completing what
    // was set above.
    return wxRichTextDialogPage::TransferDataFromWindow();
}
