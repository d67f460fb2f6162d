/*
 * Shows a checked list of metadata elements with a tag name and a value field for the selected
 * one, working on its own copy of the elements. List line i always stands for m_elements[i], so
 * additions and removals are made to both at the same index. ShowElement fills the two fields and
 * sets m_selection, and the text handlers write back to the element that index names. While the
 * dialog changes its own controls, m_updating is set and the list and text handlers return early.
 */
#include "tools/ebCustomMetaDataDialog.h"

#include "project/ebBasicInfo.h"
#include "project/qbModule.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

wxIMPLEMENT_DYNAMIC_CLASS(ebCustomMetaDataDialog, wxDialog);

namespace {

// Sets the flag for the life of the scope, so that the change notifications the dialog's own
// updates cause are ignored.
class UpdatingScope
{
public:
    explicit UpdatingScope(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~UpdatingScope() { m_flag = m_before; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    bool& m_flag;
    // The former value is put back instead of plain false, so an inner scope that ends does not
    // clear the flag while an outer one is still running.
    bool m_before;
};

} // namespace

ebCustomMetaDataDialog::ebCustomMetaDataDialog(const ebBasicInfo* info, const ebMetaDataElements& elements,
                                               wxWindow* parent, wxWindowID id, const wxString& caption,
                                               const wxPoint& pos, const wxSize& size, long style)
{
    Create(info, elements, parent, id, caption, pos, size, style);
}

// The elements are copied before the controls are made, because CreateControls ends by filling the
// list from them. The info is kept as a pointer and handed on to the element editor, so it must
// live as long as the dialog.
bool ebCustomMetaDataDialog::Create(const ebBasicInfo* info, const ebMetaDataElements& elements,
                                    wxWindow* parent, wxWindowID id, const wxString& caption,
                                    const wxPoint& pos, const wxSize& size, long style)
{
    m_info = info;
    m_elements = elements;
    // Set before the window is created, as the context help button requires. SetExtraStyle
    // replaces the former flags, so the one that keeps command events from reaching the parent is
    // named again.
    SetExtraStyle(wxDIALOG_EX_CONTEXTHELP | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    ebFitDialog(this, size);
    return true;
}

void ebCustomMetaDataDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Custom &metadata:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 1, wxEXPAND | wxALL, 5);
    // Without a sorting style the lines keep the order they were appended in, which the use of
    // line numbers as element indices depends on.
    m_list = new wxCheckListBox(this, ID_LIST, wxDefaultPosition, wxSize(220, 160), 0, nullptr, wxLB_SINGLE);
    ebSetControlHelp(m_list, _("The custom metadata items."));
    row->Add(m_list, 1, wxEXPAND | wxRIGHT, 5);
    auto* side = new wxBoxSizer(wxVERTICAL);
    row->Add(side, 0);
    auto* add = new wxButton(this, ID_ADD, _("&Add"));
    ebSetControlHelp(add, _("Add a new metadata item."));
    side->Add(add, 0, wxEXPAND | wxBOTTOM, 3);
    auto* remove = new wxButton(this, ID_REMOVE, _("&Remove"));
    ebSetControlHelp(remove, _("Remove the selected metadata item."));
    side->Add(remove, 0, wxEXPAND);

