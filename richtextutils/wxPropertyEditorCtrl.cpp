/*
 * Shows the properties of an attached model as rows of a property grid and carries edits back into
 * the model. SetData fills the grid through ShowProperty, which also brings existing rows up to
 * date later. A change in the grid arrives in OnGridChanged, is converted to the stored value's
 * type by TransferValueFromGrid and stored by SetPropertyValue, which calls the model's hooks,
 * adjusts dependent options and refreshes the rows. Values picked in the model's own value editor
 * join the same path through EditSelectedValue. Rows and properties are matched by display name,
 * so two properties of one model must not share one.
 */
#include "richtextutils/wxPropertyEditorCtrl.h"

#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>
#include <wx/settings.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxPropertyGridEx, wxPropertyGrid);
wxIMPLEMENT_DYNAMIC_CLASS(wxPGComboBoxAndButtonEditor, wxPGComboBoxEditor);
wxIMPLEMENT_DYNAMIC_CLASS(wxPropertyEditorCtrlEvent, wxNotifyEvent);
wxIMPLEMENT_CLASS(wxPropertyEditorCtrl, wxPanel);

wxDEFINE_EVENT(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, wxPropertyEditorCtrlEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, wxPropertyEditorCtrlEvent);

wxBEGIN_EVENT_TABLE(wxPropertyEditorCtrl, wxPanel)
    EVT_PG_CHANGED(wxID_ANY, wxPropertyEditorCtrl::OnGridChanged)
        EVT_PG_SELECTED(wxID_ANY, wxPropertyEditorCtrl::OnGridSelected)
            EVT_PG_DOUBLE_CLICK(wxID_ANY, wxPropertyEditorCtrl::OnGridDoubleClick)
                EVT_BUTTON(wxID_ANY, wxPropertyEditorCtrl::OnButton) wxEND_EVENT_TABLE()

                    namespace
{

    // A value store started from a model's reaction to another store is dropped, in every control.
    class ReentryGuard
    {
    public:
        // m_entered takes the flag's state from before the body sets it. A nested guard therefore
        // has Entered() false, and its destructor leaves the flag set for the outer guard to
        // clear.
        explicit ReentryGuard(bool& flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
        ~ReentryGuard()
        {
            if (m_entered)
                m_flag = false;
        }
        bool Entered() const { return m_entered; }

    private:
        bool& m_flag;
        bool m_entered;
    };

    // Two flags are needed because TransferValueFromGrid calls SetPropertyValue while its own flag
    // is still set; with a single flag that inner call would be refused and no edit would be
    // stored.
    bool g_transferring = false;
    bool g_storing = false;

    // For such a property the stored number is a position in the choice list, not a value to be
    // read from the row's text.
    bool IsIntegerChoice(const tlProperty* property)
    {
        return property->GetEditorKind() == "choice" && property->GetValue().GetType() == "long";
    }

    // For these kinds TransferValueFromGrid turns escaped newlines in the row's text back into
    // real ones.
    bool IsMultilineKind(const wxString& kind)
    {
        return kind == "multiline" || kind == "multilinechoice" || kind == "stringlist";
    }

    // Keeps the order of GetChoices(), so an index found in the translated list is also valid in
    // the untranslated one; TransferValueFromGrid relies on this.
    wxArrayString TranslatedChoices(const tlProperty* property)
    {
        wxArrayString translated;
        for (const wxString& choice : property->GetChoices())
            translated.Add(wxGetTranslation(choice));
        return translated;
    }

    // The leading base-10 integer of the text; 0 when it starts with none.
    long LeadingInteger(const wxString& text)
    {
        // "12px" gives 12, "-7" gives -7, "+5" gives 5, and both "abc" and a lone "-" give 0. A
        // leading space already ends the number, so " 3" gives 0.
        size_t i = 0;
        const bool negative = !text.empty() && text[0] == '-';
        if (negative || (!text.empty() && text[0] == '+'))
            i = 1;
        long value = 0;
        for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
        return negative ? -value : value;
    }

