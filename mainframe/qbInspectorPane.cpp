/*
 * Runs the inspector pane of the main window: a panel listing places in the shown text, a
 * thumbwheel and a dial for moving through the book, and a list of find results. The main window
 * hands the shown editor to Inspect, which listens for its changes, marks the list for refreshing
 * and keeps the dial in step with the project's text sections. Wheel and dial move the caret,
 * opening another section where needed and calling Inspect again for it. The options dialog and
 * the navigator settings are shared between panels. Matches are stored in the find handler before
 * its view is selected, because the list is filled from them.
 */
#include "mainframe/qbInspectorPane.h"

#include "framework/tsDocument.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbMainFrame.h"
#include "project/qbProject.h"
#include "mainframe/FindPresetCommands.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"

#include "foundation/SystemColours.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "project/qbQuobeProjectData.h"
#include "ui/wxLinearDial.h"
#include "ui/wxThumbwheel.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/time.h>

#include <algorithm>

// The same name offers the view in GetViews, goes into each item's key and selects the view in
// ShowFindResults, so the three must stay in agreement.
const wxString qbFindInspectorHandler::ViewName = wxT("find");

namespace {

// The commands of the View menu's Inspector submenu that act on a listed misspelling.
enum
{
    // The handlers are bound to the whole range from the first id to the last, so 20002 belongs to
    // it too and stands for "add". The verbs table in CreateInspectorPane is indexed by the
    // distance from this first id.
    qbID_SPELLING_IGNORE = 20001,
    qbID_SPELLING_REPLACE = 20003
};

} // namespace

// Create is called from this constructor's body, where virtual calls already reach this class's
// own overrides; from a base constructor they would not.
qbRichTextInspectorPalettePanel::qbRichTextInspectorPalettePanel(wxWindow* parent)
{
    SetBitmapOptionsButton(true);
    SetThreeWayScope(true);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    Bind(wxEVT_MENU, &qbRichTextInspectorPalettePanel::OnOptionsDialog, this, ID_OPTIONS_DIALOG);
    Bind(wxEVT_IDLE, &qbRichTextInspectorPalettePanel::OnNavigatorIdle, this);
}

qbRichTextInspectorPalettePanel::~qbRichTextInspectorPalettePanel()
{
    Unwatch();
}

namespace {

// The static inside the function is built on first use, so a dialog can be installed at any time,
// even before a panel exists. One dialog serves every panel.
qbRichTextInspectorPalettePanel::OptionsDialog& InstalledOptionsDialog()
{
    static qbRichTextInspectorPalettePanel::OptionsDialog dialog;
    return dialog;
}

// One table serves both Inspect, which binds these events, and Unwatch, which unbinds them. A type
// added here is covered on both sides.
const wxEventTypeTag<wxRichTextEvent> kTextChanges[] = {wxEVT_RICHTEXT_CONTENT_INSERTED, wxEVT_RICHTEXT_CONTENT_DELETED,
                                                        wxEVT_RICHTEXT_STYLE_CHANGED, wxEVT_RICHTEXT_PROPERTIES_CHANGED};

} // namespace

// Undoes the binding made in Inspect and forgets the editor. It does nothing when no editor is
// watched, so it can be called repeatedly.
void qbRichTextInspectorPalettePanel::Unwatch()
{
    if (m_watched) {
        for (const auto& type : kTextChanges)
            m_watched->Unbind(type, &qbRichTextInspectorPalettePanel::OnEditorChanged, this);
    }
    m_watched = nullptr;
}

// Makes the given editor the one the list and the navigator belong to; a null editor empties and
// disables the navigator. Besides the main window, MoveByLines and GoToDialPlace call this after
// opening another section, so that GetControl and GetDocumentId are right for their next steps.
void qbRichTextInspectorPalettePanel::Inspect(wxRichTextCtrl* control, int documentId)
{
    // Handlers are bound only when the editor changes. Binding again for the same editor would run
    // OnEditorChanged several times for each edit.
    if (control != m_watched) {
        Unwatch();
        if (control) {
            for (const auto& type : kTextChanges)
                control->Bind(type, &qbRichTextInspectorPalettePanel::OnEditorChanged, this);
        }
        m_watched = control;
    }
    if (!control) {
        DetachControl();
        ClearNavigator();
        EnableNavigator(false);
        // Forgetting the document makes the next Inspect with a real document id rebuild the dial
        // from scratch.
        m_navigatorDocument = -1;
        return;
    }
    SetControl(control, documentId);
    SetRefreshNow(true);
    MarkDirty(-1);
    EnableNavigator(true);
    // A different document always redraws the dial. For the same one, the sections are compared
    // first and the segments are kept if nothing about them changed.
    if (documentId != m_navigatorDocument) {
        m_navigatorDocument = documentId;
        RebuildNavigator();
    } else {
        RebuildNavigatorIfStale();
    }
}

