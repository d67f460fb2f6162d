/*
 * Holds a book's metadata and moves it to and from a stream of named records. Tables of member
 * pointers drive construction, copying, comparison, indexing and storage, so a new fixed element
 * has to be entered in each of them. SaveToStream writes the keyed elements, an end record and
 * then the custom elements; LoadFromStream follows the same order and also takes older records
 * that hold a single text. ReadElement tells the two forms apart by the record's name. The Init
 * functions at the end supply default instances and the choice lists, which are attached anew
 * after loading.
 */
#include "project/ebBasicInfo.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"
#include "ui/wxStringTable.h"

#include <wx/intl.h>

#include <set>

wxIMPLEMENT_DYNAMIC_CLASS(ebBasicInfo, wxObject);

namespace {

// Ties a member to the names it starts with. The pointer to member is applied to an object with
// ->* or .*, which lets one loop reach the same element in two different objects.
struct FixedElement
{
    ebMetaDataElement ebBasicInfo::*member;
    const char* elementName;
    const char* displayName;
};

// In GetElement's index order.
const FixedElement kFixedElements[ebBasicInfo::kFixedElementCount] = {
    {&ebBasicInfo::m_title, "dc:title", "Title"},
    {&ebBasicInfo::m_identifier, "dc:identifier", "Identifier"},
    {&ebBasicInfo::m_language, "dc:language", "Language"},
    {&ebBasicInfo::m_author, "dc:creator", "Author"},
    {&ebBasicInfo::m_contributors, "dc:contributor", "Contributors"},
    {&ebBasicInfo::m_publisher, "dc:publisher", "Publisher"},
    {&ebBasicInfo::m_url, "", "URL"},
    {&ebBasicInfo::m_subject, "dc:subject", "Subject"},
    {&ebBasicInfo::m_description, "dc:description", "Description"},
    {&ebBasicInfo::m_date, "dc:date", "Date"},
    {&ebBasicInfo::m_rights, "dc:rights", "Rights"},
    {&ebBasicInfo::m_coverage, "dc:coverage", "Coverage"},
    {&ebBasicInfo::m_type, "dc:type", "Type"},
    {&ebBasicInfo::m_format, "dc:format", "Format"},
    {&ebBasicInfo::m_source, "dc:source", "Source"},
    {&ebBasicInfo::m_relation, "dc:relation", "Relation"},
    {&ebBasicInfo::m_series, "dc:series", "Series"},
    {&ebBasicInfo::m_seriesIndex, "dc:series-index", "Series Index"},
};

// Ties a stream key to its member. The save appends "-element" to the key, while the load accepts
// it with or without that ending.
struct StoredElement
{
    const char* key;
    ebMetaDataElement ebBasicInfo::*member;
};

// In the order the save writes them; the two series keys only when they hold a value.
const StoredElement kStoredElements[] = {
    {"book-title", &ebBasicInfo::m_title},
    {"book-id", &ebBasicInfo::m_identifier},
    {"book-language", &ebBasicInfo::m_language},
    {"book-author", &ebBasicInfo::m_author},
    {"book-contributors", &ebBasicInfo::m_contributors},
    {"book-publisher", &ebBasicInfo::m_publisher},
    {"book-subject", &ebBasicInfo::m_subject},
    {"book-description", &ebBasicInfo::m_description},
    {"book-date", &ebBasicInfo::m_date},
    {"book-rights", &ebBasicInfo::m_rights},
    {"book-coverage", &ebBasicInfo::m_coverage},
    {"book-type", &ebBasicInfo::m_type},
    {"book-format", &ebBasicInfo::m_format},
    {"book-source", &ebBasicInfo::m_source},
    {"book-relation", &ebBasicInfo::m_relation},
    {"book-url", &ebBasicInfo::m_url},
    {"book-series", &ebBasicInfo::m_series},
    {"book-series-index", &ebBasicInfo::m_seriesIndex},
};

// The comparison order of operator==: the URL comes after relation.
const ebMetaDataElement ebBasicInfo::*const kCompareOrder[] = {
    &ebBasicInfo::m_title,   &ebBasicInfo::m_identifier,   &ebBasicInfo::m_language,
    &ebBasicInfo::m_author,  &ebBasicInfo::m_contributors, &ebBasicInfo::m_publisher,
    &ebBasicInfo::m_subject, &ebBasicInfo::m_description,  &ebBasicInfo::m_date,
    &ebBasicInfo::m_rights,  &ebBasicInfo::m_coverage,     &ebBasicInfo::m_type,
    &ebBasicInfo::m_format,  &ebBasicInfo::m_source,       &ebBasicInfo::m_relation,
    &ebBasicInfo::m_url,     &ebBasicInfo::m_series,       &ebBasicInfo::m_seriesIndex,
};

// The element set-up each older single-value key runs before taking its text.
void InitForKey(const wxString& key, ebMetaDataElement& element, bool choicesOnly)
{
    // The comparison is with the bare key, so callers strip "-element" first. For keys outside
    // these five nothing happens and the element keeps its instances.
    if (key == wxS("book-id"))
        InitIdentifierElement(element, choicesOnly);
    else if (key == wxS("book-language"))
        InitLanguageElement(element, choicesOnly);
    else if (key == wxS("book-author"))
        InitCreatorElement(element, choicesOnly);
    else if (key == wxS("book-contributors"))
        InitContributorElement(element, choicesOnly);
    else if (key == wxS("book-date"))
        InitDateElement(element, choicesOnly);
}

// A null record counts as empty text; other types are converted to a string by the variant.
wxString RecordText(const wxVariant& record)
{
    return record.IsNull() ? wxString() : record.MakeString();
}

wxArrayString Choices(std::initializer_list<const char*> values)
{
    wxArrayString result;
    for (const char* value : values)
        result.Add(value);
    return result;
}

// Changes only the choice list of attributes that exist. Instances without the attribute are
// passed over and do not gain it, and values stay even if they are not among the choices.
void AttachChoices(ebMetaDataElement& element, const wxString& attribute, const wxArrayString& choices)
{
    for (size_t i = 0; i < element.m_instances.GetCount(); ++i)
        if (EpProperty* entry = element.m_instances[i].FindProperty(attribute))
            entry->SetChoices(choices);
}

// One default instance: "Value" first, then the attributes given as name/value pairs.
void AppendDefaultInstance(ebMetaDataElement& element,
                           std::initializer_list<std::pair<const char*, const char*>> attributes,
                           const wxString& choiceAttribute, const wxArrayString& choices,
                           const wxArrayString& valueChoices = wxArrayString())
{
    EpProperties instance;
    // valueChoices is empty unless the caller offers a list for the value itself, as the language
    // element does.
    instance.SetValue("Value", wxEmptyString, valueChoices);
    // Only the attribute named by choiceAttribute gets the choices; for the identifier that is
    // "opf:scheme" and not "id".
    for (const auto& attribute : attributes)
        instance.SetValue(attribute.first, attribute.second,
                          choiceAttribute == attribute.first ? choices : wxArrayString());
    element.m_instances.Add(instance);
}

} // namespace

