#include "project/qbBuildConfiguration.h"

#include <wx/intl.h>
#include <wx/variant.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbBuildConfiguration, wxObject);

const char* const qbXHTML_NAMESPACE_DECLARATION = "xmlns=\"http://www.w3.org/1999/xhtml\"";

namespace {

const char* const kEpubNamespaceDeclaration = "xmlns:epub=\"http://www.idpf.org/2007/ops\"";
const char* const kStructurePrefixDeclaration =
    "epub:prefix=\"z3998: http://www.daisy.org/z3998/2012/vocab/structure/#\"";
const char* const kSSMLNamespaceDeclaration = "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\"";

struct FormatSwitch
{
    const char* id;
    const char* optionName;
    bool enabledByDefault;
};

// The export formats in table order with the option that switches each on.
const FormatSwitch kFormats[] = {
    {"epub", "Generate Epub", true},   {"mobi", "Generate Kindle", false}, {"odt", "Generate ODT", false},
    {"txt", "Generate text", false},   {"html", "Generate HTML", false},   {"mp3", "Generate MP3", false},
    {"htb", "Generate HTB", false},    {"chm", "Generate CHM", false},     {"cbz", "Generate CBZ", false},
    {"dtb", "Generate DAISY", false},
};

const FormatSwitch* FindFormatSwitch(const wxString& id)
{
    for (const FormatSwitch& format : kFormats) {
        if (id.IsSameAs(format.id, false))
            return &format;
    }
    return nullptr;
}

struct TextOption
{
    const char* name;
    const char* value;
};

struct BoolOption
{
    const char* name;
    bool value;
};

struct LongOption
{
    const char* name;
    long value;
};

const TextOption kTextOptions[] = {
    {"Style sheet", "Default Style Sheet"},
    {"Content encoding", "UTF-8"},
    {"Epub version", "2"},
    {"Use XHTML", "(auto)"},
    {"HTML version", "(auto)"},
    {"Namespaces", "(auto)"},
    {"Viewport content", "initial-scale=1.0, maximum-scale=1.0, user-scalable=no, width=device-width"},
    {"Page width", "600"},
    {"Page height", "915"},
    {"MathJax script", "(none)"},
    {"Bullet width", "50"},
    {"Styles suppressing hyphenation", "Heading*"},
    {"Styles suppressing page break after", ""},
    {"Styles suppressing page break before", ""},
    {"Thin space entity", "&thinsp;"},
    {"Verbatim paragraph styles", "HTML*"},
    {"Verbatim character styles", "HTML Text*"},
    {"Preformatted paragraph styles", "*Preformatted*"},
    {"Blockquote paragraph styles", ""},
    {"Code character styles", "*Code*"},
    {"Flatten images", "White"},
    {"Convert images to JPEG", "All"},
    {"Maximum image width units", "Pixels"},
    {"Heading style prefix", "Heading"},
    {"HTML left margin", ""},
    {"HTML right margin", ""},
    {"HTML top margin", ""},
    {"HTML bottom margin", ""},
    {"Font size adjustment", "0"},
    {"Font substitutions", ""},
    {"Paragraph style substitutions", ""},
    {"Character style substitutions", ""},
    {"Box style substitutions", ""},
    {"Speech profile", "Default Speech Profile"},
    {"Include sections matching tags", ""},
    {"Exclude sections matching tags", ""},
};

const BoolOption kBoolOptions[] = {
    {"Replace strings in content", true},
    {"Optimize for iBooks", false},
    {"Optimize for Kindle", false},
    {"Use SVG images", false},
    {"Generate title tag", true},
    {"Generate font names", false},
    {"Embed fonts", false},
    {"Generate media objects", true},
    {"RTL direction", false},
    {"Use default list indentation", false},
    {"Enable viewport", false},
    {"Convert horizontal bar to em dash", false},
    {"Convert non-breaking hyphen to hyphen", false},
    {"Use div tag", false},
    {"Add thin spaces around punctuation", false},
};

const LongOption kLongOptions[] = {
    {"Maximum image width", -1},
    {"Maximum image height", -1},
    {"Maximum image optimization width", 800},
    {"Image quality", 80},
};

bool IsAuto(const wxString& value, bool translatedToo)
{
    return value == "(auto)" || (translatedToo && value == wxGetTranslation("(auto)"));
}

} // namespace

