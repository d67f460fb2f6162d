/*
 * Checks spelling with the Hunspell library and keeps the user's own words in a text file beside
 * it. Option values set the two dictionary paths. Starting the engine first vets both files, then
 * builds the checker on which word tests, suggestions and the text check depend. A word counts as
 * known when the library or the personal list accepts it. The text check cuts its input at
 * delimiters, passes each word through those tests and puts replacements into a copy. Until a
 * start has succeeded no word is known, no suggestions come and the text check answers with an
 * empty string.
 */
#include "richtextutils/HunspellInterface.h"

#include <hunspell.hxx>

#include <wx/config.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/textfile.h>
#include <wx/translation.h>

#include <algorithm>
#include <string>

namespace {

// The default of a dictionary option: the working folder and the file name.
wxString InWorkingFolder(const wxString& name)
{
    return wxGetCwd() + wxFILE_SEP_PATH + name;
}

wxString FullPath(const wxString& name)
{
    // Relative names are resolved against the working folder at each call, so a load and a later
    // save reach the same file only while that folder stays the same. An absolute name keeps its
    // folder.
    wxFileName file(name);
    file.MakeAbsolute();
    return file.GetFullPath();
}

// The word in the dictionary's encoding; empty when it cannot be represented there.
bool ToDictionary(const wxString& word, const wxString& encoding, std::string& converted)
{
    wxCSConv conv(encoding);
    const wxCharBuffer buffer = word.mb_str(conv);
    // A word that fails to convert gives a null or an empty buffer, and both count as failure. An
    // empty word is allowed to give an empty result.
    if (!buffer.data() || (buffer.length() == 0 && !word.empty()))
        return false;
    converted.assign(buffer.data(), buffer.length());
    return true;
}

} // namespace

