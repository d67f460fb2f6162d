/*
 * Prepares text for speech by replacing words from a pronunciation list and rewriting files line
 * by line. The words and their replacements are parallel arrays: an entry has the same position in
 * both, so they must be changed together. A map from word to position speeds up lookups; edits
 * mark it stale, and until UpdateIndex rebuilds it the lookups search the array. TransformFile
 * applies the line edits its options ask for and then, if a conversion is wanted, sends the result
 * through ConvertFile, which here wraps plain text in SAPI or SSML markup.
 */
#include "speech/wxTTSTransformer.h"

#include "speech/wxTTSHandler.h"
#include "speech/wxTextToSpeech.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <cwctype>

namespace {

// A speech input is a book section; anything far larger is not one.
constexpr wxFileOffset MaxInputBytes = 256 * 1024 * 1024;

// The wide-character test follows the C locale, which decides which letters beyond ASCII count.
bool IsAlnum(wxUniChar c)
{
    return std::iswalnum(wint_t(c.GetValue())) != 0;
}

// Whether the character at i belongs to a word (hyphens and full stops inside words do).
bool BelongsToWord(const wxString& text, size_t i)
{
    const wxUniChar c = text[i];
    if (IsAlnum(c))
        return true;
    if (c != '-' && c != '.')
        return false;
    // The position checks come first, so the neighbours are read only where they exist. In "e.g.
    // this" the first full stop stands between two letters and belongs to the word; the second is
    // followed by a space and ends it.
    return i > 0 && i + 1 < text.length() && IsAlnum(text[i - 1]) && IsAlnum(text[i + 1]);
}

} // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. Text that
// is already escaped is escaped a second time, so call it once.
wxString wxTTSEscapeSSML(const wxString& text)
{
    wxString result;
    result.reserve(text.length());
    for (wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\'': result += "&apos;"; break;
        default: result += c;
        }
    }
    return result;
}

// Leaves the speak element open; whoever writes this header must also write the closing tag, as
// WrapText does.
wxString wxTTSGetSSMLHeader()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
           "<speak xmlns=\"http://www.w3.org/2001/10/synthesis\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "version=\"1.0\">\n";
}

// Reads a whole file, decodes it by its byte order mark and splits it into lines. If the file
// cannot be opened, is too large or is read short, it answers false and leaves the caller's lines
// as they were; an empty file gives true and no lines.
bool wxTTSReadLines(const wxString& fileName, wxArrayString& lines)
{
    wxFFile file(fileName, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    // Checked before the buffer is made, so neither a failed length query nor an oversized file
    // leads to an allocation.
    if (length < 0 || length > MaxInputBytes)
        return false;
    std::string bytes(size_t(length), '\0');
    if (length > 0 && file.Read(&bytes[0], size_t(length)) != size_t(length))
        return false;
    wxString text;
    if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE)
        text = wxString(bytes.data() + 2, wxMBConvUTF16LE(), bytes.size() - 2);
    else if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFE && (unsigned char)bytes[1] == 0xFF)
        text = wxString(bytes.data() + 2, wxMBConvUTF16BE(), bytes.size() - 2);
    else
    {
        size_t start = 0;
        // UTF-8 is assumed when there is no UTF-16 mark; its own three-byte mark is optional and
        // is kept out of the first line.
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            start = 3;
        text = wxString::FromUTF8(bytes.data() + start, bytes.size() - start);
    }
    lines.clear();
    size_t begin = 0;
    // The text "a\n\nb\n" gives "a", an empty line and "b"; the final newline adds no further
    // line, because begin then equals the length.
    while (begin < text.length())
    {
        size_t end = text.find('\n', begin);
        if (end == wxString::npos)
            end = text.length();
        wxString line = text.Mid(begin, end - begin);
        // Dropping the carriage return makes files with Windows and Unix line ends give the same
        // lines.
        if (!line.empty() && line.Last() == '\r')
            line.RemoveLast();
        lines.Add(line);
        begin = end + 1;
    }
    return true;
}