// Gives each fixed element its names and one instance, so that instance 0 can be used directly
// afterwards.
ebBasicInfo::ebBasicInfo()
{
    for (const FixedElement& fixed : kFixedElements) {
        ebMetaDataElement& element = this->*fixed.member;
        element.m_elementName = fixed.elementName;
        element.m_displayName = fixed.displayName;
        element.AddInstance();
    }
    // Has to follow the loop, which creates the instance indexed here.
    m_identifier.m_instances[0].SetValue("id", "BookId");
    m_author.EnsureAttribute("opf:role", "aut");
}

// Skips the default set-up, because Copy assigns every fixed element whole, with its names and
// instances.
ebBasicInfo::ebBasicInfo(const ebBasicInfo& other) : wxObject()
{
    Copy(other);
}

// Takes over the string table as a pointer, so both objects then use the same table and its owner
// must outlive both uses.
void ebBasicInfo::Copy(const ebBasicInfo& other)
{
    m_stringTable = other.m_stringTable;
    // Works through kFixedElements; a member absent from that table would not be copied.
    for (const FixedElement& fixed : kFixedElements)
        this->*fixed.member = other.*fixed.member;
    m_customMetaData = other.m_customMetaData;
}

bool ebBasicInfo::operator==(const ebBasicInfo& other) const
{
    for (auto member : kCompareOrder)
        if (this->*member != other.*member)
            return false;
    // Equal counts are checked first, so that the index below is valid in both arrays.
    if (m_customMetaData.GetCount() != other.m_customMetaData.GetCount())
        return false;
    // Custom elements are compared by position: the same elements in another order make the
    // objects unequal.
    for (size_t i = 0; i < m_customMetaData.GetCount(); ++i)
        if (m_customMetaData[i] != other.m_customMetaData[i])
            return false;
    return true;
}

