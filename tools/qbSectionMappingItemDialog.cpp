/*
 * Lets the user edit one rule that turns a named style into an HTML tag. Validators tie the lists,
 * combo boxes and spin control to fields of the dialog's own m_item, while the kind, shown by two
 * radio buttons, is moved by hand in the two transfer methods. The kind decides which tags and
 * style names are offered, so the lists are refilled when it changes and before stored values are
 * shown. qbEditSectionMapping runs the whole sequence: set the sheet, create, copy the mapping in,
 * show, copy it back on OK.
 */
#include "tools/qbSectionMappingItemDialog.h"

#include "project/qbModule.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbSectionMappingItemDialog, wxDialog);

namespace {

const int kHelpTopic = 1148;

} // namespace

qbSectionMappingItemDialog::qbSectionMappingItemDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                       const wxPoint& pos, const wxSize& size, long style)
{
    // Init has to come before Create, because it nulls the control pointers that CreateControls
    // fills. No sheet can be set yet on this path, so the first style names are looked up with a
    // null one.
    Init();
    Create(parent, id, caption, pos, size, style);
}

void qbSectionMappingItemDialog::Init()
{
    m_item = wxRichTextHTMLStyleMappingItem();
    m_styleSheet = nullptr;
    m_transferring = false;
    m_sectionButton = nullptr;
    m_phraseButton = nullptr;
    m_styleNameCtrl = nullptr;
    m_tagCtrl = nullptr;
    m_tagEpubTypeCtrl = nullptr;
    m_headingLevelCtrl = nullptr;
    m_headingEpubTypeCtrl = nullptr;
    m_insertionPositionCtrl = nullptr;
}

bool qbSectionMappingItemDialog::ShowToolTips()
{
    return ebShowToolTips();
}

