/*
 * Holds a document's metadata and fills it from parsed XML of Word and OpenDocument packages. The
 * readers walk the nodes, cut names and texts to fixed bounds and store them as named entries,
 * which are made of rows of named values. The Word core reader then copies selected entries into
 * the plain fields, while custom properties are appended, so their names may repeat. A null node
 * leaves the metadata unchanged. The page size methods work on the paper and margin fields and
 * give centimetres.
 */
#include "richtextutils/wxRichTextDocumentMetadata.h"

#include "formats/SafeXmlDocument.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

namespace {

const wxString kValue = wxS("Value");

// The caller owns the new row; AddRow and EnsureRow hand it straight to m_rows. It starts with an
// empty "Value", so that value comes first in the row's order.
tlProperties* NewRow()
{
    auto* row = new tlProperties;
    row->SetString(kValue, wxString());
    return row;
}

// A document may say anything about itself; what it says is kept within these bounds.
const size_t kMaxPropertyEntries = 500;
const size_t kMaxAttributesPerEntry = 32;
const size_t kMaxText = 4096;

// The node's own text children joined, not the text of its descendants.
wxString OwnText(const SafeXmlNode* node)
{
    // The length is tested before a child is added, so the joined text can overshoot and the final
    // Left trims it. With children of 4000, 200 and 50 characters, the second brings it to 4200,
    // the third is skipped, and 4096 are returned.
    wxString text;
    for (const SafeXmlNode* child = node->GetFirstChild(); child; child = child->GetNext())
        if (child->IsText() && text.length() < kMaxText)
            text += child->GetText();
    return text.Left(kMaxText);
}

} // namespace

wxRichTextDetailedProperty& wxRichTextDetailedProperty::operator=(const wxRichTextDetailedProperty& other)
{
    // Without this test, assigning an entry to itself would clear the very rows it is about to
    // copy.
    if (this == &other)
        return *this;
    m_rows.clear();
    // Rows are held by unique_ptr, so each is cloned; the two entries then share no row and can be
    // edited separately.
    for (const auto& row : other.m_rows)
        m_rows.push_back(std::make_unique<tlProperties>(*row));
    m_name = other.m_name;
    m_secondText = other.m_secondText;
    m_rowAdded = other.m_rowAdded;
    return *this;
}

// Rows and values are compared by position, so the same values set in another order make two
// entries unequal. m_rowAdded counts too: an entry whose row came from AddRow differs from one
// with equal contents whose row came from EnsureRow.
bool wxRichTextDetailedProperty::operator==(const wxRichTextDetailedProperty& other) const
{
    if (m_name != other.m_name || m_secondText != other.m_secondText || m_rowAdded != other.m_rowAdded ||
        m_rows.size() != other.m_rows.size())
        return false;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const tlProperties& a = *m_rows[r];
        const tlProperties& b = *other.m_rows[r];
        if (a.GetCount() != b.GetCount())
            return false;
        for (size_t i = 0; i < a.GetCount(); ++i)
            if (a.GetNth(static_cast<int>(i))->GetValue() != b.GetNth(static_cast<int>(i))->GetValue())
                return false;
    }
    return true;
}

void wxRichTextDetailedProperty::AddRow()
{
    m_rows.emplace_back(NewRow());
    m_rowAdded = true;
}

// Unlike AddRow, this leaves m_rowAdded as it is, and it does nothing once a row exists.
void wxRichTextDetailedProperty::EnsureRow()
{
    if (m_rows.empty())
        m_rows.emplace_back(NewRow());
}

wxString wxRichTextDetailedProperty::GetValue(const wxString& valueName) const
{
    // An empty value does not end the search. With rows holding "" and "x" under the name, this
    // gives "x", where GetFirstValue gives "".
    for (const auto& row : m_rows)
        if (const tlProperty* value = row->FindProperty(valueName)) {
            const wxString text = value->GetValueAsString();
            if (!text.empty())
                return text;
        }
    return wxString();
}

void wxRichTextDetailedProperty::SetValue(const wxString& valueName, const wxString& text)
{
    // The write goes to the first row, which must exist before front() is used. Setting an empty
    // text there lets GetValue go on to a later row that has one.
    EnsureRow();
    m_rows.front()->SetString(valueName, text);
}

wxArrayString wxRichTextDetailedProperty::GetValues() const
{
    wxArrayString values;
    // Empty values are left out, so an index into the result need not be a row index.
    for (const auto& row : m_rows) {
        const wxString text = row->GetString(kValue);
        if (!text.empty())
            values.Add(text);
    }
    return values;
}

wxString wxRichTextDetailedProperty::GetFirstValue() const
{
    return m_rows.empty() ? wxString() : m_rows.front()->GetString(kValue);
}

void wxRichTextDetailedProperty::SetFirstValue(const wxString& text)
{
    SetValue(kValue, text);
}

// Finds the first entry of the name; later ones with the same name are reached only by index. The
// pointer goes into the vector, so adding an entry or clearing the list can invalidate it.
wxRichTextDetailedProperty* wxRichTextDocumentDetailedProperties::FindProperty(const wxString& name)
{
    for (wxRichTextDetailedProperty& entry : m_entries)
        if (entry.m_name == name)
            return &entry;
    return nullptr;
}