// The word is stored in lower case because the lookups lower theirs too; the replacement keeps its
// case.
void wxTTSTransformer::AddPronunciation(const wxString& word, const wxString& replacement)
{
    m_words.Add(word.Lower());
    m_replacements.Add(replacement);
    m_indexNeedsUpdate = true;
    m_modified = true;
}

void wxTTSTransformer::InsertPronunciation(const wxString& word, const wxString& replacement, size_t index)
{
    // A position past the end appends: index 9 in a list of 3 becomes 3.
    if (index > m_words.size())
        index = m_words.size();
    m_words.Insert(word.Lower(), index);
    m_replacements.Insert(replacement, index);
    m_indexNeedsUpdate = true;
    m_modified = true;
}

// A word that is not listed changes nothing, not even the modified flag.
void wxTTSTransformer::RemovePronunciation(const wxString& word)
{
    const int index = m_words.Index(word.Lower(), true);
    if (index != wxNOT_FOUND)
        RemovePronunciation(size_t(index));
}

void wxTTSTransformer::SetReplacement(size_t index, const wxString& replacement)
{
    if (index >= m_replacements.GetCount())
        return;
    m_replacements[index] = replacement;
    m_indexNeedsUpdate = true;
    m_modified = true;
}

void wxTTSTransformer::RemovePronunciation(size_t index)
{
    if (index >= m_words.size())
        return;
    m_words.RemoveAt(index);
    m_replacements.RemoveAt(index);
    // The entries behind the removed one have moved down by one, so the positions in the map no
    // longer hold.
    m_indexNeedsUpdate = true;
    m_modified = true;
}

void wxTTSTransformer::Clear()
{
    m_words.clear();
    m_replacements.clear();
    m_index.clear();
    m_indexNeedsUpdate = true;
    m_modified = true;
}

// Expects a word already in lower case. Being const, it cannot rebuild a stale map and searches
// the array instead, which gives the position at the cost of a linear search.
int wxTTSTransformer::FindWord(const wxString& lowerWord) const
{
    if (m_indexNeedsUpdate)
        return m_words.Index(lowerWord, true);
    const auto found = m_index.find(lowerWord);
    return found == m_index.end() ? wxNOT_FOUND : int(found->second);
}

// An empty answer can mean no entry or an empty replacement; HasPronunciation tells the two apart.
wxString wxTTSTransformer::GetPronunciation(const wxString& word) const
{
    const int index = FindWord(word.Lower());
    return index == wxNOT_FOUND ? wxString() : m_replacements[size_t(index)];
}

bool wxTTSTransformer::HasPronunciation(const wxString& word) const
{
    return FindWord(word.Lower()) != wxNOT_FOUND;
}

// An entry whose word starts with an asterisk is a phrase: what follows the asterisk is looked for
// anywhere in the text, even inside words. The first match in list order wins, and an asterisk
// alone is passed over.
bool wxTTSTransformer::FindPhrase(const wxString& text, wxString& phrase, wxString& replacement) const
{
    for (size_t i = 0; i < m_words.size(); ++i)
    {
        if (!m_words[i].StartsWith("*"))
            continue;
        const wxString rest = m_words[i].Mid(1);
        if (!rest.empty() && text.Find(rest) != wxNOT_FOUND)
        {
            phrase = rest;
            replacement = m_replacements[i];
            return true;
        }
    }
    return false;
}

void wxTTSTransformer::UpdateIndex()
{
    if (!m_indexNeedsUpdate)
        return;
    m_index.clear();
    for (size_t i = 0; i < m_words.size(); ++i)
        m_index[m_words[i]] = i;
    m_indexNeedsUpdate = false;
}

