#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"

#include "richtextutils/templates/TemplateHelpers.h"

#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "foundation/TextConversions.h"

#include <wx/intl.h>

wxIMPLEMENT_CLASS(wxRichTextMultiPurposeFieldTemplate, wxRichTextSpecialObjectTemplate);

wxRichTextObject* wxRichTextMultiPurposeFieldTemplate::CreateObject(const wxRichTextSpecialObject& special,
                                                                    const wxRichTextAttr& attributes)
{
    return CreateFieldOfTemplate(GetName(), special, attributes);
}

bool wxRichTextMultiPurposeFieldTemplate::EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject&,
                                                         const wxRichTextRange&, wxRichTextObject*)
{
    return false;
}

bool wxRichTextMultiPurposeFieldTemplate::CanEditProperties(wxRichTextObject*) const
{
    return false;
}

bool wxRichTextMultiPurposeFieldTemplate::UsesCharacterStyle(wxRichTextObject*) const
{
    return true;
}

int wxRichTextMultiPurposeFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                        int) const
{
    return 0x109;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportHTML(const wxRichTextSpecialObject&,
                                                        wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportODT(const wxRichTextSpecialObject&,
                                                       wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportText(const wxRichTextSpecialObject&,
                                                        wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportSSML(const wxRichTextSpecialObject&,
                                                        wxRichTextObject*) const
{
    return true;
}

wxString wxRichTextMultiPurposeFieldTemplate::GetTextStart(const wxRichTextSpecialObject&,
                                                           wxRichTextObject* object, int)
{
    return object ? object->GetProperties().GetPropertyString("Field-Value") : wxString();
}

wxString wxRichTextMultiPurposeFieldTemplate::GetSSMLStart(const wxRichTextSpecialObject& special,
                                                           wxRichTextObject* object, int context,
                                                           wxRichTextParagraphLayoutBox*,
                                                           wxRichTextSSMLHandler*)
{
    wxString text = GetTextStart(special, object, context);
    EscapeXml(text);
    return text;
}

bool wxRichTextMultiPurposeFieldTemplate::GetBookmarks(const wxRichTextSpecialObject& special,
                                                       wxArrayString& bookmarks) const
{
    return AppendBookmarkProperty(special, bookmarks);
}

wxString wxRichTextMultiPurposeFieldTemplate::GetMenuLabel() const
{
    const wxString& label = GetDisplayName();
    if (label.empty())
        return _("&Field");
    return "&" + label.Left(1).Upper() + label.Mid(1);
}

wxColour wxRichTextMultiPurposeFieldTemplate::GetBackgroundColour() const
{
    return wxColour(198, 198, 255);
}

bool wxRichTextMultiPurposeFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString&,
                                                                     wxString&) const
{
    return false;
}

bool wxRichTextMultiPurposeFieldTemplate::GetFieldTypeNames(wxArrayString& names)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    for (size_t i = 0; registry && i < registry->GetCount(); ++i) {
        wxRichTextSpecialObjectTemplate* objectTemplate = registry->GetTemplate(i);
        if (objectTemplate && objectTemplate->IsKindOf(wxCLASSINFO(wxRichTextMultiPurposeFieldTemplate)))
            names.Add(objectTemplate->GetName());
    }
    return true;
}
