/*
 * Supplies small steps that builds and generated documents share: matching names and file names,
 * checking that a build can start, reading page options, and preparing rich text content. The
 * functions keep no state of their own; results go into objects the caller passes in, and a
 * missing input mostly means an early return or a skipped step. Page options travel as text from
 * the configuration through one millimetre parser into PrintPageSetup. The rich text helpers
 * change the buffer or container they are given directly, so the caller's object must outlive the
 * call.
 */
#include "project/ProjectBuildServices.h"

#include "framework/tsProjectManager.h"
#include "project/ebBasicInfo.h"
#include "project/qbProject.h"
#include "richtextutils/PaperTypes.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/paper.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Takes the text by value, so the caller's string stays as it was. Only the space character goes;
// tabs and line breaks still count in a comparison.
wxString WithoutSpaces(wxString text)
{
    text.Replace(" ", "");
    return text;
}

// Millimetres as the options hold them ("20", "12.5"), truncated toward zero; 0 when no number.
int Millimetres(const wxString& text)
{
    double value = 0;
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    // The finite and size tests come before the cast because converting a double outside the range
    // of int is undefined. ToCDouble expects a point as decimal separator whatever the locale, so
    // "12,5" gives 0.
    if (!trimmed.ToCDouble(&value) || !std::isfinite(value) || std::fabs(value) > 1e9)
        return 0;
    // The cast drops the fraction: "12.5" becomes 12 and "0.9" becomes 0, which callers cannot
    // tell from an unset value.
    return static_cast<int>(value);
}

} // namespace

bool ContainsNameIgnoringSpaces(const wxArrayString& names, const wxString& name)
{
    // The wanted name is stripped once, outside the loop. Case still matters: "Body Text" matches
    // "BodyText" but not "bodytext", and an empty name matches a member made only of spaces.
    const wxString wanted = WithoutSpaces(name);
    for (const wxString& member : names) {
        if (WithoutSpaces(member) == wanted)
            return true;
    }
    return false;
}

bool ContainsNameIgnoringSpaces(const std::set<wxString>& names, const wxString& name)
{
    const wxString wanted = WithoutSpaces(name);
    for (const wxString& member : names) {
        if (WithoutSpaces(member) == wanted)
            return true;
    }
    return false;
}

tsDocument* FindDocumentByFileName(const tsDocumentList& documents, const wxString& name)
{
    // Null entries in the list are skipped. With duplicate file names the earliest document in the
    // list wins.
    for (tsDocument* document : documents) {
        if (document && document->GetFilename() == name)
            return document;
    }
    return nullptr;
}

bool RequireConfiguration()
{
    // A missing manager, no current project and a project of another class all end up as a null
    // project here, so the later tests need only one pointer.
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (project && project->GetCurrentConfiguration())
        return true;
    const wxString message =
        project ? _("Please create and select a configuration first.") : _("Please select a project first.");
    // Without a manager there is no main frame to own the message, so the function just returns
    // false silently.
    if (manager)
        manager->ShowMessage(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                             wxOK | wxICON_INFORMATION, manager->GetMainFrame());
    return false;
}

bool FillPageSetup(const qbBuildConfiguration* configuration, PrintPageSetup& setup)
{
    // Leaves the set-up untouched, including m_valid, when there is no configuration.
    if (!configuration)
        return false;
    setup.m_valid = true;
    setup.m_mirrorMargins = configuration->GetBool("Mirror margins");
    setup.m_leftMargin = Millimetres(configuration->GetString("Left margin"));
    setup.m_topMargin = Millimetres(configuration->GetString("Top margin"));
    setup.m_rightMargin = Millimetres(configuration->GetString("Right margin"));
    setup.m_bottomMargin = Millimetres(configuration->GetString("Bottom margin"));
    setup.m_paperWidth = Millimetres(configuration->GetString("Custom paper width"));
    setup.m_paperHeight = Millimetres(configuration->GetString("Custom paper height"));
    // Both dimensions must be 0 before the named size is used. One custom value, say a width of
    // 150 with no height, keeps the height at 0 and ignores the paper name. Text that does not
    // parse also counts as 0.
    if (setup.m_paperWidth == 0 && setup.m_paperHeight == 0) {
        if (const wxPrintPaperType* paper = LookupNamedEntry(configuration->GetString("Paper size"))) {
            // Paper sizes are kept in tenths of a millimetre.
            setup.m_paperWidth = paper->GetWidth() / 10;
            // Integer division truncates: a height of 2970 tenths gives 297 mm, and 2794 gives
            // 279.
            setup.m_paperHeight = paper->GetHeight() / 10;
            // An id of 0 is not copied, so m_paperId keeps whatever the caller's structure held.
            if (paper->GetId() != 0)
                setup.m_paperId = paper->GetId();
        }
    }
    return true;
}

wxString GetVersionText()
{
    return qbProject::GetQuobeVersionText();
}

bool GetPlatformTexts(wxString& operatingSystem, wxString& platformExtra)
{
    operatingSystem = qbProject::GetPlatformDescription();
    platformExtra += qbProject::GetPlatformExtraDescription();
    return true;
}

