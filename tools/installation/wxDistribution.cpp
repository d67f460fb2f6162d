/*
 * Holds the record of one distribution package, reads it from a configuration group and words a
 * one-line description of it. Init gives the starting values that Read then overwrites key by key,
 * and GetDescription joins the parts its flags ask for. The kind of package is not stored but
 * worked out from the extension of the location.
 */
#include "tools/installation/wxDistribution.h"

#include "foundation/PathUtils.h"

#include <wx/arrimpl.cpp>
#include <wx/confbase.h>
#include <wx/intl.h>

// The macro needs arrimpl.cpp included above it and the complete class, because the array deletes
// its elements.
WX_DEFINE_OBJARRAY(wxDistributionArray);

void wxDistribution::Init()
{
    m_product.clear();
    m_name.clear();
    m_version.clear();
    m_platform.clear();
    m_variant.clear();
    m_description.clear();
    m_buildDate.clear();
    m_releaseNotesUrl.clear();
    m_location.clear();
    m_bits = 32;
    m_unicode = true;
}

void wxDistribution::Copy(const wxDistribution& other)
{
    m_product = other.m_product;
    m_name = other.m_name;
    m_version = other.m_version;
    m_platform = other.m_platform;
    m_variant = other.m_variant;
    m_description = other.m_description;
    m_buildDate = other.m_buildDate;
    m_releaseNotesUrl = other.m_releaseNotesUrl;
    m_bits = other.m_bits;
    m_unicode = other.m_unicode;
    m_location = other.m_location;
}

bool wxDistribution::Read(wxConfigBase& config, const wxString& group)
{
    const wxString prefix = group + wxS("/");
    // The name decides whether the group counts: without it nothing is changed. Other missing text
    // keys leave the old value, so a reused record needs Init first.
    if (!config.Read(prefix + wxS("Name"), &m_name))
        return false;
    config.Read(prefix + wxS("Product"), &m_product);
    config.Read(prefix + wxS("Version"), &m_version);
    config.Read(prefix + wxS("Platform"), &m_platform);
    config.Read(prefix + wxS("Variant"), &m_variant);
    // Unlike the bits, a missing key here does not keep the old value but gives false.
    m_unicode = config.ReadLong(prefix + wxS("Unicode"), 0) != 0;
    config.Read(prefix + wxS("BuildDate"), &m_buildDate);
    config.Read(prefix + wxS("Description"), &m_description);
    long bits = m_bits;
    if (config.Read(prefix + wxS("Bits"), &bits))
        m_bits = static_cast<int>(bits);
    config.Read(prefix + wxS("Location"), &m_location);
    config.Read(prefix + wxS("ReleaseNotesUrl"), &m_releaseNotesUrl);
    return true;
}

namespace {

void AddPart(wxString& text, const wxString& part)
{
    // Empty parts add no space, so a part that is unknown leaves no gap.
    if (part.empty())
        return;
    if (!text.empty())
        text << wxS(" ");
    text << part;
}

wxString KindOf(const wxString& location)
{
    // The words name file formats and stay untranslated.
    static const struct
    {
        const wxChar* extension;
        const wxChar* kind;
    } kinds[] = {{wxS("exe"), wxS("Setup")},       {wxS("zip"), wxS("Zip")},
                 {wxS("gz"), wxS("Tarball")},      {wxS("rpm"), wxS("RPM Package")},
                 {wxS("deb"), wxS("Debian Package")}, {wxS("dmg"), wxS("Disk Image")}};
    const wxString extension = GetFileExtension(location);
    for (const auto& kind : kinds)
        if (extension == kind.extension)
            return kind.kind;
    // An unlisted extension gives an empty kind, which AddPart drops.
    return wxString();
}

} // namespace

// The order is fixed by the code, not by the flags. Name "Demo", location "demo.zip", platform
// "Linux" and 64 bits, with those four flags, give "Demo Zip for Linux 64-bit".
wxString wxDistribution::GetDescription(int flags) const
{
    wxString text;
    if (flags & wxDISTRIBUTION_NAME)
        AddPart(text, m_name);
    if (flags & wxDISTRIBUTION_KIND)
        AddPart(text, KindOf(m_location));
    if (flags & wxDISTRIBUTION_PLATFORM)
        AddPart(text, _("for") + wxS(" ") + m_platform);
    if (flags & wxDISTRIBUTION_BITS)
        AddPart(text, m_bits == 32 ? wxString(wxS("32-bit")) : m_bits == 64 ? wxString(wxS("64-bit")) : wxString());
    if (flags & wxDISTRIBUTION_CHARSET)
        AddPart(text, m_unicode ? _("Unicode") : _("Ansi"));
    if (flags & wxDISTRIBUTION_VARIANT)
        AddPart(text, m_variant);
    if ((flags & wxDISTRIBUTION_BUILD_DATE) && !m_buildDate.empty())
        AddPart(text, _("built") + wxS(" ") + m_buildDate);
    return text;
}
