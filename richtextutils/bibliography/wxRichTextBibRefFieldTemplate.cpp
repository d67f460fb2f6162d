/*
 * Presents a citation as a field in rich text: it registers the field type, renders the link for
 * HTML, gives access to the link's address and lays out the rows for editing. The template holds
 * no entry of its own. Whatever belongs to one citation is read from the object or special object
 * passed in, through the keys that wxRichTextBibRef writes, so those keys must stay in step with
 * the entry's code.
 */
#include "richtextutils/bibliography/wxRichTextBibRefFieldTemplate.h"

#include "foundation/StringHelpers.h"
#include "richtextutils/bibliography/wxRichTextBibRef.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>

wxIMPLEMENT_CLASS(wxRichTextBibRefFieldTemplate, wxRichTextMultiPurposeFieldTemplate);

wxRichTextBibRefFieldTemplate::wxRichTextBibRefFieldTemplate()
{
    SetName("bib-ref");
    SetDisplayName("Citation");
    // Attributes can be set only when the registration hands back a field type.
    if (wxRichTextFieldTypeSpecialObject* fieldType = RegisterSpecialObjectFieldType(this, "bib-ref", "bib-ref", wxNullBitmap))
        fieldType->SetAttributes(GetDefaultAttributes());
}

int wxRichTextBibRefFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*, int) const
{
    // The answer is constant; neither the object nor the formats asked for change it.
    return 9;
}

wxString wxRichTextBibRefFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                     wxRichTextObject* object, int, wxRichTextParagraphLayoutBox*,
                                                     wxRichTextHTMLAdvHandler* writer)
{
    wxRichTextBibRef entry;
    entry.ReadFromSpecialObject(special);
    wxString text = entry.GetCitation();
    // The ampersand must go first: done later, it would escape the entities made by the other
    // replacements again, turning &lt; into &amp;lt;.
    text.Replace("&", "&amp;");
    text.Replace(">", "&gt;");
    text.Replace("<", "&lt;");
    text.Replace("\"", "&quot;");
    // The style is a property of the object, not part of the entry, so without an object the link
    // has no class.
    const wxString style = object ? object->GetProperties().GetPropertyString("Citation style") : wxString();
    wxString html = "<a";
    if (!style.empty()) {
        // The writer's own naming is preferred when there is one; otherwise the style "Citation"
        // gives the class "C_citation".
        const wxString cssClass =
            writer ? writer->MakeCSSClassName(style, "C_") : "C_" + wxString(style).Lower();
        if (!cssClass.empty())
            html += " class=\"" + cssClass + "\"";
    }
    // The element is closed here as well, so the link and its text come back as one complete
    // piece.
    html += " href=\"" + entry.GetURL() + "\">" + text + "</a>";
    return html;
}

wxString wxRichTextBibRefFieldTemplate::GetODTStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                    wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    return wxString();
}

bool wxRichTextBibRefFieldTemplate::HasURL(wxRichTextObject*) const
{
    // This holds for a citation without an address too, so callers must be ready for an empty
    // GetURL.
    return true;
}

wxString wxRichTextBibRefFieldTemplate::GetURL(wxRichTextObject* object) const
{
    if (!object || GetOptions().GetBool("NoExpansion"))
        return wxString();
    // This is the citation's own address, as written by WriteToObjectProperties. The bibliographic
    // field of the same name is kept under "Field-URL", and SetURL does not touch it.
    return object->GetProperties().GetPropertyString("URL");
}

void wxRichTextBibRefFieldTemplate::SetURL(wxRichTextObject* object, const wxString& url)
{
    if (object)
        object->GetProperties().SetProperty("URL", url);
}

bool wxRichTextBibRefFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                               wxString& description) const
{
    displayName = _("Citation");
    description = _("Bibliographic citation");
    return true;
}

bool wxRichTextBibRefFieldTemplate::DefineProperties(tlProperties* objectProperties, const wxString& typeName,
                                                     tlProperties& properties, tlProperties*, int)
{
    // A throwaway entry supplies the names and their order, so the rows follow the default field
    // list without a second copy of it.
    wxRichTextBibRef entry;
    entry.InitialiseDefaultFields();
    const wxArrayString types =
        TokenizeTrimmed("article,book,booklet,conference,email,inbook,incollection,inproceedings,journal,manual,"
                        "mastersthesis,misc,phdthesis,proceedings,techreport,unpublished,www",
                        ",");
    const wxRichTextProperties& fields = entry.GetFields();
    for (size_t i = 0; i < fields.GetCount(); ++i) {
        const wxString name = fields[i].GetName();
        auto* row = new tlProperty(wxString(), wxVariant(wxString(), name),
                                   name == "Type" ? wxString("editablechoice") : wxString());
        // Only the label is translated. The row's name is the key of the field and must stay the
        // same in every language.
        row->SetLabel(wxGetTranslation(name));
        if (name == "Type")
            row->SetChoices(types);
        properties.SetProperty(row);
    }
    // The rows are complete before the object's properties are brought in; without an object they
    // keep their empty values.
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}