bool PersonalWordList::LoadWordList()
{
    const wxString path = FullPath(m_fileName);
    if (!wxFileName::FileExists(path))
        return false;
    wxFile file(path);
    if (!file.IsOpened()) {
        wxLogError(_("Unable to open personal dictionary file"));
        return false;
    }
    const wxFileOffset length = file.Length();
    // A negative length means the size could not be found out. It is tested before the cast, which
    // would turn it into a huge unsigned number.
    if (length < 0 || static_cast<wxULongLong_t>(length) > kMaxFileBytes) {
        m_fileProtected = true;
        m_loadProblem = wxString::Format(_("Sorry, the personal dictionary %s is larger than %d MB and was not "
                                           "read. Spelling goes on without it; the file is left as it is, and "
                                           "words added in this run are not saved."),
                                         path, static_cast<int>(kMaxFileBytes / (1024 * 1024)));
        return false;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    // An empty file skips the read and goes on to load as an empty list, which is a success.
    if (length > 0 && file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        wxLogError(_("Unable to open personal dictionary file"));
        return false;
    }
    wxString text;
    const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                             (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    // The converter picks the byte order from the mark itself, so the mark stays in the bytes
    // handed to it.
    if (utf16) {
        wxConvAuto conv;
        text = wxString(bytes.data(), conv, bytes.size());
    } else {
        // The comparison clamps to the bytes there are, so files shorter than three bytes are fine
        // here.
        size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        text = wxString::FromUTF8(bytes.data() + start, bytes.size() - start);
    }
    // A failed conversion yields an empty text, so empty text from a file with bytes means
    // unreadable content. A file holding just the UTF-8 mark is empty legitimately and is let
    // through.
    if (text.empty() && !bytes.empty() && bytes != "\xEF\xBB\xBF") {
        m_fileProtected = true;
        m_loadProblem = wxString::Format(_("Sorry, the personal dictionary %s is not UTF-8 text and was not "
                                           "read. Spelling goes on without it; the file is left as it is, and "
                                           "words added in this run are not saved."),
                                         path);
        return false;
    }
    // The old words go only now, after the last refusal, which is what keeps the list unchanged on
    // failure.
    m_words.Clear();
    wxString line;
    // Ends the current line: blanks at both ends go, and empty lines and a lone ";" are dropped.
    // Because of that, the empty line seen between CR and LF adds nothing.
    const auto take = [&] {
        line.Trim(true).Trim(false);
        if (!line.empty() && line != wxS(";"))
            m_words.Add(line);
        line.clear();
    };
    for (wxUniChar c : text) {
        if (c == wxS('\n') || c == wxS('\r'))
            take();
        else
            line += c;
    }
    // The last line may have no line end, so it is taken here.
    take();
    return true;
}

bool PersonalWordList::SaveWordList()
{
    if (m_fileProtected)
        return false;
    const wxString path = FullPath(m_fileName);
    // wxTextFile::Create fails on a file that exists, so the old one has to go first.
    if (wxFileName::FileExists(path))
        wxRemoveFile(path);
    wxTextFile file;
    if (!file.Create(path)) {
        wxLogError(_("Unable to open personal dictionary file"));
        return false;
    }
    for (const wxString& word : m_words)
        file.AddLine(word, wxTextFileType_Dos);
    const bool written = file.Write(wxTextFileType_Dos, wxConvUTF8);
    file.Close();
    return written;
}

void PersonalWordList::AddWord(const wxString& word)
{
    // Duplicates are kept: a word added twice is listed twice, and one removal leaves it still
    // accepted.
    m_words.Add(word);
    m_words.Sort();
}

void PersonalWordList::RemoveWord(const wxString& word)
{
    const int index = m_words.Index(word);
    if (index != wxNOT_FOUND)
        m_words.RemoveAt(index);
}

HunspellInterface::HunspellInterface(wxSpellCheckUserInterface* ui)
{
    m_userInterface = ui;
    if (ui)
        ui->SetEngine(this);
}

// The destructor is defined here because the header only forward-declares Hunspell, and the owning
// pointer needs the complete type to delete it.
HunspellInterface::~HunspellInterface()
{
    if (m_personalWordsModified)
        m_personalWords.SaveWordList();
    m_checker.reset();
}

wxString HunspellInterface::CheckDictionaryFiles(const wxString& affixPath, const wxString& dictionaryPath,
                                                 bool affixRequired)
{
    // The library trusts its files: the word count on the first line sizes its table, and a huge or
    // binary affix file is parsed whole.
    const wxULongLong_t maxDictionary = 256ULL * 1024 * 1024;
    const wxULongLong_t maxAffix = 64ULL * 1024 * 1024;
    if (!wxFileName::FileExists(dictionaryPath))
        return wxString::Format(_("Sorry, the spelling dictionary %s could not be found."), dictionaryPath);
    const bool hasAffix = wxFileName::FileExists(affixPath);
    if (!hasAffix && affixRequired)
        return wxString::Format(_("Sorry, the spelling dictionary %s cannot be used: its affix file %s is "
                                  "missing."),
                                dictionaryPath, affixPath);
    wxFile dictionary(dictionaryPath);
    wxFile affix;
    if (!dictionary.IsOpened() || (hasAffix && !affix.Open(affixPath)))
        return wxString::Format(_("Sorry, the spelling dictionary %s could not be read."), dictionaryPath);
    const wxFileOffset dictionarySize = dictionary.Length();
    const wxFileOffset affixSize = hasAffix ? affix.Length() : 0;
    if (dictionarySize < 0 || static_cast<wxULongLong_t>(dictionarySize) > maxDictionary ||
        affixSize < 0 || static_cast<wxULongLong_t>(affixSize) > maxAffix)
        return wxString::Format(_("Sorry, the spelling dictionary %s cannot be used: its files are too large."),
                                dictionaryPath);

    char head[64] = {};
    const ssize_t read = dictionary.Read(head, sizeof(head) - 1);
    // A UTF-8 mark and blanks before the count are skipped. A failed read gives a negative number,
    // which the clamp to zero turns into "no digits" and so into a refusal below.
    size_t at = read >= 3 && std::string(head, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < static_cast<size_t>(std::max<ssize_t>(read, 0)) && (head[at] == ' ' || head[at] == '\t'))
        ++at;
    // Reading stops at twelve digits, which are refused, so the sum cannot overflow 64 bits. For a
    // dictionary of 100 bytes the limit below is 100 / 2 + 1, so a count of 51 passes and 52 does
    // not.
    wxULongLong_t count = 0;
    size_t digits = 0;
    for (; at < static_cast<size_t>(std::max<ssize_t>(read, 0)) && head[at] >= '0' && head[at] <= '9' &&
           digits < 12;
         ++at, ++digits)
        count = count * 10 + static_cast<wxULongLong_t>(head[at] - '0');
    // Every word takes at least a character and a line end.
    if (digits == 0 || digits >= 12 || count > static_cast<wxULongLong_t>(dictionarySize) / 2 + 1)
        return wxString::Format(_("Sorry, the spelling dictionary %s cannot be used: its first line does not "
                                  "give a word count the file can hold."),
                                dictionaryPath);

    std::string affixText(static_cast<size_t>(affixSize), '\0');
    if (affixSize > 0 && affix.Read(affixText.data(), affixText.size()) != static_cast<ssize_t>(affixText.size()))
        return wxString::Format(_("Sorry, the spelling dictionary %s could not be read."), dictionaryPath);
    // A zero byte does not occur in the 8-bit or UTF-8 text expected here, so one is enough to
    // call the file binary.
    if (affixText.find('\0') != std::string::npos)
        return wxString::Format(_("Sorry, the spelling dictionary %s cannot be used: its affix file %s is not "
                                  "text."),
                                dictionaryPath, affixPath);
    return wxString();
}

bool HunspellInterface::StartEngine()
{
    // The old checker goes before the files are looked at, so a refused start leaves no engine
    // running on the previous dictionary.
    StopEngine();
    m_startProblem = CheckDictionaryFiles(m_affixPath, m_dictionaryPath);
    if (!m_startProblem.empty())
        return false;
    const wxCharBuffer affix = m_affixPath.mb_str(*wxConvCurrent);
    const wxCharBuffer dictionary = m_dictionaryPath.mb_str(*wxConvCurrent);
    // A path that cannot be converted also ends the start, but with no problem text. An empty
    // GetStartProblem therefore does not prove that the engine runs.
    if (!affix.data() || !dictionary.data())
        return false;
    m_checker = std::make_unique<Hunspell>(affix.data(), dictionary.data());
    return m_checker != nullptr;
}

bool HunspellInterface::StopEngine()
{
    m_checker.reset();
    return true;
}

void HunspellInterface::EndOptionBatch()
{
    if (!m_batch)
        return;
    // Does nothing unless a batch is open. The engine is then started once with both final paths,
    // and a refusal is seen through GetStartProblem or IsEngineReady, as nothing is returned.
    m_batch = false;
    StopEngine();
    StartEngine();
}

bool HunspellInterface::ApplyOption(SpellCheckOption& option)
{
    wxString* path = nullptr;
    if (option.GetName() == wxS("affix-file"))
        path = &m_affixPath;
    else if (option.GetName() == wxS("dict-file"))
        path = &m_dictionaryPath;
    else
        return false;
    const wxString value = option.GetValueText();
    // An unchanged path does not restart the engine, so true here does not say that one is
    // running.
    if (value == *path)
        return true;
    *path = value;
    // In a batch the path is only stored. Otherwise changing both files would start the engine in
    // between with the new affix file and the old dictionary.
    if (IsOptionBatchOpen())
        return true;
    return StartEngine();
}

bool HunspellInterface::LoadOptionSettings()
{
    const wxString affixDefault = InWorkingFolder(wxS("en_US.aff"));
    const wxString dictionaryDefault = InWorkingFolder(wxS("en_US.dic"));
    wxString affix = affixDefault;
    wxString dictionary = dictionaryDefault;
    if (wxConfigBase* config = wxConfigBase::Get()) {
        // The option names serve as config keys here and are compared literally in ApplyOption, so
        // they must agree in both places.
        const wxString group = wxS("/wxSpellChecker-") + GetEngineName() + wxS("/");
        affix = config->Read(group + wxS("affix-file"), affixDefault);
        dictionary = config->Read(group + wxS("dict-file"), dictionaryDefault);
    }
    // Each stored path falls back on its own when its file is gone. The defaults are not tested
    // here; StartEngine reports them if they are missing.
    if (!wxFileName::FileExists(affix))
        affix = affixDefault;
    if (!wxFileName::FileExists(dictionary))
        dictionary = dictionaryDefault;
    RegisterOption(SpellCheckOption(wxS("affix-file"), wxS("Affix File"), affix, SpellCheckOption::KindFile));
    RegisterOption(
        SpellCheckOption(wxS("dict-file"), wxS("Dictionary File"), dictionary, SpellCheckOption::KindFile));
    return true;
}

wxString HunspellInterface::DictionaryEncoding() const
{
    // The conditional yields a temporary string in both cases, and binding it to the reference
    // keeps it alive to the end of the function.
    const std::string& encoding = m_checker ? m_checker->get_dict_encoding() : std::string();
    return encoding.empty() ? wxString(wxS("ISO-8859-1")) : wxString::FromUTF8(encoding);
}

bool HunspellInterface::IsWordKnown(const wxString& word)
{
    if (!m_checker)
        return false;
    std::string converted;
    if (!ToDictionary(word, DictionaryEncoding(), converted))
        return false;
    if (m_checker->spell(converted))
        return true;
    // The personal list is compared with the word as given, case included, not with its converted
    // form.
    return m_personalWords.ContainsWord(word);
}

wxArrayString HunspellInterface::SuggestWords(const wxString& word)
{
    wxArrayString suggestions;
    std::string converted;
    if (!m_checker || !ToDictionary(word, DictionaryEncoding(), converted))
        return suggestions;
    wxCSConv conv(DictionaryEncoding());
    for (const std::string& suggestion : m_checker->suggest(converted)) {
        wxString text(suggestion.c_str(), conv);
        // One closing full stop or hyphen is cut off. CheckText relies on this: the full stop is a
        // delimiter, so it looks up "etc", and a suggestion "etc." then matches it.
        if (!text.empty() && (text.Last() == wxS('.') || text.Last() == wxS('-')))
            text.RemoveLast();
        suggestions.Add(text);
    }
    return suggestions;
}

bool HunspellInterface::AddPersonalWord(const wxString& word)
{
    m_personalWords.AddWord(word);
    // The list is written at once, and the flag makes the destructor write it again. The result is
    // true whatever the save answers.
    m_personalWords.SaveWordList();
    m_personalWordsModified = true;
    return true;
}

bool HunspellInterface::RemovePersonalWord(const wxString& word)
{
    m_personalWords.RemoveWord(word);
    m_personalWords.SaveWordList();
    m_personalWordsModified = true;
    return true;
}

bool HunspellInterface::ClearPersonalWords()
{
    m_personalWords.ClearWords();
    m_personalWords.SaveWordList();
    m_personalWordsModified = true;
    return true;
}

bool HunspellInterface::IsApostrophe(wxUniChar character)
{
    return character == wxUniChar(0x27) || character == wxUniChar(0x2018) || character == wxUniChar(0x2019);
}

bool HunspellInterface::IsWordDelimiter(wxUniChar character)
{
    // Asked for every character of a book's spelling check: the ASCII delimiters as a table.
    static const struct AsciiDelimiters
    {
        AsciiDelimiters()
        {
            // Digits and the hyphen are in the table, so "abc12def" gives the words "abc" and
            // "def", and "well-known" is checked as two words.
            for (const char* c = " \t\r\n0123456789.,?!@#$%^&*()-=_+[]{}\\|;:\"<>/~"; *c; ++c)
                table[static_cast<unsigned char>(*c)] = true;
        }
        bool table[128] = {};
    } kAscii;
    // The ASCII test keeps the index below the table's 128 entries.
    if (character.IsAscii())
        return kAscii.table[character.GetValue()];
    // Beyond ASCII these are the no-break space, quotation marks, dashes and the ellipsis. U+2018
    // and U+2019 are left out because they serve as apostrophes inside words.
    switch (static_cast<wxUint32>(character.GetValue())) {
    case 0x00A0:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201A:
    case 0x00AB:
    case 0x00BB:
    case 0x2039:
    case 0x203A:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2053:
    case 0x2026:
        return true;
    default:
        return false;
    }
}

wxString HunspellInterface::CheckText(const wxString& text)
{
    if (!m_checker)
        return wxString();
    // The added space ends the last word like any other; it is cut off again on return.
    wxString work = text + wxS(" ");
    long shift = 0;
    size_t tokenStart = 0;
    for (size_t i = 0; i < text.length() + 1; ++i) {
        // Positions are of the input plus its appended space; `work` moves by the shift.
        const wxUniChar character = i < text.length() ? text[i] : wxUniChar(' ');
        if (!IsWordDelimiter(character))
            continue;
        wxString token = text.Mid(tokenStart, i - tokenStart);
        // Words are cut from the untouched input, and the shift turns their place into one in the
        // changed copy. With "wrld is" and the replacement "world" the shift becomes 1, so "is",
        // at 5 in the input, is found at 6.
        long start = shift + static_cast<long>(tokenStart);
        tokenStart = i + 1;
        // Each apostrophe cut from the front moves the start along, so a replacement leaves the
        // apostrophe in place. Cutting at the end needs no such step.
        while (!token.empty() && IsApostrophe(token[0])) {
            token.Remove(0, 1);
            ++start;
        }
        while (!token.empty() && IsApostrophe(token.Last()))
            token.RemoveLast();
        // Neighbouring delimiters give empty words, which end here.
        if (token.empty() || IsWordKnown(token) || IsAlwaysIgnored(token))
            continue;
        // A word that is among its own suggestions is accepted without asking.
        if (SuggestWords(token).Index(token) != wxNOT_FOUND)
            continue;
        wxString replacement;
        wxSpellCheckReplaceMap::const_iterator always = m_alwaysReplace.find(token);
        if (always != m_alwaysReplace.end()) {
            replacement = always->second;
        } else {
            SetMisspellingContext(work, static_cast<int>(start), static_cast<int>(token.length()));
            const int action = AskUserForCorrection(token);
            // Closing ends the check but keeps the replacements made so far.
            if (action == wxSpellCheckUserInterface::ActionClose)
                break;
            if (action != wxSpellCheckUserInterface::ActionReplace)
                continue;
            replacement = m_userInterface ? m_userInterface->GetReplacement() : token;
        }
        work.replace(static_cast<size_t>(start), token.length(), replacement);
        shift += static_cast<long>(replacement.length()) - static_cast<long>(token.length());
    }
    return work.Left(work.length() - 1);
}
