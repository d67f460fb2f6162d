#pragma once

// How documents are, or were, brought into a project: where they come from, how one imported
// document is cut into book sections, the styles its paragraphs receive and what becomes of its own
// styles. One keyed-record group of the project properties; the project undo snapshot copies and
// compares it like the rest of the project data.

#include "project/qbFixedLayoutSettings.h"

#include <wx/stream.h>
#include <wx/string.h>

class qbImportSettings
{
public:
    enum
    {
        ImportFromFolder = 0,
        ImportFromFile = 1,
        ImportNothing = 2
    };
    enum
    {
        SplitByStyle = 0,
        SplitByText = 1,
        SplitAtPageBreaks = 2
    };

    qbImportSettings();

    // The choices of a fresh import; the folder, the file, the templates, the cover image and the
    // legacy page settings keep their values.
    void SetDefaults();
    // Every field but the legacy page settings, which belong to whoever holds this record.
    void Copy(const qbImportSettings& other);
    bool IsEqual(const qbImportSettings& other) const;
    bool operator==(const qbImportSettings& other) const { return IsEqual(other); }
    bool operator!=(const qbImportSettings& other) const { return !IsEqual(other); }

    // One keyed-record group; the legacy page settings are never written.
    bool Write(wxOutputStream& stream) const;
    // Takes every record it knows up to the end record, in any order, the last of a name winning;
    // a damaged or cut group keeps what was read before the damage. Always true.
    bool Read(wxInputStream& stream);

    // A style field's value meaning "no style".
    static wxString NoStyleName();
    static bool IsNoStyle(const wxString& name) { return name.empty() || name == NoStyleName() || name == "(none)"; }

    int m_importMethod;
    int m_splitMethod;
    wxString m_folder;
    wxString m_file;
    wxString m_projectTemplate;
    wxString m_splitStyle;
    wxString m_splitText;
    wxString m_styleSheetTemplate;
    wxString m_coverImageFile;
    wxString m_firstParagraphStyle;
    wxString m_subsequentParagraphStyle;
    wxString m_chapterHeadingStyle;
    bool m_discardEmptyParagraphs;
    bool m_discardOriginalStyles;
    bool m_overrideDefaultStyles;
    bool m_mergeStyleSheet;
    bool m_parseCSS;
    bool m_useOriginalCoverDesign;
    bool m_preserveDocumentHierarchy;
    // 0: tabs stay; n > 0: each tab becomes n no-break spaces.
    int m_tabsToSpaces;
    int m_quickConvertSplitMode;
    // The project's fixed-layout page settings as older project files kept them here; read only.
    qbFixedLayoutSettings m_legacyFixedLayoutSettings;
};