// With "dr" listed as "doctor", "The Dr is in" has a word from 4 to 6; it is replaced and the scan
// goes on at 4 + 6 = 10. The result is filled even when nothing was replaced and the answer is
// false.
bool wxTTSTransformer::ApplyPronunciations(wxTextToSpeech*, const wxString& text, wxString& result) const
{
    wxString out = text;
    size_t pos = 0;
    int count = 0;
    while (pos < out.length())
    {
        while (pos < out.length() && !BelongsToWord(out, pos))
            ++pos;
        if (pos >= out.length())
            break;
        const size_t start = pos;
        while (pos < out.length() && BelongsToWord(out, pos))
            ++pos;
        const wxString word = out.Mid(start, pos - start);
        if (HasPronunciation(word))
        {
            const wxString replacement = GetPronunciation(word);
            out.replace(start, pos - start, replacement);
            // Going on behind the replacement keeps it from being looked up itself, so an entry
            // whose replacement contains its own word cannot loop forever.
            pos = start + replacement.length();
            ++count;
        }
    }
    result = out;
    return count > 0;
}

bool wxTTSTransformer::TransformFile(wxTextToSpeech* facade, const wxString& input, const wxString& output,
                                     int options)
{
    // This option drops the edits listed below but not the pronunciations. With an empty word list
    // the input is copied as it is, without any conversion.
    if (options & wxTTS_SPEAK_NO_TRANSFORM)
    {
        options &= ~(wxTTS_SPEAK_REMOVE_TITLE | wxTTS_SPEAK_SIMPLIFY_PUNCTUATION | wxTTS_SPEAK_REMOVE_XML_HEADER
                     | wxTTS_SPEAK_SPEECH_MARKERS);
        if (m_words.empty())
            return wxCopyFile(input, output, true);
    }
    wxArrayString lines;
    if (!wxTTSReadLines(input, lines))
        return false;
    bool changed = false;
    for (wxString& line : lines)
    {
        if (options & wxTTS_SPEAK_PRONUNCIATIONS)
        {
            wxString result;
            if (ApplyPronunciations(facade, line, result))
            {
                line = result;
                changed = true;
            }
        }
        // The whole line is emptied, with any text beside the tag, but it stays in the list, so
        // the number of lines does not change.
        if ((options & wxTTS_SPEAK_REMOVE_TITLE) && (line.Contains("<title>") || line.Contains("<TITLE>")))
        {
            line.clear();
            changed = true;
        }
        if ((options & wxTTS_SPEAK_REMOVE_XML_HEADER) && (line.Contains("<?xml") || line.Contains("<!DOCTYPE")))
        {
            line.clear();
            changed = true;
        }
        if ((options & wxTTS_SPEAK_SPEECH_MARKERS) && facade)
        {
            if (line.Contains("<!-- SPEECH START -->"))
            {
                line = facade->GetVoiceMarkup(true);
                changed = true;
            }
            else if (line.Contains("<!-- SPEECH END -->"))
            {
                line = facade->GetVoiceMarkup(false);
                changed = true;
            }
        }
        if (options & wxTTS_SPEAK_SIMPLIFY_PUNCTUATION)
        {
            // Replace returns how many characters it exchanged, so n tells whether the line
            // changed at all.
            size_t n = 0;
            n += line.Replace(wxUniChar(0x201C), "\"");
            n += line.Replace(wxUniChar(0x201D), "\"");
            n += line.Replace(wxUniChar(0x2013), "-");
            n += line.Replace(wxUniChar(0x2019), "'");
            n += line.Replace(wxUniChar(0x2026), ".");
            changed = changed || n > 0;
        }
    }
    const int conversions = wxTTS_SPEAK_HTML_INPUT | wxTTS_SPEAK_SAPI_OUTPUT | wxTTS_SPEAK_SSML_OUTPUT
                            | wxTTS_SPEAK_WRAP_SAPI | wxTTS_SPEAK_WRAP_SSML;
    // The conversion below reads the input itself, or the output once edited lines have been
    // written there.
    wxString source = input;
    if (changed)
    {
        wxFFileOutputStream file(output);
        if (!file.IsOk())
            return false;
        wxTextOutputStream text(file, wxEOL_NATIVE, wxConvUTF8);
        for (const wxString& line : lines)
            text << line << "\n";
        text.Flush();
        // Closing can fail when the last data cannot be written, so its result counts too.
        if (!file.Close())
            return false;
        source = output;
    }
    if (!(options & conversions))
        return changed ? true : wxCopyFile(input, output, true);

    // The source may be the output file itself, which cannot be read while it is being
    // overwritten, so the conversion writes elsewhere first.
    const wxString temporary = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/speech");
    if (temporary.empty())
        return false;
    bool converted = false;
    {
        // The streams end with this block, so the file is closed before it is renamed or removed.
        wxFFileOutputStream file(temporary);
        if (file.IsOk())
        {
            wxTextOutputStream text(file, wxEOL_NATIVE, wxConvUTF8);
            converted = ConvertFile(source, text, options);
            text.Flush();
            // Close stands first so that it runs even after a failed conversion.
            converted = file.Close() && converted;
        }
    }
    if (!converted)
    {
        wxRemoveFile(temporary);
        // Edited lines already written to the output still count as success; without them there is
        // no output to offer.
        return changed;
    }
    if (!wxRenameFile(temporary, output, true))
    {
        // If renaming fails, the contents are copied instead, and the temporary file is removed
        // whether or not that works.
        const bool copied = wxCopyFile(temporary, output, true);
        wxRemoveFile(temporary);
        return copied;
    }
    return true;
}

