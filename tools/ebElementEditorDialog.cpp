/*
 * Edits the instances and attributes of a metadata element on a private copy, m_element. One set
 * of grid properties, held in m_attributeData, stands for the instance at m_selection:
 * ShowInstance fills it from that instance and StoreInstance writes it back. A change of selection
 * therefore follows a fixed order: store, move m_selection, show, then rebuild the preview,
 * because the preview stores the grid again before it writes the markup. Edits in the grid come
 * back through ebAttributeData, which asks the dialog for a new preview. The free functions give
 * controls their help and lay out dialogs.
 */
#include "tools/ebElementEditorDialog.h"

#include "build/EpubText.h"
#include "framework/tsProjectManager.h"
#include "project/ebBasicInfo.h"
#include "project/ebElementTemplates.h"
#include "project/qbModule.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(ebElementEditorDialog, wxScrollingDialog);

namespace {

// Separates a value from its meaning in the sorted item texts of the value chooser.
const char kValueLabelSeparator[] = " -$$- ";

} // namespace

bool ebShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

void ebSetControlHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    if (ebShowToolTips())
        window->SetToolTip(help);
}

// SetSizeHints shrinks or grows the dialog to its sizer's minimum; each dimension is then raised
// to the requested one if that is larger. A dialog fitted to 350 x 420 with 400 x 300 asked for
// ends at 400 x 420. A dimension of -1 changes nothing.
void ebFitDialog(wxWindow* dialog, const wxSize& size)
{
    if (dialog->GetSizer())
        dialog->GetSizer()->SetSizeHints(dialog);
    wxSize shown = dialog->GetSize();
    shown.IncTo(size);
    dialog->SetSize(shown);
    dialog->Centre();
}

wxSizer* ebMakeDialogButtons(wxWindow* dialog, const wxString& okHelp, const wxString& cancelHelp,
                             const wxString& helpHelp)
{
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(dialog, wxID_OK);
    ebSetControlHelp(ok, okHelp);
    buttons->AddButton(ok);
    auto* cancel = new wxButton(dialog, wxID_CANCEL);
    ebSetControlHelp(cancel, cancelHelp);
    buttons->AddButton(cancel);
    auto* help = new wxButton(dialog, wxID_HELP, _("&Help"));
    ebSetControlHelp(help, helpHelp);
    buttons->AddButton(help);
    // AddButton just sorts the buttons into roles by their ids; Realize puts them into the sizer,
    // so it has to follow the last AddButton. The caller still has to add the returned sizer to
    // its own layout.
    buttons->Realize();
    return buttons;
}