bool qbSectionMappingItemDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                        const wxPoint& pos, const wxSize& size, long style)
{
    // The extra styles are set ahead of wxDialog::Create because the context-help button is
    // decided when the window is made. SetExtraStyle replaces the whole set, so the event blocking
    // that wxDialog has by default is named again.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbSectionMappingItemDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* explanation = new wxStaticText(
        this, wxID_STATIC,
        _("Define how a style name is mapped to a tag and Epub 3 types. If you can't find a suitable Epub type, "
          "leave the field blank.") +
            wxString("\n\n") +
            _("The style name can be a pattern containing wildcards ('*') to catch automatic styles derived from "
              "named styles. You can also include multiple style patterns separated by the pipe character ('|')."));
    explanation->Wrap(ConvertDialogToPixels(wxSize(233, 0)).x);
    top->Add(explanation, 0, wxALL, 5);
    top->AddSpacer(5);

    // wxRB_GROUP starts a group, and the phrase button, created right after without it, joins that
    // group. Keep the two next to each other in creation order so that they exclude each other.
    m_sectionButton = new wxRadioButton(this, ID_SECTION_KIND, _("Insert a section based on a heading style"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    ebSetControlHelp(m_sectionButton, _("Choose to define a mapping for a heading style."));
    top->Add(m_sectionButton, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_phraseButton = new wxRadioButton(this, ID_PHRASE_KIND, _("Insert a phrase tag based on a character style"));
    ebSetControlHelp(m_phraseButton, _("Choose to define a mapping for a character style."));
    top->Add(m_phraseButton, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);
    const wxSize wide(ConvertDialogToPixels(wxSize(133, 0)).x, -1);
    const auto row = [&](const wxString& label, wxWindow* control, const wxString& help) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        ebSetControlHelp(control, help);
    };
    const wxArrayString epubTypes = GetEpubTypeNames();

    wxArrayString styleNames;
    GetParagraphStyleNames(m_styleSheet, styleNames);
    // The validator keeps the address of the field and copies in both directions when the base
    // transfer methods run, so new values have to be copied into m_item rather than held in
    // another object. The box is editable: a pattern such as "Heading*|Title" can be typed though
    // no row holds it.
    m_styleNameCtrl = new wxComboBox(this, ID_STYLE_NAME, wxEmptyString, wxDefaultPosition, wide, styleNames,
                                     wxCB_DROPDOWN, wxGenericValidator(&m_item.m_styleName));
    row(_("Style &name:"), m_styleNameCtrl, _("A style pattern to match a heading or character style."));
    const wxString sectionTags[] = {"section", "nav", "div"};
    m_tagCtrl = new wxChoice(this, ID_TAG, wxDefaultPosition, wide, WXSIZEOF(sectionTags), sectionTags, 0,
                             wxGenericValidator(&m_item.m_tag));
    row(_("&Tag:"), m_tagCtrl, _("The HTML tag to insert."));
    m_tagEpubTypeCtrl = new wxComboBox(this, ID_TAG_EPUB_TYPE, wxEmptyString, wxDefaultPosition, wide, epubTypes,
                                       wxCB_DROPDOWN, wxGenericValidator(&m_item.m_epubType));
    row(_("&Epub type for new tag:"), m_tagEpubTypeCtrl, _("An optional Epub type."));
    // Two empty cells fill one whole row, which keeps the later captions in the first column and
    // widens the gap between the tag part and the heading part from 5 to 10 pixels.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    // The toolkit's own width: a spin control squeezed below it makes the toolkit complain.
    m_headingLevelCtrl =
        new wxSpinCtrl(this, ID_HEADING_LEVEL, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 6, 1);
    m_headingLevelCtrl->SetValidator(wxGenericValidator(&m_item.m_level));
    row(_("Heading &level:"), m_headingLevelCtrl, _("The level that will be applied to the matching heading."));
    m_headingEpubTypeCtrl = new wxComboBox(this, ID_HEADING_EPUB_TYPE, wxEmptyString, wxDefaultPosition, wide,
                                           epubTypes, wxCB_DROPDOWN, wxGenericValidator(&m_item.m_headingEpubType));
    row(_("Epub type for &heading:"), m_headingEpubTypeCtrl,
        _("The optional Epub type that will be applied to the found heading."));
    // The row number itself is stored in m_insertBehaviour: 0 before the heading, 1 after it, 2
    // none. Reordering the rows would change what existing mappings mean.
    const wxString positions[] = {_("Before heading"), _("After heading"), _("None")};
    m_insertionPositionCtrl = new wxChoice(this, ID_INSERTION_POSITION, wxDefaultPosition, wide,
                                           WXSIZEOF(positions), positions, 0,
                                           wxGenericValidator(&m_item.m_insertBehaviour));
    m_insertionPositionCtrl->SetSelection(0);
    row(_("Insertion p&osition"), m_insertionPositionCtrl, _("The position to insert the tag."));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(ebMakeDialogButtons(this, _("Confirms your choices."), _("Cancels this operation."),
                                 _("Shows help on this dialog.")),
             0, wxEXPAND | wxALL, 5);

    Bind(wxEVT_RADIOBUTTON, &qbSectionMappingItemDialog::OnSectionSelected, this, ID_SECTION_KIND);
    Bind(wxEVT_RADIOBUTTON, &qbSectionMappingItemDialog::OnPhraseSelected, this, ID_PHRASE_KIND);
    for (const int id : {ID_HEADING_LEVEL, ID_HEADING_EPUB_TYPE, ID_INSERTION_POSITION})
        Bind(wxEVT_UPDATE_UI, &qbSectionMappingItemDialog::OnUpdateHeadingControls, this, id);
    Bind(wxEVT_BUTTON, &qbSectionMappingItemDialog::OnHelp, this, wxID_HELP);
}

void qbSectionMappingItemDialog::UpdateLists()
{
    const bool section = m_sectionButton->GetValue();
    wxArrayString tags;
    wxArrayString names;
    if (section) {
        for (const char* tag : {"section", "nav", "div"})
            tags.Add(tag);
        GetParagraphStyleNames(m_styleSheet, names);
    } else {
        for (const char* tag : {"em", "strong", "dfn", "code", "samp", "kbd", "var"})
            tags.Add(tag);
        // Sorting gives code, dfn, em, kbd, samp, strong, var, so "code" is the first row and
        // becomes the fallback tag for a phrase.
        tags.Sort();
        GetCharacterStyleNames(m_styleSheet, names);
    }
    m_tagCtrl->Freeze();
    m_tagCtrl->Clear();
    m_tagCtrl->Append(tags);
    m_tagCtrl->Thaw();
    m_styleNameCtrl->Freeze();
    m_styleNameCtrl->Clear();
    m_styleNameCtrl->Append(names);
    m_styleNameCtrl->Thaw();
}

bool qbSectionMappingItemDialog::TransferDataToWindow()
{
    // While the flag is set KindChanged returns at once, so a selection event raised by SetValue
    // can't refill the lists halfway through the transfer.
    m_transferring = true;
    if (m_item.m_kind == wxRichTextHTMLStyleMappingItem::ParagraphMapping)
        m_sectionButton->SetValue(true);
    else
        m_phraseButton->SetValue(true);
    m_transferring = false;
    // The rows must match the kind before the validators run, since the tag is selected by its
    // text: "em" can't be found among section, nav and div.
    UpdateLists();
    // A stored position that no row stands for (a damaged or newer file) shows as the first.
    if (m_item.m_insertBehaviour < 0 ||
        m_item.m_insertBehaviour >= static_cast<int>(m_insertionPositionCtrl->GetCount()))
        m_item.m_insertBehaviour = 0;
    wxDialog::TransferDataToWindow();
    // A tag the list lacks, say "article" for a section, leaves nothing selected. The first row is
    // taken instead, and OK then stores that one.
    if (m_tagCtrl->GetSelection() == wxNOT_FOUND && m_tagCtrl->GetCount() > 0)
        m_tagCtrl->SetSelection(0);
    return true;
}

bool qbSectionMappingItemDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    // No validator covers the kind, so until this point m_item still holds the old one, whatever
    // the buttons show.
    m_item.m_kind = m_sectionButton->GetValue() ? wxRichTextHTMLStyleMappingItem::ParagraphMapping
                                                : wxRichTextHTMLStyleMappingItem::CharacterMapping;
    return true;
}

