#pragma once

// One package of the program (an installer, an archive or a disk image for one platform) as an
// information file describes it: the file beside the package on the maker's site, or the
// "version.inf" inside or beside an archive on disk.

#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/string.h>

class wxConfigBase;

enum
{
    wxDISTRIBUTION_PLATFORM = 0x2,
    wxDISTRIBUTION_VARIANT = 0x4,
    wxDISTRIBUTION_BUILD_DATE = 0x8,
    wxDISTRIBUTION_NAME = 0x10,
    wxDISTRIBUTION_BITS = 0x20,
    wxDISTRIBUTION_CHARSET = 0x40,
    wxDISTRIBUTION_KIND = 0x100
};

class wxDistribution : public wxObject
{
public:
    wxDistribution() { Init(); }
    wxDistribution(const wxDistribution& other) : wxObject() { Copy(other); }
    wxDistribution& operator=(const wxDistribution& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    void Init();
    void Copy(const wxDistribution& other);

    // Reads the keys below the group; false, reading nothing further, when "Name" is missing. A
    // missing "Unicode" counts as 0; any other missing key leaves its field as it was.
    bool Read(wxConfigBase& config, const wxString& group);

    // The parts the flags ask for, in a fixed order, joined by single spaces.
    wxString GetDescription(int flags) const;

    const wxString& GetProduct() const { return m_product; }
    void SetProduct(const wxString& value) { m_product = value; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& value) { m_name = value; }
    const wxString& GetVersion() const { return m_version; }
    void SetVersion(const wxString& value) { m_version = value; }
    const wxString& GetPlatform() const { return m_platform; }
    void SetPlatform(const wxString& value) { m_platform = value; }
    const wxString& GetVariant() const { return m_variant; }
    void SetVariant(const wxString& value) { m_variant = value; }
    const wxString& GetDescriptionText() const { return m_description; }
    void SetDescriptionText(const wxString& value) { m_description = value; }
    const wxString& GetBuildDate() const { return m_buildDate; }
    void SetBuildDate(const wxString& value) { m_buildDate = value; }
    const wxString& GetReleaseNotesUrl() const { return m_releaseNotesUrl; }
    void SetReleaseNotesUrl(const wxString& value) { m_releaseNotesUrl = value; }
    int GetBits() const { return m_bits; }
    void SetBits(int bits) { m_bits = bits; }
    bool GetUnicode() const { return m_unicode; }
    void SetUnicode(bool unicode) { m_unicode = unicode; }
    // A URL, an archive's path or a program folder: where the package's files come from.
    const wxString& GetLocation() const { return m_location; }
    void SetLocation(const wxString& value) { m_location = value; }

private:
    wxString m_product;
    wxString m_name;
    wxString m_version;
    wxString m_platform;
    wxString m_variant;
    wxString m_description;
    wxString m_buildDate;
    wxString m_releaseNotesUrl;
    int m_bits = 32;
    bool m_unicode = true;
    wxString m_location;
};

// Owns its items: adding stores a copy, clearing and removal delete.
WX_DECLARE_OBJARRAY(wxDistribution, wxDistributionArray);
