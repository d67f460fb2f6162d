/*
 * Keeps the keywords of a help index, each with its topics as title and target pairs, and moves
 * them between the project's records, HHK files and memory. Write and Read use the record form;
 * LoadHHK flattens a parsed HHK file into the same list, and WriteHHK saves the text that
 * MakeHHKText builds. Both loading methods clear the index, so they replace its content and do not
 * merge.
 */
#include "project/qbHtmlHelpIndex.h"

#include "formats/wxSimpleHtmlParser.h"
#include "foundation/RecordEncoding.h"
#include "foundation/TextFiles.h"
#include "foundation/wxVariantStream.h"
#include "foundation/RecordValues.h"

#include <wx/app.h>
#include <wx/datstrm.h>
#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbHtmlHelpIndex, wxObject);

namespace {

// Index files are outside input; this many records is far beyond any help project's index.
constexpr size_t kMaxIndexTags = 1000000;

} // namespace

bool qbKeywordDef::operator==(const qbKeywordDef& other) const
{
    return m_name == other.m_name && m_targets == other.m_targets && m_titles == other.m_titles;
}

void qbKeywordDef::AddTopic(const wxString& title, const wxString& target)
{
    // Titles and targets are parallel arrays and grow together here. A title already present is
    // ignored, with case counting: after "Setup" with target "1", adding "Setup" with target "2"
    // leaves "1" in place.
    if (m_titles.Index(title, true) != wxNOT_FOUND)
        return;
    m_titles.Add(title);
    m_targets.Add(target);
}

bool qbHtmlHelpIndex::operator==(const qbHtmlHelpIndex& other) const
{
    if (m_keywords.size() != other.m_keywords.size())
        return false;
    // Keywords are matched by name, so their order does not matter. The lookup ignores case but
    // the comparison after it does not: "Print" and "PRINT" find each other and still differ.
    for (const qbKeywordDef& keyword : m_keywords) {
        const qbKeywordDef* match = other.FindKeyword(keyword.GetName());
        if (!match || *match != keyword)
            return false;
    }
    return true;
}

void qbHtmlHelpIndex::RemoveKeyword(size_t index)
{
    if (index < m_keywords.size())
        m_keywords.erase(m_keywords.begin() + static_cast<std::ptrdiff_t>(index));
}

int qbHtmlHelpIndex::FindKeywordIndex(const wxString& name) const
{
    const wxString wanted = name.Upper();
    for (size_t i = 0; i < m_keywords.size(); ++i)
        if (m_keywords[i].GetName().Upper() == wanted)
            return static_cast<int>(i);
    return -1;
}

const qbKeywordDef* qbHtmlHelpIndex::FindKeyword(const wxString& name) const
{
    const int index = FindKeywordIndex(name);
    // The pointer leads into the list itself, so it must not be kept across a change to the list.
    return index < 0 ? nullptr : &m_keywords[size_t(index)];
}

bool qbHtmlHelpIndex::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // The layout is a group with the keyword count, then for each keyword a group with its name
    // and topic count, followed by bare strings, title before target. A keyword with two topics is
    // followed by four such strings, which only the count tells the reader to expect.
    records.WriteLong(static_cast<long>(m_keywords.size()), "htmlhelp-keyword-count");
    records.WriteEnd();
    for (const qbKeywordDef& keyword : m_keywords) {
        records.WriteString(keyword.GetName(), "keyword-name");
        records.WriteLong(static_cast<long>(keyword.GetTitles().size()), "keyword-url-count");
        records.WriteEnd();
        for (size_t i = 0; i < keyword.GetTitles().size(); ++i) {
            WriteRecordString(data, keyword.GetTitles()[i]);
            WriteRecordString(data, keyword.GetTargets()[i]);
        }
    }
    return true;
}