const wxRichTextDetailedProperty* wxRichTextDocumentDetailedProperties::FindProperty(const wxString& name) const
{
    // The cast is sound because the non-const search changes nothing; the result is const again on
    // return.
    return const_cast<wxRichTextDocumentDetailedProperties*>(this)->FindProperty(name);
}

wxRichTextDetailedProperty& wxRichTextDocumentDetailedProperties::GetOrAddProperty(const wxString& name)
{
    if (wxRichTextDetailedProperty* entry = FindProperty(name))
        return *entry;
    return AppendProperty(name);
}

// The new entry starts with one row, an empty "Value" and m_rowAdded set. Finish with the returned
// reference before adding another entry, since growth of the vector moves the storage.
wxRichTextDetailedProperty& wxRichTextDocumentDetailedProperties::AppendProperty(const wxString& name)
{
    m_entries.emplace_back();
    m_entries.back().m_name = name;
    m_entries.back().AddRow();
    return m_entries.back();
}

wxString wxRichTextDocumentDetailedProperties::GetValue(const wxString& name, const wxString& valueName) const
{
    const wxRichTextDetailedProperty* entry = FindProperty(name);
    return entry ? entry->GetValue(valueName) : wxString();
}

void wxRichTextDocumentDetailedProperties::SetValue(const wxString& name, const wxString& valueName,
                                                    const wxString& text)
{
    GetOrAddProperty(name).SetValue(valueName, text);
}

// A new plain field has to be reset here and compared in operator== as well, since both list the
// fields by hand.
void wxRichTextDocumentMetadata::Init()
{
    m_marginsGiven = false;
    m_leftMargin = m_rightMargin = m_topMargin = m_bottomMargin = 2;
    m_hasHeader = m_hasFooter = false;
    for (wxString& text : m_reserved)
        text.clear();
    m_generator.clear();
    m_language = wxS("en-GB");
    m_creator.clear();
    m_title.clear();
    m_subject.clear();
    m_description.clear();
    m_keywords.clear();
    m_notes.clear();
    m_initialCreator.clear();
    m_lastModifiedBy.clear();
    m_creationDate.clear();
    m_modificationDate.clear();
    m_revision.clear();
    m_tags.clear();
    m_paperSize = 3;
    m_paperWidth = m_paperHeight = 0;
    m_mirrorMargins = false;
}

bool wxRichTextDocumentMetadata::operator==(const wxRichTextDocumentMetadata& other) const
{
    for (int i = 0; i < 5; ++i)
        if (m_reserved[i] != other.m_reserved[i])
            return false;
    return m_marginsGiven == other.m_marginsGiven && m_leftMargin == other.m_leftMargin &&
           m_rightMargin == other.m_rightMargin && m_topMargin == other.m_topMargin &&
           m_bottomMargin == other.m_bottomMargin && m_hasHeader == other.m_hasHeader &&
           m_hasFooter == other.m_hasFooter && m_generator == other.m_generator &&
           m_language == other.m_language && m_creator == other.m_creator && m_title == other.m_title &&
           m_subject == other.m_subject && m_description == other.m_description &&
           m_keywords == other.m_keywords && m_notes == other.m_notes &&
           m_initialCreator == other.m_initialCreator && m_lastModifiedBy == other.m_lastModifiedBy &&
           m_creationDate == other.m_creationDate && m_modificationDate == other.m_modificationDate &&
           m_revision == other.m_revision && m_tags == other.m_tags && m_paperSize == other.m_paperSize &&
           m_paperWidth == other.m_paperWidth && m_paperHeight == other.m_paperHeight &&
           m_mirrorMargins == other.m_mirrorMargins && m_detailedProperties == other.m_detailedProperties;
}

bool wxRichTextDocumentMetadata::GetPageSize(double& width, double& height) const
{
    // The A4 size is set first, so both outputs hold usable numbers even when the result is false.
    // SubtractPageMargins relies on this and ignores the result.
    width = 21.0;
    height = 29.7;
    if (m_paperWidth > 0 && m_paperHeight > 0) {
        // Tenths of a millimetre to centimetres: 2100 by 2970 gives 21.0 by 29.7.
        width = m_paperWidth / 100.0;
        height = m_paperHeight / 100.0;
        return true;
    }
    if (m_paperSize != 0) {
        // The database is the toolkit's own; a program without one made at start-up gets a private one.
        wxPrintPaperDatabase* database = wxThePrintPaperDatabase;
        // Declared outside the if so that a private database lives until GetSize has been called
        // on it.
        std::unique_ptr<wxPrintPaperDatabase> own;
        if (!database) {
            own = std::make_unique<wxPrintPaperDatabase>();
            own->CreateDatabase();
            database = own.get();
        }
        const wxSize size = database->GetSize(static_cast<wxPaperSize>(m_paperSize));
        // An id the database does not know gives a zero size, which falls through to the A4
        // default and false.
        if (size.x != 0 || size.y != 0) {
            width = size.x / 100.0;
            height = size.y / 100.0;
            return true;
        }
    }
    return false;
}

