#include "project/qbBuildConfiguration.h"

#include "foundation/TextConversions.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"
#include "project/ProjectRecordValues.h"

#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <set>

wxIMPLEMENT_CLASS(qbBuildConfiguration, wxObject);

const char* const qbXHTML_NAMESPACE_DECLARATION = "xmlns=\"http://www.w3.org/1999/xhtml\"";
wxIMPLEMENT_CLASS(qbBuildConfigurations, wxObject);

namespace {

struct ExportFormat
{
    const char* id;
    const char* optionName;
    bool on;
};

// The export formats in table order, each with the option that switches it on.
const ExportFormat kExportFormats[] = {
    {"epub", "Generate Epub", true},  {"mobi", "Generate Kindle", false}, {"odt", "Generate ODT", false},
    {"txt", "Generate text", false},  {"html", "Generate HTML", false},   {"mp3", "Generate MP3", false},
    {"htb", "Generate HTB", false},   {"chm", "Generate CHM", false},     {"cbz", "Generate CBZ", false},
    {"dtb", "Generate DAISY", false},
};

const ExportFormat* FindExportFormat(const wxString& id)
{
    for (const ExportFormat& format : kExportFormats) {
        if (id.IsSameAs(format.id, false))
            return &format;
    }
    return nullptr;
}

void DefineString(tlProperties& options, const char* name, const char* value)
{
    options.SetProperty(new tlProperty(wxString(), wxVariant(wxString(value), name)));
}

void DefineBool(tlProperties& options, const char* name, bool value)
{
    options.SetProperty(new tlProperty(wxString(), wxVariant(value, name)));
}

void DefineLong(tlProperties& options, const char* name, long value)
{
    options.SetProperty(new tlProperty(wxString(), wxVariant(value, name)));
}

const char* const kEpubNamespaceDeclaration = "xmlns:epub=\"http://www.idpf.org/2007/ops\"";
const char* const kStructurePrefixDeclaration =
    "epub:prefix=\"z3998: http://www.daisy.org/z3998/2012/vocab/structure/#\"";
const char* const kSSMLNamespaceDeclaration = "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\"";

bool IsAuto(const wxString& value, bool translatedToo)
{
    return value == "(auto)" || (translatedToo && value == wxGetTranslation("(auto)"));
}

// The options that the HTML, XHTML and text output of documents reads.
void DefineDocumentOutputOptions(tlProperties& options)
{
    {
        tlPropertyCategoryScope scope("Options");
        DefineString(options, "Speech profile", "Default Speech Profile");
        DefineString(options, "Include sections matching tags", "");
        DefineString(options, "Exclude sections matching tags", "");
        DefineBool(options, "Replace strings in content", true);
        DefineBool(options, "Optimize for iBooks", false);
        DefineBool(options, "Generate media objects", true);
        DefineBool(options, "RTL direction", false);
    }
    {
        tlPropertyCategoryScope scope("Styles");
        DefineString(options, "Paragraph style substitutions", "");
        DefineString(options, "Character style substitutions", "");
        DefineString(options, "Box style substitutions", "");
    }
    {
        tlPropertyCategoryScope scope("Fonts");
        DefineBool(options, "Generate font names", false);
        DefineBool(options, "Embed fonts", false);
        DefineString(options, "Font substitutions", "");
        DefineString(options, "Font size adjustment", "0");
    }
    {
        tlPropertyCategoryScope scope("Images");
        DefineBool(options, "Use SVG images", false);
        DefineString(options, "Flatten images", "White");
        DefineLong(options, "Image quality", 80);
        DefineString(options, "Convert images to JPEG", "All");
        DefineString(options, "Maximum image width units", "Pixels");
        DefineLong(options, "Maximum image width", -1);
        DefineLong(options, "Maximum image height", -1);
        DefineLong(options, "Maximum image optimization width", 800);
    }
    {
        tlPropertyCategoryScope scope("HTML Formatting");
        DefineString(options, "Content encoding", "UTF-8");
        DefineString(options, "Use XHTML", "(auto)");
        DefineString(options, "HTML version", "(auto)");
        DefineString(options, "Namespaces", "(auto)");
        DefineBool(options, "Generate title tag", true);
        DefineString(options, "MathJax script", "(none)");
        DefineBool(options, "Enable viewport", false);
        DefineString(options, "Viewport content",
                     "initial-scale=1.0, maximum-scale=1.0, user-scalable=no, width=device-width");
        DefineString(options, "Page width", "600");
        DefineString(options, "Page height", "915");
        DefineString(options, "Bullet width", "50");
        DefineBool(options, "Convert horizontal bar to em dash", false);
        DefineBool(options, "Convert non-breaking hyphen to hyphen", false);
        DefineBool(options, "Use div tag", false);
        DefineString(options, "Styles suppressing hyphenation", "Heading*");
        DefineString(options, "Styles suppressing page break after", "");
        DefineString(options, "Styles suppressing page break before", "");
        DefineBool(options, "Add thin spaces around punctuation", false);
        DefineString(options, "Thin space entity", "&thinsp;");
        DefineString(options, "Verbatim paragraph styles", "HTML*");
        DefineString(options, "Verbatim character styles", "HTML Text*");
        DefineString(options, "Preformatted paragraph styles", "*Preformatted*");
        DefineString(options, "Blockquote paragraph styles", "");
        DefineString(options, "Code character styles", "*Code*");
        DefineBool(options, "Use default list indentation", false);
        DefineString(options, "Heading style prefix", "Heading");
        DefineString(options, "HTML left margin", "");
        DefineString(options, "HTML right margin", "");
        DefineString(options, "HTML top margin", "");
        DefineString(options, "HTML bottom margin", "");
    }
}

wxArrayString SplitPatterns(const wxString& text)
{
    wxArrayString patterns;
    wxStringTokenizer tokens(text, ",");
    while (tokens.HasMoreTokens()) {
        wxString pattern = tokens.GetNextToken();
        pattern.Trim(true).Trim(false);
        if (!pattern.empty())
            patterns.Add(pattern);
    }
    return patterns;
}

bool AnyMatches(const wxArrayString& patterns, const wxString& name)
{
    for (const wxString& pattern : patterns) {
        if (wxMatchWild(pattern, name, false))
            return true;
    }
    return false;
}

} // namespace