bool qbHtmlHelpIndex::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    long count = 0;
    const bool counted = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        if (record.GetName() == wxS("htmlhelp-keyword-count"))
            count = RecordLong(record);
    });
    Clear();
    // A stream without a readable count leaves an empty index, which is not reported as an error.
    if (!counted)
        return true;
    for (long i = 0; i < count; ++i) {
        qbKeywordDef keyword;
        long topics = 0;
        bool any = false;
        const bool complete = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            any = true;
            if (record.GetName() == wxS("keyword-name"))
                keyword.SetName(RecordString(record));
            else if (record.GetName() == wxS("keyword-url-count"))
                topics = RecordLong(record);
        });
        // A count that claims more than the block holds ends with the stream, not with memory.
        if (!complete)
            break;
        // A group that held nothing but its end record leaves any false, and then no strings are
        // read for it.
        for (long t = 0; any && t < topics; ++t) {
            wxString title, target;
            // This leaves only the topic loop: the keyword is still added with the pairs read so
            // far, and the stream test below decides whether to go on.
            if (!ReadDataString(data, true, title) || !ReadDataString(data, true, target))
                break;
            keyword.AddTopic(title, target);
        }
        AddKeyword(keyword);
        if (!stream.IsOk())
            break;
    }
    return true;
}

bool qbHtmlHelpIndex::LoadHHK(const wxString& path, const wxString& encoding)
{
    Clear();
    wxSimpleHtmlParser parser;
    parser.SetMaxTags(kMaxIndexTags);
    // Hitting the tag limit counts as a failure, so a file cut off there is not taken for a
    // complete index.
    if (!parser.ParseFile(path, encoding) || parser.IsTruncated() || !parser.GetTopLevelTag())
        return false;
    wxSimpleHtmlTag* tag = parser.GetTopLevelTag()->GetFirstChild();
    while (tag && !(tag->NameIs("UL") && tag->GetType() == wxSimpleHtmlTag_Open))
        tag = tag->GetNext();
    // A file without a list is accepted as an empty index.
    if (!tag)
        return true;
    tag = tag->GetNext();
    // Nested lists feed the same flat index, so only their depth is followed: no recursion, whatever
    // the file's nesting.
    size_t depth = 1;
    // The walk starts inside the first UL, at depth 1. An opening UL followed by two closing ones
    // takes it to 2, 1 and 0, and 0 ends the walk, so nothing after the outer list is read.
    while (tag && depth > 0) {
        wxSimpleHtmlTag::SkipTextTags(tag);
        if (!tag)
            break;
        if (tag->NameIs("UL")) {
            if (tag->GetType() == wxSimpleHtmlTag_Open)
                ++depth;
            else if (tag->GetType() == wxSimpleHtmlTag_Close)
                --depth;
            tag = tag->GetNext();
            continue;
        }
        if (!(tag->NameIs("LI") && tag->GetType() == wxSimpleHtmlTag_Open)) {
            tag = tag->GetNext();
            continue;
        }
        tag = tag->GetNext();
        wxSimpleHtmlTag::SkipTextTags(tag);
        // The OBJECT wrapper is optional: PARAM tags directly after the LI are taken as well.
        if (tag && tag->NameIs("OBJECT") && tag->GetType() == wxSimpleHtmlTag_Open) {
            tag = tag->GetNext();
            wxSimpleHtmlTag::SkipTextTags(tag);
        }
        qbKeywordDef keyword;
        wxString name, local;
        // The loop stops at the first tag that is no PARAM and leaves it to the outer loop, so a
        // UL right after the item is still counted.
        while (tag && tag->NameIs("PARAM") && tag->GetType() == wxSimpleHtmlTag_Open) {
            wxString kind;
            if (tag->GetAttributeValue("NAME", kind)) {
                if (kind.IsSameAs("LOCAL", false)) {
                    local = tag->GetAttributeValue("VALUE");
                    // A Local belongs to the Name before it. One that comes first is only
                    // remembered, for the check after the loop.
                    if (!name.empty())
                        keyword.AddTopic(name, local);
                } else if (kind.IsSameAs("NAME", false)) {
                    name = tag->GetAttributeValue("VALUE");
                    keyword.SetName(name);
                }
            }
            tag = tag->GetNext();
            wxSimpleHtmlTag::SkipTextTags(tag);
        }
        if (!keyword.GetTitles().empty()) {
            AddKeyword(keyword);
        } else if (!name.empty() && !local.empty()) {
            // Here Local came before Name: the loop made no topic, but both halves are known by
            // now. An item that lacks either one is dropped.
            keyword.AddTopic(name, local);
            AddKeyword(keyword);
        }
    }
    return true;
}

