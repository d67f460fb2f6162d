/*
 * Puts named link targets into rich text as special objects, lets the user edit them and writes
 * them out for the export formats. The name lives inside the link text of the URL property and is
 * parsed out again whenever a method needs it; the label is a derived copy. New objects come from
 * the two free functions at the end, which look the template up in a registry, or from
 * EditProperties when its object is new. HTML and SSML share one identifier rule, while ODT writes
 * the stored name.
 */
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"

#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextBookmarkDialog.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "formats/wxRichTextODTHandler.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

namespace {

const wxString kTemplateName = "bookmark";
const wxString kURL = "URL";
const wxString kUnknownBookmark = "unknown_bookmark";
const int kExportFlags = 9;

// The name as the written identifier: never empty, always a safe XML name.
wxString MakeIdentifier(const wxRichTextSpecialObject& special)
{
    // Objects without a name share one fallback, so a writer that has already recorded it leaves
    // out the later ones.
    wxString name = wxRichTextBookmarkObjectTemplate::GetBookmarkName(special);
    if (name.empty())
        name = kUnknownBookmark;
    MakeXMLSafeName(name);
    return name;
}

wxRichTextSpecialObjectTemplate* FindBookmarkTemplate(wxRichTextSpecialObjectTemplates* registry)
{
    return registry ? registry->FindTemplate(kTemplateName) : nullptr;
}

// Initialises the object, ties it to the template and fails if the result is not valid. The name
// goes into the link unescaped: "intro" is stored as "bookmark:intro".
bool MakeBookmark(wxRichTextSpecialObjectTemplate* objectTemplate, const wxString& name,
                  wxRichTextSpecialObject& special)
{
    special.Init();
    special.SetTemplate(objectTemplate);
    special.InitFromTemplate(objectTemplate);
    if (!special.IsValid())
        return false;
    special.SetProperty(kURL, "bookmark:" + name);
    return true;
}

} // namespace

// The name and bitmap have to be set before the last call, which reads both back to register the
// field type.
wxRichTextBookmarkObjectTemplate::wxRichTextBookmarkObjectTemplate()
{
    SetBitmap(MakeIcon());
    AddProperty(kURL, wxString(), _("The bookmark."));
    SetName(kTemplateName);
    SetDisplayName("Bookmark object");
    SetDescription(_("A bookmark that spans no content."));
    RegisterSpecialObjectFieldType(this, GetName(), _("bookmark"), GetBitmap());
}

// Draws the icon in code: each pixel starts out transparent, and put makes the painted ones
// opaque. InitAlpha has to come first, since SetAlpha needs an alpha channel.
wxBitmap wxRichTextBookmarkObjectTemplate::MakeIcon()
{
    const unsigned char outline[3] = {0x00, 0x00, 0x63};
    const unsigned char fill[3] = {0xBD, 0xBD, 0xFF};
    wxImage image(16, 16);
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
    auto put = [&image](int x, int y, const unsigned char* colour) {
        image.SetRGB(x, y, colour[0], colour[1], colour[2]);
        image.SetAlpha(x, y, wxIMAGE_ALPHA_OPAQUE);
    };
    // A frame from (2,1) to (13,14) with its corners cut, filled, with a darker block in the middle.
    const int left = 2, top = 1, right = 13, bottom = 14;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const bool corner = (x == left || x == right) && (y == top || y == bottom);
            if (corner)
                continue;
            // The last part of the test darkens the pixel diagonally inside each cut corner: (3,2)
            // joins (3,1) and (2,2) around the missing (2,1), so the outline stays closed.
            const bool edge = x == left || x == right || y == top || y == bottom ||
                              ((x == left + 1 || x == right - 1) && (y == top + 1 || y == bottom - 1));
            const bool block = x >= 5 && x <= 10 && y >= 5 && y <= 10;
            put(x, y, edge || block ? outline : fill);
        }
    }
    return wxBitmap(image);
}

wxString wxRichTextBookmarkObjectTemplate::GetBookmarkName(const wxRichTextSpecialObject& special)
{
    wxRichTextLinkSpec link;
    link.Parse(special.GetProperty(kURL));
    return link.GetBookmark();
}

// Returns true once a change or removal was handed to the control, and the insertion's own result
// for a new object; cancelling gives false.
bool wxRichTextBookmarkObjectTemplate::EditProperties(wxRichTextCtrl* control,
                                                      wxRichTextSpecialObject& special,
                                                      const wxRichTextRange& range, wxRichTextObject*)
{
    if (!special.IsValid())
        return false;
    wxRichTextLinkSpec link;
    link.Parse(special.GetProperty(kURL));

    wxWindow* parent = control ? wxGetTopLevelParent(control) : nullptr;
    wxRichTextBookmarkDialog dialog(parent, wxRichTextBookmarkDialog::ID_BOOKMARK_DIALOG, _("Edit Bookmark"),
                                    wxDefaultPosition, wxSize(267, 185),
                                    wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    dialog.SetBookmarkText(link.GetBookmark());
    const int result = dialog.ShowModal();
    // The test comes after the dialog, so the name of a bookmark in a read-only control can still
    // be looked at, but neither OK nor removal has an effect.
    if (control && !control->IsEditable())
        return false;

    if (result == wxID_OK) {
        link.SetBookmarkFromURL(dialog.GetBookmarkText());
        wxRichTextSpecialObject edited(special);
        edited.SetProperty(kURL, link.Format());
        // The label is brought up to date before WriteToProperties copies the properties, so that
        // name and label reach the control in the same step.
        UpdateLabel(edited);
        if (edited.IsNew())
            return InsertIntoControl(control, range, edited);
        if (!control)
            return false;
        // An object already in the text is changed through the control, which is what makes the
        // change undoable. For a range of 5 to 5 the call below gets 5 to 6.
        wxRichTextProperties properties;
        edited.WriteToProperties(properties);
        // The control takes the end one past the object: with the object's own range it misses an
        // object at the start of a paragraph and spills onto the text after one elsewhere.
        control->SetProperties(wxRichTextRange(range.GetStart(), range.GetEnd() + 1), properties,
                               wxRICHTEXT_SETPROPERTIES_WITH_UNDO | wxRICHTEXT_SETPROPERTIES_CHARACTERS_ONLY);
        return true;
    }
    if (result == wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK) {
        if (!control)
            return false;
        // The control's Remove takes an end one past the last position; an object's range ends on it.
        control->Remove(range.GetStart(), range.GetEnd() + 1);
        return true;
    }
    return false;
}

int wxRichTextBookmarkObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                     int) const
{
    return kExportFlags;
}

