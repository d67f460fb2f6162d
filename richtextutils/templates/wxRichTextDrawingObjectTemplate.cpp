/*
 * Builds the template for drawing fields: it registers the field type, creates and edits fields,
 * and writes them to HTML and OpenDocument. Editing and inserting both gather a record, HTML
 * attribute data and notes, pass them through RunDrawingDialog, and change the document only after
 * an OK answer. Both exporters take the forms asked for by the Formats option and the drawing's
 * tags, drop those without content, and fall back to the bitmap if none is left. The start methods
 * return the complete output, so the end methods return nothing. The function that shows the
 * dialog is held in one pointer shared by all instances.
 */
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"

#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/templates/wxRichTextDrawingPropertiesPage.h"
#include "richtextutils/templates/wxRichTextFormattingDialogForDrawing.h"
#include "richtextutils/templates/wxRichTextNotesPage.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextHTMLPropertyData.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/wxRichTextODTHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

// Supplies run-time class information without creation by name; instances come from the
// constructors or from Clone.
wxIMPLEMENT_CLASS(wxRichTextDrawingObjectTemplate, wxRichTextSpecialObjectTemplate);

namespace {

// The same string serves as template name, field type name and the object-name and FieldType
// properties of an inserted drawing, so these stay in step.
const char* const kDrawingTemplate = "drawing-object";
// The adjacent literals join into one string, so the comma ending each of the first two pieces is
// needed; without it two group names would fuse into one.
const char* const kDrawingGroups = "importantattributes,languageattribute,speechattributes,advancedattributes,"
                                   "windowevents,keyboardevents,mouseevents,formevents,speechproperties,"
                                   "importantproperties";

int ShowDrawingDialog(wxRichTextFormattingDialog& dialog)
{
    return dialog.ShowModal();
}

// Must not be null, because RunDrawingDialog calls it unchecked; SetDialogRunner keeps that rule
// by putting ShowDrawingDialog in place of a null pointer.
wxRichTextDrawingObjectTemplate::DialogRunner g_drawingDialogRunner = ShowDrawingDialog;

wxArrayString DrawingGroups()
{
    return wxSplit(kDrawingGroups, ',', 0);
}

// The HTML attribute rows of the drawing dialog, read from the object.
wxRichTextHTMLPropertyData DrawingAttributeData(const wxRichTextObject* object)
{
    wxRichTextHTMLPropertyData data;
    data.SetGroupPatterns(DrawingGroups());
    data.FillFromObject(object);
    return data;
}
// Namespace names are identifiers that reading software compares character by character, so these
// three must keep their exact spelling.
const char* const kMathMLNamespace = "http://www.w3.org/1998/Math/MathML";
const char* const kSVGNamespace = "http://www.w3.org/2000/svg";
const char* const kOPSNamespace = "http://www.idpf.org/2007/ops";

wxBitmap MakeDrawingIcon()
{
    // A drawing board: a frame holding a curve and a triangle.
    static const char* const rows[16] = {
        "                ", " ############## ", " #............# ", " #.......##...# ",
        " #......#..#..# ",  " #.....#....#.# ", " #....#......## ", " #...#.......## ",
        " #..#.........# ",  " #.#.....#....# ", " #.......##...# ", " #......#.#...# ",
        " #.....#####..# ",  " #............# ", " ############## ", "                "};
    return IconFromRows(rows);
}

// Comma-separated items, each trimmed; empty items are dropped.
wxArrayString SplitList(const wxString& text)
{
    wxArrayString items;
    // Each item is a copy because Trim changes the string in place, and the zero turns off
    // wxSplit's backslash escaping. For example " svg, ,bitmap " gives "svg" and "bitmap", the
    // blank middle item being dropped after trimming.
    for (wxString item : wxSplit(text, ',', 0)) {
        item.Trim(true).Trim(false);
        if (!item.empty())
            items.Add(item);
    }
    return items;
}

// The comparison is exact and case sensitive, so "Inline" or an empty setting gives SVGMethodNone,
// just as an unknown word does.
int SVGMethodFromText(const wxString& text)
{
    if (text == "inline")
        return wxRichTextDrawingObjectTemplate::SVGMethodInline;
    if (text == "img")
        return wxRichTextDrawingObjectTemplate::SVGMethodImg;
    if (text == "object")
        return wxRichTextDrawingObjectTemplate::SVGMethodObject;
    if (text == "embed")
        return wxRichTextDrawingObjectTemplate::SVGMethodEmbed;
    return wxRichTextDrawingObjectTemplate::SVGMethodNone;
}

// The attributes of an img, object or embed element for the drawing, each followed by a blank.
wxString ElementAttributes(const wxRichTextImageInfo& image, wxRichTextHTMLAdvHandler& writer, bool& idWritten)
{
    wxString attributes;
    // Ids have to be unique in an HTML document, so one the writer already knows is left out.
    if (!image.m_id.empty() && !writer.HasWrittenId(image.m_id)) {
        const wxString id = writer.MakeValidHTMLId(image.m_id);
        attributes << "id=\"" << id << "\" ";
        writer.AddWrittenId(id);
        // Only ever set to true here, so the caller must start it at false. GetHTMLStart uses it
        // to keep the same id off the bitmap that may follow the SVG element.
        idWritten = true;
    }
    // Written even when empty, unlike title and class, since an empty alt has its own meaning in
    // HTML and differs from a missing one.
    attributes << "alt=\"" << wxRichTextHTMLAdvHandler::EscapeHTMLAttribute(image.m_alt) << "\" ";
    if (!image.m_title.empty())
        attributes << "title=\"" << wxRichTextHTMLAdvHandler::EscapeHTMLAttribute(image.m_title) << "\" ";
    if (!image.m_class.empty())
        attributes << "class=\"" << wxRichTextHTMLAdvHandler::EscapeHTMLAttribute(image.m_class) << "\" ";
    return attributes;
}

void AddClass(wxString& cssClass, const wxString& name)
{
    // Class names are separated by blanks: adding "kf8only" to "figure" gives "figure kf8only",
    // while an empty list becomes just the new name. A name already present is not looked for.
    if (!cssClass.empty())
        cssClass << " ";
    cssClass << name;
}

} // namespace