wxSizer* ebElementEditorDialog::MakeAddDeleteRow(wxWindowID addId, const wxString& addHelp,
                                                 wxWindowID deleteId, const wxString& deleteHelp)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, addId, _("Add"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    ebSetControlHelp(add, addHelp);
    row->Add(add, 0, wxRIGHT, 3);
    auto* remove = new wxButton(this, deleteId, _("Delete"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    ebSetControlHelp(remove, deleteHelp);
    row->Add(remove);
    return row;
}

// Without a dialog there is no element to look up, so the result is null and the callers fall back
// to the base class.
const ebElementTemplate* ebAttributeData::FindTemplate() const
{
    return m_dialog ? m_dialog->FindTemplate() : nullptr;
}

// Rebuilding the preview also stores the grid, so an edit reaches the selected instance at once
// and does not wait for OK.
bool ebAttributeData::PropertyChanged(tlProperty*, const wxVariant&, bool)
{
    if (m_dialog)
        m_dialog->UpdatePreview();
    return true;
}

// Attributes with choices in the template get the chooser of EditPropertyValue; the base class
// decides for the rest. Both methods must look for choices under the same property name.
bool ebAttributeData::HasValueEditor(tlProperty* property)
{
    if (!m_dialog || !property)
        return false;
    if (const ebElementTemplate* element = FindTemplate())
        if (element->HasAttributeChoices(property->GetName()))
            return true;
    return wxPropertyEditorData::HasValueEditor(property);
}

// Offers the template's values with their meanings and puts the picked value, without its meaning,
// into result. An attribute without choices goes to the base class; on cancel result stays
// untouched and false is returned.
bool ebAttributeData::EditPropertyValue(wxWindow* parent, tlProperty* property, const wxVariant& current,
                                        wxVariant& result)
{
    const ebElementTemplate* element = property ? FindTemplate() : nullptr;
    wxArrayString values;
    wxArrayString labels;
    if (element)
        element->GetAttributeChoices(property->GetName(), values, labels);
    if (values.IsEmpty())
        return wxPropertyEditorData::EditPropertyValue(parent, property, current, result);

    // Value and meaning are joined into one text so that sorting cannot part them. A value without
    // a matching label gets an empty meaning.
    wxArrayString items;
    for (size_t i = 0; i < values.GetCount(); ++i)
        items.Add(values[i] + kValueLabelSeparator + (i < labels.GetCount() ? labels[i] : wxString()));
    items.Sort();
    wxArrayString shown;
    // Each item is copied by value, so the replacement leaves items intact. Both arrays keep the
    // same order, which lets the chooser's selection index items below.
    for (wxString item : items) {
        item.Replace(kValueLabelSeparator, " - ");
        shown.Add(item);
    }
    const wxString name = property->GetName();
    wxSingleChoiceDialog chooser(parent, wxString::Format(_("Choose a value for %s."), name),
                                 wxString::Format(_("Editing %s"), name), shown);
    if (chooser.ShowModal() != wxID_OK || chooser.GetSelection() < 0)
        return false;
    // The value is the text before the separator. For a value "aut" with the label "Author" the
    // item is "aut -$$- Author", the list shows "aut - Author", the separator is found at 3 and
    // "aut" is returned. Cutting at the shown " - " would break values that contain it.
    const wxString chosen = items[static_cast<size_t>(chooser.GetSelection())];
    result = wxVariant(chosen.substr(0, chosen.find(kValueLabelSeparator)), current.GetName());
    return true;
}

ebElementEditorDialog::ebElementEditorDialog() : m_attributeData(this)
{
    // Gives a default-built dialog one instance to work on until Create replaces the whole
    // element.
    m_element.AddInstance();
}

ebElementEditorDialog::ebElementEditorDialog(const ebBasicInfo* info, const ebMetaDataElement& element,
                                             wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
    : ebElementEditorDialog()
{
    Create(info, element, parent, id, caption, pos, size, style);
}

// Second step of construction. On failure of the base Create it returns false before any control
// exists.
bool ebElementEditorDialog::Create(const ebBasicInfo* info, const ebMetaDataElement& element,
                                   wxWindow* parent, wxWindowID id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style)
{
    // Element and info have to be in place before CreateControls, which reads the display name,
    // fills the list and builds the first preview. The info is kept as a pointer, so it must stay
    // valid as long as previews are made.
    m_element = element;
    m_info = info;
    // Keeps the dialog's command events from travelling on to the parent window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxScrollingDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    ebFitDialog(this, size);
    return true;
}

// The three data controls are created before FillInstanceList runs at the end, since it writes to
// the list, the grid and the preview.
void ebElementEditorDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    top->Add(lists, 1, wxEXPAND | wxALL, 5);

    auto* instances = new wxBoxSizer(wxVERTICAL);
    lists->Add(instances, 0, wxEXPAND | wxRIGHT, 5);
    instances->Add(new wxStaticText(this, wxID_STATIC, _("&Elements:")), 0, wxBOTTOM, 3);
    m_instanceList =
        new wxListBox(this, ID_INSTANCES, wxDefaultPosition, wxSize(120, 100), 0, nullptr, wxLB_SINGLE);
    instances->Add(m_instanceList, 1, wxEXPAND);
    instances->Add(MakeAddDeleteRow(ID_ADD_INSTANCE, _("Click to add a new item for this element."),
                                    ID_DELETE_INSTANCE, _("Click to delete the selected item.")),
                   0, wxTOP, 3);

    auto* attributes = new wxBoxSizer(wxVERTICAL);
    lists->Add(attributes, 1, wxEXPAND);
    attributes->Add(new wxStaticText(this, wxID_STATIC, _("&Attributes:")), 0, wxBOTTOM, 3);
    m_attributeGrid = new wxPropertyEditorCtrl(this, ID_ATTRIBUTES, wxDefaultPosition, wxSize(200, 100));
    ebSetControlHelp(m_attributeGrid, _("Lists the attributes for the selected element."));
    attributes->Add(m_attributeGrid, 1, wxEXPAND);
    attributes->Add(MakeAddDeleteRow(ID_ADD_ATTRIBUTE, _("Click to add an attribute."), ID_DELETE_ATTRIBUTE,
                                     _("Click to delete an attribute.")),
                    0, wxTOP, 3);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Preview:")), 0, wxLEFT | wxRIGHT, 5);
    m_preview = new wxTextCtrl(this, ID_PREVIEW, wxEmptyString, wxDefaultPosition, wxSize(-1, 80),
                               wxTE_MULTILINE | wxTE_READONLY);
    ebSetControlHelp(m_preview, _("Shows a preview of the element XML."));
    top->Add(m_preview, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    top->Add(ebMakeDialogButtons(this, _("Closes the dialog saving changes."),
                                 _("Closes the dialog discarding changes."), _("Shows help.")),
             0, wxEXPAND | wxALL, 5);

    Bind(wxEVT_LISTBOX, &ebElementEditorDialog::OnInstanceSelected, this, ID_INSTANCES);
    Bind(wxEVT_BUTTON, &ebElementEditorDialog::OnAddInstance, this, ID_ADD_INSTANCE);
    Bind(wxEVT_BUTTON, &ebElementEditorDialog::OnDeleteInstance, this, ID_DELETE_INSTANCE);
    Bind(wxEVT_BUTTON, &ebElementEditorDialog::OnAddAttribute, this, ID_ADD_ATTRIBUTE);
    Bind(wxEVT_BUTTON, &ebElementEditorDialog::OnDeleteAttribute, this, ID_DELETE_ATTRIBUTE);
    Bind(wxEVT_BUTTON, &ebElementEditorDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_MENU, &ebElementEditorDialog::OnCopyThis, this, ID_COPY_THIS);
    // A single handler serves the whole id range and works out the set from the id, see
    // OnAddFromSet.
    Bind(wxEVT_MENU, &ebElementEditorDialog::OnAddFromSet, this, ID_ADD_FROM_SET_FIRST, ID_ADD_FROM_SET_LAST);
    Bind(wxEVT_UPDATE_UI, &ebElementEditorDialog::OnUpdateAddInstance, this, ID_ADD_INSTANCE);
    Bind(wxEVT_UPDATE_UI, &ebElementEditorDialog::OnUpdateDeleteInstance, this, ID_DELETE_INSTANCE);
    Bind(wxEVT_UPDATE_UI, &ebElementEditorDialog::OnUpdateAddAttribute, this, ID_ADD_ATTRIBUTE);
    Bind(wxEVT_UPDATE_UI, &ebElementEditorDialog::OnUpdateDeleteAttribute, this, ID_DELETE_ATTRIBUTE);

    // Replaces the caption passed to Create.
    SetTitle(_("Editing ") + wxGetTranslation(m_element.m_displayName));
    FillInstanceList();
}

// Looks the element up by name on each call. Null means no registry or no template for this name,
// and callers then go on without choices, defaults or sets.
const ebElementTemplate* ebElementEditorDialog::FindTemplate() const
{
    const ebElementTemplates* templates = ebGetElementTemplates();
    return templates ? templates->Find(m_element.m_elementName) : nullptr;
}

// Rebuilds the list and selects the first instance. With no instances the selection, grid and
// preview are left as they are. While m_updating is set, OnInstanceSelected ignores list events.
void ebElementEditorDialog::FillInstanceList()
{
    m_updating = true;
    m_instanceList->Clear();
    for (size_t i = 0; i < m_element.m_instances.GetCount(); ++i)
        m_instanceList->Append(
            wxString::Format("%s %d", wxGetTranslation(m_element.m_displayName), static_cast<int>(i + 1)));
    if (!m_element.m_instances.IsEmpty()) {
        m_instanceList->SetSelection(0);
        // Stores into the old selection before m_selection moves. On the first fill that is -1 and
        // nothing is stored; callers that have changed the array reset it to -1 for the same
        // effect.
        StoreInstance();
        m_selection = 0;
        ShowInstance();
        UpdatePreview();
    }
    m_updating = false;
}

// Moves the grid and preview to another instance; an index out of range, such as -1, clears both
// and leaves no selection.
void ebElementEditorDialog::SelectInstance(int index)
{
    m_updating = true;
    // Must come before m_selection changes, otherwise the old instance's attributes would be
    // written over the new one.
    StoreInstance();
    if (index < 0 || index >= static_cast<int>(m_element.m_instances.GetCount())) {
        m_selection = -1;
        m_attributeGrid->SetData(nullptr);
        m_preview->ChangeValue(wxEmptyString);
    } else {
        m_selection = index;
        // The grid has to hold the new instance before UpdatePreview runs, because the preview
        // writes the grid's properties back to m_selection.
        ShowInstance();
        if (m_instanceList->GetSelection() != index)
            m_instanceList->SetSelection(index);
        UpdatePreview();
    }
    m_updating = false;
}

// Loads the selected instance into the grid's properties, first completing it from the template's
// default set.
void ebElementEditorDialog::ShowInstance()
{
    m_attributeGrid->SetReadOnly(m_readOnly);
    if (m_selection < 0 || m_selection >= static_cast<int>(m_element.m_instances.GetCount())) {
        m_attributeGrid->SetData(nullptr);
        return;
    }
    EpProperties& instance = m_element.m_instances[static_cast<size_t>(m_selection)];
    const ebElementTemplate* element = FindTemplate();
    if (element) {
        // Missing default attributes are added to the instance itself, not just to the grid, so
        // showing an instance can extend it. Attributes already present keep their values.
        if (const ebAttributeSet* set = element->GetDefaultSet()) {
            for (size_t i = 0; i < set->m_attributes.GetCount(); ++i) {
                const ebAttributeTemplate& attribute = set->m_attributes[i];
                if (!instance.FindProperty(attribute.m_name))
                    instance.SetValue(attribute.m_name, attribute.m_defaultValue);
            }
        }
    }
    tlProperties& properties = m_attributeData.GetProperties();
    properties.Clear();
    for (size_t i = 0; i < instance.GetCount(); ++i) {
        const EpProperty* attribute = instance.GetNth(static_cast<long>(i));
        auto* property = new tlProperty();
        property->SetValue(attribute->GetVariant());
        // Just the label is translated; StoreInstance goes by GetName, so translated text does not
        // end up as an attribute name.
        property->SetLabel(wxGetTranslation(attribute->GetName()));
        wxArrayString values;
        wxArrayString labels;
        if (element)
            element->GetAttributeChoices(attribute->GetName(), values, labels);
        // The drop-down lists bare values, so they can be sorted without their labels; the
        // meanings appear in the chooser of EditPropertyValue.
        if (!values.IsEmpty()) {
            values.Sort();
            property->SetEditorKind("editablechoice");
            property->SetChoices(values);
        }
        properties.SetProperty(property);
    }
    m_attributeGrid->SetData(&m_attributeData);
}

// Relies on the grid's properties belonging to m_selection. The range test makes it a no-op
// without a selection, so callers may store without checking.
void ebElementEditorDialog::StoreInstance()
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_element.m_instances.GetCount()))
        return;
    EpProperties& instance = m_element.m_instances[static_cast<size_t>(m_selection)];
    // The instance is emptied and built again, so that an attribute deleted from the grid also
    // disappears here.
    while (instance.GetCount() > 0)
        instance.DeletePropertyAt(0);
    const tlProperties& properties = m_attributeData.GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const tlProperty* property = properties.GetNth(static_cast<int>(i));
        instance.SetValue(property->GetName(), property->GetValueAsString());
    }
}