bool wxRichTextBookmarkObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextBookmarkObjectTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextBookmarkObjectTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextBookmarkObjectTemplate::CanExportSSML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

wxString wxRichTextBookmarkObjectTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                        wxRichTextObject*, int context,
                                                        wxRichTextParagraphLayoutBox*,
                                                        wxRichTextHTMLAdvHandler* writer)
{
    // The identifier needs no escaping because MakeIdentifier has made it a safe XML name.
    // AddWrittenId records the name as well as testing it, so it is called once per anchor;
    // without a writer there is no duplicate check.
    const wxString name = MakeIdentifier(special);
    if (writer && !writer->AddWrittenId(name))
        return wxString();
    // Contexts 1 and 3 have the lowest bit set and give an id; 0 and 2 give a name.
    if (context & 1)
        return "<a id=\"" + name + "\"></a>";
    return "<a name=\"" + name + "\"></a>";
}

wxString wxRichTextBookmarkObjectTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                       wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                       wxRichTextODTHandler* writer)
{
    // Takes the name as stored, not the identifier used for HTML, so characters such as & have to
    // be escaped when the tag is built.
    const wxString name = GetBookmarkName(special);
    if (writer && !writer->AddBookmarkName(name))
        return wxString();
    return "<text:bookmark text:name=\"" + EscapeXmlAttribute(name) + "\"/>";
}

wxString wxRichTextBookmarkObjectTemplate::GetSSMLStart(const wxRichTextSpecialObject& special,
                                                        wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                        wxRichTextSSMLHandler* writer)
{
    const wxString name = MakeIdentifier(special);
    if (writer && !writer->AddWrittenId(name))
        return wxString();
    // Without a writer the SSML form is assumed. A mode other than the two tested below yields an
    // empty string.
    const int mode = writer ? writer->GetMode() : static_cast<int>(wxRichTextSSMLHandler::ModeSSML);
    if (mode == wxRichTextSSMLHandler::ModeSSML)
        return "<mark name=\"" + name + "\"/>";
    if (mode == wxRichTextSSMLHandler::ModeSAPI)
        return "<bookmark mark=\"" + name + "\"/>";
    return wxString();
}

bool wxRichTextBookmarkObjectTemplate::GetBookmarks(const wxRichTextSpecialObject& special,
                                                    wxArrayString& bookmarks) const
{
    // Reports the stored name, without the fallback or the conversion that MakeIdentifier applies,
    // so an unnamed bookmark is not listed.
    const wxString name = GetBookmarkName(special);
    if (name.empty())
        return false;
    bookmarks.Add(name);
    return true;
}

wxString wxRichTextBookmarkObjectTemplate::GetMenuLabel() const
{
    return _("Bookmark");
}

wxColour wxRichTextBookmarkObjectTemplate::GetBackgroundColour() const
{
    return wxColour(255, 255, 168);
}

// Has to be called again after the URL changes, since setting that property does not itself
// refresh the label here.
void wxRichTextBookmarkObjectTemplate::UpdateLabel(wxRichTextSpecialObject& special)
{
    special.GetProperties().SetString("FieldValueLabel", GetBookmarkName(special));
}

wxRichTextObject* AppendBookmarkObject(wxRichTextSpecialObjectTemplates* registry,
                                       wxRichTextCompositeObject* container, const wxString& name)
{
    wxRichTextSpecialObjectTemplate* objectTemplate = FindBookmarkTemplate(registry);
    wxRichTextSpecialObject special;
    // Null also results when the template yields an object that is not valid. The default
    // attributes passed below give the object no formatting of its own.
    if (!objectTemplate || !MakeBookmark(objectTemplate, name, special))
        return nullptr;
    return objectTemplate->AppendObject(container, special, wxRichTextAttr());
}

wxRichTextObject* InsertBookmarkObject(wxRichTextSpecialObjectTemplates* registry,
                                       wxRichTextCompositeObject* container, const wxString& name,
                                       wxRichTextObject* position)
{
    wxRichTextSpecialObjectTemplate* objectTemplate = FindBookmarkTemplate(registry);
    wxRichTextSpecialObject special;
    if (!objectTemplate || !MakeBookmark(objectTemplate, name, special))
        return nullptr;
    return objectTemplate->InsertObject(container, special, position, wxRichTextAttr());
}