void qbRichTextInspectorPalettePanel::SetOptionsDialog(OptionsDialog dialog)
{
    InstalledOptionsDialog() = std::move(dialog);
}

bool qbRichTextInspectorPalettePanel::HasOptionsDialog() const
{
    return static_cast<bool>(InstalledOptionsDialog());
}

// The dialog gets this panel and answers whether its settings are to be applied. On true the
// navigator is laid out anew, as it may have been shown or hidden, and the items are gathered
// again.
void qbRichTextInspectorPalettePanel::OnOptionsDialog(wxCommandEvent&)
{
    if (InstalledOptionsDialog() && InstalledOptionsDialog()(this)) {
        ApplyNavigatorSettings(true);
        RefreshItems(true);
    }
}

namespace {

const int kThumbwheelId = 30753;
const int kLinearDialId = 30754;
// A section whose words are not known, or a short one, still gets a segment one can hit.
const int kLeastDialWeight = 200;
// Least time in milliseconds between two looks at the navigator from idle handling.
const long kNavigatorIdleMs = 3000;
const int kLinesOfAPage = 10;

qbRichTextInspectorPalettePanel::NavigatorSettings& InstalledNavigatorSettings()
{
    static qbRichTextInspectorPalettePanel::NavigatorSettings settings;
    return settings;
}

} // namespace

// Only stores the settings for all panels. An existing panel shows them once its
// ApplyNavigatorSettings runs, as it does after the options dialog or when its controls are made.
void qbRichTextInspectorPalettePanel::SetNavigatorSettings(const NavigatorSettings& settings)
{
    InstalledNavigatorSettings() = settings;
}

const qbRichTextInspectorPalettePanel::NavigatorSettings& qbRichTextInspectorPalettePanel::GetNavigatorSettings()
{
    return InstalledNavigatorSettings();
}

// Builds the navigator column in the outer row: the wheel keeps its height and the dial, with
// proportion 1, takes what is left.
void qbRichTextInspectorPalettePanel::AddExtraControls(wxSizer* outerRow, wxSizer*)
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* navigator = new wxBoxSizer(wxVERTICAL);
    outerRow->Add(navigator, 0, wxEXPAND);
    // wxWANTS_CHARS lets the wheel receive the arrow keys itself, which the panel would otherwise
    // use for moving between its child controls.
    m_thumbwheel = new wxThumbwheel(this, kThumbwheelId, wxDefaultPosition, FromDIP(wxSize(25, 80)),
                                    GetDefaultBorderStyle() | wxWANTS_CHARS);
    m_thumbwheel->SetNotchCount(20);
    m_thumbwheel->SetNotchLineWidth(2);
    m_thumbwheel->SetLineRotation(20.0);
    m_thumbwheel->SetPageRotation(60.0);
    m_thumbwheel->SetToolTip(_("Turn to move through the text a line at a time."));
    navigator->Add(m_thumbwheel, 0, wxTOP | wxBOTTOM | wxRIGHT, border);
    for (wxEventTypeTag<wxScrollEvent> type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
                                               wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
        m_thumbwheel->Bind(type, &qbRichTextInspectorPalettePanel::OnThumbwheel, this);
    m_dial = new wxLinearDial(this, kLinearDialId, wxDefaultPosition, FromDIP(wxSize(25, 80)),
                              GetDefaultBorderStyle() | wxWANTS_CHARS);
    m_dial->SetMinSize(FromDIP(wxSize(25, 80)));
    m_dial->SetShowsValue(true);
    navigator->Add(m_dial, 1, wxBOTTOM | wxRIGHT, border);
    m_dial->Bind(wxEVT_LISTBOX, &qbRichTextInspectorPalettePanel::OnDialSelected, this);
    // No new layout is asked for here, since the controls have only just been put in their sizer.
    ApplyNavigatorSettings(false);
}

// Copies the shared settings to this panel's wheel and dial. Without a wheel there is no navigator
// and nothing happens. The line speed is scaled by ten for the wheel, so a setting of 1.5 becomes
// a factor of 15.
void qbRichTextInspectorPalettePanel::ApplyNavigatorSettings(bool relayout)
{
    if (!m_thumbwheel)
        return;
    const NavigatorSettings& settings = GetNavigatorSettings();
    m_thumbwheel->SetLineSpeedFactor(settings.lineSpeed * 10.0);
    m_thumbwheel->SetFriction(settings.friction);
    m_thumbwheel->SetReverseDirection(settings.reverse);
    m_thumbwheel->Show(settings.shown);
    if (m_dial) {
        m_dial->SetReverseWheel(settings.reverse);
        m_dial->Show(settings.shown);
    }
    if (relayout) {
        Layout();
        if (settings.shown) {
            m_thumbwheel->Refresh();
            if (m_dial)
                m_dial->Refresh();
        }
        Refresh();
    }
}