// Returns the live element, so changes through the reference change this object. Indices 0 to 17
// go through the table and later ones into the custom array: index 20 is custom element 20 - 18 =
// 2. No range check is made.
ebMetaDataElement& ebBasicInfo::GetElement(size_t index)
{
    if (index < kFixedElementCount)
        return this->*kFixedElements[index].member;
    return m_customMetaData[index - kFixedElementCount];
}

// Without a table the text comes back unchanged. The getters call this, so they return expanded
// text, while the elements keep the raw "%NAME%" form.
wxString ebBasicInfo::ExpandKeywords(const wxString& text) const
{
    if (!m_stringTable)
        return text;
    wxString result = text;
    // Each replacement works on the result so far, so table order matters. If A has the value
    // "%B%" and B, later in the table, has "x", then "%A%" becomes "%B%" and then "x". With B
    // before A it would end as "%B%".
    for (size_t i = 0; i < m_stringTable->GetCount(); ++i)
        result.Replace("%" + m_stringTable->GetName(i) + "%", m_stringTable->GetValue(i));
    return result;
}

void ebBasicInfo::WriteElement(wxOutputStream& stream, wxDataOutputStream& data, const wxString& key,
                               const ebMetaDataElement& element)
{
    // The marker's text is empty; its name alone tells the reader that a block follows.
    WriteNamedString(wxEmptyString, key + "-element", stream, data);
    WriteElementBlock(stream, data, element);
}

// Writes a header group closed by an end record, then for each instance a group with its attribute
// count, followed by that many attribute records. The order must match ReadElementBlock.
void ebBasicInfo::WriteElementBlock(wxOutputStream& stream, wxDataOutputStream& data,
                                    const ebMetaDataElement& element)
{
    WriteNamedString(element.m_elementName, "element-name", stream, data);
    WriteNamedString(element.m_displayName, "element-display-name", stream, data);
    WriteNamedLong(static_cast<long>(element.m_instances.GetCount()), "element-instance-count", stream, data);
    WriteNamedBool(element.m_enabled, "element-enabled", stream, data);
    WriteVariantRecordEnd(stream, data);
    for (size_t i = 0; i < element.m_instances.GetCount(); ++i) {
        const EpProperties& instance = element.m_instances[i];
        WriteNamedLong(static_cast<long>(instance.GetCount()), "instance-attribute-count", stream, data);
        WriteVariantRecordEnd(stream, data);
        // No end record follows the attributes; the count written before them marks where they
        // stop. An instance with "Value", "opf:scheme" and "id" is written as the count 3, an end
        // record and three records.
        for (size_t j = 0; j < instance.GetCount(); ++j)
            WriteVariantRecord(instance.GetNth(static_cast<long>(j))->GetVariant(), stream, data);
    }
}