qbBuildConfiguration::qbBuildConfiguration()
{
    DefineOptions();
}

qbBuildConfiguration::qbBuildConfiguration(const wxString& name, const wxString& description)
{
    DefineOptions();
    m_name = name;
    m_description = description;
}

qbBuildConfiguration::qbBuildConfiguration(const qbBuildConfiguration& other) : wxObject()
{
    Assign(other);
}

qbBuildConfiguration& qbBuildConfiguration::operator=(const qbBuildConfiguration& other)
{
    Assign(other);
    return *this;
}

void qbBuildConfiguration::Assign(const qbBuildConfiguration& other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_description = other.m_description;
    m_options.Clear();
    m_options.Copy(other.m_options);
    RebuildOptionIndex();
}

bool qbBuildConfiguration::IsEqual(const qbBuildConfiguration& other) const
{
    if (m_name != other.m_name || m_options.GetCount() != other.m_options.GetCount())
        return false;
    for (size_t i = 0; i < m_options.GetCount(); ++i) {
        const tlProperty* mine = m_options.GetNth(static_cast<int>(i));
        const tlProperty* theirs = other.m_options.GetNth(static_cast<int>(i));
        if (mine->GetValue().GetType() == theirs->GetValue().GetType()) {
            if (mine->GetValue() != theirs->GetValue())
                return false;
        } else if (mine->GetValueAsString() != theirs->GetValueAsString()) {
            return false;
        }
    }
    return true;
}