// Not a pure read: the grid is stored into m_element first, so that the markup shows the current
// values.
wxString ebElementEditorDialog::MakePreview()
{
    StoreInstance();
    return WriteMetaDataElement(m_element, wxEmptyString, wxEmptyString, m_info, nullptr);
}

void ebElementEditorDialog::UpdatePreview()
{
    // Tolerates calls made before the preview control exists. ChangeValue sets the text without
    // sending a text event.
    if (m_preview)
        m_preview->ChangeValue(MakePreview());
}

// The grid must have been stored by the caller, as the selection is dropped here before the list
// is refilled.
void ebElementEditorDialog::AppendInstance(const EpProperties& instance)
{
    m_element.m_instances.Add(instance);
    m_selection = -1;
    FillInstanceList();
    // FillInstanceList has selected the first instance; this moves on to the new one. With three
    // instances after the append, that is index 2.
    SelectInstance(static_cast<int>(m_element.m_instances.GetCount()) - 1);
    UpdatePreview();
}

// Stores first so that the copy carries what the grid holds now. The copy is a local object, so
// AppendInstance does not receive a reference into the array it is about to grow.
void ebElementEditorDialog::AddCopyOfInstance()
{
    StoreInstance();
    EpProperties instance;
    if (m_selection >= 0 && m_selection < static_cast<int>(m_element.m_instances.GetCount()))
        instance = m_element.m_instances[static_cast<size_t>(m_selection)];
    else
        instance.SetValue("Value", wxEmptyString);
    AppendInstance(instance);
}