// Replaces the element's instances with those in the stream. The old ones are dropped at the
// start, so after a false result the element may hold only part of the block.
bool ebBasicInfo::ReadElementBlock(wxInputStream& stream, wxDataInputStream& data, ebMetaDataElement& element)
{
    element.m_instances.Clear();
    long instanceCount = 0;
    // Header records are matched by name, so their order does not matter and unknown ones are
    // ignored. A missing instance count leaves 0 and gives an element without instances.
    const bool header = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == wxS("element-name"))
            element.m_elementName = RecordString(record);
        else if (name == wxS("element-display-name"))
            element.m_displayName = RecordString(record);
        else if (name == wxS("element-enabled"))
            element.m_enabled = RecordBool(record);
        else if (name == wxS("element-instance-count"))
            instanceCount = RecordLong(record);
    });
    if (!header)
        return false;
    // Each instance is read before it is kept, so a count that the data does not back ends at the
    // end of the data instead of allocating for it.
    for (long i = 0; i < instanceCount; ++i) {
        long attributeCount = 0;
        if (!ReadRecordGroup(stream, data, [&](const wxVariant& record) {
                if (record.GetName() == wxS("instance-attribute-count"))
                    attributeCount = RecordLong(record);
            }))
            return false;
        EpProperties instance;
        for (long j = 0; j < attributeCount; ++j) {
            wxVariant record;
            bool isEnd = false;
            // An end record here means fewer attributes than the count promised, which makes the
            // block as unusable as a failed read.
            if (!ReadTypedRecord(record, stream, data, isEnd) || isEnd)
                return false;
            // Attributes are kept as text and without choices; ReadElement attaches the lists
            // afterwards.
            instance.SetValue(record.GetName(), RecordText(record));
        }
        element.m_instances.Add(instance);
    }
    return true;
}

// Handles both stored forms. A name without "-element" is an older record whose own text is the
// value; with it, the record is a marker and the block is read from the stream.
bool ebBasicInfo::ReadElement(wxInputStream& stream, wxDataInputStream& data, ebMetaDataElement& element,
                              const wxString& recordName, const wxVariant& record)
{
    element.EnsureInstance();
    if (!recordName.Contains("-element")) {
        // The defaults come first, because they replace the instances and would wipe out a value
        // set earlier. An older "book-id" record holding "123" thus gets the default "opf:scheme"
        // and "id" attributes, then "123" as its first value.
        InitForKey(recordName, element, false);
        element.SetFirstValue(RecordText(record));
        return true;
    }
    if (!ReadElementBlock(stream, data, element))
        return false;
    // Turns "book-id-element" back into "book-id", the form InitForKey compares with.
    wxString key = recordName;
    key.Replace("-element", wxEmptyString);
    // Only choices are attached here, since the defaults would replace the instances just read.
    InitForKey(key, element, true);
    return true;
}

bool ebBasicInfo::SaveToStream(wxOutputStream& stream)
{
    // Uses the same text conversion as LoadFromStream; the two must stay alike.
    wxDataOutputStream data(stream, wxConvUTF8);
    // Goes among the keyed records because the custom blocks after the end record carry no count
    // of their own.
    WriteNamedLong(static_cast<long>(m_customMetaData.GetCount()), "custom-meta-data-count", stream, data);
    for (const StoredElement& stored : kStoredElements) {
        const wxString key = stored.key;
        // The test uses the joined and expanded text, so it looks at what a reader of the series
        // would see.
        if (key == wxS("book-series") && GetSeries().empty())
            continue;
        if (key == wxS("book-series-index") && GetSeriesIndex().empty())
            continue;
        WriteElement(stream, data, key, this->*stored.member);
    }
    // Closes the keyed part; the first loop of LoadFromStream stops here, and the custom blocks
    // must follow directly.
    WriteVariantRecordEnd(stream, data);
    for (size_t i = 0; i < m_customMetaData.GetCount(); ++i)
        WriteElementBlock(stream, data, m_customMetaData[i]);
    return true;
}

// Reads the keyed records up to the end record, then as many custom blocks as announced. Elements
// without a record in the stream keep their present content.
bool ebBasicInfo::LoadFromStream(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    long customCount = 0;
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        // A failed read ends the loop in the same way as the end record.
        if (!ReadTypedRecord(record, stream, data, isEnd) || isEnd)
            break;
        const wxString name = record.GetName();
        if (name == wxS("custom-meta-data-count")) {
            customCount = RecordLong(record);
            continue;
        }
        ebMetaDataElement* target = nullptr;
        // Whole names are compared, so "book-series" does not catch "book-series-index".
        for (const StoredElement& stored : kStoredElements)
            if (name == stored.key || name == wxString(stored.key) + "-element")
                target = &(this->*stored.member);
        bool ok = true;
        if (target)
            ok = ReadElement(stream, data, *target, name, record);
        else if (name.EndsWith("-element")) {
            // Consumed and dropped, so that the records after an unknown element still read.
            ebMetaDataElement scratch;
            ok = ReadElement(stream, data, scratch, name, record);
        }
        // After a broken block the position of the next record is unknown, so reading stops. What
        // was read so far stays and the custom elements are left as they were.
        if (!ok)
            return true;
    }
    // The old custom elements go only now, once the keyed part has been passed.
    m_customMetaData.Clear();
    for (long i = 0; i < customCount; ++i) {
        ebMetaDataElement scratch;
        // A block cut short is dropped and ends the loop; the complete ones before it are kept.
        if (!ReadElementBlock(stream, data, scratch))
            break;
        m_customMetaData.Add(scratch);
    }
    return true;
}