// Turns the wheel's scroll events into moves: a line is one line, a page is ten, and top and
// bottom go to the ends of the section being inspected, not of the book.
void qbRichTextInspectorPalettePanel::OnThumbwheel(wxScrollEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_LINEUP)
        MoveByLines(-1);
    else if (type == wxEVT_SCROLL_LINEDOWN)
        MoveByLines(1);
    else if (type == wxEVT_SCROLL_PAGEUP)
        MoveByLines(-kLinesOfAPage);
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        MoveByLines(kLinesOfAPage);
    else if (type == wxEVT_SCROLL_TOP)
        GoToEnd(false);
    else if (type == wxEVT_SCROLL_BOTTOM)
        GoToEnd(true);
}

// Highlights the whole paragraph holding the line, so the writer sees where the wheel or dial has
// landed. The line is looked up in the control's focus object, and a line without a paragraph
// leaves the selection alone.
void qbRichTextInspectorPalettePanel::SelectParagraphAtLine(wxRichTextCtrl* control, long line)
{
    wxRichTextParagraph* paragraph = control->GetFocusObject()->GetParagraphAtLine(line);
    if (!paragraph)
        return;
    const wxRichTextRange range = paragraph->GetRange();
    // SetSelection takes an end one past the last selected position, while a paragraph's range
    // includes its closing mark. Passing the range's end thus selects the text without that mark:
    // a range of 0 to 5 selects 0 to 4.
    control->SetSelection(range.GetStart(), range.GetEnd());
    control->ShowPosition(range.GetStart());
}

// Moves to the first or last line of the current section. The dial's mark is not touched here; the
// next idle look notices that the line has changed.
void qbRichTextInspectorPalettePanel::GoToEnd(bool end)
{
    wxRichTextCtrl* control = GetControl();
    if (!control)
        return;
    long line = 0;
    long position = 0;
    if (end) {
        line = std::max(0, control->GetNumberOfLines() - 1);
        position = control->XYToPosition(0, line);
        if (position < 0)
            return;
    }
    // The control's caret position is that of the character before it, so the start of the text,
    // position 0, is reached with -1.
    control->SetCaretPosition(position - 1);
    control->ShowPosition(position);
    SelectParagraphAtLine(control, line);
}

namespace {

// Null when there is no manager, no current project or one of another kind. The callers treat that
// as a book without sections.
qbProject* NavigatorProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// The sections of the book's content in the project's order.
std::vector<qbRichTextScrap*> NavigatorDocuments(qbProject* project)
{
    std::vector<qbRichTextScrap*> documents;
    if (!project)
        return documents;
    tsDocumentList sections;
    std::vector<int> depths;
    project->GetBookSections(sections, depths);
    // Sections that are not rich text are left out. The dial and the wheel both use this list, so
    // they pass over the same sections and agree on the order.
    for (tsDocument* section : sections)
        if (auto* text = wxDynamicCast(section, qbRichTextScrap))
            documents.push_back(text);
    return documents;
}

// Null when the document has no view of the rich-text kind, which includes a document that is not
// open.
wxRichTextCtrl* NavigatorEditorOf(tsDocument* document)
{
    auto* view = document ? wxDynamicCast(document->GetView(), qbRichTextScrapView) : nullptr;
    return view ? view->GetEditorCtrl() : nullptr;
}

// Brings the section to the front with its editor laid out, leaving the keyboard where it was, as
// the writer is still turning the wheel or pointing at the dial.
wxRichTextCtrl* OpenNavigatorDocument(tsDocument* document)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager || !document)
        return nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    // Opening a document can destroy the window that had the keyboard. The weak reference then
    // becomes null instead of dangling, and the focus is left where it went.
    wxWeakRef<wxWindow> keep(focus);
    if (!manager->OpenDocument(document, true))
        return nullptr;
    if (keep && keep != wxWindow::FindFocus())
        keep->SetFocus();
    wxRichTextCtrl* control = NavigatorEditorOf(document);
    // Lines exist only after a layout. Without this the callers would count no lines in a freshly
    // opened editor and could not place the caret.
    if (control && control->GetNumberOfLines() <= 0)
        control->LayoutContent();
    return control;
}

// Puts the caret at the start of the line and scrolls to it. A line the control cannot turn into a
// position leaves both as they were.
void PlaceCaretAtLine(wxRichTextCtrl* control, long line)
{
    const long position = control->XYToPosition(0, line);
    if (position < 0)
        return;
    // The caret stands before the line's first character.
    control->SetCaretPosition(position - 1);
    control->ShowPosition(position);
}

} // namespace