// The index counts names as GetAttributeSetNames returns them, the order used by the menu of
// OnAddInstance. An unknown index or a missing template adds nothing.
void ebElementEditorDialog::AddInstanceFromSet(int setIndex)
{
    const ebElementTemplate* element = FindTemplate();
    if (!element)
        return;
    wxArrayString names;
    element->GetAttributeSetNames(names);
    if (setIndex < 0 || setIndex >= static_cast<int>(names.GetCount()))
        return;
    // The name leads back to the set's place in m_attributeSets, so the name order need not match
    // the array order.
    const int found = element->FindAttributeSet(names[static_cast<size_t>(setIndex)]);
    if (found < 0)
        return;
    StoreInstance();
    const ebAttributeSet& set = element->m_attributeSets[static_cast<size_t>(found)];
    EpProperties instance;
    instance.SetValue("Value", wxEmptyString);
    for (size_t i = 0; i < set.m_attributes.GetCount(); ++i)
        instance.SetValue(set.m_attributes[i].m_name, set.m_attributes[i].m_defaultValue);
    AppendInstance(instance);
}

// Changes the grid's properties first; the preview update then stores the new attribute into the
// instance.
bool ebElementEditorDialog::AddAttribute(const wxString& name)
{
    if (m_selection < 0 || name.empty())
        return false;
    if (m_attributeData.GetProperties().FindProperty(name)) {
        tsProjectManager::Prompt(_("Sorry, this attribute name has already been used."), _("New Attribute"),
                                 wxOK | wxICON_INFORMATION, this);
        return false;
    }
    m_attributeData.GetProperties().SetProperty(new tlProperty(name, wxString()));
    // Setting the data again makes the grid take up the added property.
    m_attributeGrid->SetData(&m_attributeData);
    UpdatePreview();
    return true;
}