    // The row's text as the model stores it: bools as "true" or "false".
    wxString RowText(wxPGProperty * row)
    {
        // The spelling matters: TransferValueFromGrid compares this text with lower-case "true"
        // when it stores a bool.
        const wxVariant value = row->GetValue();
        if (value.GetType() == "bool")
            return value.GetBool() ? "true" : "false";
        return row->GetValueAsString(wxPG_FULL_VALUE);
    }

} // namespace

bool wxPropertyGridEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                              long style, const wxString& name)
{
    if (!wxPropertyGrid::Create(parent, id, pos, size, style, name))
        return false;
    if (IsDarkColourScheme()) {
        const wxColour grey(80, 80, 80);
        SetCaptionBackgroundColour(grey);
        SetLineColour(grey);
        SetMarginColour(grey);
    }
    return true;
}

wxPGWindowList wxPGComboBoxAndButtonEditor::CreateControls(wxPropertyGrid* grid, wxPGProperty* property,
                                                           const wxPoint& pos, const wxSize& size) const
{
    // The grid places its browse button at the right end of the cell; the combo box takes the rest.
    wxWindow* button = grid->GenerateEditorButton(pos, size);
    // In a cell 200 pixels wide with a button of 24, the combo box gets 176.
    const wxSize comboSize(size.x - button->GetSize().x, size.y);
    wxPGWindowList controls = wxPGComboBoxEditor::CreateControls(grid, property, pos, comboSize);
    button->Show();
    // Returned as the secondary control, the button is managed by the grid together with the combo
    // box as one cell editor.
    controls.SetSecondary(button);
    return controls;
}

wxPGEditor* RegisterComboBoxAndButtonEditor()
{
    // The property grid library takes ownership of a registered editor, so it is made once and not
    // deleted here.
    static wxPGEditor* editor = nullptr;
    if (!editor)
        editor = wxPropertyGrid::RegisterEditorClass(new wxPGComboBoxAndButtonEditor());
    return editor;
}

// Must run before Create: CommitPendingEdit tests m_grid for null, and a failed Create leaves it
// null. The two colours are the row stripes that GetRowColour hands out.
void wxPropertyEditorCtrl::Init()
{
    m_grid = nullptr;
    m_data = nullptr;
    m_readOnly = false;
    m_windowColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_alternateColour = wxColour(240, 240, 240);
}

bool wxPropertyEditorCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                  long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    SetInitialSize(size);
    CreateControls();
    return true;
}

void wxPropertyEditorCtrl::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // HasFlag reads the panel's own window style, so the editor's style bits have to be in the
    // style given to Create.
    const long compact = HasFlag(wxPROPERTY_EDITOR_COMPACT) ? wxPG_HIDE_MARGIN : 0;
    m_grid = new wxPropertyGridEx(this, wxID_ANY, wxDefaultPosition, wxSize(50, 50),
                                  wxTAB_TRAVERSAL | compact, "wxPropertyGrid");
    RegisterComboBoxAndButtonEditor();
    sizer->Add(m_grid, 1, wxEXPAND, 0);
    SetAutoLayout(true);
    SetSizer(sizer);
    Layout();
}

// With both bits set, SetData collects the categories first and fills them one after another. With
// the categorised bit alone, ShowProperty makes a category when a property first needs it. Without
// that bit the rows form a flat list.
bool wxPropertyEditorCtrl::IsCategorisedInOrder() const
{
    return HasFlag(wxPROPERTY_EDITOR_CATEGORISED) && HasFlag(wxPROPERTY_EDITOR_COMPACT);
}

bool wxPropertyEditorCtrl::IsCategorisedOnDemand() const
{
    return HasFlag(wxPROPERTY_EDITOR_CATEGORISED) && !HasFlag(wxPROPERTY_EDITOR_COMPACT);
}

