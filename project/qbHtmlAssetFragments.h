#pragma once

// HTML assets: named pieces of XHTML, CSS, JavaScript, XML or SVG that the HTML-based books put
// into the pages they write. One asset of a list, keyword "TEMPLATE", is a page template; every
// other asset fills the block of the template its keyword names. The project keeps one list for
// the whole book; its enabled flag switches the use of all its assets.

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

class wxDataInputStream;
class wxDataOutputStream;
class wxVariantStream;

class qbHtmlAssetFragment : public wxObject
{
public:
    qbHtmlAssetFragment() = default;
    qbHtmlAssetFragment(const qbHtmlAssetFragment& other) = default;
    qbHtmlAssetFragment& operator=(const qbHtmlAssetFragment& other) = default;

    // All seven fields, case-sensitively.
    bool operator==(const qbHtmlAssetFragment& other) const;
    bool operator!=(const qbHtmlAssetFragment& other) const { return !(*this == other); }

    // The fragment's group: its six texts, its flag and an end record.
    bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    // Records of other names are stepped over; false when the group is cut short or damaged, the
    // fields read before the break kept.
    bool Read(wxInputStream& stream, wxDataInputStream& data);

    wxString m_type;
    wxString m_text;
    wxString m_tags;
    wxString m_configs;
    wxString m_name;
    wxString m_keyword;
    bool m_enabled = true;
};

typedef std::vector<qbHtmlAssetFragment> qbHtmlAssetFragmentArray;

class qbHtmlAssetFragments : public wxObject
{
public:
    qbHtmlAssetFragments() = default;
    qbHtmlAssetFragments(const qbHtmlAssetFragments& other) = default;
    qbHtmlAssetFragments& operator=(const qbHtmlAssetFragments& other);
    ~qbHtmlAssetFragments() override = default;

    // Same flag and the same fragments in the same order.
    bool operator==(const qbHtmlAssetFragments& other) const;
    bool operator!=(const qbHtmlAssetFragments& other) const { return !(*this == other); }

    const qbHtmlAssetFragmentArray& GetFragments() const { return m_fragments; }
    qbHtmlAssetFragmentArray& GetFragments() { return m_fragments; }
    size_t GetCount() const { return m_fragments.size(); }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // "assets-enabled", "assets-count", each fragment's group, then the end record.
    bool Write(wxOutputStream& stream) const;
    // Replaces the fragments with the stored ones. False when the list is cut short or damaged; a
    // count beyond the groups present ends at the first missing group, so memory follows the data.
    bool Read(wxInputStream& stream);

    // Case-sensitive; -1 when none.
    int FindByName(const wxString& name) const;

    // Told of every change the asset editor makes; the project's list needs no telling.
    virtual void Modified() {}
    virtual wxString GetDefaultTemplateText() const;
    // Appends the default "HTML Template" to an empty list; false, changing nothing, otherwise.
    virtual bool AddDefaultTemplate();

private:
    qbHtmlAssetFragmentArray m_fragments;
    bool m_enabled = false;
};

// The project's list, a member of the project record.
class qbProjectHtmlAssetFragments : public qbHtmlAssetFragments
{
public:
    qbProjectHtmlAssetFragments() = default;
    qbProjectHtmlAssetFragments(const qbProjectHtmlAssetFragments& other) = default;
    qbProjectHtmlAssetFragments& operator=(const qbProjectHtmlAssetFragments& other) = default;
    qbProjectHtmlAssetFragments& operator=(const qbHtmlAssetFragments& other)
    {
        qbHtmlAssetFragments::operator=(other);
        return *this;
    }
};
