// Lexicons as W3C PLS documents.

#include "speech/wxTTSLexicon.h"
#include "speech/wxTTSXmlReader.h"

#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <string>
#include <vector>

namespace {

wxString Escaped(const wxString& text)
{
    wxString result = text;
    EscapeXmlText(result);
    return result;
}

// Starts with a blank so that calls can follow a tag name or one another: "version" and "1.0" give
// version="1.0" with the blank in front.
wxString Attribute(const wxString& name, const wxString& value)
{
    return " " + name + "=\"" + value + "\"";
}

// Collects a document into its own header and entries, so that ReadPLS can drop everything when
// parsing fails. Elements are told apart by depth: the root is 1, a lexeme 2, its graphemes,
// phonemes and aliases 3. The depth includes the element itself both when it starts and when it
// ends.
class PLSReader : public wxTTSXmlReader
{
public:
    wxTTSLexiconInfo info;
    std::vector<wxTTSLexiconEntry> entries;

protected:
    void OnStart(const wxString& tag, const Attributes& attributes) override
    {
        const int depth = GetDepth();
        if (depth == 1)
        {
            for (const auto& [key, value] : attributes)
            {
                // WritePLS writes the version itself; keeping it with the namespaces would put the
                // attribute into the root twice. Alphabet and language have their own fields for
                // the same reason.
                if (key == "version")
                    continue;
                if (key == "alphabet")
                    info.m_alphabet = value;
                else if (key == "xml:lang")
                    info.m_language = value;
                else
                    info.m_namespaces += (info.m_namespaces.empty() ? "" : " ") + key + "=\"" + value + "\"";
            }
        }
        else if (depth == 2 && tag == "meta")
        {
            for (const auto& [key, value] : attributes)
                info.m_meta += (info.m_meta.empty() ? "" : " ") + key + "=\"" + value + "\"";
        }
        else if (depth == 2 && tag == "lexeme")
        {
            m_inLexeme = true;
            // A fresh entry, so that nothing from the lexeme before is carried over.
            m_entry = wxTTSLexiconEntry();
            const wxString role = Find(attributes, "role");
            const wxString id = Find(attributes, "xml:id");
            if (!role.empty())
                SetAttribute(m_entry.m_attributes, "role", role);
            if (!id.empty())
                SetAttribute(m_entry.m_attributes, "xml:id", id);
        }
        else if (depth == 3 && m_inLexeme)
        {
            // Remembers which child is open and resets what is gathered for it, as OnText and
            // OnComment append.
            m_element = tag;
            m_text.clear();
            m_comments.clear();
            m_alphabet = Find(attributes, "alphabet");
            m_prefer = Find(attributes, "prefer") == "true";
        }
    }

    void OnEnd(const wxString&) override
    {
        const int depth = GetDepth();
        if (depth == 3 && m_inLexeme && !m_element.empty())
        {
            wxTTSLexiconEntryData data;
            // Drops the line breaks and indentation that a document may have around the text.
            data.m_text = m_text.Strip(wxString::both);
            data.m_comments = m_comments;
            if (m_element == "grapheme")
                m_entry.m_spellings.push_back(data);
            else if (m_element == "alias")
                m_entry.m_aliases.push_back(data);
            else if (m_element == "phoneme")
            {
                // The phoneme's own alphabet wins, then the header's, then "unknown". With "ipa"
                // on the root, a phoneme without the attribute is stored as "ipa". The root's
                // start tag comes first, so its value is known by now.
                wxString alphabet = m_alphabet;
                if (alphabet.empty())
                    alphabet = info.m_alphabet;
                if (alphabet.empty())
                    alphabet = "unknown";
                SetAttribute(data.m_attributes, "alphabet", alphabet);
                wxTTSLexiconEntryPhoneme pronunciation;
                pronunciation.m_texts.push_back(data);
                if (m_prefer)
                    SetAttribute(pronunciation.m_attributes, "prefer", "true");
                m_entry.m_pronunciations.push_back(pronunciation);
            }
            else if (m_element == "example")
                m_entry.m_example += (m_entry.m_example.empty() ? "" : " ") + data.m_text;
            m_element.clear();
        }
        else if (depth == 2 && m_inLexeme)
        {
            // Stored at the closing tag, when all the children have been added. Resetting the flag
            // makes the reader ignore third-level elements outside a lexeme.
            entries.push_back(m_entry);
            m_inLexeme = false;
        }
    }

    // Appends because an element's text can come in pieces: in "a<b>x</b>c" the x arrives at depth
    // 4 and is left out, giving "ac".
    void OnText(const wxString& text) override
    {
        // Only the element's own text, not that of anything nested in it.
        if (GetDepth() == 3 && m_inLexeme && !m_element.empty())
            m_text += text;
    }

    // A comment inside a child goes to that child's record, one between the children to the entry;
    // several are joined with a blank. Comments at other depths are dropped.
    void OnComment(const wxString& text) override
    {
        wxString comment = text;
        comment.Trim().Trim(false);
        if (GetDepth() == 3 && m_inLexeme && !m_element.empty())
            m_comments += (m_comments.empty() ? "" : " ") + comment;
        else if (GetDepth() == 2 && m_inLexeme)
            m_entry.m_comments += (m_entry.m_comments.empty() ? "" : " ") + comment;
    }

private:
    bool m_inLexeme = false;
    wxTTSLexiconEntry m_entry;
    // Name of the open child of the lexeme, empty between children.
    wxString m_element;
    wxString m_text;
    wxString m_comments;
    wxString m_alphabet;
    bool m_prefer = false;
};

} // namespace

