/*
 * Registers the "media-object" field type, edits and inserts such fields through dialogs, and
 * writes them as HTML audio, video or img elements. The field's properties are the stored form:
 * editing and export read them into a wxRichTextMediaInfo record, which is then written back or
 * rendered. An edit changes a clone that takes the field's place, while an insertion fills a new
 * special object. Two values are shared by all instances, clones included: the switch for HTML
 * output and the function that shows the properties dialog.
 */
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/templates/wxRichTextMediaPropertiesPage.h"
#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"

#include "richtextutils/MarkupNames.h"
#include "richtextutils/templates/wxRichTextMediaPropertiesDialog.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/templates/wxRichTextNotesPage.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>

wxIMPLEMENT_CLASS(wxRichTextMediaObjectTemplate, wxRichTextSpecialObjectTemplate);

namespace {

const char* const kMediaTemplate = "media-object";

// Read by GetHTMLStart, so switching it off empties the HTML of media objects and leaves the
// fields in the document alone.
bool g_generateMediaObjects = true;

int ShowMediaDialog(wxRichTextFormattingDialog& dialog)
{
    return dialog.ShowModal();
}

// Kept non-null by SetDialogRunner, since EditProperties calls it without a test.
// InsertMediaObject shows its own dialog and does not go through it.
wxRichTextMediaObjectTemplate::DialogRunner g_dialogRunner = ShowMediaDialog;

// Adds a leading space so that results can be appended straight after the element name: "src" and
// "a.mp4" give ' src="a.mp4"'. The value goes in as it is, so callers escape stored text first.
wxString Attribute(const char* name, const wxString& value)
{
    return wxString(" ") + name + "=\"" + value + "\"";
}

// The pieces between "|" separators, each trimmed.
wxArrayString TrimmedPieces(const wxString& text)
{
    wxArrayString pieces;
    // The piece is a copy because Trim changes a string in place. Empty pieces between separators
    // stay, which keeps files and types matched by index: "video/mp4||video/ogg" leaves the second
    // file without a type.
    for (wxString piece : SplitMediaPieces(text, '|'))
        pieces.Add(piece.Trim(true).Trim(false));
    return pieces;
}

} // namespace

wxBitmap MakeMediaObjectIcon()
{
    // A film frame: a box with sprocket holes along its top and bottom edges.
    static const char* const rows[16] = {
        "                ",  " ############## ", " #.#.#.#.#.#.#.# ", " ############## ",
        " #............# ",  " #....##......# ", " #....###.....# ",  " #....####....# ",
        " #....###.....# ",  " #....##......# ", " #............# ",  " ############## ",
        " #.#.#.#.#.#.#.# ", " ############## ", "                ",  "                "};
    return IconFromRows(rows);
}

wxRichTextMediaObjectTemplate::wxRichTextMediaObjectTemplate()
{
    // Has to come before the registration at the end, which passes GetBitmap() on.
    SetBitmap(MakeMediaObjectIcon());
    // These names are the keys under which an object's values are stored; UpdateLabel reads
    // "MediaKind" and "FileName" by the same spelling, so a renamed key must change there too.
    AddProperty("MediaKind", "Video", _("The media object kind - video, audio or image."));
    AddProperty("MediaType", "", wxString());
    AddProperty("FileName", "", _("The media object file name."));
    AddProperty("PosterFileName", "", _("The optional media object poster file name."));
    AddProperty("ShowControls", "yes", _("Whether to show controls."));
    AddProperty("Title", "", _("The media object title."));
    AddProperty("Alt", "", _("Fallback text."));
    AddProperty("Width", "", _("Optional width for this media object, for example 90% or 400px."));
    AddProperty("Height", "", _("Optional height for this media object, for example 90% or 400px."));
    AddProperty("Tracks", "", wxString());
    AddProperty("URL", "", _("An optional link from this media object."));
    AddProperty("Attributes", "", wxString());
    // The dialog and the page look this template up by the same text, "media-object", to get their
    // file names and MIME types.
    SetName(kMediaTemplate);
    SetDisplayName("Media object");
    SetDescription(_("A media object - audio, video or image."));
    RegisterSpecialObjectFieldType(this, kMediaTemplate, _("media"), GetBitmap());
}