void qbRichTextInspectorPalettePanel::MoveByLines(int count)
{
    wxRichTextCtrl* control = GetControl();
    if (!control || count == 0)
        return;
    const int lines = control->GetNumberOfLines();
    if (lines <= 0)
        return;
    long column = 0;
    long line = lines - 1;
    // The position asked about is the one after the caret's, matching the offset used when placing
    // it. If it has no line, the move starts from the last line.
    if (!control->PositionToXY(control->GetCaretPosition() + 1, &column, &line))
        line = lines - 1;
    long target = line + count;
    if (target < 0 || target > lines - 1) {
        // Within this branch a target above zero lies past the last line and any other lies before
        // the first, so its sign alone gives the direction.
        const bool forward = target > 0;
        const std::vector<qbRichTextScrap*> documents = NavigatorDocuments(NavigatorProject());
        qbRichTextScrap* neighbour = nullptr;
        for (size_t i = 0; i < documents.size(); ++i) {
            if (documents[i]->GetId() != GetDocumentId())
                continue;
            if (forward && i + 1 < documents.size())
                neighbour = documents[i + 1];
            else if (!forward && i > 0)
                neighbour = documents[i - 1];
            break;
        }
        wxRichTextCtrl* next = neighbour ? OpenNavigatorDocument(neighbour) : nullptr;
            if (next) {
            // The panel may not follow the new editor until the main window notices the change.
            Inspect(next, neighbour->GetId());
            control = next;
            // Going back enters the previous section at its last line, so that the text reads on
            // without a jump.
            target = forward ? 0 : std::max(0, control->GetNumberOfLines() - 1);
        } else {
            target = forward ? lines - 1 : 0;
        }
    }
    PlaceCaretAtLine(control, target);
    SelectParagraphAtLine(control, target);
    UpdateNavigatorMark(true);
}

bool qbRichTextInspectorPalettePanel::IsNavigatorShown() const
{
    return m_thumbwheel && m_thumbwheel->IsShown();
}

void qbRichTextInspectorPalettePanel::EnableNavigator(bool enable)
{
    if (m_thumbwheel)
        m_thumbwheel->Enable(enable);
    if (m_dial)
        m_dial->Enable(enable);
}

// Empties the dial and the remembered sections together. RebuildNavigatorIfStale compares against
// both and would otherwise think the old segments still stood.
void qbRichTextInspectorPalettePanel::ClearNavigator()
{
    if (!m_dial)
        return;
    m_dial->ClearSegments();
    m_navigatorSections.clear();
    m_lastDialLine = -1;
    m_dial->Refresh();
}

namespace {

// What the dial is made of: the sections of the content with their titles and kept word counts.
std::vector<qbNavigatorSection> NavigatorSections(qbProject* project)
{
    std::vector<qbNavigatorSection> sections;
    if (!project)
        return sections;
    const qbQuobeProjectData& data = project->GetProjectData();
    for (qbRichTextScrap* document : NavigatorDocuments(project))
        // Only counts the sections keep: the gauge must not read the book to draw itself.
        sections.push_back({document->GetId(), document->GetTitle(),
                            document->GetWordCount(data.m_paragraphsToExclude, nullptr, true, false,
                                                   data.m_countFootnotes)});
    return sections;
}

// A segment for each section, weighed by its words.
std::vector<wxLinearDialSegment> NavigatorSegments(const std::vector<qbNavigatorSection>& sections)
{
    // Known and unknown counts are not mixed, since the sizes could not be compared. Counts of 50
    // and 1200 give weights of 200 and 1200; if one of several counts is unknown, each section
    // weighs 200.
    const bool allKnown = std::all_of(sections.begin(), sections.end(),
                                      [](const qbNavigatorSection& section) { return section.words >= 0; });
    std::vector<wxLinearDialSegment> segments;
    segments.reserve(sections.size());
    for (const qbNavigatorSection& section : sections) {
        const int weight = allKnown ? std::max(kLeastDialWeight, section.words) : kLeastDialWeight;
        // The document's id, written as text, becomes the segment's name. UpdateNavigatorMark
        // finds a segment by it and GoToDialPlace turns it back into a number.
        segments.emplace_back(weight, wxString::Format(wxS("%ld"), static_cast<long>(section.id)), section.title);
    }
    return segments;
}

} // namespace

void qbRichTextInspectorPalettePanel::RebuildNavigator()
{
    if (!m_dial)
        return;
    ShowNavigatorSections(NavigatorSections(NavigatorProject()));
}

// Answers whether the dial was rebuilt. A rebuild also places the mark, so OnNavigatorIdle has to
// move the mark itself only when this says false.
bool qbRichTextInspectorPalettePanel::RebuildNavigatorIfStale()
{
    if (!m_dial)
        return false;
    // Runs at every pause of the writer's: the segments are made only when what makes them changed.
    std::vector<qbNavigatorSection> sections = NavigatorSections(NavigatorProject());
    // The number of segments is compared as well, so a dial whose segments do not match the
    // remembered sections is filled again.
    if (sections == m_navigatorSections && static_cast<size_t>(m_dial->GetSegmentCount()) == sections.size())
        return false;
    ShowNavigatorSections(std::move(sections));
    return true;
}