void qbBuildConfiguration::DefineOptions()
{
    m_options.Clear();
    {
        tlPropertyCategoryScope scope("Locations");
        DefineString(m_options, "Book folder", "%FOLDER%");
        DefineString(m_options, "Book file name", "%FILENAME%");
        DefineString(m_options, "Section file name", "");
    }
    {
        tlPropertyCategoryScope scope("Metadata");
        DefineString(m_options, "Identifier", "");
    }
    {
        tlPropertyCategoryScope scope("Formats");
        for (const ExportFormat& format : kExportFormats)
            DefineBool(m_options, format.optionName, format.on);
    }
    {
        tlPropertyCategoryScope scope("Options");
        DefineBool(m_options, "Optimize for Kindle", false);
        DefineBool(m_options, "Kindle anchor optimization", true);
        DefineString(m_options, "Paragraphs to include", "");
        DefineString(m_options, "Paragraphs to exclude", "");
        DefineBool(m_options, "Special index formatting", true);
        DefineBool(m_options, "Special table of contents formatting", true);
        DefineBool(m_options, "Special bibliography formatting", true);
        DefineString(m_options, "Left margin", "20");
        DefineString(m_options, "Top margin", "20");
        DefineString(m_options, "Right margin", "20");
        DefineString(m_options, "Bottom margin", "20");
        DefineString(m_options, "Paper size", "A4 sheet, 210 x 297 mm");
        DefineString(m_options, "Custom paper width", "");
        DefineString(m_options, "Custom paper height", "");
        DefineBool(m_options, "Mirror margins", false);
    }
    {
        tlPropertyCategoryScope scope("Styles");
        DefineString(m_options, "Style sheet", "Default Style Sheet");
        DefineString(m_options, "Dimension units", "Default");
        DefineString(m_options, "Paragraph dimension units", "Em");
    }
    {
        tlPropertyCategoryScope scope("HTML Formatting");
        DefineString(m_options, "HTML file extension", "(auto)");
        DefineString(m_options, "Epub version", "2");
        DefineBool(m_options, "Single HTML page", false);
        DefineString(m_options, "Body CSS", "");
    }
    {
        tlPropertyCategoryScope scope("Text Formatting");
        DefineString(m_options, "Text packaging", "Single file");
        DefineString(m_options, "Text file extension", "txt");
        DefineBool(m_options, "Orphan control for single-letter words", false);
    }
    {
        tlPropertyCategoryScope scope("Navigation");
        DefineBool(m_options, "Generate NCX", true);
        DefineBool(m_options, "Force simple NavMap", false);
    }
    {
        tlPropertyCategoryScope scope("Checking");
        DefineString(m_options, "Custom checking", "(none)");
    }
    {
        tlPropertyCategoryScope scope("General");
        DefineBool(m_options, "Use as preview configuration", false);
    }
    DefineDocumentOutputOptions(m_options);
    RebuildOptionIndex();
}

void qbBuildConfiguration::RebuildOptionIndex()
{
    m_index.clear();
    for (size_t i = 0; i < m_options.GetCount(); ++i) {
        tlProperty* option = m_options.GetNth(static_cast<int>(i));
        m_index.emplace(option->GetName(), option);
    }
}

tlProperty* qbBuildConfiguration::FindOption(const wxString& name) const
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : found->second;
}

wxString qbBuildConfiguration::GetString(const wxString& name) const
{
    const tlProperty* option = FindOption(name);
    return option ? option->GetValueAsString() : wxString();
}

long qbBuildConfiguration::GetLong(const wxString& name) const
{
    return FindOption(name) ? m_options.GetLong(name) : 0;
}

double qbBuildConfiguration::GetDouble(const wxString& name) const
{
    return FindOption(name) ? m_options.GetDouble(name) : 0.0;
}

bool qbBuildConfiguration::GetBool(const wxString& name) const
{
    return FindOption(name) ? m_options.GetBool(name) : false;
}

