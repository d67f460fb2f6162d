#pragma once

// How HTML element objects look and what they say in the editor: the look the tag's description
// gives it, else the project's own object of that name; the label the user's display mode asks for.
// Installed once before the main frame opens; the field types' library owns it.

#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"

class qbRichTextFieldAttributeProvider : public wxRichTextFieldAttributeProvider
{
public:
    qbRichTextFieldAttributeProvider() = default;

    // Element objects only: the tag description's display attributes; for a tag without one, the
    // attributes of the project's object named by the tag, else those of the description of the
    // object's actual tag. Empty for anything else. True.
    bool GetFieldAttributes(wxRichTextAttr& attributes, wxRichTextField* field,
                            const wxRichTextProperties& properties, wxRichTextBuffer* buffer) override;
    // Element objects only: the tag and its described properties as the display mode says (name and
    // value: both; value: the properties alone; otherwise the tag). Empty for anything else.
    wxString GetFieldDisplayText(wxRichTextField* field, const wxRichTextProperties& properties) override;

private:
    wxDECLARE_DYNAMIC_CLASS(qbRichTextFieldAttributeProvider);
};