bool qbHtmlHelpIndex::ParseTarget(const wxString& target, long& documentId, wxString& bookmark)
{
    // "12,intro" gives 12 and "intro", "12" gives an empty bookmark, and "12,a,b" gives "a,b",
    // since only the first comma splits. On failure documentId stays untouched, but bookmark has
    // already been set.
    const wxString idText = target.BeforeFirst(',');
    bookmark = target.Contains(",") ? target.AfterFirst(',') : wxString();
    unsigned long id = 0;
    // Digits only: the C library would take a sign or blanks as part of the number.
    if (idText.empty() || idText.find_first_not_of("0123456789") != wxString::npos || !idText.ToULong(&id))
        return false;
    documentId = static_cast<long>(id);
    return true;
}

wxString qbHtmlHelpIndex::MakeHHKText(int characterSet) const
{
    wxString text;
    text << wxT("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n") << wxT("<HTML>\n") << wxT("<HEAD>\n")
         << wxT("<meta name=\"GENERATOR\" content=\"Quobe\">\n") << wxT("<!-- Sitemap 1.0 -->\n")
         << wxT("</HEAD><BODY>\n") << wxT("<OBJECT type=\"text/site properties\">\n")
         << wxString::Format(wxT("    <param name=\"Font\" value=\"MS Sans Serif,8,%d\">\n"), characterSet)
         << wxT("</OBJECT>\n") << wxT("<UL>\n");
    auto name = [](const wxString& value) { return wxT("             <PARAM NAME=\"Name\" VALUE=\"") + value + wxT("\">\n"); };
    auto local = [](const wxString& value) { return wxT("             <PARAM NAME=\"Local\" VALUE=\"") + value + wxT("\">\n"); };
    for (const qbKeywordDef& keyword : m_keywords) {
        text << wxT("    <LI> <OBJECT TYPE=\"text/sitemap\">\n") << name(keyword.GetName());
        const wxArrayString& titles = keyword.GetTitles();
        const wxArrayString& targets = keyword.GetTargets();
        // A single topic needs only its target under the keyword's name, and its title is not
        // written. Several topics follow as Name and Local pairs, one pair for each.
        if (titles.size() == 1) {
            text << local(targets[0]);
        } else {
            for (size_t i = 0; i < titles.size(); ++i)
                text << name(titles[i]) << local(targets[i]);
        }
        text << wxT("         </OBJECT>\n");
    }
    text << wxT("</UL>\n") << wxT("</BODY></HTML>\n");
    return text;
}

bool qbHtmlHelpIndex::WriteHHK(const wxString& path, const wxString& encoding, int characterSet) const
{
    wxString text = MakeHHKText(characterSet);
    // The file is opened in binary mode, so the line ends have to be turned into CR LF here.
    text.Replace(wxT("\n"), wxT("\r\n"));
    wxFFile file;
    {
        // Silences the library's own message, as the box below reports the failure. The inner
        // block ends the silence early enough for the conversion error further down to be seen.
        wxLogNull quiet;
        file.Open(path, wxT("wb"));
    }
    if (!file.IsOpened()) {
        wxMessageBox(wxString::Format(_("Sorry, could not open %s"), path), _("File Export Problem"),
                     wxOK | wxICON_WARNING, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        return false;
    }
    wxCharBuffer bytes;
    if (!encoding.empty()) {
        wxCSConv conversion(encoding);
        if (conversion.IsOk())
            bytes = text.mb_str(conversion);
    }
    // No bytes means that no encoding was named, its converter was unusable or the text could not
    // be converted. The text itself has a fixed frame and is never empty, so the length is enough
    // to tell.
    if (bytes.length() == 0) {
        if (!encoding.empty())
            wxLogError(_("Sorry, could not convert text in the HHK file to %s. Writing in UTF-8 instead."), encoding);
        bytes = text.utf8_str();
    }
    file.Write(bytes.data(), bytes.length());
    file.Close();
    return true;
}