// A pending edit is committed while the old rows and the old model are still attached, so the old
// model must still be alive when this is called. m_data then stays null until the new model is
// ready, which makes the grid event handlers ignore anything raised in between. A null model
// leaves the grid empty.
void wxPropertyEditorCtrl::SetData(wxPropertyEditorData* data)
{
    CommitPendingEdit();
    m_grid->Clear();
    m_data = nullptr;
    if (!data)
        return;
    // Has to come before the count is taken, since deleting properties shifts the indexes used
    // below.
    data->GetProperties().DeleteUnkept();
    m_data = data;
    m_grid->Freeze();
    const int count = data->GetPropertyCount();
    if (IsCategorisedInOrder()) {
        // Properties in the categories Font, Layout, Font give two groups: Font with the first and
        // third property, then Layout with the second.
        BuildCategories();
        for (const wxString& category : m_categoryNames) {
            // Rows appended after a category row become its children, which is why ShowProperty
            // needs no parent in this mode.
            m_grid->Append(new wxPropertyCategory(wxGetTranslation(category), wxPG_LABEL));
            for (int i = 0; i < count; ++i) {
                tlProperty* property = data->GetProperty(i);
                // When a category named "Properties" exists, properties without a category join
                // it.
                if (property && (property->GetCategory() == category ||
                                 (category == "Properties" && property->GetCategory().empty())))
                    ShowProperty(i, property, false);
            }
        }
    } else {
        for (int i = 0; i < count; ++i)
            if (tlProperty* property = data->GetProperty(i))
                ShowProperty(i, property, false);
    }
    // Comes after the fill because the column is fitted to the labels present.
    FitLabelColumn();
    m_grid->Thaw();
}

void wxPropertyEditorCtrl::CommitPendingEdit()
{
    // Without a selected row there is no edit, and running other pending events here would
    // let them in while the owner may still be building its window.
    if (!m_grid || !m_grid->GetSelection())
        return;
    // Deselecting with validation makes the grid take over the text in the open editor. Running
    // the pending events then lets a queued change notice reach OnGridChanged before this returns,
    // so the caller finds the value in the model.
    m_grid->ClearSelection(true);
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
}

namespace {

// Category rows may carry the same label as an option: only value rows count.
wxPGProperty* FindValueRow(wxPropertyGrid* grid, const wxString& displayName)
{
    // The direct lookup may hit a category row of the same name; the loop below then walks value
    // rows only. Null means that no value row has the name.
    wxPGProperty* row = grid->GetPropertyByName(displayName);
    if (row && !row->IsCategory())
        return row;
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
        if ((*it)->GetName() == displayName)
            return *it;
    return nullptr;
}

} // namespace

