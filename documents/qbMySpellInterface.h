#pragma once

// The program's one spelling engine: Hunspell with a few always-accepted tokens (ordinal endings and
// symbols that the plain-text split leaves as words), the current project's paragraph styles that are
// not checked, and the as-you-type marking pass over a live rich-text buffer.

#include "richtextutils/HunspellInterface.h"

#include <wx/richtext/richtextbuffer.h>

class qbProject;
class wxRichTextAdvancedFindPresetLibrary;
class wxStringMatch;

class qbMySpellInterface : public HunspellInterface
{
public:
    explicit qbMySpellInterface(wxSpellCheckUserInterface* ui = nullptr);

    // The dictionary and the personal list, the accepted tokens, then the current project's
    // "Spelling" list.
    bool IsWordKnown(const wxString& word) override;

    // The interactive check of a buffer and then of the content of its notes and other objects with
    // content: each misspelt word the engine cannot settle goes to the attached user interface, and
    // replacements are made in the buffer keeping the word's formatting. True when anything changed;
    // what was replaced before the user closed the check stays replaced.
    virtual bool CheckRichTextBuffer(wxRichTextParagraphLayoutBox* buffer);
    // The words of the buffer's own text boxes; `cancelled` tells whether the user closed the check.
    bool CheckBufferWords(wxRichTextParagraphLayoutBox* buffer, bool& cancelled);
    // Whether the last interactive check ended because the user closed it.
    bool WasCheckCancelled() const { return m_checkCancelled; }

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

    // The project's find-and-replace library of that name, or null; never made here.
    static wxRichTextAdvancedFindPresetLibrary* FindProjectWordList(qbProject* project, const wxString& name);
    static wxRichTextAdvancedFindPresetLibrary* FindSpellingWordList(qbProject* project);
    // As above, but a missing library is made (one undoable project change) unless the project is
    // read-only; null then.
    static wxRichTextAdvancedFindPresetLibrary* GetProjectWordList(qbProject* project, const wxString& name);
    static wxRichTextAdvancedFindPresetLibrary* GetSpellingWordList(qbProject* project);
    // Appends the word to the project's "Spelling" list, made when missing, as one undoable change;
    // false when the project cannot take it. A word already listed changes nothing.
    static bool AddToSpellingWordList(qbProject* project, const wxString& word, bool matchCase);

private:
    wxArrayString m_acceptedTokens;
    bool m_checkCancelled = false;
};