wxRichTextDrawingObjectTemplate::wxRichTextDrawingObjectTemplate()
{
    Init();
}

void wxRichTextDrawingObjectTemplate::Init()
{
    // The name comes first because CreateObject later gives GetName() to each field, where it has
    // to match the field type registered below.
    SetName(kDrawingTemplate);
    SetDisplayName("Drawing object");
    SetBitmap(MakeDrawingIcon());
    RegisterSpecialObjectFieldType(
        this, new wxRichTextFieldTypeOptionalImage(kDrawingTemplate, _("drawing"),
                                                   wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE));
    // The field type is looked up again after registration and may be absent, hence the test
    // before it is given the template's icon.
    if (GetFieldType())
        GetFieldType()->SetBitmap(GetBitmap());
    // Defaults are held as text, including the flags and the number. Descriptions meant for the
    // user go through the translation macro; the other entries have an empty one.
    AddProperty("Alt", "", _("Alternative text for this image."));
    AddProperty("Tag", "", wxString());
    AddProperty("PreserveOriginalFormat", "false", _("Whether to preserve the original image format."));
    AddProperty("ShowImage", "false", wxString());
    // Zero is SVGMethodNone, meaning the drawing has no method of its own and the SVGMethod option
    // decides at export.
    AddProperty("SVGMode", "0", wxString());
    AddProperty("SVGResource", "", wxString());
    AddProperty("Id", "", wxString());
    AddProperty("Class", "", wxString());
    AddProperty("URL", "", _("An optional link from this image."));
    AddProperty("Name", "", _("An optional unique name for this image."));
}

wxRichTextObject* wxRichTextDrawingObjectTemplate::CreateObject(const wxRichTextSpecialObject& special,
                                                                const wxRichTextAttr& attributes)
{
    // Callers must be ready for a null result, which comes back for an invalid special object and
    // also when the template's icon could not be made.
    if (!special.IsValid() || !GetBitmap().IsOk())
        return nullptr;
    auto* field = new wxRichTextImageField(GetName());
    field->SetAttributes(attributes);
    special.WriteToProperties(field->GetProperties());
    return field;
}

void wxRichTextDrawingObjectTemplate::SetDialogRunner(DialogRunner runner)
{
    g_drawingDialogRunner = runner ? runner : ShowDrawingDialog;
}