// Makes a row when none has the display name yet, otherwise updates the existing one, so filling
// and refreshing share this code. The editor kind is looked at before the value's type, and a
// string row is the fallback. Setting a row's value from code raises no change event, so a refresh
// does not store anything again. m_data must be set; the callers see to that.
void wxPropertyEditorCtrl::ShowProperty(int, tlProperty* property, bool refresh)
{
    const wxString displayName = property->GetDisplayName();
    const wxString& kind = property->GetEditorKind();
    const wxString type = property->GetValue().GetType();
    const wxString valueText = property->GetValueAsString();
    wxPGProperty* row = FindValueRow(m_grid, displayName);

    wxPGProperty* parent = nullptr;
    if (IsCategorisedOnDemand()) {
        wxString label = GetCategoryLabel(property->GetCategory());
        // Properties without a category go under the first label registered with AddCategory, or
        // under "Miscellaneous" when there is none.
        if (property->GetCategory().empty())
            label = m_categoryLabels.empty() ? wxString("Miscellaneous") : m_categoryLabels[0];
        parent = m_grid->GetPropertyByName(label);
        if (!parent || !parent->IsCategory())
            parent = m_grid->Append(new wxPropertyCategory(label, wxPG_LABEL));
    }
    auto add = [this, parent](wxPGProperty* made) {
        return parent ? m_grid->AppendIn(parent, made) : m_grid->Append(made);
    };

    wxPGEditor* editor = nullptr;
    if (kind == "choice") {
        // Integer choices select by position, so they list the choices as well.
        const wxArrayString choices = TranslatedChoices(property);
        // With no explicit values given, the entries are numbered from 0, so the row's value is
        // the position in the list: a stored 2 selects the third choice.
        if (!row)
            row = add(new wxEnumProperty(displayName, wxPG_LABEL, choices, wxArrayInt(), 0));
        else
            row->SetChoices(wxPGChoices(choices));
        // A text choice is stored untranslated but shown translated: a stored "Left" may appear as
        // "Links" in a German interface. TransferValueFromGrid maps it back.
        if (type == "long")
            row->SetValue(wxVariant(property->GetValue().GetLong()));
        else
            row->SetValueFromString(EscapeNewlines(wxGetTranslation(valueText)), wxPG_FULL_VALUE);
        if (!m_readOnly && !kind.empty() && m_data->HasValueEditor(property))
            editor = RegisterComboBoxAndButtonEditor();
    } else if (kind == "editablechoice" || kind == "editablechoicefilename" || kind == "multilinechoice" ||
               kind == "image") {
        wxArrayString choices;
        if (kind == "image")
            m_data->GetImageChoices(choices);
        else
            choices = m_data->GetChoices(property);
        // Unlike the plain choice row, this one also accepts text that is not in the list.
        if (!row)
            row = add(new wxEditEnumProperty(displayName, wxPG_LABEL, choices, wxArrayInt(), wxEmptyString));
        else
            row->SetChoices(wxPGChoices(choices));
        row->SetValue(wxVariant(EscapeNewlines(valueText)));
        // An image row gets the button whatever CanEditValue says; in a read-only control the
        // whole row is disabled further down.
        if (kind == "image" || CanEditValue(property))
            editor = RegisterComboBoxAndButtonEditor();
    } else if (kind == "integer" || type == "long") {
        // A property of kind "integer" may hold text; "12pt" is then shown as 12.
        const long value = type == "long" ? property->GetValue().GetLong() : LeadingInteger(valueText);
        if (!row)
            row = add(new wxIntProperty(displayName, wxPG_LABEL, value));
        else
            row->SetValue(wxVariant(value));
    } else if (kind == "float" || type == "double") {
        const double value = type == "double" ? property->GetValue().GetDouble() : StringToDouble(valueText);
        if (!row)
            row = add(new wxFloatProperty(displayName, wxPG_LABEL, value));
        else
            row->SetValue(wxVariant(value));
    } else if (kind == "bool" || type == "bool") {
        // Held as text, only "1" and "true" count as true; every other text, "True" included,
        // shows as false.
        const bool value =
            type == "bool" ? property->GetValue().GetBool() : (valueText == "1" || valueText == "true");
        if (!row)
            row = add(new wxBoolProperty(displayName, wxPG_LABEL, value));
        else
            row->SetValue(wxVariant(value));
        m_grid->SetPropertyAttribute(row, wxPG_BOOL_USE_CHECKBOX, true, wxPG_RECURSE);
    } else {
        // The cell is a single line, so line breaks are shown in escaped form.
        if (!row)
            row = add(new wxStringProperty(displayName, wxPG_LABEL, EscapeNewlines(valueText)));
        else
            row->SetValue(wxVariant(EscapeNewlines(valueText)));
        if (CanEditValue(property))
            editor = wxPGEditor_TextCtrlAndButton;
    }
    // A null editor means that the row keeps the one it has, which for a new row is the default of
    // its property class.
    if (editor && row->GetEditorClass() != editor)
        m_grid->SetPropertyEditor(row, editor);

    // The stripe depends on the row's position, which a refresh does not alter, so colours are set
    // only during a fill. It must come after the row was added, as GetRowColour looks the row up.
    if (!refresh) {
        const wxColour colour = GetRowColour(property);
        if (colour.IsOk())
            m_grid->SetPropertyBackgroundColour(row, colour);
    }
    m_grid->EnableProperty(row, m_data->IsPropertyEnabled(property) && !m_readOnly);
}

// A valid colour from the model, asked for by the property's name and not its display name, wins
// over the stripes. Otherwise rows 0, 2, 4 under a parent get the alternate colour and rows 1, 3,
// 5 the window colour, so the striping starts afresh in each category.
wxColour wxPropertyEditorCtrl::GetRowColour(tlProperty* property)
{
    const wxColour colour = m_data ? m_data->GetPropertyColour(property->GetName()) : wxColour();
    if (colour.IsOk())
        return colour;
    wxPGProperty* row = FindValueRow(m_grid, property->GetDisplayName());
    if (!row)
        return m_windowColour;
    return row->GetIndexInParent() % 2 == 0 ? m_alternateColour : m_windowColour;
}

