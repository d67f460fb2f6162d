/*
 * Turns the string properties held on a comment's tag object into the forms a comment takes: a
 * label in the text, a tooltip, a dialog and an OpenDocument annotation. WriteToControl stamps the
 * current author on a new comment; EditProperties later carries the properties through a
 * wxRichTextNoteInfo to the dialog and back. The author and the formatting switch are file-level
 * variables, not members, so all instances and their clones share them. SetCurrentAuthor therefore
 * has to run before an insertion, or the stamp is empty.
 */
#include "richtextutils/templates/wxRichTextNoteTemplate.h"

#include "foundation/StringHelpers.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextNoteDialog.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

wxIMPLEMENT_CLASS(wxRichTextNoteTemplate, wxRichTextHTMLElementTemplate);

namespace {

const char* const kNoteTemplate = "comment";
// Counts characters of the comment text alone; the initials and the three dots come on top of it.
const size_t kLabelTextLength = 40;

wxString g_authorName;
wxString g_authorInitials;
bool g_specialCommentFormatting = true;

// A null object reads as one without the property, so callers get an empty string and need no
// check of their own.
wxString Property(const wxRichTextObject* object, const wxString& name)
{
    return object ? object->GetProperties().GetPropertyString(name) : wxString();
}

} // namespace

wxRichTextNoteTemplate::wxRichTextNoteTemplate()
{
    Init();
}

void wxRichTextNoteTemplate::Init()
{
    SetName(kNoteTemplate);
    SetDisplayName("Comment");
    wxRichTextFieldTypeSpecialObject* fieldType =
        RegisterSpecialObjectFieldType(this, kNoteTemplate, "comment", wxNullBitmap);
    // The registration may yield no field type, in which case the template keeps its name and
    // properties but has no label override.
    if (fieldType)
        fieldType->SetLabelOverride("!");
    // These names are the storage keys that the stamping, tooltip and label code below look up as
    // plain strings, so a renamed key must change there too.
    for (const char* name : {"NoteAuthor", "NoteInitials", "NoteText", "NoteTags", "NoteDate"})
        AddProperty(name, wxString(), wxString());
}

// Affects comments inserted from now on. Those already in a document keep the name and initials
// stamped on them by WriteToControl.
void wxRichTextNoteTemplate::SetCurrentAuthor(const wxString& name, const wxString& initials)
{
    g_authorName = name;
    g_authorInitials = initials;
}

wxString wxRichTextNoteTemplate::GetCurrentAuthorName()
{
    return g_authorName;
}

wxString wxRichTextNoteTemplate::GetCurrentAuthorInitials()
{
    return g_authorInitials;
}

// The switch is shared by the whole program, so a caller that turns it off for one export has to
// turn it on again, or later exports lose their annotations as well.
void wxRichTextNoteTemplate::SetSpecialCommentFormatting(bool on)
{
    g_specialCommentFormatting = on;
}

bool wxRichTextNoteTemplate::WriteToControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                                            const wxRichTextSpecialObject& special,
                                            const wxRichTextAttr& attributes)
{
    // The caller's object is const, so the stamp goes on a copy. It replaces an author or initials
    // that the object already carried.
    wxRichTextSpecialObject stamped(special);
    stamped.SetProperty("NoteAuthor", GetCurrentAuthorName());
    stamped.SetProperty("NoteInitials", GetCurrentAuthorInitials());
    return wxRichTextHTMLElementTemplate::WriteToControl(control, range, stamped, attributes);
}

