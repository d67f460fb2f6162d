#pragma once

// What the style properties dialog edits of a style or a style sheet: its name, a description, an
// optional custom CSS definition used instead of the generated one in XHTML-based output, the style
// (or sheet) to start from and, for sheets, the default formatting. The caller fills one, the dialog
// works on its own copy, and after OK the caller reads the results from the dialog's copy.
//
// Stored, a description with custom CSS is the user's text, "|" and the CSS text.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>

class wxRichTextStyleDefinition;
class wxRichTextStyleSheet;

class qbStylePropertiesData : public wxObject
{
public:
    qbStylePropertiesData() { Init(); }
    qbStylePropertiesData(const qbStylePropertiesData& other) : wxObject() { Copy(other); }
    qbStylePropertiesData& operator=(const qbStylePropertiesData& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    // The default labels, an empty name and description, and every flag off.
    void Init();
    // Everything but the copy-from result, which belongs to one showing of the dialog.
    void Copy(const qbStylePropertiesData& other);
    // The name, description and CSS of a style of the sheet: a description holding "|" is split at
    // the first one into the user's text and custom CSS in use; otherwise the CSS shown is the rule
    // the HTML writer makes of the style, not in use. Always true.
    bool LoadFromStyle(const wxRichTextStyleDefinition& definition, wxRichTextStyleSheet* sheet);
    // A stored description split as above; without "|" it is all the user's text and no CSS is in
    // use. True when it held custom CSS.
    bool SplitDescription(const wxString& stored);

    wxString m_nameLabel;
    wxString m_name;
    wxString m_descriptionLabel;
    wxString m_description;
    wxString m_copyFromLabel;
    // The first entry stands for no starting point; an empty list hides the row.
    wxArrayString m_copyFromChoices;
    // Empty when the first entry was chosen.
    wxString m_copyFrom;
    wxRichTextAttr m_defaultFormatting;
    wxString m_customCss;
    bool m_useCustomCss = false;
    // A sheet rather than a style: two texts of the dialog speak of sheets.
    bool m_styleSheetMode = false;
    bool m_showDefaultFormatting = false;

private:
    wxDECLARE_DYNAMIC_CLASS(qbStylePropertiesData);
};