bool wxRichTextMediaObjectTemplate::GetGenerateMediaObjects()
{
    return g_generateMediaObjects;
}

void wxRichTextMediaObjectTemplate::SetGenerateMediaObjects(bool generate)
{
    g_generateMediaObjects = generate;
}

void wxRichTextMediaObjectTemplate::SetDialogRunner(DialogRunner runner)
{
    // Null brings back the normal modal dialog.
    g_dialogRunner = runner ? runner : ShowMediaDialog;
}

// Works in three stages: load the dialog's pages from the field, show it and copy the answers out,
// then put a changed clone in the field's place. The answers come from separate sources: the media
// page's record, the dialog's attributes, the advanced page's property data and the notes.
bool wxRichTextMediaObjectTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                   const wxRichTextRange&, wxRichTextObject* object)
{
    auto* field = wxDynamicCast(object, wxRichTextField);
    if (!control || !special.IsValid() || !field)
        return false;
    // The untouched record is what the result is compared with at the end. The second one starts
    // equal, so a dialog without a media page keeps the stored media values.
    const wxRichTextMediaInfo initial(special);
    wxRichTextMediaInfo chosen(initial);

    int answer = wxID_CANCEL;
    wxRichTextAttr edited;
    bool attributesEdited = false;
    wxRichTextHTMLPropertyData initialData;
    wxRichTextHTMLPropertyData editedData;
    wxRichTextObjectNotes notes;
    {
        // Declared before the dialog, so it is destroyed after it. What is needed later is copied
        // to the variables above, because the dialog is gone when this block ends.
        ObjectSizePageSwitches switches;
        wxRichTextObjectPropertiesPage::SetBoldHeading(true);
        wxRichTextFormattingDialog dialog(MediaDialogPages, wxGetTopLevelParent(control),
                                          _("Media Object Properties"));
        dialog.SetObject(field);
        dialog.SetStyle(initial.m_attributes, false);
        auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
        if (advanced)
            advanced->LoadFromObject(field, GetObjectAttributeCategories(), control);
        // Taken from the page after loading rather than from the field, so a difference later on
        // means an edit on the page and not a side effect of loading.
        if (advanced)
            initialData = advanced->GetPropertyData();
        // The notes object outlives the dialog, so this pointer is set for the time of the block
        // and cleared again before the dialog is destroyed.
        notes.m_dialog = &dialog;
        notes.LoadFromObject(field);
        notes.TransferToPage();
        auto* media = FindFormattingDialogPage<wxRichTextMediaPropertiesPage>(dialog);
        if (media) {
            media->SetMediaInfo(initial);
            media->SetReadOnly(!control->IsEditable());
            // The page fills its drop-down lists from these templates when it is shown. A registry
            // set earlier is kept, and one set here stays for later dialogs because it is static.
            if (!wxRichTextMediaPropertiesPage::GetTemplates())
                wxRichTextMediaPropertiesPage::SetTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
        }
        answer = g_dialogRunner(dialog);
        if (answer == wxID_OK) {
            notes.TransferFromPage();
            if (media)
                chosen = media->GetMediaInfo();
        }
        notes.m_dialog = nullptr;
        // Read after a cancel as well; the return below then drops the values.
        edited = dialog.GetAttributes();
        if (advanced && advanced->GetPropertyData() != initialData) {
            attributesEdited = true;
            editedData = advanced->GetPropertyData();
        }
    }
    if (answer != wxID_OK)
        return false;

    // The object's "object:" link gives way to the target it holds.
    wxRichTextAttr& attributes = field->GetAttributes();
    // Done before the clone is made, so that the clone carries the plain target as its link.
    if (attributes.HasURL() && IsSpecialObjectFieldType(attributes.GetURL())) {
        const wxString target = GetSpecialObjectURL(attributes.GetURL());
        attributes.SetURL(target);
        // SetURL turns the URL flag on even for an empty string, so without this the field would
        // count as a link to nowhere.
        if (target.empty())
            attributes.RemoveFlag(wxTEXT_ATTR_URL);
    }

    wxRichTextMediaInfo changed(chosen);
    // Size, borders and margins are edited on the dialog's other pages, so the dialog's attributes
    // replace those in the media page's record.
    changed.m_attributes = edited;
    // Any one of the three kinds of change is enough. With none, the field stays, no undo step is
    // made, and the result is still true because the user confirmed.
    if (!changed.Equals(initial) || attributesEdited || notes.DiffersFromObject(field)) {
        wxRichTextObject* clone = field->Clone();
        // The edits go into the clone, not the field, so the document shows them only when the
        // swap below is made.
        changed.WriteToProperties(clone->GetProperties(), clone);
        if (attributesEdited)
            editedData.ApplyChangesToObject(clone, initialData);
        notes.SaveToObject(clone);
        ReplaceObjectWithUndo(control, field, clone, _("Change Media Object Properties"));
    }
    return true;
}

