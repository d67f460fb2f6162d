#pragma once

// The project's accessibility settings: the extra markup book generation adds for accessible
// Epub 3 and DAISY books (captions, sections and headings from paragraph styles, inline elements
// from character styles, phrase tags, speech synchronisation) and the pronunciation lexicons
// shipped inside the book.

#include "formats/wxRichTextHTMLStyleMappingItem.h"

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// A pronunciation lexicon of the book: an existing file (type 0), or one built from a project and
// a global string table (any other type).
class qbEpubLexicon : public wxObject
{
public:
    qbEpubLexicon() = default;
    qbEpubLexicon(const qbEpubLexicon& other) = default;
    qbEpubLexicon& operator=(const qbEpubLexicon& other) = default;

    void Copy(const qbEpubLexicon& other) { *this = other; }
    bool operator==(const qbEpubLexicon& other) const;
    bool operator!=(const qbEpubLexicon& other) const { return !(*this == other); }

    int m_type = 0;
    wxString m_fileName;
    wxString m_projectStringTable = "(none)";
    wxString m_globalStringTable = "(none)";
    wxString m_language;
    wxString m_alphabet;
};

using qbEpubLexiconArray = std::vector<std::unique_ptr<qbEpubLexicon>>;

class qbAccessibilitySettings
{
public:
    // Starts with the default style mappings, as a new project does.
    qbAccessibilitySettings();
    qbAccessibilitySettings(const qbAccessibilitySettings& other);
    qbAccessibilitySettings& operator=(const qbAccessibilitySettings& other);

    // Copies every field; the mappings' cached matchers are not copied.
    void Copy(const qbAccessibilitySettings& other);
    bool IsEqual(const qbAccessibilitySettings& other) const;
    bool operator==(const qbAccessibilitySettings& other) const { return IsEqual(other); }
    bool operator!=(const qbAccessibilitySettings& other) const { return !IsEqual(other); }

    // Deletes every mapping and installs the default table.
    void ResetStyleMappings();
    // The first mapping of the kind whose patterns cover the style name; null when none does.
    wxRichTextHTMLStyleMappingItem* FindStyleMapping(const wxString& styleName, int kind);
    // Makes edited patterns take effect.
    void ClearMappingMatchers();

    // The file name a lexicon has in the book: generated lexicons are numbered from 1 with their
    // language ("lexicon2-en-GB.pls"), existing ones keep their file name. Empty for an index
    // out of range.
    wxString GetLexiconFileName(size_t index) const;

    // The header group, one group per mapping and one per lexicon.
    bool Write(wxOutputStream& stream) const;
    // Reads the groups Write writes (and the older key names) over this record. False when the
    // data is cut short or damaged, and then nothing is changed.
    bool Read(wxInputStream& stream);

    bool m_useCaptions;
    bool m_useDescriptionAsCaptionDetails;
    bool m_captionAvoidPageBreaks;
    bool m_generateSections;
    bool m_generatePhraseTags;
    // Style-name patterns separated by "|".
    wxString m_captionStylesAfter;
    wxString m_captionStylesBefore;
    // A character style name, or "(none)".
    wxString m_narrationHighlightCharacterStyle;
    wxRichTextHTMLStyleMappingItemArray m_styleMappings;
    qbEpubLexiconArray m_lexicons;
    bool m_generateSmilForTts;
};