void qbBuildConfiguration::SetString(const wxString& name, const wxString& value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

void qbBuildConfiguration::SetLong(const wxString& name, long value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

void qbBuildConfiguration::SetDouble(const wxString& name, double value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

void qbBuildConfiguration::SetBool(const wxString& name, bool value)
{
    if (tlProperty* option = FindOption(name))
        option->SetValue(wxVariant(value, name));
}

bool qbBuildConfiguration::IsFormatEnabled(const wxString& formatId) const
{
    const ExportFormat* format = FindExportFormat(formatId);
    return format && GetBool(format->optionName);
}

void qbBuildConfiguration::SetFormatEnabled(const wxString& formatId, bool enabled)
{
    if (const ExportFormat* format = FindExportFormat(formatId))
        SetBool(format->optionName, enabled);
}

bool qbBuildConfiguration::IsKindleTarget() const
{
    return IsFormatEnabled("mobi") || (IsFormatEnabled("epub") && GetBool("Optimize for Kindle"));
}

bool qbBuildConfiguration::ProducesEpubFile(int kindleGenerationMode) const
{
    return IsFormatEnabled("epub") || (IsKindleTarget() && kindleGenerationMode == 2);
}

int qbBuildConfiguration::GetEpubVersionNumber() const
{
    long version = 0;
    wxString text = GetString("Epub version");
    text.Trim(false);
    wxString digits;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            break;
        digits += c;
    }
    // A number beyond any version is no version.
    if (digits.length() > 9 || !digits.ToLong(&version))
        version = 0;
    return version < 2 ? 2 : static_cast<int>(version);
}

wxString qbBuildConfiguration::GetEffectiveUseXHTML() const
{
    const wxString value = GetString("Use XHTML");
    if (!IsAuto(value, false))
        return value;
    return (GetGenerateHTB() || GetGenerateCHM() || GetGenerateMP3()) ? "no" : "yes";
}

wxString qbBuildConfiguration::GetEffectiveHTMLVersion() const
{
    const wxString value = GetString("HTML version");
    if (!IsAuto(value, false))
        return value;
    if (GetGenerateHTB())
        return "Simple";
    return GetEpubVersionNumber() < 3 ? "4" : "5";
}

wxString qbBuildConfiguration::GetEffectiveNamespaces() const
{
    const wxString value = GetNamespaces();
    const bool epub3 = GetEpubVersionNumber() >= 3;
    if (IsAuto(value, true)) {
        if (!epub3)
            return qbXHTML_NAMESPACE_DECLARATION;
        return wxString(qbXHTML_NAMESPACE_DECLARATION) + " " + kEpubNamespaceDeclaration + " " +
               kStructurePrefixDeclaration + " " + kSSMLNamespaceDeclaration;
    }
    if (epub3 && value == qbXHTML_NAMESPACE_DECLARATION)
        return value + " " + kEpubNamespaceDeclaration;
    return value;
}

int qbBuildConfiguration::GetBulletWidth() const
{
    long width = 0;
    wxString text = GetString("Bullet width");
    if (!text.Trim(true).Trim(false).ToLong(&width) || width <= 0)
        return 50;
    return static_cast<int>(width);
}

wxString qbBuildConfiguration::GetBookPathForProject(const wxString& projectFilePath) const
{
    const wxFileName projectFile(projectFilePath);
    const wxString folder = GetString("Book folder");
    const wxString name = GetString("Book file name");
    wxString path = folder;
    if (!path.empty() && !path.EndsWith("\\") && !path.EndsWith("/") && !name.empty())
        path += wxFILE_SEP_PATH;
    path += name;
    path.Replace("%FOLDER%", projectFile.GetPath());
    path.Replace("%FILENAME%", projectFile.GetName());
    path.Replace("%EXT%", projectFile.GetExt());
    path += "." + projectFile.GetExt();
    // Configurations written on either kind of system use either separator.
    path.Replace(wxFILE_SEP_PATH == '/' ? "\\" : "/", wxString(wxFILE_SEP_PATH));
    return path;
}

bool qbBuildConfiguration::KeepsParagraph(const wxString& name) const
{
    const wxArrayString exclusions = SplitPatterns(GetString("Paragraphs to exclude"));
    if (exclusions.empty())
        return true;
    const wxArrayString inclusions = SplitPatterns(GetString("Paragraphs to include"));
    if (AnyMatches(exclusions, name) && !AnyMatches(inclusions, name))
        return false;
    if (name == "HTML" && (GetGenerateText() || GetGenerateODT()))
        return false;
    return true;
}

void qbBuildConfigurations::Assign(const qbBuildConfigurations& other)
{
    if (&other == this)
        return;
    m_items.clear();
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<qbBuildConfiguration>(*item));
}

bool qbBuildConfigurations::IsEqual(const qbBuildConfigurations& other) const
{
    if (m_items.size() != other.m_items.size())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]->IsEqual(*other.m_items[i]))
            return false;
    }
    return true;
}

qbBuildConfiguration* qbBuildConfigurations::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

qbBuildConfiguration* qbBuildConfigurations::AddConfiguration(const qbBuildConfiguration& configuration)
{
    m_items.push_back(std::make_unique<qbBuildConfiguration>(configuration));
    return m_items.back().get();
}

qbBuildConfiguration* qbBuildConfigurations::FindConfiguration(const wxString& name) const
{
    return GetItem(FindIndex(name));
}

int qbBuildConfigurations::FindIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

wxArrayString qbBuildConfigurations::GetNames() const
{
    wxArrayString names;
    for (const auto& item : m_items)
        names.Add(item->GetName());
    return names;
}

bool qbBuildConfigurations::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

namespace {

const char* const kKindleBodyCss = "body { margin: 0 1pt }";

// The integer at the start of a text: blanks and a sign allowed, digits up to the first other
// character; 0 when there is none.
long LeadingInteger(const wxString& text)
{
    size_t i = 0;
    while (i < text.length() && wxIsspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 99999999)
            break;
        value = value * 10 + (text[i].GetValue() - '0');
    }
    return negative ? -value : value;
}

} // namespace

void qbBuildConfiguration::SetOptionValue(tlProperty* option, const wxVariant& value)
{
    if (!option)
        return;
    const wxString name = option->GetName();
    const wxString type = option->GetValue().GetType();
    if (value.GetType() == type) {
        wxVariant named = value;
        named.SetName(name);
        option->SetValue(named);
    } else if (name == "Flatten images" && value.GetType() == "bool") {
        option->SetValue(wxVariant(wxString(value.GetBool() ? "White" : "(none)"), name));
    } else if (type == "string" && value.GetType() == "long") {
        option->SetValue(wxVariant(wxString::Format("%ld", value.GetLong()), name));
    } else if (type == "long" && value.GetType() == "string") {
        option->SetValue(wxVariant(LeadingInteger(value.GetString()), name));
    }
}