// Replaces the segments and remembers what they were made from. The callers must have checked that
// there is a dial. The segments are made before the sections are moved into the member, as the
// parameter holds nothing useful afterwards.
void qbRichTextInspectorPalettePanel::ShowNavigatorSections(std::vector<qbNavigatorSection> sections)
{
    m_dial->ClearSegments();
    // No line has this number, so the next look at the mark cannot mistake the new segments for
    // ones already marked.
    m_lastDialLine = -1;
    for (const wxLinearDialSegment& segment : NavigatorSegments(sections))
        m_dial->AddSegment(segment);
    m_navigatorSections = std::move(sections);
    UpdateNavigatorMark(true);
    m_dial->Refresh();
}

// Puts the dial's mark where the caret is. Unless forced, it stops when the caret is still on the
// line marked last, which keeps the repeated idle looks cheap. A hidden editor leaves the mark as
// it is.
void qbRichTextInspectorPalettePanel::UpdateNavigatorMark(bool force)
{
    if (!m_dial || m_dial->GetSegmentCount() == 0)
        return;
    wxRichTextCtrl* control = GetControl();
    if (!control) {
        m_dial->SetValue(0, 0);
        m_lastDialLine = 0;
        return;
    }
    if (!control->IsShown())
        return;
    long column = 0;
    long line = 0;
    if (!control->PositionToXY(control->GetCaretPosition() + 1, &column, &line))
        line = 0;
    if (!force && line == m_lastDialLine)
        return;
    // A document that has no segment, such as one outside the book's content, leaves the mark
    // where it was.
    const int index = m_dial->FindSegment(wxString::Format(wxS("%ld"), static_cast<long>(GetDocumentId())));
    const int lines = control->GetNumberOfLines();
    if (index < 0 || lines <= 0)
        return;
    const int weight = m_dial->GetSegment(index).weight;
    m_dial->SetValue(index, static_cast<int>(static_cast<double>(weight) * line / lines));
    m_lastDialLine = line;
}

// Keeps the dial in step with edits, caret moves and changes to the project, at most about once in
// three seconds. Nothing is done while the dial cannot be seen or there is no editor or project.
void qbRichTextInspectorPalettePanel::OnNavigatorIdle(wxIdleEvent& event)
{
    // Skipped before the early returns, so other idle handling goes on in each case.
    event.Skip();
    if (!m_dial || !m_dial->IsShown() || !GetControl() || !IsShownOnScreen() || !NavigatorProject())
        return;
    const wxLongLong now = wxGetLocalTimeMillis();
    const wxLongLong waited = now - m_lastNavigatorUpdate;
    // A clock set back makes the look due at once rather than hours later.
    if (waited >= 0 && waited <= kNavigatorIdleMs) {
        // The look is due then whether or not anything else wakes idle time.
        m_navigatorPass.Ask(static_cast<int>(kNavigatorIdleMs - waited.GetValue() + 1));
        return;
    }
    m_lastNavigatorUpdate = now;
    // Sections come and go, are renamed and grow while the same one stays inspected.
    if (!RebuildNavigatorIfStale())
        UpdateNavigatorMark(false);
}