// Fills the pages from the inputs, runs the dialog, then reads the same pages back. It knows
// nothing of undo or the document; EditProperties and InsertDrawing decide what to do with the
// outputs.
bool wxRichTextDrawingObjectTemplate::RunDrawingDialog(wxRichTextCtrl* control, wxRichTextObject* object,
                                                       const wxRichTextDrawingInfo& recordIn,
                                                       const wxRichTextHTMLPropertyData& dataIn,
                                                       const wxRichTextProperties& notesIn,
                                                       wxRichTextDrawingInfo& recordOut,
                                                       wxRichTextHTMLPropertyData& dataOut,
                                                       wxRichTextProperties& notesOut,
                                                       wxRichTextFormattingDialog& dialog)
{
    if (object)
        dialog.SetObject(object);
    // Without a control the pages count as editable; only a control that refuses editing makes
    // them read-only.
    const bool readOnly = control && !control->IsEditable();
    // Tied to the dialog, so one object carries the notes both ways: onto the page before the run
    // and back from it after OK.
    wxRichTextObjectNotes notes(&dialog);
    notes.LoadFromProperties(notesIn);
    notes.TransferToPage();
    // Pages are found by type and a dialog may lack this one. The record then passes through
    // unchanged apart from its attributes.
    auto* drawing = FindFormattingDialogPage<wxRichTextDrawingPropertiesPage>(dialog);
    if (drawing) {
        drawing->m_resourceNames = GetResourceNames();
        drawing->m_drawingInfo = recordIn;
        drawing->m_richTextCtrl = control;
        drawing->m_readOnly = readOnly;
        // Box styles come from the style sheet of the control's buffer, so without a control the
        // sheet passed on is null.
        wxRichTextStyleSheet* sheet = control ? control->GetBuffer().GetStyleSheet() : nullptr;
        drawing->UpdateBoxStyles(sheet, recordIn.m_attributes.GetTextBoxAttr().GetBoxStyleName());
    }
    auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    if (advanced && drawing) {
        if (object)
            advanced->SetObjectProperties(object->GetProperties());
        advanced->GetPropertyData() = dataIn;
        advanced->GetPropertyData().SetGroupPatterns(dataIn.GetGroupPatterns());
        advanced->SetReadOnly(readOnly);
    }
    const int answer = g_drawingDialogRunner(dialog);
    if (answer != wxID_OK)
        return false;
    notes.TransferFromPage();
    notes.SaveToProperties(notesOut);
    if (drawing)
        recordOut = drawing->m_drawingInfo;
    else
        recordOut = recordIn;
    // Must follow the assignment of recordOut above, which would otherwise overwrite it. The
    // attributes held by the dialog win over those in the drawing page's record.
    recordOut.m_attributes = dialog.GetAttributes();
    if (advanced)
        dataOut = advanced->GetPropertyData();
    else
        dataOut = dataIn;
    return true;
}

