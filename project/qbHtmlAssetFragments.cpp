/*
 * Keeps an ordered list of named text pieces with one flag for the whole list, and stores them as
 * nested groups: the list's own records, the fragments' groups, then the list's end record. The
 * list and its fragments share one data stream, so each group begins where the one before it
 * ended. Reading fills the object as it goes, which means that a failed load leaves the fragments
 * read up to that point.
 */
#include "project/qbHtmlAssetFragments.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>

bool qbHtmlAssetFragment::operator==(const qbHtmlAssetFragment& other) const
{
    return m_type == other.m_type && m_text == other.m_text && m_tags == other.m_tags &&
           m_configs == other.m_configs && m_name == other.m_name && m_keyword == other.m_keyword &&
           m_enabled == other.m_enabled;
}

bool qbHtmlAssetFragment::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    wxVariantStream records(&stream, &data);
    records.WriteString(m_name, "asset-name");
    records.WriteString(m_type, "asset-type");
    records.WriteString(m_text, "asset-text");
    records.WriteString(m_tags, "asset-tags");
    records.WriteString(m_configs, "asset-configs");
    records.WriteString(m_keyword, "asset-keyword");
    records.WriteBool(m_enabled, "asset-enabled");
    // Without this end record the fragment's group would run on into the next one, which uses the
    // same names.
    records.WriteEnd();
    return stream.IsOk();
}

bool qbHtmlAssetFragment::Read(wxInputStream& stream, wxDataInputStream& data)
{
    return ReadRecordGroup(stream, data, [this](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == wxS("asset-name"))
            m_name = RecordString(record);
        else if (name == wxS("asset-type"))
            m_type = RecordString(record);
        else if (name == wxS("asset-text"))
            m_text = RecordString(record);
        else if (name == wxS("asset-tags"))
            m_tags = RecordString(record);
        else if (name == wxS("asset-configs"))
            m_configs = RecordString(record);
        else if (name == wxS("asset-keyword"))
            m_keyword = RecordString(record);
        else if (name == wxS("asset-enabled"))
            m_enabled = RecordBool(record);
    });
}

qbHtmlAssetFragments& qbHtmlAssetFragments::operator=(const qbHtmlAssetFragments& other)
{
    if (this != &other) {
        m_fragments = other.m_fragments;
        m_enabled = other.m_enabled;
    }
    return *this;
}

bool qbHtmlAssetFragments::operator==(const qbHtmlAssetFragments& other) const
{
    return m_enabled == other.m_enabled && m_fragments == other.m_fragments;
}

bool qbHtmlAssetFragments::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteBool(m_enabled, "assets-enabled");
    // The count has to stand directly before the groups, as Read starts on the fragments the
    // moment it meets it.
    records.WriteLong(static_cast<long>(m_fragments.size()), "assets-count");
    for (const qbHtmlAssetFragment& fragment : m_fragments)
        fragment.Write(stream, data);
    records.WriteEnd();
    return stream.IsOk();
}

bool qbHtmlAssetFragments::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    // The old fragments go before anything is read, whereas m_enabled is left alone and keeps its
    // former value when its record is absent.
    m_fragments.clear();
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        if (!ReadTypedRecord(record, stream, data, isEnd))
            return false;
        if (isEnd)
            return true;
        // Records with other names match neither test and are passed over.
        const wxString name = record.GetName();
        if (name == wxS("assets-enabled")) {
            m_enabled = RecordBool(record);
        } else if (name == wxS("assets-count")) {
            // Each group is read before the next is looked for: a count the data does not back
            // ends at the first missing group instead of making empty fragments.
            const long count = RecordLong(record);
            // With a count of 3 and two groups present, two fragments are appended and the third
            // read returns false. A count of zero or below runs no turn, and the search for the
            // end record goes on.
            for (long i = 0; i < count; ++i) {
                // A fresh object for each turn, so that a field missing from one group takes its
                // default and not the value of the fragment before.
                qbHtmlAssetFragment fragment;
                if (!fragment.Read(stream, data))
                    return false;
                m_fragments.push_back(fragment);
            }
        }
    }
}

int qbHtmlAssetFragments::FindByName(const wxString& name) const
{
    // Nothing here keeps names unique; the first match in list order wins.
    for (size_t i = 0; i < m_fragments.size(); ++i) {
        if (m_fragments[i].m_name == name)
            return static_cast<int>(i);
    }
    return -1;
}

wxString qbHtmlAssetFragments::GetDefaultTemplateText() const
{
    // Each block is framed by a "!{{{" line and a "!}}}" line with the same keyword: PROLOG,
    // HTML_OPEN, HEAD and BODY. BODY starts out empty.
    return wxS("!{{{ PROLOG\n"
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
               "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
               "!}}} PROLOG\n"
               "!{{{ HTML_OPEN\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n"
               "!}}} HTML_OPEN\n"
               "<head>\n"
               "!{{{ HEAD\n"
               "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\" />\n"
               "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles.css\" />\n"
               "<title>Title</title>\n"
               "!}}} HEAD\n"
               "</head>\n"
               "<body>\n"
               "!{{{ BODY\n"
               "!}}} BODY\n"
               "</body>\n"
               "</html>\n");
}

bool qbHtmlAssetFragments::AddDefaultTemplate()
{
    if (!m_fragments.empty())
        return false;
    qbHtmlAssetFragment fragment;
    fragment.m_name = wxS("HTML Template");
    fragment.m_type = wxS("XHTML");
    fragment.m_keyword = wxS("TEMPLATE");
    // The call is virtual, so a derived list can supply its own text. The list's own m_enabled is
    // not touched: adding the template does not switch the assets on.
    fragment.m_text = GetDefaultTemplateText();
    fragment.m_enabled = true;
    m_fragments.push_back(fragment);
    return true;
}