// The event carries the segment's index as its integer and the place within the segment, in units
// of its weight, as its extra long.
void qbRichTextInspectorPalettePanel::OnDialSelected(wxCommandEvent& event)
{
    GoToDialPlace(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}

// Goes to a place in a segment, opening its section first if another one is inspected. False means
// that the segment or its document could not be reached; a section that is open but has no lines
// still counts as reached.
bool qbRichTextInspectorPalettePanel::GoToDialPlace(int segment, int offset)
{
    if (!m_dial || segment < 0 || segment >= m_dial->GetSegmentCount())
        return false;
    long id = -1;
    if (!m_dial->GetSegment(segment).name.ToLong(&id))
        return false;
    qbProject* project = NavigatorProject();
    tsDocument* document = project ? project->FindDocumentById(static_cast<int>(id)) : nullptr;
    if (!document)
        return false;
    wxRichTextCtrl* control = GetControl();
    if (static_cast<int>(id) != GetDocumentId() || !control) {
        control = OpenNavigatorDocument(document);
        if (!control)
            return false;
        Inspect(control, static_cast<int>(id));
    }
    const int lines = control->GetNumberOfLines();
    const int weight = m_dial->GetSegment(segment).weight;
    if (lines <= 0 || weight <= 0)
        return true;
    const long line = std::clamp<long>(static_cast<long>(static_cast<double>(lines) * offset / weight), 0, lines - 1);
    PlaceCaretAtLine(control, line);
    SelectParagraphAtLine(control, line);
    // Opening the section put the mark at its old caret; it goes where the writer pointed.
    UpdateNavigatorMark(true);
    return true;
}

bool qbRichTextInspectorPalettePanel::ProcessItemCommand(const wxString& command)
{
    return HandleCustomCheckAction(command);
}

// Carries out an action on the selected custom-check match: "next", "addexception" or
// "editpreset". False means that nothing was done, be it for want of a selection or project, an
// unknown action or a refused change.
bool qbRichTextInspectorPalettePanel::HandleCustomCheckAction(const wxString& action)
{
    wxRichTextInspectorPaletteItem* selected = GetSelectedItem();
    const int index = GetListBox()->GetSelection();
    if (!selected || index < 0)
        return false;
    // The list may change under the dialogs: what the action needs is copied first.
    const wxRichTextInspectorPaletteItem item(*selected);
    tsProjectManager* manager = tsProjectManager::Get();
    qbProject* project = nullptr;
    if (manager) {
        // The item's own project is looked for by file name among the open ones, as it need not be
        // the current project. The current one serves when the item names none or its project is
        // not open.
        for (tsProject* each : manager->GetProjects()) {
            if (!item.m_projectReference.empty() && each->GetFilename() == item.m_projectReference)
                project = wxDynamicCast(each, qbProject);
        }
        if (!project)
            project = wxDynamicCast(manager->GetCurrentProject(), qbProject);
    }
    // The item's data holds the preset, its collection and its library, in that order and parted
    // by "|". Spaces around each are dropped.
    wxArrayString parts = wxSplit(item.m_data1, '|');
    if (parts.GetCount() < 3)
        return false;
    for (wxString& part : parts)
        part.Trim(true).Trim(false);
    const wxString& preset = parts[0];
    const wxString& collection = parts[1];
    const wxString& library = parts[2];
    const int count = static_cast<int>(GetItems().GetCount());
    // Moving on needs no project, so this is handled before the project is required. At the last
    // item there is nowhere to go and the answer is false.
    if (action == wxS("next")) {
        if (index >= count - 1)
            return false;
        SelectItem(index + 1, true);
        UpdatePage();
        return true;
    }
    if (!project)
        return false;
    if (action == wxS("addexception")) {
        // The editor's own text is compared only for a match that is not inside a note or a box.
        wxRichTextCtrl* editor = item.m_secondRangeStart < 0 ? GetControl() : nullptr;
        if (!AddFindPresetException(project, collection, library, preset, editor, item.m_data3, item.m_data2))
            return false;
        // The match is taken out of the list directly rather than by gathering everything again.
        // The following item then has the same index and is selected; after removing the last of
        // five, index 4 is held to 3.
        GetItems().RemoveAt(static_cast<size_t>(index));
        RedrawItems();
        UpdateCount(false);
        if (!GetItems().IsEmpty())
            SelectItem(std::min(index, static_cast<int>(GetItems().GetCount()) - 1), true);
        UpdatePage();
        return true;
    }
    if (action == wxS("editpreset")) {
        // Presets of the "Project" collection cannot be edited in a read-only project; other
        // collections are not held back by this.
        if (collection == wxS("Project") && project->IsReadOnly())
            return false;
        if (!EditFindPreset(project, collection, library, preset))
            return false;
        RefreshItems(true);
        return true;
    }
    return false;
}

// Applies a verb to a listed misspelling. The word must still be the one at that index, so a list
// that changed in the meantime does not get the action on another word.
bool qbRichTextInspectorPalettePanel::ApplySpellingAction(int index, const wxString& word, const wxString& verb)
{
    wxRichTextInspectorPaletteList& items = GetItems();
    if (index < 0 || index >= static_cast<int>(items.GetCount()))
        return false;
    const wxRichTextInspectorPaletteItem& item = *items[static_cast<size_t>(index)];
    auto* handler = dynamic_cast<qbQuobeInspectorPaletteHandler*>(GetCurrentHandler());
    if (!handler || item.m_data1 != word)
        return false;
    // Copied because the item is a reference into the very list that is handed to the handler.
    const wxString key = item.m_key;
    return handler->DoSpellingAction(this, items, GetControl(), GetCurrentView(), verb, key, word);
}

void qbRichTextInspectorPalettePanel::OnEditorChanged(wxRichTextEvent& event)
{
    // The list follows at the next quiet moment, not at every key; only the edited text has changed,
    // so a listing of every document gathers that document again and keeps the rest.
    MarkDirty(GetCurrentTextUnit());
    event.Skip();
}

// Finds the handler in the shared list and registers one on the first call, so that later calls
// return the same object with its stored matches.
qbFindInspectorHandler& qbFindInspectorHandler::Get()
{
    for (const auto& handler : GetHandlers()) {
        if (auto* find = dynamic_cast<qbFindInspectorHandler*>(handler.get()))
            return *find;
    }
    auto* handler = new qbFindInspectorHandler;
    AddHandler(handler);
    return *handler;
}

void qbFindInspectorHandler::GetViews(wxArrayString& names, wxArrayString& titles) const
{
    names.push_back(ViewName);
    titles.push_back(_("Find Results"));
}

wxString qbFindInspectorHandler::GetDescription(int) const
{
    return wxString::Format(wxPLURAL("%d match", "%d matches", static_cast<int>(m_matches.size())),
                            static_cast<int>(m_matches.size()));
}

// Replaces the list with one item for each match, in the order of the matches.
void qbFindInspectorHandler::Fill(wxRichTextInspectorPaletteList& items) const
{
    items.Clear();
    for (size_t i = 0; i < m_matches.size(); ++i) {
        const qbFindMatch& match = m_matches[i];
        wxRichTextInspectorPaletteItem item(match.documentTitle);
        item.m_textMode = wxRichTextInspectorPaletteItem::AlwaysEscape | wxRichTextInspectorPaletteItem::KeepSecondLineWhole;
        item.m_secondLine = match.snippet;
        item.m_documentId = match.documentId;
        // The place in the stored matches, by which GoToItem finds the match again. It holds as
        // long as the list was filled from the present matches.
        item.m_index = static_cast<int>(i);
        item.m_textUnit = match.unit;
        item.m_rangeStart = match.start;
        // A match starting at 10 with a length of 4 gets the range 10 to 14.
        item.m_rangeEnd = match.start + match.length;
        item.m_objectPath = {match.object, match.box};
        item.m_key = MakeInspectorItemKey(ViewName, match.documentId, match.unit, item.m_objectPath,
                                          item.m_rangeStart, item.m_rangeEnd);
        MakeItemHtml(*items.Add(item));
    }
}

// The matches already name their own documents, so the panel, buffer and document passed in do not
// matter. FillAllDocuments gives the same list for the same reason.
bool qbFindInspectorHandler::FillItems(wxRichTextInspectorPalettePanel*, const wxString&,
                                       wxRichTextInspectorPaletteList& items, wxRichTextBuffer*, int, int)
{
    Fill(items);
    return true;
}

bool qbFindInspectorHandler::FillAllDocuments(wxRichTextInspectorPalettePanel*, const wxString&,
                                              wxRichTextInspectorPaletteList& items, int)
{
    Fill(items);
    return true;
}

// Opens the match behind the item. An index outside the stored matches is refused.
bool qbFindInspectorHandler::GoToItem(const wxString&, wxRichTextInspectorPaletteList&,
                                      wxRichTextInspectorPaletteItem& item, wxRichTextInspectorPalettePanel*,
                                      wxRichTextCtrl*)
{
    if (item.m_index < 0 || item.m_index >= static_cast<int>(m_matches.size()))
        return false;
    // Bringing the match's section to the front must not move the list under the writer's click.
    wxRichTextInspectorPalettePanel::SetKeepSelection(true);
    const bool opened = qbAdvancedFindDialog::OpenMatch(m_matches[static_cast<size_t>(item.m_index)], false);
    // The flag is set on the class, not on one panel, so it is cleared whether or not the match
    // could be opened. Left set, it would go on affecting later refreshes.
    wxRichTextInspectorPalettePanel::SetKeepSelection(false);
    return opened;
}

bool qbFindInspectorHandler::ActivateItem(const wxString& view, wxRichTextInspectorPaletteList& items,
                                          wxRichTextInspectorPaletteItem& item,
                                          wxRichTextInspectorPalettePanel* panel, wxRichTextCtrl* control)
{
    return GoToItem(view, items, item, panel, control);
}

// --- the main window's pane ---

void qbMainFrame::CreateInspectorPane()
{
    m_inspector = new qbRichTextInspectorPalettePanel(this);
    // The handlers are obtained before the view choice is filled, since the find handler is
    // registered by its first Get and its view has to be known by then.
    qbQuobeInspectorPaletteHandler::Get();
    qbFindInspectorHandler::Get();
    m_inspector->FillViewChoice();
    m_dockingManager.AddPane(m_inspector, wxAuiPaneInfo()
                                              .Name(wxT("Inspector"))
                                              .Caption(_("Inspector"))
                                              .Right()
                                              .MinSize(FromDIP(wxSize(150, 100)))
                                              .BestSize(FromDIP(wxSize(300, 400)))
                                              .FloatingSize(FromDIP(wxSize(300, 500)))
                                              .Show(false));
    // The answer of ShowFindResults goes back to the dialog, which lists the matches itself when
    // it is false.
    qbAdvancedFindDialog::SetResultsListener(
        [this](const std::vector<qbFindMatch>& matches) { return ShowFindResults(matches); });

    // View > More > Inspector > Ignore, Add and Replace act on the word chosen in the spelling view.
    static const char* const verbs[] = {"ignore", "add", "replace"};
    // Gives the selected item only while the pane is shown with its spelling view. The menu's
    // enabling and the commands both ask it, so they follow one rule.
    const auto chosenWord = [this]() -> wxRichTextInspectorPaletteItem* {
        if (!IsInspectorShown() || m_inspector->GetCurrentView() != wxS("spelling"))
            return nullptr;
        return m_inspector->GetSelectedItem();
    };
    Bind(
        wxEVT_UPDATE_UI, [chosenWord](wxUpdateUIEvent& event) { event.Enable(chosenWord() != nullptr); },
        qbID_SPELLING_IGNORE, qbID_SPELLING_REPLACE);
    Bind(
        wxEVT_MENU,
        [this, chosenWord](wxCommandEvent& event) {
            wxRichTextInspectorPaletteItem* item = chosenWord();
            if (!item)
                return;
            // The word is copied out of the item, which the action may remove from the list.
            const wxString word = item->m_data1;
            m_inspector->ApplySpellingAction(m_inspector->GetListBox()->GetSelection(), word,
                                              verbs[event.GetId() - qbID_SPELLING_IGNORE]);
        },
        qbID_SPELLING_IGNORE, qbID_SPELLING_REPLACE);
}

bool qbMainFrame::IsInspectorShown() const
{
    return m_inspector && IsPaneShown(wxT("Inspector"));
}

// Shows or hides the pane. Hiding needs nothing further; showing brings the list up to date.
void qbMainFrame::ToggleInspector()
{
    if (!m_inspector)
        return;
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(wxT("Inspector"));
    pane.Show(!pane.IsShown());
    m_dockingManager.Update();
    if (pane.IsShown()) {
        FollowEditorWithInspector();
        m_inspector->SetRefreshNow(true);
        // Needed even after following the editor, which returns early when the same editor is
        // still shown and so would not mark the list for refreshing.
        m_inspector->MarkDirty(-1);
    }
}

// Lists the places where a style is used, through the formatting view. The kind is one of the
// option kinds that take style names. Without an inspector, a name or an editor nothing is
// changed.
bool qbMainFrame::ShowStyleOccurrences(int kind, const wxString& name)
{
    if (!m_inspector || name.empty())
        return false;
    FollowEditorWithInspector();
    if (!m_inspector->GetControl())
        return false;
    // The writer's earlier choices are replaced: the option of this kind alone is ticked and given
    // the name, while the others lose their ticks, names and attributes. Anything left over would
    // add unrelated places to the list.
    for (qbInspectorFormattingOption& option : qbQuobeInspectorPaletteHandler::Get().GetFormattingOptions()) {
        option.enabled = option.kind == kind;
        option.styleNames = option.kind == kind ? name : wxString();
        option.attributes = wxRichTextAttr();
    }
    // An empty name shows the pane without choosing a view; the view is selected next so that its
    // result can be returned.
    ShowInspectorView(wxString());
    const bool shown = m_inspector->SelectView(wxS("formatting"));
    // The options were changed behind the check list, which has to be redrawn to show the new
    // ticks and name.
    m_inspector->RefreshCheckList();
    m_inspector->GetListBox()->SetFocus();
    return shown;
}

// Shows the pane and, if a name is given, selects that view. True says that there is an inspector
// to show, not that the view was found.
bool qbMainFrame::ShowInspectorView(const wxString& view)
{
    if (!m_inspector)
        return false;
    FollowEditorWithInspector();
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(wxT("Inspector"));
    if (!pane.IsShown()) {
        pane.Show();
        m_dockingManager.Update();
    }
    if (!view.empty())
        m_inspector->SelectView(view);
    return true;
}

// Hands the shown editor and its document's id to the inspector, or detaches it when no rich-text
// editor is shown. An editor already being inspected is left alone, so this can be called before
// every use of the pane.
void qbMainFrame::FollowEditorWithInspector()
{
    if (!m_inspector)
        return;
    auto* editor = wxDynamicCast(GetShownEditor(), wxRichTextCtrl);
    if (editor == m_inspector->GetControl())
        return;
    if (!editor) {
        m_inspector->Inspect(nullptr, -1);
        return;
    }
    tsDocument* document = GetCommandDocument();
    m_inspector->Inspect(editor, document ? document->GetId() : -1);
}

bool qbMainFrame::ShowFindResults(const std::vector<qbFindMatch>& matches)
{
    if (!m_inspector)
        return false;
    FollowEditorWithInspector();
    // The list needs an editor to belong to; without one the find dialog lists the matches itself.
    if (!m_inspector->GetControl())
        return false;
    // Stored before the view is selected, since filling that view reads the handler's matches and
    // would otherwise list the previous search.
    qbFindInspectorHandler::Get().SetMatches(matches);
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(wxT("Inspector"));
    if (!pane.IsShown()) {
        pane.Show();
        m_dockingManager.Update();
    }
    if (!m_inspector->SelectView(qbFindInspectorHandler::ViewName))
        return false;
    return true;
}