void wxPropertyEditorCtrl::RefreshProperty(tlProperty* property)
{
    if (!m_data || !property)
        return;
    ShowProperty(m_data->GetPropertyIndex(property), property, true);
}

// Gives a property that is new to the model its row, but takes no rows out; that needs SetData.
void wxPropertyEditorCtrl::RefreshProperties()
{
    if (!m_data)
        return;
    const int count = m_data->GetPropertyCount();
    for (int i = 0; i < count; ++i)
        if (tlProperty* property = m_data->GetProperty(i))
            ShowProperty(i, property, true);
}

void wxPropertyEditorCtrl::FitLabelColumn()
{
    m_grid->SetSplitterLeft(true);
}

void wxPropertyEditorCtrl::SelectProperty(const wxString& displayName, bool focus)
{
    // Remembered before the selection moves, because making the row's editor can take the focus;
    // it is given back at the end when the caller asked for no focus. An unknown name leaves the
    // present selection alone.
    wxWindow* hadFocus = wxWindow::FindFocus();
    wxPGProperty* row = FindValueRow(m_grid, displayName);
    if (!row)
        return;
    // A row chosen from outside is brought into view first: its value editor is made where the row
    // is. The editors of the row chosen before go first: the grid only hides them until it is idle,
    // and the native toolkit refuses to scroll a hidden child.
    m_grid->ClearSelection(false);
    wxIdleEvent idle;
    m_grid->ProcessWindowEvent(idle);
    m_grid->EnsureVisible(row);
    m_grid->SelectProperty(row, focus);
    if (!focus && hadFocus)
        hadFocus->SetFocus();
}

// rowOut is written even when the answer is null, so a caller can tell a missing selection from a
// row without a property.
tlProperty* wxPropertyEditorCtrl::GetSelectedProperty(wxPGProperty** rowOut) const
{
    wxPGProperty* row = m_grid->GetSelection();
    if (rowOut)
        *rowOut = row;
    if (!row || !m_data)
        return nullptr;
    return m_data->FindPropertyByDisplayName(row->GetName());
}

// The two arrays run in parallel: a name and its label share one index, so they must be added and
// cleared together.
void wxPropertyEditorCtrl::AddCategory(const wxString& name, const wxString& label)
{
    m_categoryNames.Add(name);
    m_categoryLabels.Add(label.empty() ? name : label);
}

// The comparison is case-sensitive, and an unregistered name serves as its own label.
wxString wxPropertyEditorCtrl::GetCategoryLabel(const wxString& name) const
{
    const int index = m_categoryNames.Index(name, true);
    return index == wxNOT_FOUND ? name : m_categoryLabels[index];
}

void wxPropertyEditorCtrl::ClearCategories()
{
    m_categoryNames.Clear();
    m_categoryLabels.Clear();
}

// Starts from empty lists, so labels registered earlier with AddCategory are lost and each name
// becomes its own label. Empty categories are left out and repeated ones are taken once. Without a
// model the lists stay as they are.
void wxPropertyEditorCtrl::BuildCategories()
{
    if (!m_data)
        return;
    ClearCategories();
    const int count = m_data->GetPropertyCount();
    for (int i = 0; i < count; ++i) {
        tlProperty* property = m_data->GetProperty(i);
        if (property && !property->GetCategory().empty() &&
            m_categoryNames.Index(property->GetCategory(), true) == wxNOT_FOUND)
            AddCategory(property->GetCategory(), property->GetCategory());
    }
}

bool wxPropertyEditorCtrl::CanEditValue(tlProperty* property)
{
    if (m_readOnly || !property || property->GetEditorKind().empty())
        return false;
    return m_data ? m_data->HasValueEditor(property) : property->GetEditorKind() != "choice";
}

bool wxPropertyEditorCtrl::CanEditSelectedValue()
{
    return m_data && CanEditValue(GetSelectedProperty());
}

