// Pronunciation lexicons of an Epub book: the ones the project builds from string tables are
// written as W3C PLS documents into the content folder; every lexicon file the book carries joins
// the book's file list.

#include "build/EpubText.h"
#include "build/qbBookBuilder.h"
#include "build/ebEpubGenerator.h"
#include "project/ebEpubError.h"
#include "project/qbProject.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

namespace {

// PLS lexicons have their own media type, so readers can tell them from the pages that share the
// same list.
const char* const kLexiconMediaType = "application/pls+xml";

// Enters the lexicon in the same list as the book's pages, with both show flags off because it is
// not a page to list in the contents. It does not look for an earlier entry of that name, so
// callers ask IsListed first.
void AddLexiconFile(ebEpubGenerator& generator, const wxString& name)
{
    ebHtmlFile file(name);
    file.m_mediaType = kLexiconMediaType;
    file.m_showInToc = false;
    file.m_showInNavMap = false;
    generator.GetFileLocations().AddHtmlFile(file);
}

bool IsListed(ebEpubGenerator& generator, const wxString& name)
{
    return generator.GetFileLocations().FindHtmlFile(name, false) != -1;
}

wxString EscapeGrapheme(wxString text)
{
    // The ampersand has to go first: "a<b" becomes "a&lt;b", but with "&" replaced last the new
    // entity would itself be escaped to "a&amp;lt;b".
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    return text;
}

} // namespace

// Goes by the text of the path alone and does not look at the disk. "lex/en.pls" and "a..b.pls"
// pass; an empty name, a leading slash or backslash, or a part that is exactly ".." fails, even in
// "lex/../en.pls", which would end up inside again.
bool StaysInsideContentFolder(const wxString& relativePath)
{
    if (relativePath.empty() || relativePath.StartsWith("/") || relativePath.StartsWith("\\"))
        return false;
    wxStringTokenizer parts(relativePath, "/\\");
    while (parts.HasMoreTokens())
        if (parts.GetNextToken() == "..")
            return false;
    return true;
}

// Writes one lexeme for each name not yet in writtenKeys and adds the name there, so a repeated
// name keeps the first value met. The set belongs to the caller, who could pass it on to further
// tables of the same document.
bool qbBookBuilder::WriteLexemes(wxTextOutputStream& stream, wxSortedArrayString& writtenKeys,
                             const wxStringTable& table)
{
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const wxString name = table.GetName(i);
        if (writtenKeys.Index(name) != wxNOT_FOUND)
            continue;
        writtenKeys.Add(name);
        stream << "  <lexeme>" << endl;
        // A name can hold several spellings of one word: "colour | color" gives two grapheme
        // elements, trimmed to "colour" and "color", which share the one phoneme below.
        wxStringTokenizer forms(name, "|", wxTOKEN_RET_EMPTY_ALL);
        while (forms.HasMoreTokens()) {
            const wxString form = forms.GetNextToken().Trim(true).Trim(false);
            stream << "    <grapheme>" << EscapeGrapheme(form) << "</grapheme>" << endl;
        }
        stream << "    <phoneme>" << table.GetValue(i) << "</phoneme>" << endl;
        stream << "  </lexeme>" << endl;
    }
    return true;
}

// Of the three sources of lexicons, only the project's own list exists yet: lexicon documents of the
// resources, which the configuration's speech profile would choose for export, and the lexicon files
// they use come with those documents.
bool qbBookBuilder::AddPronunciationLexicons(const qbBuildConfiguration*, ebEpubGenerator& generator)
{
    const qbEpubLexiconArray& lexicons = m_project.GetProjectData().m_accessibilitySettings.m_lexicons;
    for (size_t i = 0; i < lexicons.size(); ++i) {
        const qbEpubLexicon& lexicon = *lexicons[i];
        // Type 0 names a file that already exists, so it is only listed and nothing is written.
        // Other types are built from string tables below.
        if (lexicon.m_type == 0) {
            if (!lexicon.m_fileName.empty() && !IsListed(generator, lexicon.m_fileName))
                AddLexiconFile(generator, lexicon.m_fileName);
            continue;
        }
        wxStringTable combined;
        const wxStringTable* table = nullptr;
        // The result comes back through table, which may point to combined, so combined has to
        // live until WriteLexemes is done. With no table or no entries, the lexicon gets neither a
        // file nor a list entry.
        m_project.BuildStringTable(combined, table, lexicon.m_projectStringTable, lexicon.m_globalStringTable, false);
        if (!table || table->GetCount() == 0)
            continue;
        const wxString fileName = m_project.GetEpubLexiconFileName(static_cast<int>(i));
        // Tested before a folder or file is made from the name. A refused lexicon leaves an error
        // among the build messages, the loop goes on with the next one, and the method still
        // returns true.
        if (!StaysInsideContentFolder(fileName)) {
            // wxTRANSLATE only marks the text for the catalogue, so the one pattern can give both
            // the translated and the untranslated message.
            const char* pattern =
                wxTRANSLATE("the pronunciation lexicon file name '%s' leaves the book's folder, "
                            "so the lexicon was not written.");
            ebEpubError message(ebEpubError::Error, wxString());
            message.SetText(wxString::Format(wxGetTranslation(pattern), fileName),
                            wxString::Format(pattern, fileName));
            message.SetSource(ebEpubError::SourceProgram);
            message.FormatPrefix("Quobe");
            message.SetTip(_("Change the language of the lexicon in Project Properties/Accessibility."));
            m_project.AddBuildMessage(message);
            continue;
        }
        const wxString contentFolder = generator.GetContentFolder();
        const wxString path = ebEpubGenerator::JoinPath(contentFolder, fileName);
        const wxString folder = wxFileName(path).GetPath();
        // The name may hold subfolders, and opening the stream does not create them: "lex/en.pls"
        // needs "lex" to be there first.
        if (!folder.empty() && !wxFileName::DirExists(folder))
            wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFileOutputStream file(path, "wb");
        if (file.IsOk()) {
            // The converter has to agree with the encoding named in the XML declaration on the
            // next line.
            wxTextOutputStream text(file, wxEOL_NATIVE, wxConvUTF8);
            text << "<?xml version=\"1.0\" encoding=\"utf-8\"?>" << endl;
            text << "<lexicon version=\"1.0\"";
            if (!lexicon.m_alphabet.empty())
                text << " alphabet=\"" << lexicon.m_alphabet << "\"";
            if (!lexicon.m_language.empty())
                text << " xml:lang=\"" << lexicon.m_language << "\"";
            text << " xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\">" << endl;
            // A fresh set for each file: a word is written once within a lexicon but may occur
            // again in another.
            wxSortedArrayString writtenKeys;
            WriteLexemes(text, writtenKeys, *table);
            text << "</lexicon>" << endl;
            text.Flush();
            file.Close();
        }
        if (!IsListed(generator, fileName))
            AddLexiconFile(generator, fileName);
    }
    return true;
}