// Walks a range of wxWidgets language ids and passes over those without information or a canonical
// name. The result follows id order, not the alphabet.
wxArrayString GetMetadataLanguageCodes()
{
    wxArrayString codes;
    std::set<wxString> seen;
    for (int id = 1; id <= 229; ++id) {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(id);
        if (!info || info->CanonicalName.empty())
            continue;
        wxString code = info->CanonicalName;
        // Canonical names use an underscore: "en_GB" becomes "en-GB".
        code.Replace("_", "-");
        // insert reports true only for a code not yet seen, so later ids sharing a canonical name
        // add nothing.
        if (seen.insert(code).second)
            codes.Add(code);
    }
    return codes;
}

// The defaults are two instances, one with the role "aut" and one with "ill", both with an empty
// "opf:file-as".
void InitCreatorElement(ebMetaDataElement& element, bool choicesOnly)
{
    const wxArrayString roles = Choices({"aut", "ill"});
    if (choicesOnly) {
        AttachChoices(element, "opf:role", roles);
        return;
    }
    // AppendDefaultInstance only adds, so the old instances have to go first.
    element.m_instances.Clear();
    AppendDefaultInstance(element, {{"opf:role", "aut"}, {"opf:file-as", ""}}, "opf:role", roles);
    AppendDefaultInstance(element, {{"opf:role", "ill"}, {"opf:file-as", ""}}, "opf:role", roles);
}

// Works like InitCreatorElement, with its own role list and a single default instance for "edt".
void InitContributorElement(ebMetaDataElement& element, bool choicesOnly)
{
    const wxArrayString roles = Choices({"edt", "mdc", "trc", "bkp"});
    if (choicesOnly) {
        AttachChoices(element, "opf:role", roles);
        return;
    }
    element.m_instances.Clear();
    AppendDefaultInstance(element, {{"opf:role", "edt"}, {"opf:file-as", ""}}, "opf:role", roles);
}

// The default instance carries the id "BookId", the same one the constructor gives the identifier.
void InitIdentifierElement(ebMetaDataElement& element, bool choicesOnly)
{
    const wxArrayString schemes = Choices({"ISBN", "URN", "URI"});
    if (choicesOnly) {
        AttachChoices(element, "opf:scheme", schemes);
        return;
    }
    element.m_instances.Clear();
    AppendDefaultInstance(element, {{"opf:scheme", "URI"}, {"id", "BookId"}}, "opf:scheme", schemes);
}

// Offers one type only, which is also the default value of "xsi:type".
void InitDateElement(ebMetaDataElement& element, bool choicesOnly)
{
    const wxArrayString types = Choices({"dcterms:W3CDTF"});
    if (choicesOnly) {
        AttachChoices(element, "xsi:type", types);
        return;
    }
    element.m_instances.Clear();
    AppendDefaultInstance(element, {{"xsi:type", "dcterms:W3CDTF"}}, "xsi:type", types);
}

// Has two choice lists, one for "xsi:type" and one of language codes for "Value".
void InitLanguageElement(ebMetaDataElement& element, bool choicesOnly)
{
    const wxArrayString types = Choices({"dcterms:RFC3066"});
    const wxArrayString codes = GetMetadataLanguageCodes();
    if (choicesOnly) {
        AttachChoices(element, "xsi:type", types);
        AttachChoices(element, "Value", codes);
        return;
    }
    element.m_instances.Clear();
    // The type list goes to the named attribute and the codes, as the last argument, to "Value",
    // whose text starts empty.
    AppendDefaultInstance(element, {{"xsi:type", "dcterms:RFC3066"}}, "xsi:type", types, codes);
}