qbBuildConfiguration::qbBuildConfiguration(const wxString& name) : m_name(name)
{
    DefineOptions();
}

qbBuildConfiguration::qbBuildConfiguration(const qbBuildConfiguration& other)
    : wxObject(), m_name(other.m_name), m_description(other.m_description), m_options(other.m_options)
{
}

qbBuildConfiguration& qbBuildConfiguration::operator=(const qbBuildConfiguration& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_description = other.m_description;
        m_options = other.m_options;
    }
    return *this;
}

void qbBuildConfiguration::DefineOptions()
{
    m_options.Clear();
    for (const TextOption& option : kTextOptions)
        m_options.SetString(option.name, option.value);
    for (const BoolOption& option : kBoolOptions)
        m_options.SetBool(option.name, option.value);
    for (const LongOption& option : kLongOptions)
        m_options.SetLong(option.name, option.value);
    for (const FormatSwitch& format : kFormats)
        m_options.SetBool(format.optionName, format.enabledByDefault);
}

void qbBuildConfiguration::SetString(const wxString& name, const wxString& value)
{
    if (FindOption(name))
        m_options.SetString(name, value);
}

void qbBuildConfiguration::SetLong(const wxString& name, long value)
{
    if (FindOption(name))
        m_options.SetLong(name, value);
}

void qbBuildConfiguration::SetBool(const wxString& name, bool value)
{
    if (FindOption(name))
        m_options.SetBool(name, value);
}

bool qbBuildConfiguration::IsFormatEnabled(const wxString& formatId) const
{
    const FormatSwitch* format = FindFormatSwitch(formatId);
    return format && GetBool(format->optionName);
}

void qbBuildConfiguration::SetFormatEnabled(const wxString& formatId, bool enabled)
{
    if (const FormatSwitch* format = FindFormatSwitch(formatId))
        SetBool(format->optionName, enabled);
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

int qbBuildConfiguration::GetEpubVersionNumber() const
{
    // Only the leading digits count: "3.0" is 3.
    const wxString text = GetString("Epub version").Strip(wxString::leading);
    long version = 0;
    size_t digits = 0;
    while (digits < text.length() && text[digits] >= '0' && text[digits] <= '9' && digits < 9)
        ++digits;
    if (digits > 0)
        text.Left(digits).ToLong(&version);
    return version < 2 ? 2 : static_cast<int>(version);
}

int qbBuildConfiguration::GetBulletWidth() const
{
    long width = 0;
    if (!GetString("Bullet width").Trim(true).Trim(false).ToLong(&width) || width <= 0)
        return 50;
    return static_cast<int>(width);
}

void qbBuildConfigurations::Assign(const qbBuildConfigurations& other)
{
    if (this == &other)
        return;
    m_configurations.clear();
    for (const auto& configuration : other.m_configurations)
        AddConfiguration(*configuration);
}

qbBuildConfiguration* qbBuildConfigurations::AddConfiguration(const qbBuildConfiguration& configuration)
{
    m_configurations.push_back(std::make_unique<qbBuildConfiguration>(configuration));
    return m_configurations.back().get();
}

qbBuildConfiguration* qbBuildConfigurations::GetItem(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_configurations.size())
        return nullptr;
    return m_configurations[static_cast<size_t>(index)].get();
}

int qbBuildConfigurations::FindByName(const wxString& name) const
{
    for (size_t i = 0; i < m_configurations.size(); ++i) {
        if (m_configurations[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

qbBuildConfiguration* qbBuildConfigurations::FindConfiguration(const wxString& name) const
{
    return GetItem(FindByName(name));
}