bool wxRichTextMediaObjectTemplate::InsertMediaObject(wxRichTextCtrl* control)
{
    if (!control)
        return true;
    wxRichTextMediaInfo info;
    {
        // The dialog lives in this inner block, so it is gone before the control is changed.
        wxRichTextMediaPropertiesDialog dialog(wxGetTopLevelParent(control));
        dialog.m_mediaInfo = info;
        if (dialog.ShowModal() != wxID_OK)
            return true;
        info = dialog.m_mediaInfo;
    }
    // The dialog may have taken the text away from under the command (a closed document).
    if (!control->IsEditable())
        return true;
    wxRichTextSpecialObject special(this);
    info.WriteToObject(special);
    const long position = control->GetInsertionPoint();
    InsertIntoControl(control, wxRichTextRange(position, position), special);
    return true;
}

bool wxRichTextMediaObjectTemplate::UsesLinkCursor(wxRichTextObject*) const
{
    return false;
}

int wxRichTextMediaObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                  int) const
{
    return 0x09;
}

// Also true while media HTML is switched off or the kind is unknown; GetHTMLStart then returns
// empty text.
bool wxRichTextMediaObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMediaObjectTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMediaObjectTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

// Builds the complete element, closing tag included. Without a writer the box and object styles,
// the sources and the tracks are left out, and without an object its own CSS and attributes are.
wxString wxRichTextMediaObjectTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                     wxRichTextObject* object, int,
                                                     wxRichTextParagraphLayoutBox*,
                                                     wxRichTextHTMLAdvHandler* writer)
{
    if (!g_generateMediaObjects)
        return wxString();
    wxRichTextMediaInfo info(special);
    const wxString kind = info.GetKind();
    const bool timed = kind == "audio" || kind == "video";
    if (!timed && kind != "image")
        return wxString();
    // The lower-case kind doubles as the element name, except that "image" becomes "img".
    const wxString element = kind == "image" ? wxString("img") : kind;
    const wxArrayString files = TrimmedPieces(info.m_fileName);
    const wxArrayString types = TrimmedPieces(info.m_mediaType);

    // File names, classes and other stored texts are escaped: one holding "&" or a quote would
    // otherwise break the page.
    wxString html = "<" + element;
    // One file becomes the element's own src. Several are written further down as source children,
    // and none gives no src at all.
    if (files.GetCount() == 1)
        html += Attribute("src", EscapeXmlAttribute(info.m_fileName));
    // Must run before the style and the pixel sizes are worked out, as both read the box
    // attributes that the older size texts are turned into here.
    if (info.HasLegacySizeFields())
        info.ApplyLegacySizeFields(info.m_attributes);
    wxString style = writer ? writer->GetBoxCSS(info.m_attributes, " ") : wxString();
    const wxTextBoxAttr& box = info.m_attributes.GetTextBoxAttr();
    // The HTML width and height attributes take bare pixel numbers: 400 pixels gives width="400",
    // while a size in other units, such as 90%, is not written here.
    for (const auto& size :
         {std::make_pair("width", &box.GetWidth()), std::make_pair("height", &box.GetHeight())}) {
        if (size.second->IsValid() && size.second->GetUnits() == wxTEXT_ATTR_UNITS_PIXELS)
            html += Attribute(size.first, wxString::Format("%d", size.second->GetValue()));
    }
    const wxString objectCSS = writer && object ? writer->GetObjectPropertiesCSS(object) : wxString();
    if (!objectCSS.empty())
        style += " " + objectCSS;
    if (timed) {
        if (info.m_showControls)
            html += Attribute("controls", "controls");
        if (!info.m_mediaTitle.empty())
            html += Attribute("title", EscapeXmlAttribute(info.m_mediaTitle));
    }
    if (kind == "video" && !info.m_posterFileName.empty())
        html += Attribute("poster", EscapeXmlAttribute(info.m_posterFileName));
    // With no box CSS the text begins with the space put before the object's CSS. Trimming it also
    // turns a style of blanks only into an empty one, which gives no attribute.
    style.Trim(false);
    if (!style.empty())
        html += Attribute("style", style);
    wxString id = info.m_id;
    // The attribute is written only when this returns true, so an id that cannot be used is left
    // out.
    if (MakeXMLSafeName(id))
        html += Attribute("id", id);
    if (!info.m_class.empty())
        html += Attribute("class", EscapeXmlAttribute(info.m_class));
    if (writer && object)
        html += writer->GetObjectAttributesHTML(object);
    // An img element has no content, so it ends here. Its alt attribute is written even when
    // empty, and the fallback text goes there instead of between tags.
    if (!timed)
        return html + Attribute("alt", EscapeXmlAttribute(info.m_alt)) + "/>";

    html += ">";
    // The source and track elements belong to HTML5, so older output gets just the opening tag,
    // the fallback text and the closing tag.
    if (writer && (writer->GetHTMLLevel() > 4 || writer->m_epubVersion >= 300)) {
        if (files.GetCount() > 1) {
            for (size_t i = 0; i < files.GetCount(); ++i) {
                html += "\n<source" + Attribute("src", EscapeXmlAttribute(files[i]));
                // Types pair with files by position. For files "a.mp4|a.webm" and the type
                // "video/mp4", the first source gets a type and the second none.
                const wxString type = i < types.GetCount() ? types[i] : wxString();
                if (!type.empty())
                    html += Attribute("type", EscapeXmlAttribute(type));
                html += "/>";
            }
        }
        wxRichTextMediaTrackArray tracks;
        tracks.FromString(info.m_tracks);
        // An audio object's stored tracks are not written.
        if (kind == "video" && tracks.GetCount() > 0) {
            html += "\n";
            for (size_t i = 0; i < tracks.GetCount(); ++i) {
                const wxRichTextMediaTrack& track = tracks.Item(i);
                html += "  <track" + Attribute("kind", EscapeXmlAttribute(track.m_kind)) +
                        Attribute("src", EscapeXmlAttribute(track.m_fileName));
                // "(none)" is how an empty language is written in the tracks text, so it must not
                // reach srclang as if it were a language code.
                if (!track.m_language.empty() && track.m_language != "(none)")
                    html += Attribute("srclang", EscapeXmlAttribute(track.m_language));
                if (!track.m_label.empty())
                    html += Attribute("label", EscapeXmlAttribute(track.m_label));
                if (track.m_default)
                    html += Attribute("default", "default");
                html += "/>\n";
            }
        }
    }
    // The fallback text is the author's own markup for readers that cannot play the media.
    return html + info.m_alt + "</" + element + ">";
}

wxString wxRichTextMediaObjectTemplate::GetMenuLabel() const
{
    return _("Media Object");
}

wxColour wxRichTextMediaObjectTemplate::GetBackgroundColour() const
{
    return wxColour(225, 252, 255);
}

// Derives both display values from the stored properties: the kind "Audio" and the file
// "sounds/a.mp3" give "audio" and "a.mp3". It has to run again after either property changes, or
// the label goes stale.
void wxRichTextMediaObjectTemplate::UpdateLabel(wxRichTextSpecialObject& special)
{
    special.SetProperty("FieldObjectNameOverride", special.GetProperty("MediaKind").Lower());
    special.SetProperty("FieldValueLabel", MediaFileLabel(special.GetProperty("FileName")));
}

// An override feeds the file lists of both media dialogs. With an empty list a name can still be
// typed into their boxes.
wxArrayString wxRichTextMediaObjectTemplate::GetMediaFileNames() const
{
    return wxArrayString();
}

// The media page adds "(auto)" and the object's own type to this list, so an empty result still
// leaves those choices.
wxArrayString wxRichTextMediaObjectTemplate::GetMediaTypes() const
{
    return wxArrayString();
}