// The model's editor receives what the row shows: the position for an integer choice, otherwise
// the row's text. Its result is put into the row first and then read back by
// TransferValueFromGrid, so it is converted just like a typed value. The model hears of it through
// its hooks; the control's CHANGED event is sent from OnGridChanged only.
bool wxPropertyEditorCtrl::EditSelectedValue(wxWindow* parent)
{
    wxPGProperty* row = nullptr;
    tlProperty* property = GetSelectedProperty(&row);
    if (!CanEditSelectedValue() || !row || !property)
        return false;
    const bool integerChoice = IsIntegerChoice(property);
    const wxVariant current = integerChoice ? wxVariant(row->GetValue().GetLong(), property->GetName())
                                            : wxVariant(RowText(row), property->GetName());
    wxVariant result;
    // When the model's editor answers false, row and model are left untouched.
    if (!m_data->EditPropertyValue(parent ? wxGetTopLevelParent(parent) : nullptr, property, current, result))
        return false;
    if (integerChoice)
        row->SetValue(wxVariant(result.GetLong()));
    else
        row->SetValueFromString(result.MakeString(), wxPG_FULL_VALUE);
    TransferValueFromGrid(property);
    return true;
}

// Stores the row's present content in the property. A call that comes in while another transfer is
// running, for instance from a model hook, does nothing.
void wxPropertyEditorCtrl::TransferValueFromGrid(tlProperty* property)
{
    ReentryGuard guard(g_transferring);
    if (!guard.Entered() || !m_data || !property)
        return;
    wxPGProperty* row = FindValueRow(m_grid, property->GetDisplayName());
    if (!row)
        return;
    const wxString& kind = property->GetEditorKind();
    const wxString type = property->GetValue().GetType();
    const bool integerChoice = IsIntegerChoice(property);
    wxString text = RowText(row);
    long number = 0;
    if (integerChoice) {
        number = row->GetValue().GetLong();
    } else if (kind == "choice" && !property->GetChoices().empty()) {
        // Turns the shown translation back into the stored choice by position: "Links" found at
        // index 0 becomes GetChoices()[0], say "Left". Text that matches no translation is kept as
        // it is.
        const int index = TranslatedChoices(property).Index(text, true);
        if (index != wxNOT_FOUND)
            text = property->GetChoices()[index];
    }
    if (IsMultilineKind(kind))
        text = UnescapeNewlines(text);

    // The type already stored decides the conversion: bool, long and double values keep their
    // type, and everything else is stored as text. With a long, "12px" is stored as 12.
    wxVariant newValue = property->GetValue();
    if (type == "bool")
        newValue = text == "1" || text == "true";
    else if (type == "long")
        newValue = integerChoice ? number : LeadingInteger(text);
    else if (type == "double")
        newValue = StringToDouble(text);
    else
        newValue = text;
    newValue.SetName(property->GetName());
    SetPropertyValue(m_data, property, newValue);
}

// Members of a group carry the same extra text; an empty one means that the property belongs to no
// group.
tlProperty* wxPropertyEditorCtrl::FindCheckedGroupMember(tlProperty* property)
{
    if (!m_data || property->GetExtra().empty())
        return nullptr;
    const int count = m_data->GetPropertyCount();
    for (int i = 0; i < count; ++i) {
        tlProperty* other = m_data->GetProperty(i);
        if (other && other != property && other->GetExtra() == property->GetExtra() &&
            other->GetValue().GetType() == "bool" && other->GetValue().GetBool())
            return other;
    }
    return nullptr;
}

// The order is what the hooks rely on: PropertyChanging runs while the old value is still stored,
// PropertyChanged after the new one is in place, and DataChanged once at the end when the
// dependent options have been adjusted as well. The last argument of PropertyChanged is true for
// the property being set and false for those changed along with it. A hook that calls back into
// this method is ignored.
void wxPropertyEditorCtrl::SetPropertyValue(wxPropertyEditorData* data, tlProperty* property,
                                            const wxVariant& newValue)
{
    ReentryGuard guard(g_storing);
    if (!guard.Entered() || !data || !property)
        return;
    // Copied, because SetValue replaces the stored value and PropertyChanged still needs the old
    // one.
    const wxVariant old = property->GetValue();
    data->PropertyChanging(property, old, newValue);
    property->SetValue(newValue);

    // Keeps at most one option of a group checked, given that this held before: with B checked,
    // checking A clears B. One search is enough for that reason.
    if (tlProperty* member = FindCheckedGroupMember(property)) {
        const wxVariant memberOld = member->GetValue();
        member->SetValue(wxVariant(false, member->GetName()));
        data->PropertyChanged(member, memberOld, false);
    }
    wxArrayString visited;
    UpdateLinkedProperties(property, data, visited);
    data->PropertyChanged(property, old, true);
    data->DataChanged();
    // All rows are refreshed, since group members, linked options and the hooks may have changed
    // other properties too.
    RefreshProperties();
}