void qbBuildConfiguration::ApplyLegacyOption(const wxVariant& record)
{
    const wxString name = record.GetName();
    const bool on = record.GetType() == "bool" && record.GetBool();
    if (name == "Use relative dimensions") {
        if (on)
            SetString("Paragraph dimension units", "Em");
        if (GetString("Dimension units") != "Default")
            SetString("Paragraph dimension units", GetString("Dimension units"));
    } else if (name == "Custom compile messages") {
        SetString("Custom checking", record.GetType() == "string" ? record.GetString() : record.MakeString());
    } else if (name == "Generate Mobipocket") {
        SetFormatEnabled("mobi", on);
    } else if (name == "Optimize for Mobipocket") {
        SetBool("Optimize for Kindle", on);
    } else if (name == "Mobipocket anchor optimization") {
        SetBool("Kindle anchor optimization", on);
    }
}

void qbBuildConfiguration::FixUpAbsentOption(tlProperty* option)
{
    if (!option || !IsKindleTarget())
        return;
    if (option->GetName() == "Body CSS")
        option->SetValue(wxVariant(wxString(kKindleBodyCss), "Body CSS"));
    else if (option->GetName() == "Use default list indentation")
        option->SetValue(wxVariant(true, "Use default list indentation"));
}

void qbBuildConfiguration::FixUpLoadedOption(tlProperty* option)
{
    if (option && option->GetName() == "Body CSS" && IsKindleTarget() &&
        option->GetValueAsString() == "body { margin: 0 0.1pt }")
        option->SetValue(wxVariant(wxString(kKindleBodyCss), "Body CSS"));
}

bool qbBuildConfiguration::AssignNewIdentifier()
{
    if (!GetString("Identifier").empty())
        return false;
    SetString("Identifier", "urn:uuid:" + GenerateUUID());
    return true;
}

qbBuildConfiguration* qbBuildConfigurations::AddDefaultConfiguration()
{
    return AddConfiguration(qbBuildConfiguration("Default", _("The default build configuration.")));
}

bool qbBuildConfigurations::Save(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    data.Write32(static_cast<wxUint32>(m_items.size()));
    for (const auto& configuration : m_items) {
        records.WriteString(configuration->GetName(), "name");
        records.WriteString(configuration->GetDescription(), "description");
        const tlProperties& options = configuration->GetOptions();
        for (size_t i = 0; i < options.GetCount(); ++i)
            records.WriteVariant(options.GetNth(static_cast<int>(i))->GetValue());
        records.WriteEnd();
    }
    return true;
}

bool qbBuildConfigurations::Load(wxInputStream& stream)
{
    m_items.clear();
    wxDataInputStream data(stream, wxConvUTF8);
    const wxUint32 count = data.Read32();
    bool whole = stream.IsOk();
    // Each configuration must arrive before the next is looked for, so a count beyond the data
    // ends at the first one missing.
    for (wxUint32 n = 0; whole && n < count; ++n) {
        qbBuildConfiguration* configuration = AddConfiguration(qbBuildConfiguration());
        std::set<wxString> read;
        std::vector<wxVariant> setAside;
        whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "name") {
                configuration->SetName(record.MakeString());
            } else if (name == "description") {
                configuration->SetDescription(record.MakeString());
            } else if (tlProperty* option = configuration->FindOption(name)) {
                configuration->SetOptionValue(option, record);
                read.insert(name);
            } else {
                setAside.push_back(record);
            }
        });
        if (!whole) {
            // Half a configuration is no configuration.
            m_items.pop_back();
            break;
        }
        for (const wxVariant& record : setAside)
            configuration->ApplyLegacyOption(record);
        const tlProperties& options = configuration->GetOptions();
        for (size_t i = 0; i < options.GetCount(); ++i) {
            tlProperty* option = options.GetNth(static_cast<int>(i));
            if (read.count(option->GetName()) == 0)
                configuration->FixUpAbsentOption(option);
        }
        for (size_t i = 0; i < options.GetCount(); ++i)
            configuration->FixUpLoadedOption(options.GetNth(static_cast<int>(i)));
    }
    if (m_items.empty())
        AddDefaultConfiguration();
    return whole;
}