// Carries the last edit into m_element when the dialog is accepted. If the base class refuses,
// nothing is stored.
bool ebElementEditorDialog::TransferDataFromWindow()
{
    if (!wxScrollingDialog::TransferDataFromWindow())
        return false;
    if (m_selection >= 0) {
        // A value still open in the cell editor is not yet in the properties, so it is committed
        // before they are stored.
        m_attributeGrid->CommitPendingEdit();
        StoreInstance();
    }
    return true;
}

void ebElementEditorDialog::OnInstanceSelected(wxCommandEvent& event)
{
    if (!m_updating)
        SelectInstance(event.GetSelection());
}

// Copies the selected instance directly when the template has no attribute sets; otherwise a menu
// offers the copy or one of the sets.
void ebElementEditorDialog::OnAddInstance(wxCommandEvent&)
{
    StoreInstance();
    const ebElementTemplate* element = FindTemplate();
    if (!element || element->m_attributeSets.IsEmpty()) {
        AddCopyOfInstance();
        return;
    }
    wxMenu menu;
    menu.Append(ID_COPY_THIS, _("Copy This"));
    menu.AppendSeparator();
    wxArrayString names;
    element->GetAttributeSetNames(names);
    // Set names get consecutive ids, and the range holds 60 of them, so a 61st set gets no menu
    // entry.
    for (size_t i = 0;
         i < names.GetCount() && ID_ADD_FROM_SET_FIRST + static_cast<int>(i) <= ID_ADD_FROM_SET_LAST; ++i)
        menu.Append(ID_ADD_FROM_SET_FIRST + static_cast<int>(i), _("Add") + " " + names[i]);
    PopupMenu(&menu);
}