bool wxTTSTransformer::SavePronunciations(const wxString& fileName)
{
    wxFFileOutputStream file(fileName);
    if (!file.IsOk())
        return false;
    wxTextOutputStream text(file, wxEOL_NATIVE, wxConvUTF8);
    for (size_t i = 0; i < m_words.size(); ++i)
        text << m_words[i] << "," << m_replacements[i] << "\n";
    text.Flush();
    if (!file.Close())
        return false;
    // Reached only after the file was closed without error, so a failed save leaves the list
    // marked as modified.
    m_modified = false;
    return true;
}

// The old list is cleared before reading, so a file that cannot be read leaves it empty.
bool wxTTSTransformer::LoadPronunciations(const wxString& fileName)
{
    Clear();
    wxArrayString lines;
    if (!wxTTSReadLines(fileName, lines))
        return false;
    for (const wxString& line : lines)
    {
        // Only the first comma divides the line: "dr,doctor, please" gives "dr" and "doctor,
        // please". Lines without a comma, or with nothing on one side of it, are skipped.
        const int comma = line.Find(',');
        if (comma == wxNOT_FOUND)
            continue;
        const wxString word = line.Left(size_t(comma));
        const wxString replacement = line.Mid(size_t(comma) + 1);
        if (!word.empty() && !replacement.empty())
            AddPronunciation(word, replacement);
    }
    // Built once here, since each added entry marks the map stale.
    UpdateIndex();
    m_modified = true;
    return true;
}

// A false answer tells TransformFile that no conversion took place.
bool wxTTSTransformer::ConvertFile(const wxString& inputFileName, wxTextOutputStream& textStream, int options)
{
    if (options & (wxTTS_SPEAK_WRAP_SAPI | wxTTS_SPEAK_WRAP_SSML))
        return WrapText(inputFileName, textStream, options);
    return false;
}

bool wxTTSTransformer::WrapText(const wxString& inputFileName, wxTextOutputStream& textStream, int options)
{
    // SAPI wins if both wrap options are set. The same flag picks the opening and the closing tag,
    // so the two match.
    const bool sapi = (options & wxTTS_SPEAK_WRAP_SAPI) != 0;
    if (sapi)
        textStream << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<sapi>\n";
    else
        textStream << wxTTSGetSSMLHeader();
    wxArrayString lines;
    wxTTSReadLines(inputFileName, lines);
    // Plain text is the writer's own: escaped, it can never close the markup around it.
    for (const wxString& line : lines)
        textStream << wxTTSEscapeSSML(line) << "\n";
    textStream << (sapi ? "\n</sapi>\n" : "\n</speak>\n");
    return true;
}