// False means the object was not an editable drawing or the dialog was not confirmed. True covers
// a replaced field as well as an OK that changed nothing or came from a read-only control.
bool wxRichTextDrawingObjectTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                     const wxRichTextRange&, wxRichTextObject* object)
{
    auto* field = wxDynamicCast(object, wxRichTextImageField);
    if (!special.IsValid() || !field)
        return false;
    const wxRichTextDrawingInfo recordIn(special, field);
    const wxRichTextHTMLPropertyData dataIn = DrawingAttributeData(field);
    wxRichTextProperties notesIn;
    // A notes object without a dialog, used only to turn the field's notes into the property form
    // that RunDrawingDialog takes.
    wxRichTextObjectNotes held;
    held.LoadFromObject(field);
    held.SaveToProperties(notesIn);
    wxRichTextDrawingInfo recordOut;
    wxRichTextHTMLPropertyData dataOut;
    // Starts as a copy of the input, so that the notes saved after OK are laid over the existing
    // properties.
    wxRichTextProperties notesOut = notesIn;
    {
        // Declared before the dialog and therefore destroyed after it, so the switches stay in
        // force for the dialog's whole life. The block also ends both before the document is
        // changed.
        ObjectSizePageSwitches switches;
        wxRichTextObjectPropertiesPage::SetBoldHeading(true);
        wxRichTextFormattingDialogForDrawing dialog(wxRichTextFormattingDialogForDrawing::DrawingDialogPages,
                                                    control ? wxGetTopLevelParent(control) : nullptr,
                                                    _("Drawing Properties"));
        // The false stores the attributes without refreshing the controls at this point.
        dialog.SetStyle(recordIn.m_attributes, false);
        if (!RunDrawingDialog(control, field, recordIn, dataIn, notesIn, recordOut, dataOut, notesOut, dialog))
            return false;
    }
    wxRichTextObjectNotes notes;
    notes.LoadFromProperties(notesOut);
    // Record, HTML attributes and notes are compared separately, since a change in one does not
    // show in the others. When all three are equal the method ends here and no undo step is made.
    const bool dataChanged = dataOut != dataIn;
    const bool notesChanged = notes.DiffersFromObject(field);
    if (recordOut == recordIn && !dataChanged && !notesChanged)
        return true;
    // A read-only document still shows its properties, but whatever the dialog returned is
    // dropped.
    if (!control || !control->IsEditable())
        return true;
    // The edits go to a clone, leaving the field in the document untouched until the replacement,
    // so that undo has the old state to return to.
    auto* copy = wxDynamicCast(field->Clone(), wxRichTextImageField);
    recordOut.StoreInField(copy);
    // The data as it stood before the dialog is passed along as the baseline for working out the
    // changes.
    if (dataChanged)
        dataOut.ApplyChangesToObject(copy, dataIn);
    notes.SaveToObject(copy);
    copy->UpdateAttributes();
    ReplaceObjectWithUndo(control, field, copy, _("Change Drawing Object Properties"));
    return true;
}

// Returns false without inserting if the control is missing or read-only, the dialog is not
// confirmed, or no container has the focus.
bool wxRichTextDrawingObjectTemplate::InsertDrawing(wxRichTextCtrl* control)
{
    if (!control || !control->IsEditable())
        return false;
    wxRichTextImageField scratch(kDrawingTemplate);
    const wxRichTextDrawingInfo recordIn;
    const wxRichTextHTMLPropertyData dataIn = DrawingAttributeData(&scratch);
    const wxRichTextProperties notesIn;
    wxRichTextDrawingInfo recordOut;
    wxRichTextHTMLPropertyData dataOut;
    wxRichTextProperties notesOut;
    {
        ObjectSizePageSwitches switches;
        wxRichTextObjectPropertiesPage::SetBoldHeading(true);
        wxRichTextFormattingDialogForDrawing dialog(wxRichTextFormattingDialogForDrawing::DrawingDialogPages,
                                                    wxGetTopLevelParent(control), _("Drawing Properties"));
        dialog.SetStyle(recordIn.m_attributes, false);
        if (!RunDrawingDialog(control, &scratch, recordIn, dataIn, notesIn, recordOut, dataOut, notesOut, dialog))
            return false;
    }
    // The dialog may have taken the text away from under the command (a closed document).
    if (!control->IsEditable())
        return false;
    auto* field = new wxRichTextImageField(kDrawingTemplate);
    // These two properties and the HTML attributes go into the record, not the field, so they must
    // be set before StoreInField copies the record over.
    recordOut.m_objectProperties.SetProperty("object-name", wxString(kDrawingTemplate));
    recordOut.m_objectProperties.SetProperty("FieldType", wxString(kDrawingTemplate));
    dataOut.ApplyToProperties(recordOut.m_objectProperties);
    recordOut.StoreInField(field);
    wxRichTextObjectNotes notes;
    notes.LoadFromProperties(notesOut);
    // A drawing without notes gets no notes stored at all. EditProperties saves them even when
    // empty, because there the user may have cleared an existing note.
    if (!notes.m_notes.empty())
        notes.SaveToObject(field);
    field->UpdateAttributes();
    // The field belongs to no buffer yet, so it has to be deleted here if there is nowhere to
    // insert it.
    wxRichTextParagraphLayoutBox* container = control->GetFocusObject();
    if (!container) {
        delete field;
        return false;
    }
    // The caret position names the character before the caret, so the insertion point is one
    // further on: at the start of the text the caret is at -1 and the drawing goes in at 0.
    container->InsertObjectWithUndo(&control->GetBuffer(), control->GetCaretPosition() + 1, field, control,
                                    wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE);
    return true;
}

int wxRichTextDrawingObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*, int) const
{
    return 1;
}

bool wxRichTextDrawingObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextDrawingObjectTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextDrawingObjectTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

wxString wxRichTextDrawingObjectTemplate::GetMenuLabel() const
{
    return _("Drawing");
}

bool wxRichTextDrawingObjectTemplate::UsesSymbolHighlighting() const
{
    return false;
}

wxArrayString wxRichTextDrawingObjectTemplate::GetResourceNames() const
{
    return wxArrayString();
}

// Tags and setting names are matched without regard to case, and the result follows the order of
// the setting. With "math:bitmap,mathml;drawing:svg;default:bitmap", the tags "Drawing, math" give
// bitmap, mathml, svg, while the tag "photo" matches nothing and gets the default, bitmap.
wxArrayString wxRichTextDrawingObjectTemplate::GetFormatsForTags(const wxString& tags) const
{
    const wxArrayString tagList = SplitList(tags);
    tlProperties parsed;
    ParsePropertyList(GetOptions().GetString("Formats"), parsed);

    wxArrayString defaults;
    // A setting that parses to a single property called "value" names no tags, so its list serves
    // every drawing. An explicit "default" entry is read afterwards and would replace it.
    if (parsed.GetCount() == 1 && parsed.FindProperty("value"))
        defaults = SplitList(parsed.GetString("value"));
    if (parsed.FindProperty("default"))
        defaults = SplitList(parsed.GetString("default"));

    wxArrayString result;
    for (size_t i = 0; i < parsed.GetCount(); ++i) {
        const tlProperty* entry = parsed.GetNth(static_cast<int>(i));
        const wxString name = entry->GetName();
        if (name == "default" || name == "value")
            continue;
        for (const wxString& tag : tagList) {
            if (tag.Lower() != name.Lower())
                continue;
            const wxString value = parsed.GetString(name);
            wxArrayString formats;
            if (value.Lower() == "all")
                formats = SplitList("svg,mathml,bitmap");
            else if (value.Lower() != "none")
                formats = SplitList(value);
            // Several tags may ask for the same format, which is kept once, at its first place.
            for (const wxString& format : formats)
                if (result.Index(format, true) == wxNOT_FOUND)
                    result.Add(format);
        }
    }
    // The defaults may be empty too; the exporters then fall back to the bitmap.
    return result.IsEmpty() ? defaults : result;
}

wxString wxRichTextDrawingObjectTemplate::StripXMLDeclarationLines(const wxString& text)
{
    if (!text.Contains("<?xml"))
        return text;
    wxString result;
    wxArrayString lines = wxSplit(text, '\n', 0);
    // A text ending in a newline has no last line after it.
    if (text.EndsWith("\n") && !lines.IsEmpty())
        lines.RemoveAt(lines.GetCount() - 1);
    // Whole lines are dropped, so the markup has to begin on a line after the declaration and
    // document type. Each line kept gets a newline, even if the text had none at its end.
    for (const wxString& line : lines) {
        if (line.Contains("<?xml") || line.Contains("<!DOCTYPE"))
            continue;
        result << line << "\n";
    }
    return result;
}

wxString wxRichTextDrawingObjectTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                       wxRichTextObject* object, int,
                                                       wxRichTextParagraphLayoutBox*,
                                                       wxRichTextHTMLAdvHandler* writer)
{
    auto* field = wxDynamicCast(object, wxRichTextImageField);
    if (!field || !writer)
        return wxString();
    const wxRichTextDrawingInfo drawing(special, object);
    const int flags = writer->GetFlags();
    const bool kindle = (flags & wxRICHTEXT_HANDLER_HTML_KINDLE) != 0;
    const bool iBooks = (flags & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS) != 0;
    const bool epub3 = writer->m_epubVersion >= 300;
    // Epub switches are meant for general Epub readers only; Kindle and iBooks output and plain
    // HTML get the wanted forms without one.
    const bool switchAllowed = writer->m_epubVersion >= 1 && !kindle && !iBooks;

    wxString switchName, caseName, defaultName, switchAttributes;
    if (switchAllowed) {
        const wxString prefix = epub3 ? "epub:" : "ops:";
        switchName = prefix + "switch";
        caseName = prefix + "case";
        defaultName = prefix + "default";
        // The older form declares its ops prefix on the switch element itself. The epub prefix is
        // not declared here, so the surrounding page must bind it.
        if (epub3)
            writer->AddManifestProperty("switch");
        else
            switchAttributes = wxString(" xmlns:ops=\"") + kOPSNamespace + "\"";
    }

    // A link set on the field itself wins over the URL property of the special object.
    wxString url = HasURL(object) ? GetURL(object) : wxString();
    if (url.empty())
        url = special.GetProperty("URL");

    wxString formats = GetOptions().GetString("Formats").Lower();
    formats.Trim(true).Trim(false);
    const int settingMethod = SVGMethodFromText(GetOptions().GetString("SVGMethod"));

    bool wantMathML = false, wantSVG = false, wantBitmap = false;
    // An empty setting means the same as "all" and skips the tags. With "none" all three stay
    // false, which leads to the bitmap fallback below.
    if (formats.empty() || formats == "all") {
        wantMathML = wantSVG = wantBitmap = true;
    } else if (formats != "none") {
        // This reads the setting in its original letter case and the lookups are case sensitive,
        // so format names in tag lists have to be in lower case.
        const wxArrayString chosen = GetFormatsForTags(drawing.m_tag);
        wantMathML = chosen.Index("mathml", true) != wxNOT_FOUND;
        wantSVG = chosen.Index("svg", true) != wxNOT_FOUND;
        wantBitmap = chosen.Index("bitmap", true) != wxNOT_FOUND;
    }
    const bool hasBitmap = field->HasImageData();
    // From here the flags mean wanted and available: a form needs content, either its own text or
    // a resource name, and MathML is never sent to Kindle.
    wantMathML = wantMathML && (!drawing.m_mathML.empty() || !drawing.m_mathMLResource.empty()) && !kindle;
    wantSVG = wantSVG && (!drawing.m_svg.empty() || !drawing.m_svgResource.empty());
    wantBitmap = wantBitmap && hasBitmap;
    if (epub3) {
        if (wantMathML)
            writer->AddManifestProperty("mathml");
        if (wantSVG)
            writer->AddManifestProperty("svg");
    }

    const int wanted = (wantMathML ? 1 : 0) + (wantSVG ? 1 : 0) + (wantBitmap ? 1 : 0);
    // If SVG alone is asked for but the drawing has only a picture, the picture is written
    // instead. With no picture either, the method leaves here, before a link or switch has been
    // opened.
    if (wanted == 0) {
        if (!hasBitmap)
            return wxString();
        wantBitmap = true;
    }

    wxString html;
    if (!url.empty()) {
        std::string linkText;
        wxUTF8TextSink linkStream(linkText);
        writer->BeginLink(object, url, linkStream, true);
        html << wxString::FromUTF8(linkText);
    }

    // Counted afresh because the fallback may have just turned the bitmap on. A switch is only
    // worth opening for two or more forms.
    const bool inSwitch = switchAllowed && (wantMathML ? 1 : 0) + (wantSVG ? 1 : 0) + (wantBitmap ? 1 : 0) > 1;
    // The last form written takes the default branch. MathML, SVG and bitmap become case, case,
    // default; MathML with SVG alone becomes case, default, with the SVG as default.
    const bool svgInDefault = inSwitch && wantMathML && wantSVG && !wantBitmap;
    if (inSwitch)
        html << "<" << switchName << switchAttributes << ">\n";

    // The writer's own registry comes before the current one. Both may be missing, and resource
    // texts are then empty.
    wxRichTextSpecialObjectTemplates* registry = writer->GetSpecialObjectTemplates()
                                                     ? writer->GetSpecialObjectTemplates()
                                                     : wxRichTextSpecialObjectTemplates::GetCurrent();
    const auto resourceText = [registry](const wxString& name) {
        return registry ? registry->GetDocumentText(name) : wxString();
    };

    if (wantMathML) {
        if (inSwitch)
            html << "<" << caseName << " required-namespace=\"" << kMathMLNamespace << "\">\n";
        wxString mathML = drawing.m_mathMLResource.empty() ? drawing.m_mathML : resourceText(drawing.m_mathMLResource);
        if (GetOptions().GetBool("StripMathMLNamespacePrefixes") && !mathML.Contains("<mathml "))
            StripXMLNamespacePrefixes(mathML);
        html << StripXMLDeclarationLines(mathML) << "\n";
        if (inSwitch)
            html << "</" << caseName << ">\n";
    }

    bool svgIdWritten = false;
    if (wantSVG) {
        // The drawing's own method comes before the option, and then the output has its say. A
        // drawing set to object (3) becomes img (2) for Kindle and inline (1) inside a switch; the
        // two overrides never meet, as Kindle output has no switch.
        int method = drawing.m_svgMode != SVGMethodNone ? drawing.m_svgMode : settingMethod;
        if (kindle && method != SVGMethodNone)
            method = SVGMethodImg;
        if (inSwitch)
            method = SVGMethodInline;
        wxString svg = drawing.m_svg;
        bool resourceLoaded = false;
        // Only inline output needs the resource's text here; the element methods hand the resource
        // name to the writer.
        if (!drawing.m_svgResource.empty() && method == SVGMethodInline) {
            svg = resourceText(drawing.m_svgResource);
            resourceLoaded = true;
        }
        const wxString branch = svgInDefault ? defaultName : caseName;
        if (inSwitch) {
            if (svgInDefault)
                html << "<" << defaultName << ">\n";
            else
                html << "<" << caseName << " required-namespace=\"" << kSVGNamespace << "\">\n";
        }
        if (method == SVGMethodNone || method == SVGMethodInline) {
            html << StripXMLDeclarationLines(svg) << "\n";
        } else {
            wxRichTextImageInfo image;
            drawing.ToImageInfo(image);
            // Kindle output can hold both the SVG image and the bitmap. They are marked kf8only
            // here and kf7only below so that style rules can show one of them.
            if (method == SVGMethodImg && kindle && wantBitmap)
                AddClass(image.m_class, "kf8only");
            // Tells the writer whether its source argument is a resource name or the SVG text
            // itself.
            const bool byName = !drawing.m_svgResource.empty() && !resourceLoaded;
            const wxString elementName =
                method == SVGMethodObject ? "object" : (method == SVGMethodEmbed ? "embed" : "img");
            const wxString attributes = ElementAttributes(image, *writer, svgIdWritten);
            wxString element;
            if (writer->WriteTextImageElement(drawing.m_name, attributes, byName ? drawing.m_svgResource : svg,
                                              "svg", element, elementName, byName)) {
                html << element;
                // An img element has no end tag, while object and embed are closed here.
                if (method != SVGMethodImg)
                    html << "</" << elementName << ">";
            }
        }
        if (inSwitch)
            html << "</" << branch << ">\n";
    }

    if (wantBitmap && hasBitmap) {
        wxRichTextImageInfo image;
        drawing.ToImageInfo(image);
        // The SVG element already carries the id, and a second element with it would make the page
        // invalid.
        if (svgIdWritten)
            image.m_id.clear();
        if (kindle && wantSVG)
            AddClass(image.m_class, "kf7only");
        if (inSwitch)
            html << "<" << defaultName << ">\n";
        // The picture goes through the writer's own picture output, so it is converted, scaled, named
        // and reported exactly as any other picture of the book.
        wxRichTextImage picture(field->GetImageBlock(), field->GetParent());
        picture.SetAttributes(wxRichTextImageField::GetAttributes(field));
        // The values are set on this temporary picture, so exporting leaves the field's own
        // properties as they were.
        wxRichTextProperties& properties = picture.GetProperties();
        properties.SetProperty("Alt", image.m_alt);
        if (!image.m_title.empty())
            properties.SetProperty("Title", image.m_title);
        if (!image.m_name.empty())
            properties.SetProperty("Name", image.m_name);
        if (!image.m_id.empty())
            properties.SetProperty("Id", image.m_id);
        if (!image.m_class.empty())
            properties.SetProperty("Class", image.m_class);
        properties.SetProperty("PreserveOriginalFormat", image.m_preserveOriginalFormat);
        std::string text;
        wxUTF8TextSink stream(text);
        writer->WriteImage(&picture, stream);
        html << wxString::FromUTF8(text);
        if (inSwitch)
            html << "</" << defaultName << ">\n";
    }

    if (inSwitch)
        html << "</" << switchName << ">";
    // The same test as for opening the link, on a value not changed since, so start and end always
    // come in pairs.
    if (!url.empty()) {
        std::string endText;
        wxUTF8TextSink endStream(endText);
        writer->EndLink(object, url, endStream);
        html << wxString::FromUTF8(endText);
    }
    return html;
}