void qbSectionMappingItemDialog::KindChanged()
{
    if (m_transferring)
        return;
    // The refill drops the selected tag. Going from a section with "nav" to a phrase therefore
    // gives "code", and switching back gives "section", not "nav".
    UpdateLists();
    if (m_tagCtrl->GetSelection() == wxNOT_FOUND && m_tagCtrl->GetCount() > 0)
        m_tagCtrl->SetSelection(0);
}

void qbSectionMappingItemDialog::OnSectionSelected(wxCommandEvent&)
{
    KindChanged();
}

void qbSectionMappingItemDialog::OnPhraseSelected(wxCommandEvent&)
{
    KindChanged();
}

void qbSectionMappingItemDialog::OnUpdateHeadingControls(wxUpdateUIEvent& event)
{
    // Graying these controls out leaves their values alone, and OK still reads them into the
    // mapping. The null test covers an event that comes before the buttons exist.
    event.Enable(m_sectionButton && m_sectionButton->GetValue());
}

void qbSectionMappingItemDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic(wxString::Format("%d", kHelpTopic), this);
}

bool qbEditSectionMapping(wxWindow* parent, wxRichTextStyleSheet* sheet, wxRichTextHTMLStyleMappingItem& item)
{
    // The default constructor makes no window yet, which leaves room to set the sheet before
    // Create fills the style-name list.
    qbSectionMappingItemDialog dialog;
    dialog.SetStyleSheet(sheet);
    dialog.Create(parent, qbSectionMappingItemDialog::ID_SECTION_MAPPING_DIALOG, _("Style Mapping"),
                  wxDefaultPosition, wxSize(267, 185), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    // ShowModal loads the controls from the dialog's copy, so it must be filled first.
    dialog.GetMappingItem().Copy(item);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Copying drops a matcher compiled from the old patterns.
    item.Copy(dialog.GetMappingItem());
    return true;
}