// Copies a bool, true or false, to the bools linked to it and on to theirs. The visited names end
// cycles: if A and B link to each other, setting A sets B, and B's link back to A is skipped.
// Unknown names and properties that are not bools are passed over.
void wxPropertyEditorCtrl::UpdateLinkedProperties(tlProperty* property, wxPropertyEditorData* data,
                                                  wxArrayString& visited)
{
    if (property->GetValue().GetType() != "bool")
        return;
    visited.Add(property->GetName());
    for (const wxString& name : property->GetLinkedOptions()) {
        if (visited.Index(name, true) != wxNOT_FOUND)
            continue;
        tlProperty* linked = data->FindProperty(name);
        if (!linked || linked->GetValue().GetType() != "bool")
            continue;
        const wxVariant old = linked->GetValue();
        linked->SetValue(wxVariant(property->GetValue().GetBool(), linked->GetName()));
        data->PropertyChanged(linked, old, false);
        UpdateLinkedProperties(linked, data, visited);
    }
}

wxWindow* wxPropertyEditorCtrl::GetEditorParent()
{
    for (wxWindow* window = this; window; window = window->GetParent())
        if (!wxDynamicCast(window, wxFrame) && !wxDynamicCast(window, wxDialog))
            return window;
    return this;
}

// Answers the nearest enclosing frame or dialog, or null when there is none; EditSelectedValue
// accepts a null parent.
wxWindow* wxPropertyEditorCtrl::FindDialogOrFrame()
{
    for (wxWindow* window = this; window; window = window->GetParent())
        if (wxDynamicCast(window, wxFrame) || wxDynamicCast(window, wxDialog))
            return window;
    return nullptr;
}

// The value is stored before the control's own event goes out, so a handler already reads the new
// value from the model. The event is also sent when the model knows no property of that name; its
// property is then null and handlers must test for it.
void wxPropertyEditorCtrl::OnGridChanged(wxPropertyGridEvent& event)
{
    if (!m_data)
        return;
    const wxString name = event.GetPropertyName();
    tlProperty* property = nullptr;
    if (!name.empty()) {
        property = m_data->FindPropertyByDisplayName(name);
        if (property)
            TransferValueFromGrid(property);
    }
    wxPropertyEditorCtrlEvent changed(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, GetId());
    changed.SetEventObject(this);
    changed.SetProperty(property);
    changed.SetPropertyName(name);
    GetEventHandler()->ProcessEvent(changed);
}

void wxPropertyEditorCtrl::OnGridSelected(wxPropertyGridEvent& event)
{
    // Covers a cleared selection as well, where the event carries no row.
    if (!m_data || !event.GetProperty() || event.GetPropertyName().empty()) {
        event.Skip();
        return;
    }
    wxPropertyEditorCtrlEvent selected(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, GetId());
    selected.SetEventObject(this);
    // May be null when the selected row stands for no property, as a category row can.
    selected.SetProperty(m_data->FindPropertyByDisplayName(event.GetPropertyName()));
    selected.SetPropertyName(event.GetPropertyName());
    // If nobody handled the control's event, the grid's own event is passed on to outer windows.
    if (!GetEventHandler()->ProcessEvent(selected))
        event.Skip();
}

void wxPropertyEditorCtrl::OnGridDoubleClick(wxPropertyGridEvent&)
{
    // Needs no test here, since EditSelectedValue itself refuses without a model, a selected
    // property or a value editor.
    EditSelectedValue(FindDialogOrFrame());
}

void wxPropertyEditorCtrl::OnButton(wxCommandEvent&)
{
    if (m_data)
        EditSelectedValue(FindDialogOrFrame());
}
