/*
 * Keeps track of the identifiers already written to a document and picks which phoneme spellings
 * go into the output. Phonemes and alphabets arrive as two comma-separated lists, which are split,
 * paired by position and filtered against the accepted alphabets. Loading and saving through the
 * file handler interface both report failure.
 */
#include "richtextutils/wxRichTextHTMLAdvHandler.h"

#include <wx/tokenzr.h>

wxIMPLEMENT_CLASS(wxRichTextHTMLAdvHandler, wxRichTextFileHandler);

namespace {

wxArrayString SplitAtCommas(const wxString& text)
{
    wxArrayString items;
    if (text.empty())
        return items;
    // Empty items are kept so that positions in two lists stay paired: "a,,b" gives three items,
    // the middle one empty.
    wxStringTokenizer tokens(text, ",", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens())
        items.Add(tokens.GetNextToken().Trim(true).Trim(false));
    return items;
}

bool IsAccepted(const wxString& alphabet, const wxArrayString& accepted)
{
    if (accepted.IsEmpty())
        return true;
    for (const wxString& pattern : accepted) {
        if (alphabet == pattern || alphabet.Matches(pattern))
            return true;
    }
    return false;
}

} // namespace

wxRichTextHTMLAdvHandler::wxRichTextHTMLAdvHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextFileHandler(name, extension, type)
{
}

bool wxRichTextHTMLAdvHandler::AddWrittenId(const wxString& id)
{
    if (HasWrittenId(id))
        return false;
    m_writtenIds.Add(id);
    return true;
}

bool wxRichTextHTMLAdvHandler::ChoosePhonemes(const wxString& phonemes, const wxString& alphabets,
                                              wxArrayString& chosenPhonemes,
                                              wxArrayString& chosenAlphabets) const
{
    chosenPhonemes.Clear();
    chosenAlphabets.Clear();
    const wxArrayString phonemeList = SplitAtCommas(phonemes);
    const wxArrayString alphabetList = SplitAtCommas(alphabets);
    if (phonemeList.IsEmpty())
        return false;
    if (phonemeList.GetCount() == 1 && alphabetList.IsEmpty()) {
        chosenPhonemes.Add(phonemeList[0]);
        chosenAlphabets.Add(wxString());
        return true;
    }
    // Each phoneme needs an alphabet at its own index, so a shorter list rejects them all, while
    // surplus alphabets are ignored. Phonemes "a,b" with alphabets "ipa,x-sampa" and the accepted
    // pattern "ipa*" keep just the pair "a" and "ipa".
    if (alphabetList.GetCount() < phonemeList.GetCount())
        return false;
    const wxArrayString accepted = SplitAtCommas(m_phonemeAlphabets);
    for (size_t i = 0; i < phonemeList.GetCount(); ++i) {
        if (IsAccepted(alphabetList[i], accepted)) {
            chosenPhonemes.Add(phonemeList[i]);
            chosenAlphabets.Add(alphabetList[i]);
        }
    }
    return !chosenPhonemes.IsEmpty();
}

bool wxRichTextHTMLAdvHandler::DoLoadFile(wxRichTextBuffer*, wxInputStream&)
{
    return false;
}

bool wxRichTextHTMLAdvHandler::DoSaveFile(wxRichTextBuffer*, wxOutputStream&)
{
    return false;
}