bool wxRichTextNoteTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                            const wxRichTextRange&, wxRichTextObject* object)
{
    if (!control || !control->IsEditable() || special.GetProperty("EndTag") == "yes")
        return false;
    wxRichTextProperties properties;
    special.WriteToProperties(properties);
    wxRichTextNoteInfo before;
    before.ReadFromProperties(properties);

    wxRichTextNoteDialog dialog(wxGetTopLevelParent(control), wxRichTextNoteDialog::ID_NOTE_DIALOG,
                                _("Comment"), wxDefaultPosition, wxSize(267, 185),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // The dialog works on its own copy, which leaves the earlier state in "before" for the
    // comparison of texts below.
    dialog.m_noteInfo = before;
    const int result = dialog.ShowModal();
    wxRichTextNoteInfo after = dialog.m_noteInfo;
    // Only a changed text renews the date: editing just the tags keeps the old one. The form is
    // like 2024-03-05T14:07:09, local time without a zone, and GetODTStart writes it out as it
    // stands.
    if (after.text != before.text)
        after.date = wxDateTime::Now().Format("%Y-%m-%dT%H:%M:%S");
    after.WriteToProperties(properties);
    ApplyTaggedObjectDialogResult(this, control, special, object, result, properties);
    // True means that the dialog was shown, whichever button closed it. The button's result went
    // to the helper above, which acts on it.
    return true;
}

// Says yes without looking at the object; the refusal of end objects and read-only controls rests
// with EditProperties.
bool wxRichTextNoteTemplate::CanEditProperties(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextNoteTemplate::EditOnInsert(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextNoteTemplate::HasTooltip(wxRichTextObject* object) const
{
    return IsElementStart(object);
}

wxString wxRichTextNoteTemplate::GetTooltipHTML(wxRichTextObject* object, const wxColour& background,
                                                const wxColour& text) const
{
    const wxString author = Property(object, "NoteAuthor");
    const wxString tags = Property(object, "NoteTags");
    wxString heading = author;
    if (!author.empty() && !tags.empty())
        heading += " | ";
    heading += tags;
    wxString html = GetHTMLPageStart(background, text);
    if (!heading.empty())
        html += "<b>" + EscapedXml(heading) + "</b> ";
    html += EscapedXml(Property(object, "NoteText"));
    html += "</body></html>";
    return html;
}

wxRichTextAttr wxRichTextNoteTemplate::GetContentAttributes(wxRichTextObject*) const
{
    return GetContentHighlightAttributes();
}

int wxRichTextNoteTemplate::GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject*,
                                           int) const
{
    return ElementKindExportFlags(special);
}

wxString wxRichTextNoteTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                              wxRichTextParagraphLayoutBox*, wxRichTextHTMLAdvHandler*)
{
    return wxString();
}

wxString wxRichTextNoteTemplate::GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextNoteTemplate::GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject*, int,
                                             wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    if (!g_specialCommentFormatting || special.GetProperty("StartTag") != "yes")
        return wxString();
    wxString name = special.GetProperty("TagId");
    if (name.empty())
        name = "__Fieldmark_1";
    // Letters and digits stay and each other character becomes a zero, so "note-7" turns into
    // "note07". The fallback passes through here too and comes out as "00Fieldmark01".
    for (wxString::iterator it = name.begin(); it != name.end(); ++it)
        if (!wxIsalnum(*it))
            *it = '0';

    wxRichTextProperties properties;
    special.WriteToProperties(properties);
    wxRichTextNoteInfo note;
    note.ReadFromProperties(properties);
    // The creator element is written in every case, so an absent author falls back to the initials
    // and then to a fixed text.
    wxString author = note.author.empty() ? note.initials : note.author;
    if (author.empty())
        author = "Unknown author";

    wxString odt = "<office:annotation office:name=\"" + name + "\"><dc:creator>" + EscapeODTText(author) +
                   "</dc:creator>";
    if (!note.initials.empty())
        odt += "<meta:creator-initials>" + EscapeODTText(note.initials) + "</meta:creator-initials>";
    odt += "<dc:date>" + note.date +
           "</dc:date><text:list text:continue-numbering=\"true\" text:style-name=\"\">";
    // Each line of the comment becomes a list item of its own, and the element is closed right
    // after the list. GetODTEnd therefore has nothing to add.
    for (const wxString& line : TokenizeTrimmed(EscapeODTText(note.text), "\n"))
        odt += "<text:list-item><text:p><text:span text:style-name=\"\">" + line +
               "</text:span></text:p></text:list-item>";
    odt += "</text:list></office:annotation>";
    return odt;
}

wxString wxRichTextNoteTemplate::GetODTEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextNoteTemplate::GetMenuLabel() const
{
    return _("&Comment");
}

// Builds the label from what is there: "AB" and "Check this" give "AB: Check this", and either
// part alone stands without the colon. A text of 40 characters stays whole; one of 41 is cut to 40
// and gets three dots, 43 in all.
void wxRichTextNoteTemplate::UpdateLabel(wxRichTextSpecialObject& special)
{
    wxString label = special.GetProperty("NoteInitials");
    if (label.empty())
        label = special.GetProperty("NoteAuthor");
    wxString text = special.GetProperty("NoteText");
    if (text.length() > kLabelTextLength)
        text = text.Left(kLabelTextLength) + "...";
    if (!text.empty()) {
        if (!label.empty())
            label += ": ";
        label += text;
    }
    special.SetProperty("FieldValueLabel", label);
}