    auto* fields = new wxFlexGridSizer(2, 5, 5);
    fields->AddGrowableCol(1);
    top->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    fields->Add(new wxStaticText(this, wxID_STATIC, _("&Tag name:")), 0, wxALIGN_CENTER_VERTICAL);
    m_tagName = new wxTextCtrl(this, ID_TAG_NAME);
    ebSetControlHelp(m_tagName, _("The XML tag name."));
    fields->Add(m_tagName, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_STATIC, _("Val&ue:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    m_value = new wxTextCtrl(this, ID_VALUE);
    ebSetControlHelp(m_value, _("The default item value."));
    valueRow->Add(m_value, 1, wxEXPAND | wxRIGHT, 3);
    auto* edit = new wxButton(this, ID_EDIT, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    ebSetControlHelp(edit, _("Edit the item properties."));
    valueRow->Add(edit, 0);
    fields->Add(valueRow, 1, wxEXPAND);

    top->Add(ebMakeDialogButtons(this, _("Confirms your edits."), _("Cancels any edits."),
                                 _("Shows help on this dialog.")),
             0, wxEXPAND | wxALL, 5);

    Bind(wxEVT_LISTBOX, &ebCustomMetaDataDialog::OnSelected, this, ID_LIST);
    Bind(wxEVT_CHECKLISTBOX, &ebCustomMetaDataDialog::OnToggled, this, ID_LIST);
    Bind(wxEVT_BUTTON, &ebCustomMetaDataDialog::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &ebCustomMetaDataDialog::OnRemove, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &ebCustomMetaDataDialog::OnEdit, this, ID_EDIT);
    Bind(wxEVT_BUTTON, &ebCustomMetaDataDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_TEXT, &ebCustomMetaDataDialog::OnTagNameChanged, this, ID_TAG_NAME);
    Bind(wxEVT_TEXT, &ebCustomMetaDataDialog::OnValueChanged, this, ID_VALUE);
    Bind(wxEVT_UPDATE_UI, &ebCustomMetaDataDialog::OnUpdateAdd, this, ID_ADD);
    // These four act on the selected element, so they share a handler that also asks for a
    // selection; Add needs only a dialog that may be edited.
    for (const int id : {static_cast<int>(ID_REMOVE), static_cast<int>(ID_TAG_NAME),
                         static_cast<int>(ID_VALUE), static_cast<int>(ID_EDIT)})
        Bind(wxEVT_UPDATE_UI, &ebCustomMetaDataDialog::OnUpdateSelectionControl, this, id);

    // Comes last because it writes to the list and, through ShowElement, to both text fields.
    FillList();
}

void ebCustomMetaDataDialog::FillList(int selection)
{
    {
        const UpdatingScope updating(m_updating);
        m_list->Clear();
        for (size_t i = 0; i < m_elements.GetCount(); ++i) {
            m_list->Append(m_elements[i].m_displayName);
            m_list->Check(static_cast<unsigned int>(i), m_elements[i].m_enabled);
        }
    }
    if (selection >= 0 && selection < static_cast<int>(m_elements.GetCount())) {
        m_list->SetSelection(selection);
        ShowElement(selection);
    } else if (!m_elements.IsEmpty()) {
        m_list->SetSelection(0);
        ShowElement(0);
    } else {
        ShowElement(-1);
    }
}

// Loads an element into the fields and makes it the one that edits go to. An index out of range
// empties the fields and sets m_selection to -1, which the handlers take as nothing to write to.
// The highlight in the list is not moved here, so callers that change the selection set it
// themselves.
void ebCustomMetaDataDialog::ShowElement(int index)
{
    const UpdatingScope updating(m_updating);
    if (index < 0 || index >= static_cast<int>(m_elements.GetCount())) {
        m_tagName->ChangeValue(wxEmptyString);
        m_value->ChangeValue(wxEmptyString);
        m_selection = -1;
        return;
    }
    const ebMetaDataElement& element = m_elements[static_cast<size_t>(index)];
    m_tagName->ChangeValue(element.m_elementName);
    m_value->ChangeValue(element.GetFirstValue());
    m_selection = index;
}

// Appends to the elements and to the list, then selects the new line. "Cover Artist" is listed as
// typed and gets the tag "cover-artist"; characters other than blanks are only put in lower case.
// Names are not compared with those present, so the same name twice gives two elements.
void ebCustomMetaDataDialog::AddElement(const wxString& name)
{
    if (name.empty())
        return;
    ebMetaDataElement element;
    element.AddInstance();
    element.m_displayName = name;
    wxString tag = name.Lower();
    tag.Replace(" ", "-");
    element.m_elementName = tag;
    m_elements.Add(element);
    {
        const UpdatingScope updating(m_updating);
        // Both the element and the line go to the end, so their indices agree.
        const int line = m_list->Append(name);
        m_list->Check(static_cast<unsigned int>(line), true);
        m_list->SetSelection(line);
    }
    // The count already includes the new element: if there were two, it is now three and the new
    // index is 2.
    ShowElement(static_cast<int>(m_elements.GetCount()) - 1);
}

void ebCustomMetaDataDialog::RemoveSelected()
{
    // Saved first, because ShowElement(-1) resets m_selection.
    const int former = m_selection;
    if (former < 0 || former >= static_cast<int>(m_elements.GetCount()))
        return;
    // Detaches the fields before the removal, so that no text change can be written through an
    // index that is about to name another element or none.
    ShowElement(-1);
    {
        const UpdatingScope updating(m_updating);
        m_elements.RemoveAt(static_cast<size_t>(former));
        m_list->Delete(static_cast<unsigned int>(former));
    }
    if (!m_elements.IsEmpty()) {
        {
            const UpdatingScope updating(m_updating);
            m_list->SetSelection(0);
        }
        ShowElement(0);
    }
}

// The count is compared first, which keeps the index valid for both lists in the loop. Elements
// are compared position by position, so the same two in swapped order count as different.
bool ebCustomMetaDataDialog::SameElements(const ebMetaDataElements& one, const ebMetaDataElements& other)
{
    if (one.GetCount() != other.GetCount())
        return false;
    for (size_t i = 0; i < one.GetCount(); ++i)
        if (!(one[i] == other[i]))
            return false;
    return true;
}

void ebCustomMetaDataDialog::OnSelected(wxCommandEvent& event)
{
    if (!m_updating)
        ShowElement(event.GetSelection());
}

// A box can be ticked on a line other than the selected one, so the line comes from the event and
// not from m_selection.
void ebCustomMetaDataDialog::OnToggled(wxCommandEvent& event)
{
    if (m_updating)
        return;
    const int line = event.GetInt();
    if (line < 0 || line >= static_cast<int>(m_elements.GetCount()))
        return;
    ebMetaDataElement& element = m_elements[static_cast<size_t>(line)];
    // The control has already flipped the tick when the event arrives, so read-only mode has to
    // restore it from the element.
    if (m_readOnly) {
        const UpdatingScope updating(m_updating);
        m_list->Check(static_cast<unsigned int>(line), element.m_enabled);
        return;
    }
    element.m_enabled = m_list->IsChecked(static_cast<unsigned int>(line));
}

void ebCustomMetaDataDialog::OnAdd(wxCommandEvent&)
{
    if (m_readOnly)
        return;
    // Cancelling the prompt returns an empty string, which AddElement ignores.
    AddElement(wxGetTextFromUser(_("Enter a new meta data name, such as Title"), _("New Meta Data"),
                                 wxEmptyString, this));
}

void ebCustomMetaDataDialog::OnRemove(wxCommandEvent&)
{
    if (!m_readOnly)
        RemoveSelected();
}

// Stores each change as it is typed. The list line shows the display name, which is separate from
// the tag, so it needs no update.
void ebCustomMetaDataDialog::OnTagNameChanged(wxCommandEvent&)
{
    if (m_updating || m_selection < 0 || m_readOnly)
        return;
    m_elements[static_cast<size_t>(m_selection)].m_elementName = m_tagName->GetValue();
}

// Writes the first value only; the whole element is reached through the "..." button.
void ebCustomMetaDataDialog::OnValueChanged(wxCommandEvent&)
{
    if (m_updating || m_selection < 0 || m_readOnly)
        return;
    m_elements[static_cast<size_t>(m_selection)].SetFirstValue(m_value->GetValue());
}

// Hands the selected element to the editor and replaces it with the edited one after OK. Text
// typed in the fields is already in the element, since the text handlers store it at once, so
// nothing has to be transferred beforehand.
void ebCustomMetaDataDialog::OnEdit(wxCommandEvent&)
{
    if (m_selection < 0)
        return;
    ebMetaDataElement& element = m_elements[static_cast<size_t>(m_selection)];
    ebElementEditorDialog editor;
    editor.SetReadOnly(m_readOnly);
    editor.Create(m_info, element, this, ebElementEditorDialog::ID_DIALOG, _("Element"), wxDefaultPosition,
                  wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (editor.ShowModal() != wxID_OK || m_readOnly)
        return;
    // The fields hold plain text copies and no validator points into the element, so it can be
    // replaced without rebinding; only the value shown has to be loaded again.
    element = editor.GetElement();
    const UpdatingScope updating(m_updating);
    m_value->ChangeValue(element.GetFirstValue());
}

void ebCustomMetaDataDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic("1173", this);
}

void ebCustomMetaDataDialog::OnUpdateAdd(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

// Checked again at each update, so the controls go grey as soon as the last element is removed and
// come back when one is selected.
void ebCustomMetaDataDialog::OnUpdateSelectionControl(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_selection >= 0);
}