// Starts from the system's GUI font and then overrides only the face, so size and weight stay
// those of the GUI font. The same attributes become both the default style, used for newly added
// text, and the basic style, on which the buffer's content rests.
bool SetGeneratedTextDefaults(qbProject*, wxRichTextBuffer& target, wxRichTextStyleSheet* styleSheet)
{
    wxRichTextAttr attr;
    attr.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    attr.SetTextColour(*wxBLACK);
    attr.SetLeftIndent(0, 0);
    attr.SetRightIndent(0);
    attr.SetParagraphSpacingBefore(0);
    attr.SetParagraphSpacingAfter(0);
    if (styleSheet) {
        const wxRichTextParagraphStyleDefinition* normal = styleSheet->FindParagraphStyle("Normal");
        // The face changes only if "Normal" sets some font attribute. One that sets just a size
        // has no face of its own and gets the fallback; with no sheet or no "Normal" style the GUI
        // face remains.
        if (normal && normal->GetStyle().HasFont()) {
            wxString face = normal->GetStyle().GetFontFaceName();
            if (face.empty() || !normal->GetStyle().HasFontFaceName())
                face = "Times New Roman";
            attr.SetFontFaceName(face);
        }
    }
    target.SetDefaultStyle(attr);
    target.SetBasicStyle(attr);
    target.SetStyleSheet(styleSheet);
    return true;
}

bool MakeHeaderFooterContent(qbProject* project, int kind, bool header, wxRichTextParagraphLayoutBox& container)
{
    container.Clear();
    // Clear leaves no children, so this paragraph is the first and only one. That is what makes
    // the unchecked GetFirst below valid.
    container.AddParagraph(wxEmptyString);
    auto* paragraph = wxDynamicCast(container.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    // Does nothing when there is no registry, the template is not registered or there is no
    // paragraph, so the header or footer then stays empty instead of failing.
    auto insertField = [&](const char* templateName,
                           const std::vector<std::pair<const char*, const char*>>& values) {
        wxRichTextSpecialObjectTemplate* objectTemplate =
            registry ? registry->FindTemplate(templateName) : nullptr;
        if (!objectTemplate || !paragraph)
            return;
        wxRichTextSpecialObject special(objectTemplate);
        for (const auto& value : values)
            special.SetProperty(value.first, value.second);
        objectTemplate->AppendObject(paragraph, special, wxRichTextAttr());
    };
    if (kind == 1) {
        insertField("page-number", {});
    } else if (kind == 3) {
        insertField("chapter", {{"Field-Display type", "name"}, {"Field-Outline level", "1"}});
    } else if (kind == 2 && project && paragraph) {
        // Works on a copy, so setting the string table here does not alter the project's own
        // record.
        ebBasicInfo info = project->GetProjectData().m_basicInfo;
        info.SetStringTable(project->GetStringTableInForce());
        // A paragraph made from text starts with one plain text child, even for an empty string.
        // Reusing it avoids leaving an empty run before the title; appending is the fallback when
        // the first child is not plain text.
        wxRichTextObjectList::compatibility_iterator first = paragraph->GetChildren().GetFirst();
        if (auto* text = first ? wxDynamicCast(first->GetData(), wxRichTextPlainText) : nullptr)
            text->SetText(info.GetTitle());
        else if (!info.GetTitle().empty())
            paragraph->AppendChild(new wxRichTextPlainText(info.GetTitle(), paragraph));
    }
    if (paragraph) {
        // Reads the attributes, changes the style name and writes them back, so the paragraph's
        // other attributes are kept.
        wxRichTextAttr attr = paragraph->GetAttributes();
        attr.SetParagraphStyleName(header ? "Headers" : "Footers");
        paragraph->SetAttributes(attr);
    }
    // Children were changed directly, so the stored ranges must be recalculated before positions
    // in the container are used.
    container.UpdateRanges();
    return true;
}

bool MergeStyleSheetStyles(wxRichTextParagraphLayoutBox* buffer, const wxRichTextStyleSheet* toMerge,
                           wxRichTextStyleSheet* bufferSheet)
{
    // A null argument makes this a no-op that still returns true, so the result does not tell
    // whether a merge took place.
    if (buffer && toMerge && bufferSheet)
        MergeStyleSheetIntoBuffer(buffer, bufferSheet, toMerge, true, false);
    return true;
}

bool SetBuildMessageRange(ebEpubError& message, wxRichTextObject* object)
{
    if (!object)
        return false;
    wxRichTextParagraphLayoutBox* container = object->GetParentContainer();
    auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
    // The cast to wxRichTextBuffer is what excludes nested containers: the parent container of an
    // object in a table cell or text box is that box, not the buffer.
    if (!container || !paragraph || !wxDynamicCast(container, wxRichTextBuffer))
        return false;
    // Turns container positions into paragraph offsets: with a paragraph starting at 120, an
    // object at 125 to 130 gives 5 to 10.
    const long start = paragraph->GetRange().GetStart();
    message.SetRange(object->GetRange().GetStart() - start, object->GetRange().GetEnd() - start);
    return true;
}