wxString wxRichTextDrawingObjectTemplate::GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextDrawingObjectTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                      wxRichTextObject* object, int, wxRichTextParagraphLayoutBox*,
                                                      wxRichTextODTHandler* writer)
{
    auto* field = wxDynamicCast(object, wxRichTextImageField);
    if (!field || !writer)
        return wxString();
    const wxRichTextDrawingInfo drawing(special, object);
    wxString formats = GetOptions().GetString("Formats").Lower();
    formats.Trim(true).Trim(false);

    bool wantMathML = false, wantSVG = false, wantBitmap = false;
    if (formats.empty() || formats == "all") {
        wantMathML = wantSVG = wantBitmap = true;
    } else if (formats != "none") {
        const wxArrayString chosen = GetFormatsForTags(drawing.m_tag);
        wantMathML = chosen.Index("mathml", true) != wxNOT_FOUND;
        wantSVG = chosen.Index("svg", true) != wxNOT_FOUND;
        wantBitmap = chosen.Index("bitmap", true) != wxNOT_FOUND;
    }
    // A formula resource stays out of the document; an SVG resource stands in for missing SVG text.
    wantMathML = wantMathML && !drawing.m_mathML.empty();
    wxString svg = drawing.m_svg;
    // Unlike the HTML export, which can pass a resource name on, this one needs the text itself,
    // and takes it from the current registry if the drawing has none of its own.
    if (svg.empty() && !drawing.m_svgResource.empty())
        if (wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent())
            svg = registry->GetDocumentText(drawing.m_svgResource);
    wantSVG = wantSVG && !svg.empty();
    const bool hasBitmap = field->HasImageData();
    wantBitmap = wantBitmap && hasBitmap;
    // The same fallback as in GetHTMLStart, again taken before any output is written.
    if (!wantMathML && !wantSVG && !wantBitmap) {
        if (!hasBitmap)
            return wxString();
        wantBitmap = true;
    }

    const wxString url = drawing.m_url.empty() ? special.GetProperty("URL") : drawing.m_url;
    wxString odt;
    // Called for an empty URL too, unlike the HTML links. No return stands between this and
    // WriteObjectLinkEnd, so the two calls stay paired.
    writer->WriteObjectLinkStart(object, url, odt);
    wxRichTextImageInfo image;
    const wxRichTextAttr attributes = wxRichTextImageField::GetAttributes(field);
    // SVG on its own is written straight out as an image. Any other choice goes into a single
    // frame, with the pieces collected in image first.
    if (wantSVG && !wantMathML && !wantBitmap) {
        drawing.ToImageInfo(image);
        wxString path;
        writer->WriteTextImage(odt, image, attributes, svg, "svg", path, true);
    } else {
        if (wantMathML) {
            wxString mathML = drawing.m_mathML;
            // Here prefixes are stripped whatever the StripMathMLNamespacePrefixes option says;
            // the HTML export does it only when that option is on.
            if (!mathML.Contains("<mathml "))
                StripXMLNamespacePrefixes(mathML);
            image.m_embeddedObjectRef = writer->AddMathMLObject(mathML);
        }
        // Stays empty and is passed to the frame when no bitmap is wanted, as for a drawing
        // exported as MathML and SVG.
        wxRichTextImageBlock none;
        if (wantBitmap) {
            drawing.ToImageInfo(image);
        } else {
            // The title and alternative text belong to the frame whatever it shows.
            image.m_alt = drawing.m_alt;
            image.m_title = drawing.m_title;
        }
        // Only the path placed in image.m_svg matters here, and the markup is thrown away. This
        // must come before WriteDrawingFrame, which receives the path through image.
        if (wantSVG) {
            wxString discard;
            writer->WriteTextImage(discard, image, attributes, svg, "svg", image.m_svg, false);
        }
        writer->WriteDrawingFrame(odt, image, attributes, wantBitmap ? field->GetImageBlock() : none);
    }
    writer->WriteObjectLinkEnd(object, url, odt);
    return odt;
}

wxString wxRichTextDrawingObjectTemplate::GetODTEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}
