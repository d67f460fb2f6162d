/*
 * Lets a writer choose the target, format and link behaviour of a cross-reference field, and
 * renders the text that field will show. RunCrossReferenceDialog scans the book's sections for
 * targets, lends them to the dialog and copies the choice back into the field's properties on OK.
 * Inside the dialog the members hold the state: TransferDataToWindow fills the lists from them,
 * and each selection handler calls TransferDataFromWindow before the value and the explanation are
 * computed again. The type row decides which targets are listed, so the type has to be selected
 * before the items are filled. ComputeCrossReferenceValue needs no window and turns one target
 * into display text.
 */
#include "documents/fields/qbCrossReferenceDialog.h"

#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "documents/fields/qbCrossReferenceTargets.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/utils.h>
#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const int kHelpTopic = 1259;
// Rows 0 to 2 of the type list are the fixed types, and each row from 3 on is a sequence category.
// The two arrays below are read with the same row number, so their order must agree. The names are
// stored in the field untranslated.
const int kFixedTypeRows = 3;
const char* const kFixedTypes[kFixedTypeRows] = {"Reference", "Bookmark", "Heading"};
const int kFixedTypeKinds[kFixedTypeRows] = {qbCrossReferenceTarget::ReferenceMark,
                                             qbCrossReferenceTarget::Bookmark,
                                             qbCrossReferenceTarget::NumberedHeading};

// EscapeXml changes its argument in place, so a copy is escaped. Titles, captions and category
// names pass through here because a bare ampersand or angle bracket would otherwise be read as
// HTML.
wxString Escaped(const wxString& text)
{
    wxString escaped = text;
    EscapeXml(escaped);
    return escaped;
}

// Callers put the result directly after the opening of a font tag and add no space of their own.
wxString FontSize()
{
    return wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0);
}

// wxTRANSLATE merely marks the string for the message catalogue. The translation is looked up in
// DescribeFormat, because no locale is loaded yet when this constant is initialised.
const char* const kOdtNote =
    wxTRANSLATE("Note that this is a Quobe-only feature, unsupported by ODT, and so a simple link will be output to ODT.");

} // namespace

// The list box.

qbCrossReferenceDialogListBox::qbCrossReferenceDialogListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                             const wxSize& size, long style)
    : wxHtmlListBox(parent, id, pos, size, style)
{
}

void qbCrossReferenceDialogListBox::AddRow(const wxString& html)
{
    m_rows.push_back(html);
    UpdateCount();
}

void qbCrossReferenceDialogListBox::ClearRows()
{
    m_rows.clear();
    UpdateCount();
}

// wxWidgets calls this when the last nested freeze ends, so IsFrozen is already false and
// UpdateCount goes through.
void qbCrossReferenceDialogListBox::DoThaw()
{
    wxHtmlListBox::DoThaw();
    UpdateCount();
}

// While the list is frozen the control's item count can lag behind m_rows, for example after
// ClearRows. An index past the end therefore gives an empty string instead of reading outside the
// vector.
wxString qbCrossReferenceDialogListBox::OnGetItem(size_t n) const
{
    return n < m_rows.size() ? m_rows[n] : wxString();
}

// Adding many rows while frozen costs one recount at the thaw.
void qbCrossReferenceDialogListBox::UpdateCount()
{
    // DoThaw calls this method again, so changes made during the freeze still reach the control.
    if (IsFrozen())
        return;
    SetItemCount(m_rows.size());
    RefreshAll();
}

// The dialog.

const int qbCrossReferenceDialog::ID_PROPERTY_VIEW = wxWindow::NewControlId();
// Shared by all instances and not owned. While it is null the Help button does nothing.
wxUICustomization* qbCrossReferenceDialog::sm_uiCustomization = nullptr;

wxIMPLEMENT_CLASS(qbCrossReferenceDialog, wxDialog);