bool wxRichTextDocumentMetadata::SubtractPageMargins(double& width, double& height) const
{
    GetPageSize(width, height);
    // Margins are millimetres and the page is centimetres, hence the 10. The default margins of 2
    // and 2 take off 0.4, so a width of 21.0 becomes 20.6.
    width -= (m_leftMargin + m_rightMargin) / 10.0;
    height -= (m_topMargin + m_bottomMargin) / 10.0;
    return true;
}

bool wxRichTextDocumentMetadata::ReadDocxCoreProperties(const SafeXmlNode* root)
{
    if (!root)
        return true;
    // All elements are recorded before any field is read, so the order of elements in the part
    // does not matter. Entries already in the list are reused by name.
    for (const SafeXmlNode* child = root->GetFirstChild(); child; child = child->GetNext())
        RecordDetailedProperty(m_detailedProperties, child);
    const auto value = [this](const char* name) { return m_detailedProperties.GetValue(name, kValue); };
    m_initialCreator = value("dc:creator");
    m_creator = value("cp:lastModifiedBy");
    m_revision = value("cp:revision");
    // A document without a last editor takes its first author for both fields. This must follow
    // both reads above.
    if (m_creator.empty() && !m_initialCreator.empty())
        m_creator = m_initialCreator;
    m_title = value("dc:title");
    m_subject = value("dc:subject");
    m_keywords = value("cp:keywords");
    m_description = value("dc:description");
    m_creationDate = value("dcterms:created");
    m_modificationDate = value("dcterms:modified");
    return true;
}

void RecordDetailedProperty(wxRichTextDocumentDetailedProperties& properties, const SafeXmlNode* element)
{
    if (!element || !element->IsElement())
        return;
    const wxString name = element->GetName().Left(256);
    // A full list refuses new names only; an element whose name is already present still updates
    // its entry. The lookup uses the shortened name, the same one the entry is stored under.
    if (!properties.FindProperty(name) && properties.GetCount() >= kMaxPropertyEntries)
        return;
    wxRichTextDetailedProperty& entry = properties.GetOrAddProperty(name);
    size_t attributes = 0;
    for (const auto& attribute : element->GetAttributes())
        if (attributes++ < kMaxAttributesPerEntry)
            entry.SetValue(attribute.first.Left(256), attribute.second.Left(kMaxText));
    // Text is stored after the attributes, so it wins over an attribute that is itself called
    // "Value". Empty text writes nothing and leaves such an attribute, or an earlier element's
    // text, in place.
    const wxString text = OwnText(element);
    if (!text.empty())
        entry.SetValue(kValue, text);
}

bool ReadDocxCustomProperties(wxRichTextDocumentMetadata& metadata, const SafeXmlNode* root)
{
    if (!root)
        return true;
    wxRichTextDocumentDetailedProperties& properties = metadata.m_detailedProperties;
    for (const SafeXmlNode* property : root->FindChildren("property")) {
        const wxString name = property->GetAttribute("name").Left(256);
        // The bound counts all detailed properties, including those recorded from the core part. A
        // property without a name is skipped.
        if (name.empty() || properties.GetCount() >= kMaxPropertyEntries)
            continue;
        wxString type;
        wxString value;
        for (const SafeXmlNode* child = property->GetFirstChild(); child; child = child->GetNext()) {
            if (!child->IsElement() || child->GetName().BeforeFirst(':') != "vt")
                continue;
            // With several "vt" children the texts are joined but the type is that of the last
            // one. A single vt:lpwstr child holding "Draft" gives "Value" as "Draft" and
            // "custom-type" as "vt:lpwstr".
            type = child->GetName().Left(256);
            if (value.length() < kMaxText)
                value += OwnText(child);
        }
        wxRichTextDetailedProperty& entry = properties.AppendProperty(name);
        entry.SetValue(kValue, value.Left(kMaxText));
        entry.SetValue("custom-type", type);
    }
    return true;
}

bool wxRichTextDocumentMetadata::ReadOdtUserDefined(const SafeXmlNode* meta)
{
    if (!meta)
        return true;
    for (const SafeXmlNode* field : meta->FindChildren("meta:user-defined")) {
        const wxString name = field->GetAttribute("meta:name").Left(256);
        if (name.empty())
            continue;
        wxString type = field->GetAttribute("meta:value-type").Left(256);
        if (type.empty())
            type = "string";
        const wxString value = OwnText(field);
        // Handled before the bound is tested, so tags are still read when the list is full. They
        // make no detailed property, and a later "Tags" field replaces an earlier one.
        if (name == "Tags") {
            m_tags = value;
            continue;
        }
        if (m_detailedProperties.GetCount() >= kMaxPropertyEntries)
            continue;
        wxRichTextDetailedProperty& entry = m_detailedProperties.AppendProperty(name);
        entry.SetValue(kValue, value);
        entry.SetValue("custom-type", type);
    }
    return true;
}
