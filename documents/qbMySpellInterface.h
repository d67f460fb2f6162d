#pragma once

// The program's one spelling engine: Hunspell with a few always-accepted tokens (ordinal endings and
// symbols that the plain-text split leaves as words), the current project's paragraph styles that are
// not checked, and the as-you-type marking pass over a live rich-text buffer.

#include "richtextutils/HunspellInterface.h"

#include <wx/richtext/richtextbuffer.h>

class qbProject;
class wxStringMatch;

class qbMySpellInterface : public HunspellInterface
{
public:
    explicit qbMySpellInterface(wxSpellCheckUserInterface* ui = nullptr);

    // The dictionary and the personal list, then the accepted tokens.
    bool IsWordKnown(const wxString& word) override;

    // Splits at spaces; each token is lower-cased and added once.
    void AddAcceptedTokens(const wxString& text);
    // The word lower-cased and cut before its first apostrophe.
    static wxString AcceptedTokenKey(const wxString& word);

    // The marking pass: marks the misspelt words of `range` ((-1, -1): the whole buffer; nested boxes
    // always whole) with "_spell-markup", leaving alone the word touching the caret in the focus
    // container, and reconciles the old marks. Without `checkWords` every mark goes (when `flag` is
    // set). `changed` gets the top-level paragraphs whose marks changed. Always true.
    bool UpdateSpellingMarks(wxRichTextParagraphLayoutBox* buffer, wxRichTextParagraphLayoutBox* focus,
                             long caret, bool checkWords, bool flag, const wxRichTextRange& range,
                             wxRichTextRange& changed);

    // The paragraph style patterns of the current project that are not checked (its
    // "ignore-styles-in-spellcheck"); none without a current project.
    static wxString CurrentIgnoredStyles();

private:
    wxArrayString m_acceptedTokens;
};