namespace {
// The event table below routes list selections by these ids, so CreateControls has to give each
// list its matching one.
enum
{
    ID_TYPE_LIST = wxID_HIGHEST + 1,
    ID_FORMAT_LIST,
    ID_ITEM_LIST
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(qbCrossReferenceDialog, wxDialog)
    EVT_LISTBOX(ID_TYPE_LIST, qbCrossReferenceDialog::OnTypeSelected)
    EVT_LISTBOX(ID_FORMAT_LIST, qbCrossReferenceDialog::OnFormatSelected)
    EVT_LISTBOX(ID_ITEM_LIST, qbCrossReferenceDialog::OnItemSelected)
    EVT_BUTTON(wxID_OK, qbCrossReferenceDialog::OnOK)
    EVT_BUTTON(wxID_HELP, qbCrossReferenceDialog::OnHelp)
wxEND_EVENT_TABLE()
// clang-format on

bool qbCrossReferenceDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                    const wxSize& size, long style)
{
    // The extra styles are set before the native window exists because the context help button is
    // decided at creation. This is why the dialog is default-constructed and then created in a
    // second step.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // This id is allocated at run time by NewControlId. It serves both as the button's id and as
    // the modal result.
    Bind(wxEVT_BUTTON, &qbCrossReferenceDialog::OnPropertyView, this, ID_PROPERTY_VIEW);
    // SetSizeHints fits the dialog to its controls and keeps it from shrinking below that, so the
    // controls must exist by now. Centring follows because it depends on the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// Builds the controls and their layout but puts no data in them. The lists stay empty until
// TransferDataToWindow runs.
void qbCrossReferenceDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    // Sizes are given in dialog units, which follow the dialog's font, so the layout scales with
    // it.
    auto units = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    wxBoxSizer* column = MakeDialogColumn(this, border);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    column->Add(lists, 1, wxGROW);
    auto* left = new wxBoxSizer(wxVERTICAL);
    lists->Add(left, 0, wxGROW);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Reference type:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_typeList = new wxListBox(this, ID_TYPE_LIST, wxDefaultPosition, units(133, 49), 0, nullptr, wxLB_SINGLE);
    m_typeList->SetName("ReferenceType");
    help(m_typeList, _("The available types of cross-reference."));
    // The proportions 5 here and 8 for the format list share out the height of the left column:
    // 130 pixels would be split into 50 and 80, as far as the minimum sizes allow.
    left->Add(m_typeList, 5, wxGROW | wxALL, border);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Format:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_formatList =
        new wxListBox(this, ID_FORMAT_LIST, wxDefaultPosition, wxSize(-1, units(0, 49).y), 0, nullptr, wxLB_SINGLE);
    m_formatList->SetName("ReferenceFormat");
    help(m_formatList, _("How to format the cross-reference."));
    left->Add(m_formatList, 8, wxGROW | wxALL, border);

    auto* right = new wxBoxSizer(wxVERTICAL);
    lists->Add(right, 1, wxGROW);
    right->Add(new wxStaticText(this, wxID_STATIC, _("&Items:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_itemList = new qbCrossReferenceDialogListBox(this, ID_ITEM_LIST, wxDefaultPosition, units(187, 170),
                                                   wxBORDER_THEME);
    m_itemList->SetName("ReferenceItems");
    help(m_itemList, _("The available items, dependent on the selected reference type."));
    right->Add(m_itemList, 1, wxGROW | wxALL, border);

    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(valueRow, 0, wxGROW);
    valueRow->Add(new wxStaticText(this, wxID_STATIC, _("Val&ue:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_valueText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_valueText->SetName("ReferenceValue");
    help(m_valueText, _("The displayed value of the cross-reference field."));
    valueRow->Add(m_valueText, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_description = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, units(133, 42), wxHW_SCROLLBAR_AUTO);
    m_description->SetName("ReferenceDescription");
    m_description->SetBorders(2);
    column->Add(m_description, 0, wxGROW | wxALL, border);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxGROW);
    auto* propertyView = new wxButton(this, ID_PROPERTY_VIEW, _("&Property View"));
    help(propertyView, _("Edits the field using the generic property editor."));
    buttons->Add(propertyView, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_hyperlinkCheck = new wxCheckBox(this, wxID_ANY, _("&Hyperlink"));
    m_hyperlinkCheck->SetName("ReferenceHyperlink");
    help(m_hyperlinkCheck, _("Check to create a hyperlink to the cross-reference target."));
    buttons->Add(m_hyperlinkCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    buttons->AddStretchSpacer();
    // The row helper hands each button and a help text to this callback. OK gets its own wording
    // and the other buttons keep the text they came with.
    buttons->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."),
                                       [&](wxWindow* button, const wxString& text) {
                                           help(button, button->GetId() == wxID_OK ? _("Confirms your choices.")
                                                                                   : text);
                                       }),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
}

// A sequence field stores just the type "Sequence", not its category. The category is recovered by
// looking up the link's target, which is why the targets must be set beforehand. If the target no
// longer exists, m_category keeps its previous value.
void qbCrossReferenceDialog::LoadFromProperties(const tlProperties& properties)
{
    m_format = properties.GetString("Field-Format");
    m_referenceType = properties.GetString("Field-Type");
    m_link = properties.GetString("Field-Link");
    m_value = properties.GetString("Field-Value");
    // A field without this property counts as a hyperlink, while a stored false is respected.
    m_hyperlink = properties.FindProperty("Field-Hyperlink") ? properties.GetBool("Field-Hyperlink") : true;
    if (!m_targets || m_link.empty() || m_referenceType.Lower() != "sequence")
        return;
    wxString name;
    long documentId = -1;
    qbRichTextCrossRefFieldTemplate::ParseCrossRefLink(m_link, name, documentId);
    const int found =
        m_targets->Find(name, static_cast<int>(documentId), qbCrossReferenceTarget::SequenceField);
    if (found >= 0)
        m_category = m_targets->GetItems()[found].m_category;
}

// The category is not written, since LoadFromProperties derives it from the link. The value is
// stored as last computed by UpdateValue.
void qbCrossReferenceDialog::SaveToProperties(tlProperties& properties) const
{
    properties.SetString("Field-Format", m_format);
    properties.SetString("Field-Type", m_referenceType);
    properties.SetString("Field-Link", m_link);
    properties.SetBool("Field-Hyperlink", m_hyperlink);
    properties.SetString("Field-Value", m_value);
}

// Every append goes to both m_typeList and m_typeNames, so a row number is valid in either. The
// list shows the translated label and m_typeNames keeps the untranslated name that is stored and
// compared.
void qbCrossReferenceDialog::PopulateReferenceTypes()
{
    m_typeList->Clear();
    m_typeNames.Clear();
    for (const char* type : kFixedTypes) {
        m_typeList->Append(wxGetTranslation(type));
        m_typeNames.Add(type);
    }
    if (m_sequences)
        for (size_t i = 0; i < m_sequences->GetCount(); ++i) {
            m_typeList->Append(m_sequences->Item(i).m_name);
            m_typeNames.Add(m_sequences->Item(i).m_name);
        }
    // A field whose category has since been removed from the definitions still shows it.
    if (!m_category.empty() && m_typeNames.Index(m_category, true, false) < kFixedTypeRows) {
        // Index reports the first match, so a category that is itself called "Heading" gives row
        // 2, and an absent one gives -1. Both are below 3, which is why the sequence rows are
        // searched separately before the category is added.
        bool listed = false;
        for (size_t row = kFixedTypeRows; row < m_typeNames.GetCount(); ++row)
            listed = listed || m_typeNames[row] == m_category;
        if (!listed) {
            m_typeList->Append(m_category);
            m_typeNames.Add(m_category);
        }
    }
    // Row 0 is a default that TransferDataToWindow replaces when it finds the field's own type.
    m_typeList->SetSelection(0);
}

// These strings are saved in Field-Format as they stand and compared literally in DescribeFormat.
// Changing a spelling would leave existing fields without a selected row and the format without an
// explanation.
wxArrayString qbCrossReferenceDialog::GetFormatNames()
{
    wxArrayString names;
    for (const char* name : {"Chapter", "Page", "Text", "Above/below", "As page style", "Number",
                             "Number no context", "Number with context", "Category and number", "Caption text",
                             "Full text"})
        names.Add(name);
    return names;
}

void qbCrossReferenceDialog::PopulateFormats()
{
    m_formatList->Clear();
    m_formatNames = GetFormatNames();
    for (const wxString& name : m_formatNames)
        m_formatList->Append(wxGetTranslation(name));
}

// Returns an HTML fragment that the caller inserts unescaped, so line breaks may be written as
// tags. The type matters for two formats: "Text" gains a sentence for a heading, or a new line
// with the ODT note for a bookmark, and "Category and number" gains a line for a heading.
wxString qbCrossReferenceDialog::DescribeFormat(const wxString& format, const wxString& referenceType)
{
    const wxString odtNote = wxGetTranslation(kOdtNote);
    if (format == "Chapter")
        return _("Shows the number of the selected or nearest chapter or section, for automatically-numbered headings.");
    if (format == "Page")
        return _("Shows the page number of the selected item; in e-books, this will show as 'here', and in ODT, it will show as a page number.");
    if (format == "Text") {
        wxString text = _("Shows the text at the selected item.");
        if (referenceType == "Heading")
            text += " " + wxString(_("No automatic heading numbering will be shown."));
        else if (referenceType == "Bookmark")
            text += "<br>" +
                    wxString(_("Using the Text format with the Bookmark type will show the text for the bookmarked object or paragraph.")) +
                    " " + odtNote;
        return text;
    }
    if (format == "Above/below")
        return _("Indicates the position of the selected item relative to the cross-reference.");
    if (format == "As page style")
        return _("For compatibility with ODT only; not used.");
    if (format == "Number" || format == "Number with context")
        return _("Shows the number of the automatically-numbered heading or numbered paragraph, including any higher levels if there are any.");
    if (format == "Number no context")
        return _("Shows the number of the automatically-numbered heading or numbered paragraph, without any higher levels.");
    if (format == "Category and number") {
        wxString text = _("When the selected item is a caption, shows the category (such as 'Figure') and the number, according to the sequence definition.");
        if (referenceType == "Heading")
            text += "<br>" +
                    wxString(_("For a heading, shows the chapter or section number along with the 'separator before' text such as 'Chapter'.")) +
                    " " + odtNote;
        return text;
    }
    if (format == "Caption text")
        return _("When the target is a caption, shows the caption label.");
    if (format == "Full text")
        return wxString(_("Shows the full heading, including automatic numbering if enabled.")) + " " + odtNote;
    // An unknown or empty format has no explanation.
    return wxString();
}

// Needs m_targets to be set and the row to be a valid index into m_typeNames. With two categories
// defined, row 4 accepts sequence fields whose category equals m_typeNames[4], the second of them.
bool qbCrossReferenceDialog::IsItemOfTypeRow(size_t index, int row) const
{
    const qbCrossReferenceTarget& item = m_targets->GetItems()[index];
    if (row < kFixedTypeRows) {
        if (item.m_kind != kFixedTypeKinds[row])
            return false;
        // Row 2 is the heading type, whose items are shown by their text. Reference marks and
        // bookmarks are shown by name. A target without the string it is shown by would give a
        // blank row, so it is left out.
        return row == 2 ? !item.m_text.empty() : !item.m_name.empty();
    }
    return item.m_kind == qbCrossReferenceTarget::SequenceField && item.m_category == m_typeNames[row];
}

// Returns plain text that the caller must escape. A sequence field named "fig1" with the text
// "Figure 1: Map" gives "fig1: Figure 1: Map", and without a text it gives just "fig1".
wxString qbCrossReferenceDialog::ItemRowText(size_t index) const
{
    const qbCrossReferenceTarget& item = m_targets->GetItems()[index];
    if (item.m_kind == qbCrossReferenceTarget::NumberedHeading)
        return item.m_text;
    if (item.m_kind == qbCrossReferenceTarget::SequenceField && !item.m_text.empty())
        return item.m_name + ": " + item.m_text;
    return item.m_name;
}

// Rebuilds the rows and m_rowMap together, so that list row r shows target m_rowMap[r]. It reads
// the type from the list's selection rather than from m_referenceType, and uses m_link to find the
// row to select again.
void qbCrossReferenceDialog::PopulateItems()
{
    m_rowMap.clear();
    const int typeRow = m_typeList->GetSelection();
    wxString name;
    long documentId = -1;
    if (!m_link.empty())
        qbRichTextCrossRefFieldTemplate::ParseCrossRefLink(m_link, name, documentId);

    m_itemList->Freeze();
    m_itemList->ClearRows();
    int toSelect = -1;
    if (m_targets && typeRow != wxNOT_FOUND) {
        qbProject* project = qbGetCurrentProject();
        bool first = true;
        bool anyKept = false;
        int previousDocument = -1;
        const std::vector<qbCrossReferenceTarget>& items = m_targets->GetItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (!IsItemOfTypeRow(i, typeRow))
                continue;
            const qbCrossReferenceTarget& item = items[i];
            wxString title;
            // A document's title is shown above its first listed item. For items from documents 4,
            // 4 and 7, the first and third rows carry a title. This relies on the targets of one
            // document being adjacent, otherwise its title would be repeated.
            const bool heading = !anyKept || item.m_documentId != previousDocument;
            if (heading) {
                tsDocument* document = project ? project->FindDocumentById(item.m_documentId) : nullptr;
                title = document ? document->GetTitle() : wxString();
            }
            // A document that cannot be found is looked up again for the next item.
            previousDocument = heading && title.empty() ? -2 : item.m_documentId;
            anyKept = previousDocument != -2;
            const wxString entry =
                "<font size=-1>&nbsp;&nbsp;&nbsp;&nbsp;" + Escaped(ItemRowText(i)) + "</font>";
            wxString body = entry;
            if (heading && !title.empty())
                body = "<table cellpadding=0 cellspacing=0><tr><td><b>" + Escaped(title) + "</b></td></tr>" +
                       "<tr><td height=4><font size=-4>&nbsp;</font></td></tr>" + "<tr><td>" + entry +
                       "</td></tr>" + "</table>\n";
            // The first row alone has a top margin, so the later rows sit close together.
            const wxString margins = first ? "leftmargin=5 topmargin=5 rightmargin=5 bottommargin=0"
                                           : "leftmargin=5 topmargin=0 rightmargin=5 bottommargin=0";
            first = false;
            m_itemList->AddRow("<html><head><meta charset=\"UTF-8\"></head><body " + margins + "><font" +
                               FontSize() + ">" + body + "</font></body></html>");
            // An unnamed target cannot be told apart from others in its document, so a match needs
            // both the document id and the name. The row number is taken before the push below,
            // when the size of m_rowMap equals the row just added. If several targets match, the
            // last one wins.
            if (documentId != -1 && !name.empty() && item.m_documentId == documentId && item.m_name == name)
                toSelect = static_cast<int>(m_rowMap.size());
            m_rowMap.push_back(static_cast<int>(i));
        }
    }
    // Thawing brings the control's item count up to date. SetSelection checks the row against that
    // count, so it has to come afterwards.
    m_itemList->Thaw();
    // Without a match the first row is selected, so a list with items always has a selection.
    if (toSelect < 0 && !m_rowMap.empty())
        toSelect = 0;
    if (toSelect >= 0) {
        m_itemList->SetSelection(toSelect);
        m_selectedItem = m_rowMap[toSelect];
    } else {
        m_itemList->SetSelection(wxNOT_FOUND);
        m_selectedItem = -1;
    }
    UpdateValue();
}

// Works from the members and not from the controls, so a handler must call TransferDataFromWindow
// first. Without targets, sequence definitions or a selected item the value is empty.
void qbCrossReferenceDialog::UpdateValue()
{
    m_value.clear();
    if (m_targets && m_sequences && m_selectedItem >= 0 &&
        !ComputeCrossReferenceValue(m_value, m_fieldParagraph, m_currentDocumentId, *m_targets,
                                    m_selectedItem, m_sequences, m_referenceType.Lower(), m_format.Lower()))
        m_value.clear();
    // ChangeValue sends no text event, unlike SetValue.
    m_valueText->ChangeValue(m_value);
    UpdateDescription();
}

// The item count is taken from the list, so the items have to be filled before this runs. A
// sequence type without a category gets no type sentence.
void qbCrossReferenceDialog::UpdateDescription()
{
    wxString typeSentence;
    if (m_referenceType == "Sequence" && !m_category.empty())
        typeSentence = _("Inserts a cross-reference to a sequence field of the category") + wxString(" <B>") +
                       Escaped(m_category) + "</B>.";
    else if (m_referenceType == "Bookmark")
        typeSentence = _("Inserts a cross-reference to bookmarked text.");
    else if (m_referenceType == "Reference")
        typeSentence = _("Inserts a cross-reference to text within reference marks.");
    else if (m_referenceType == "Heading")
        typeSentence = _("Inserts a cross-reference to a heading.");
    const size_t count = m_itemList->GetRowCount();
    wxString countSentence;
    if (count == 0)
        countSentence = _("There are no items of this type in your book.");
    else if (count == 1)
        countSentence = _("There is one item of this type in your book.");
    else
        countSentence = wxString::Format(_("There are %d items of this type in your book."), int(count));
    // The page source is kept in a member so that GetDescriptionHtml can return exactly what was
    // shown. Names are escaped, while the sentences are inserted as HTML.
    m_descriptionHtml = "<html><head></head><body " + GetHtmlBodyColourAttributes() + "><font" + FontSize() +
                        "><font size=-1><B>" + Escaped(m_referenceType) + ":</B> " + typeSentence + " " +
                        countSentence + "<br><B>" + Escaped(m_format) + ":</B> " +
                        DescribeFormat(m_format, m_referenceType) + "</font></font></body></html>";
    m_description->SetPage(m_descriptionHtml);
}

// Copies the controls into the members. Where a list has no selection, the type, category, format
// and link keep their previous values, so a field's stored settings survive an unmatched list.
bool qbCrossReferenceDialog::TransferDataFromWindow()
{
    m_hyperlink = m_hyperlinkCheck->GetValue();
    const int itemRow = m_itemList->GetSelection();
    // A row outside m_rowMap, including the -1 of an empty selection, becomes -1 for no item.
    m_selectedItem = itemRow >= 0 && itemRow < static_cast<int>(m_rowMap.size()) ? m_rowMap[itemRow] : -1;
    const int typeRow = m_typeList->GetSelection();
    // A fixed row stores its own name and clears the category. A later row stores "Sequence" as
    // the type and the row's name as the category.
    if (typeRow >= 0 && typeRow < kFixedTypeRows) {
        m_referenceType = m_typeNames[typeRow];
        m_category.clear();
    } else if (typeRow >= kFixedTypeRows) {
        m_referenceType = "Sequence";
        m_category = m_typeNames[typeRow];
    }
    const int formatRow = m_formatList->GetSelection();
    if (formatRow >= 0 && formatRow < static_cast<int>(m_formatNames.GetCount()))
        m_format = m_formatNames[formatRow];
    if (m_selectedItem >= 0 && m_targets) {
        const qbCrossReferenceTarget& item = m_targets->GetItems()[m_selectedItem];
        // The link is the document id, followed by a comma and the name if there is one:
        // "12,intro" for a named target and "12" for an unnamed one. OnOK tells the two apart by
        // the comma.
        m_link = item.m_name.empty() ? wxString::Format("%ld", long(item.m_documentId))
                                     : wxString::Format("%ld,%s", long(item.m_documentId), item.m_name);
    }
    return true;
}

// wxWidgets calls this when the dialog is initialised for showing. The order matters: the lists
// are filled first, then the type and format rows are selected, and PopulateItems comes after that
// because it reads the selected type row.
bool qbCrossReferenceDialog::TransferDataToWindow()
{
    // While this is set the selection handlers return at once, so a half-filled window is not
    // copied back over the members.
    m_initialising = true;
    wxDialog::TransferDataToWindow();
    m_hyperlinkCheck->SetValue(m_hyperlink);
    PopulateReferenceTypes();
    PopulateFormats();
    if (m_referenceType != "Sequence") {
        // A sequence category may be found here too. The upper bound limits the match to the fixed
        // rows.
        const int row = m_typeNames.Index(m_referenceType, true, false);
        if (row != wxNOT_FOUND && row < kFixedTypeRows)
            m_typeList->SetSelection(row);
    } else if (!m_category.empty()) {
        // The search starts after the fixed rows, so a category that shares a fixed type's name
        // still selects its own row.
        for (size_t row = kFixedTypeRows; row < m_typeNames.GetCount(); ++row)
            if (m_typeNames[row] == m_category) {
                m_typeList->SetSelection(static_cast<int>(row));
                break;
            }
    }
    // A format that is not in the list leaves no row selected, and TransferDataFromWindow then
    // keeps the stored string.
    const int formatRow = m_formatNames.Index(m_format, true, false);
    if (formatRow != wxNOT_FOUND)
        m_formatList->SetSelection(formatRow);
    PopulateItems();
    UpdateValue();
    m_initialising = false;
    return true;
}

// The first transfer stores the new type along with the link of the item still selected in the old
// list. PopulateItems looks for that link among the new type's targets and otherwise takes the
// first row. The second transfer stores the link of the item now selected, which the first could
// not know.
void qbCrossReferenceDialog::OnTypeSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_initialising)
        return;
    TransferDataFromWindow();
    PopulateItems();
    TransferDataFromWindow();
    UpdateValue();
}

// The format does not affect which items are listed, so the list and its selection are left alone.
void qbCrossReferenceDialog::OnFormatSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_initialising)
        return;
    TransferDataFromWindow();
    UpdateValue();
}

void qbCrossReferenceDialog::OnItemSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_initialising)
        return;
    TransferDataFromWindow();
    UpdateValue();
}