void ebElementEditorDialog::OnCopyThis(wxCommandEvent&)
{
    AddCopyOfInstance();
}

void ebElementEditorDialog::OnAddFromSet(wxCommandEvent& event)
{
    // Undoes the numbering of the menu: the id ID_ADD_FROM_SET_FIRST + 2 gives index 2, the third
    // name.
    AddInstanceFromSet(event.GetId() - ID_ADD_FROM_SET_FIRST);
}

// Needs at least two instances, so deleting here leaves the element with one or more.
void ebElementEditorDialog::OnDeleteInstance(wxCommandEvent&)
{
    if (m_readOnly || m_selection < 0 || m_element.m_instances.GetCount() < 2)
        return;
    const wxString line = m_instanceList->GetString(static_cast<unsigned int>(m_selection));
    if (tsProjectManager::Prompt(wxString::Format(_("Delete %s?"), line), _("Delete Item"),
                                 wxYES_NO | wxICON_QUESTION, this) == wxNO)
        return;
    StoreInstance();
    m_element.m_instances.RemoveAt(static_cast<size_t>(m_selection));
    // After the removal the next instance has moved to the deleted index while the grid still
    // holds the deleted attributes. Deleting index 0 of two without this reset would make
    // FillInstanceList write them over the survivor.
    m_selection = -1;
    FillInstanceList();
    SelectInstance(0);
}

void ebElementEditorDialog::OnAddAttribute(wxCommandEvent&)
{
    if (m_readOnly || m_selection < 0)
        return;
    // Brings an open edit into the properties before the preview stores them and the grid is set
    // up again.
    m_attributeGrid->CommitPendingEdit();
    // Cancelling gives an empty name, which AddAttribute refuses without a message.
    const wxString name =
        wxGetTextFromUser(_("Please enter an attribute name."), _("New Attribute"), wxEmptyString, this);
    AddAttribute(name);
}

void ebElementEditorDialog::OnDeleteAttribute(wxCommandEvent&)
{
    tlProperty* property = m_attributeGrid->GetSelectedProperty();
    if (!property || m_readOnly)
        return;
    if (tsProjectManager::Prompt(wxString::Format(_("Delete attribute %s?"), property->GetName()),
                                 _("Delete Attribute"), wxYES_NO | wxICON_QUESTION, this) == wxNO)
        return;
    // The property must not be used after this; the grid is given the data again so that it lets
    // go of the deleted row.
    m_attributeData.GetProperties().DeleteProperty(property);
    m_attributeGrid->SetData(&m_attributeData);
    StoreInstance();
    UpdatePreview();
}

void ebElementEditorDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic("1172", this);
}

void ebElementEditorDialog::OnUpdateAddInstance(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

// Applies the same conditions as OnDeleteInstance, so the button is enabled just when a click can
// lead to a deletion.
void ebElementEditorDialog::OnUpdateDeleteInstance(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_selection >= 0 && m_element.m_instances.GetCount() > 1);
}

void ebElementEditorDialog::OnUpdateAddAttribute(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_selection >= 0);
}

void ebElementEditorDialog::OnUpdateDeleteAttribute(wxUpdateUIEvent& event)
{
    const tlProperty* property = m_selection >= 0 ? m_attributeGrid->GetSelectedProperty() : nullptr;
    // The button is disabled for "Value", the attribute that a new instance starts with when it is
    // not a copy.
    event.Enable(!m_readOnly && property && property->GetName() != "Value");
}