bool wxTTSLexicon::WritePLS(wxOutputStream& stream, const wxString& alphabetSelection) const
{
    wxTextOutputStream out(stream, wxEOL_NATIVE, wxConvUTF8);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << "\n";
    out << "<lexicon" << Attribute("version", "1.0");
    // Namespaces kept from an imported document replace the default ones; writing both could
    // repeat xmlns, which XML forbids.
    if (!m_info.m_namespaces.empty())
        out << " " << m_info.m_namespaces;
    else
        out << Attribute("xmlns", "http://www.w3.org/2005/01/pronunciation-lexicon")
            << Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance")
            << Attribute("xsi:schemaLocation", "http://www.w3.org/2005/01/pronunciation-lexicon "
                                               "http://www.w3.org/TR/2007/CR-pronunciation-lexicon-20071212/pls.xsd");
    // True for one plain name such as "ipa", which then becomes the root alphabet. An empty
    // selection, a pattern or a list such as "ipa,x-sampa" names no single alphabet, so the
    // header's is used.
    const bool single = !alphabetSelection.empty() && alphabetSelection.find_first_of("*?,") == wxString::npos;
    const wxString rootAlphabet = single ? alphabetSelection : m_info.m_alphabet;
    if (!rootAlphabet.empty())
        out << Attribute("alphabet", rootAlphabet);
    if (!m_info.m_language.empty())
        out << Attribute("xml:lang", m_info.m_language);
    out << ">" << "\n";
    if (!m_info.m_meta.empty())
    {
        out << m_info.m_meta << "\n";
        if (!m_info.m_metadata.empty())
            out << m_info.m_metadata << "\n";
    }
    for (const wxTTSLexiconEntry& entry : m_entries)
    {
        // Without an alias or a fitting pronunciation the lexeme would hold spellings and nothing
        // to say for them.
        if (entry.m_aliases.empty() && !entry.HasPronunciationFor(alphabetSelection))
            continue;
        out << "  <lexeme";
        const wxString role = GetAttribute(entry.m_attributes, "role");
        const wxString id = GetAttribute(entry.m_attributes, "xml:id");
        if (!role.empty())
            out << Attribute("role", role);
        if (!id.empty())
            out << Attribute("xml:id", id);
        out << ">" << "\n";
        for (const auto& spelling : entry.m_spellings)
            out << "    <grapheme>" << Escaped(spelling.m_text) << "</grapheme>" << "\n";
        for (const auto& pronunciation : entry.m_pronunciations)
            for (const auto& text : pronunciation.m_texts)
            {
                if (!wxTTSLexiconEntryPhoneme::TextMatchesAlphabets(alphabetSelection, text))
                    continue;
                out << "    <phoneme";
                const wxString alphabet = GetAttribute(text.m_attributes, "alphabet");
                // Only an alphabet that differs from the root's is written; the reader fills in
                // the root's for the others.
                if (!alphabet.empty() && alphabet != rootAlphabet)
                    out << Attribute("alphabet", alphabet);
                // The preference belongs to the pronunciation, so each of its texts that is
                // written carries it.
                if (GetAttribute(pronunciation.m_attributes, "prefer") == "true")
                    out << Attribute("prefer", "true");
                out << ">" << Escaped(text.m_text) << "</phoneme>" << "\n";
            }
        for (const auto& alias : entry.m_aliases)
            out << "    <alias>" << Escaped(alias.m_text) << "</alias>" << "\n";
        if (!entry.m_comments.empty())
        {
            // Two hyphens would end the comment early.
            wxString comments = Escaped(entry.m_comments);
            // One pass is not enough, as a replacement can leave a new pair: "---" becomes "- --"
            // and then "- - -". The blanks written around the comment keep a hyphen at its end
            // away from the closing mark.
            while (comments.Replace("--", "- -"))
            {
            }
            out << "    <!-- " << comments << " -->" << "\n";
        }
        if (!entry.m_example.empty())
            out << "    <example>" << Escaped(entry.m_example) << "</example>" << "\n";
        out << "  </lexeme>" << "\n";
    }
    out << "</lexicon>" << "\n";
    out.Flush();
    return true;
}

bool wxTTSLexicon::SavePLSFile(const wxString& path, const wxString& alphabetSelection) const
{
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    // Close is reached only after the writer succeeds, and its failure makes the save fail too.
    return WritePLS(file, alphabetSelection) && file.Close();
}

bool wxTTSLexicon::ReadPLS(wxInputStream& stream, bool clearEntries)
{
    PLSReader reader;
    // Starts from the present header, so fields the document does not set keep their values.
    reader.info = m_info;
    // The reader appends to the namespaces and meta text, so old values would otherwise pile up
    // with each import.
    reader.info.m_namespaces.clear();
    reader.info.m_meta.clear();
    reader.info.m_metadata.clear();
    if (!reader.Parse(stream))
        return false;
    if (clearEntries)
        m_entries.clear();
    // From here on nothing can fail for want of a valid document, so the lexicon is changed only
    // now. The header is replaced even when the old entries stay.
    m_info = reader.info;
    for (auto& entry : reader.entries)
        m_entries.push_back(std::move(entry));
    m_index.clear();
    return true;
}

bool wxTTSLexicon::LoadPLSFile(const wxString& path, bool clearEntries)
{
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    return ReadPLS(file, clearEntries);
}