// The members are brought up to date before the modal loop ends, so the getters agree with what
// the controls showed.
void qbCrossReferenceDialog::OnPropertyView(wxCommandEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    EndModal(ID_PROPERTY_VIEW);
}

// Any answer other than Yes counts as a refusal.
bool qbCrossReferenceDialog::ConfirmHeadingWithoutAnchor()
{
    return wxMessageBox(_("This heading has no bookmark or reference near it so updating will not work "
                          "correctly.\n\nPlease add a bookmark or reference to the heading so Quobe can find "
                          "the heading when updating.\n\nInsert the cross-reference anyway?"),
                        wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe"),
                        wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

// The link is tested below, so the controls are read first. A heading link without a comma, such
// as "12", names no anchor and leads to the question.
void qbCrossReferenceDialog::OnOK(wxCommandEvent& event)
{
    TransferDataFromWindow();
    if (m_referenceType.Lower() == "heading" && !m_link.Contains(",") && !ConfirmHeadingWithoutAnchor())
        return;
    // Skipping the event passes it to wxDialog's own OK handling, which validates and closes the
    // dialog with wxID_OK. The early return above does not skip, so the dialog stays open.
    event.Skip();
}

void qbCrossReferenceDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}

// The value.

bool ComputeCrossReferenceValue(wxString& text, int, int, const qbCrossReferenceTargets& targets, int item,
                                const wxRichTextSequenceDefinitionList* sequences, const wxString& referenceType,
                                const wxString& format)
{
    text.clear();
    // Covers both an empty target list and the -1 used for no selection.
    if (item < 0 || item >= static_cast<int>(targets.GetItems().size()))
        return false;
    const qbCrossReferenceTarget& anchor = targets.GetItems()[item];
    qbFieldUpdateContext::Target target;
    target.text = anchor.m_text;
    target.number = anchor.m_number;
    target.level = anchor.m_level;
    if (anchor.m_kind == qbCrossReferenceTarget::SequenceField) {
        target.category = anchor.m_category;
        target.value = anchor.m_number;
        if (sequences) {
            const int definition = FindSequenceDefinition(*sequences, anchor.m_category);
            // A non-empty label from the definition takes the place of the category name. It is
            // also the prefix that is removed from the caption below.
            if (definition >= 0 && !sequences->Item(definition).m_label.empty())
                target.category = sequences->Item(definition).m_label;
        }
        // The caption's text follows its label, its number and the separator.
        wxString rest = anchor.m_text;
        // With the label "Figure" and the number "3", the text "Figure 3: Map" becomes "3: Map"
        // once the label and the space are gone, and "Map" once the number, the colon and the
        // space are gone.
        const wxString separators(L":.-\u2013\u2014 \t\u00a0");
        auto skipSeparators = [&] {
            while (!rest.empty() && separators.Find(rest[0]) != wxNOT_FOUND)
                rest.Remove(0, 1);
        };
        // StartsWith writes the remainder back just when the prefix matches, so a caption without
        // the label or the number keeps its text at that step.
        if (!target.category.empty() && rest.StartsWith(target.category, &rest))
            skipSeparators();
        if (!target.value.empty() && rest.StartsWith(target.value, &rest))
            skipSeparators();
        // Handles separators at the start of a text from which no prefix was removed. After a
        // removal there is nothing left to skip.
        skipSeparators();
        target.text = rest.Strip(wxString::both);
    }
    tlProperties properties;
    // The text is cleared again on failure because the call may already have written part of it.
    if (!qbRichTextCrossRefFieldTemplate::ComputeCrossRefText(referenceType, format, target, properties, text)) {
        text.clear();
        return false;
    }
    return true;
}

// The field template's dialog.

namespace {

// The editor that shows the section, if any: its buffer holds what the writer has not saved yet.
wxRichTextCtrl* SectionEditor(tsDocument* section)
{
    // wxDynamicCast gives null for a null view as well as for a view of another class, so a
    // section that is not open in a rich text editor yields null.
    auto* view = wxDynamicCast(section->GetView(), tsRichTextDocumentView);
    return view ? view->GetEditorCtrl() : nullptr;
}

// What the dialog needs to know of the book and of the field's place in it.
struct CrossReferenceSetting
{
    // The dialog keeps a pointer to these targets, so this structure has to outlive it. The
    // sequence definitions belong to the project and are just referred to. The defaults describe a
    // setting with no project.
    qbCrossReferenceTargets targets;
    const wxRichTextSequenceDefinitionList* sequences = nullptr;
    int documentId = -1;
    int paragraph = 0;
};

// Collects the targets of the text sections in the order the project lists them. An open section
// is scanned in its editor's buffer and any other in a temporary one. Without a current project
// the setting keeps its defaults.
void GatherBook(wxRichTextCtrl* control, CrossReferenceSetting& setting)
{
    qbProject* project = qbGetCurrentProject();
    if (!project)
        return;
    wxBusyCursor wait;
    setting.sequences = &project->GetProjectData().m_sequenceDefinitions;
    // Taken by reference, so AddDefaultOutlineStyle works on the project's own list. The first
    // style is the one passed to every scan, or null if the list is empty.
    wxRichTextOutlineStyleList& styles = project->GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(styles);
    const wxRichTextOutlineStyle* outline = styles.GetCount() > 0 ? &styles.GetItem(0) : nullptr;
    tsDocumentList sections;
    std::vector<int> depths;
    project->GetBookSections(sections, depths);
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section)
            continue;
        // The id is recorded before any scan, so a section that has no targets or cannot be loaded
        // still has its place in the order.
        setting.targets.GetDocumentIds().push_back(section->GetId());
        if (wxRichTextCtrl* editor = SectionEditor(section)) {
            // The field's document is known when its control is one of the section editors.
            // Otherwise the id stays -1.
            if (editor == control)
                setting.documentId = section->GetId();
            setting.targets.ScanText(editor->GetBuffer(), section->GetId(), outline);
            continue;
        }
        // True when this loop itself loaded the section. Sections that were loaded before are left
        // that way, and so is one that reports itself modified.
        const bool loadedHere = !section->IsLoaded() && section->LoadContent() && section->IsLoaded();
        wxRichTextBuffer buffer;
        if (section->IsLoaded() && section->LoadIntoBuffer(buffer, nullptr))
            setting.targets.ScanText(buffer, section->GetId(), outline);
        // A rich text buffer does not own its style sheet, so any sheet attached during loading is
        // detached before the buffer goes out of scope.
        buffer.SetStyleSheet(nullptr);
        if (loadedHere && !section->IsModified())
            section->UnloadContent();
    }
    if (control) {
        wxRichTextBuffer& buffer = control->GetBuffer();
        // The paragraph is stored as its index among the buffer's direct children, so a caret in
        // the third one gives 2. If no paragraph is found there, or it is not a direct child, the
        // index is 0.
        wxRichTextParagraph* paragraph = buffer.GetParagraphAtPosition(control->GetInsertionPoint());
        const int index = paragraph ? buffer.GetChildren().IndexOf(paragraph) : wxNOT_FOUND;
        setting.paragraph = index == wxNOT_FOUND ? 0 : index;
    }
}

} // namespace

// The setting is declared before the dialog, so the borrowed pointers stay valid until the dialog
// is destroyed. Loading the properties touches no control and can therefore come before Create.
int RunCrossReferenceDialog(wxRichTextCtrl* control, tlProperties& properties)
{
    CrossReferenceSetting setting;
    GatherBook(control, setting);
    qbCrossReferenceDialog dialog;
    dialog.SetTargets(&setting.targets);
    dialog.SetSequenceDefinitions(setting.sequences);
    dialog.SetFieldParagraph(setting.paragraph);
    dialog.SetCurrentDocumentId(setting.documentId);
    dialog.LoadFromProperties(properties);
    dialog.Create(control ? wxGetTopLevelParent(control) : nullptr, wxID_ANY, _("Cross-reference"));
    const int answer = dialog.ShowModal();
    // For any other answer, Property View included, the properties stay as they were passed in.
    if (answer == wxID_OK)
        dialog.SaveToProperties(properties);
    return answer;
}

