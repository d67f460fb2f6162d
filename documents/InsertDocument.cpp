/*
 * Lets the user choose a file and inserts its content at the caret. The extension, or failing that
 * the dialog's filter, decides the kind; plain text is read here, and the other kinds go to the
 * installed qbInsertedDocumentReader. Both ways fill a temporary buffer, which InsertReadDocument
 * then links up, mines for styles new to the project and puts into the control. The filter order
 * in InsertDocumentWildcard, the switch in InsertedDocumentKind and the preset filter index depend
 * on one another and must change together.
 */
#include "documents/InsertDocument.h"

#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>

#include <memory>

namespace {

// A file read for insertion is read whole; beyond this it is no document a writer inserts.
const wxFileOffset kMaxInsertedTextBytes = 64 * 1024 * 1024;

// Serves both the dialog's filter and the recognition by extension, so an entry added here takes
// effect in both. Entries must be lower case and without the dot.
const char* const kMarkdownExtensions[] = {"md", "markdown", "mdown", "mkdn", "text"};

bool IsMarkdownExtension(const wxString& extension)
{
    // The comparison minds case, so the extension must come in lower case, as InsertedDocumentKind
    // passes it.
    for (const char* each : kMarkdownExtensions)
        if (extension == each)
            return true;
    return false;
}

// Styles the imported document brought that the project's default sheet has not: they are added
// as they came; a style of the same name keeps its definition.
void AddMissingStyles(const wxRichTextStyleSheet& from, wxRichTextStyleSheet& to)
{
    for (size_t i = 0; i < from.GetParagraphStyleCount(); ++i) {
        const wxRichTextParagraphStyleDefinition* style = from.GetParagraphStyle(i);
        // A name holding a plus sign is passed over even when the project lacks it. The style is
        // copied because each sheet owns and deletes its own definitions.
        if (!style->GetName().Contains(wxT("+")) && !to.FindParagraphStyle(style->GetName()))
            to.AddParagraphStyle(new wxRichTextParagraphStyleDefinition(*style));
    }
    for (size_t i = 0; i < from.GetCharacterStyleCount(); ++i) {
        const wxRichTextCharacterStyleDefinition* style = from.GetCharacterStyle(i);
        if (!style->GetName().Contains(wxT("+")) && !to.FindCharacterStyle(style->GetName()))
            to.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(*style));
    }
    for (size_t i = 0; i < from.GetListStyleCount(); ++i) {
        const wxRichTextListStyleDefinition* style = from.GetListStyle(i);
        if (!style->GetName().Contains(wxT("+")) && !to.FindListStyle(style->GetName()))
            to.AddListStyle(new wxRichTextListStyleDefinition(*style));
    }
}

} // namespace

wxString InsertDocumentWildcard()
{
    wxString patterns;
    for (const char* each : kMarkdownExtensions) {
        // Puts the semicolon between patterns only, giving
        // "*.md;*.markdown;*.mdown;*.mkdn;*.text".
        if (!patterns.empty())
            patterns << wxT(";");
        patterns << wxT("*.") << each;
    }
    wxString wildcard;
    // Each filter is a description and its patterns split by a bar, so a translation must keep the
    // bar and the patterns.
    wildcard << _("Text Files (*.txt)|*.txt") << wxT("|")
             << _("HTML Files (*.htm;*.html;*.xhtml;*.shtml;*.xml)|*.htm;*.html;*.xhtml;*.shtml;*.xml") << wxT("|")
             << _("ODT Files (*.odt)|*.odt") << wxT("|") << _("Word Files (*.docx)|*.docx") << wxT("|")
             << _("Markdown Files") << wxT(" (") << patterns << wxT(")|") << patterns << wxT("|")
             << _("All Files (*.*)|*.*");
    return wildcard;
}

qbInsertedDocumentKind InsertedDocumentKind(const wxString& path, int filterIndex)
{
    // The extension wins over the filter: "a.HTML" is HTML even under the text filter. "README"
    // has no extension and is Text under filter 0 but Unknown under filter 5.
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == wxT("txt"))
        return qbInsertedDocumentKind::Text;
    if (extension == wxT("htm") || extension == wxT("html") || extension == wxT("xhtml") || extension == wxT("xml") ||
        extension == wxT("shtml"))
        return qbInsertedDocumentKind::HTML;
    if (extension == wxT("odt"))
        return qbInsertedDocumentKind::OpenDocument;
    if (extension == wxT("docx"))
        return qbInsertedDocumentKind::Word;
    if (IsMarkdownExtension(extension))
        return qbInsertedDocumentKind::Markdown;
    switch (filterIndex) {
    case 0:
        return qbInsertedDocumentKind::Text;
    case 1:
        return qbInsertedDocumentKind::HTML;
    case 2:
        return qbInsertedDocumentKind::OpenDocument;
    case 3:
        return qbInsertedDocumentKind::Word;
    default:
        return qbInsertedDocumentKind::Unknown;
    }
}

bool qbInsertedDocumentReader::ReadDocument(const wxString& path, qbInsertedDocumentKind, qbProject&,
                                            wxRichTextBuffer&, wxString& messages)
{
    // Reached when no reader overrides this one: every kind but plain text is then refused with
    // this message.
    messages << wxString::Format(_("Sorry, unable to read from file %s."), path);
    return false;
}

bool ReadTextForInsertion(const wxString& path, const wxString& encoding, const wxString& paragraphStyle,
                          wxRichTextBuffer& buffer)
{
    wxFFile file;
    {
        // Silences the toolkit's own message for a failed open only; the caller reports the
        // failure itself.
        wxLogNull quiet;
        if (!file.Open(path, wxT("rb")))
            return false;
    }
    const wxFileOffset length = file.Length();
    // A negative length means that the size could not be found out. A file of exactly 64 MiB still
    // passes.
    if (length < 0 || length > kMaxInsertedTextBytes)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length > 0 && file.Read(&bytes[0], bytes.size()) != bytes.size())
        return false;
    wxCSConv conversion(encoding.empty() ? wxString(wxT("UTF-8")) : encoding);
    if (!conversion.IsOk())
        return false;
    const wxString text(bytes.data(), conversion, bytes.size());
    // A failed conversion yields an empty string, so no text from some bytes means the wrong
    // encoding. An empty file passes and gives a buffer without paragraphs, which
    // InsertReadDocument then turns down.
    if (text.empty() && !bytes.empty())
        return false;
    wxStringTokenizer lines(text, wxT("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        // Stripping also takes the carriage return of a Windows line end. " a\r\n\r\nb" becomes
        // two paragraphs, "a" and "b".
        const wxString line = lines.GetNextToken().Strip(wxString::both);
        if (line.empty())
            continue;
        auto* paragraph = new wxRichTextParagraph(&buffer);
        paragraph->GetAttributes().SetParagraphStyleName(paragraphStyle);
        paragraph->AppendChild(new wxRichTextPlainText(line, paragraph));
        buffer.AppendChild(paragraph);
    }
    // The paragraphs were appended without positions, so the ranges are worked out once at the
    // end.
    buffer.UpdateRanges();
    return true;
}

bool InsertReadDocument(wxRichTextCtrlEx& ctrl, tsRichTextDocument* document, qbProject& project,
                        wxRichTextBuffer& read, const wxString& fileName)
{
    if (read.GetChildCount() == 0)
        return false;
    read.UpdateRanges();
    // -1 stands for text that belongs to no document.
    const long documentId = document ? document->GetId() : -1;
    qbLinkResolutionContext links;
    links.SetName(fileName);
    // Targets must be registered before the links are resolved, and both before the insertion, so
    // that the text goes in with its links already settled.
    links.AddDocumentTargets(read, fileName, documentId);
    links.ResolveLinks(read, fileName);

    // The project's sheet gaining styles is a project change of its own, undone apart from the text.
    wxRichTextStyleSheet* projectSheet = project.FindStyleSheet(wxT("Default Style Sheet"));
    // Plain text arrives without a sheet and so adds no styles.
    if (projectSheet && read.GetStyleSheet()) {
        qbProjectUndoHelper undo(&project);
        AddMissingStyles(*read.GetStyleSheet(), *projectSheet);
    }
    if (!ctrl.InsertBuffer(&read, ctrl.GetCaretPosition()))
        return false;
    if (document)
        document->SetModified(true);
    project.SetModified(true);
    return true;
}

bool InsertDocumentAtCaret(wxRichTextCtrlEx& ctrl, tsRichTextDocument* document, qbProject* project)
{
    if (!project || !ctrl.IsEditable())
        return false;
    wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, _("Import Document"), wxString(), wxString(),
                        InsertDocumentWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                        wxDefaultSize, wxT("filedlg"));
    // Starts on "All Files", the sixth filter counted from 0, so the extension alone decides
    // unless the user picks another filter.
    dialog.SetFilterIndex(5);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString path = dialog.GetPath();
    const qbInsertedDocumentKind kind = InsertedDocumentKind(path, dialog.GetFilterIndex());
    if (kind == qbInsertedDocumentKind::Unknown) {
        wxMessageBox(_("Sorry, this document type was not recognised."), _("Insert Document"),
                     wxOK | wxICON_INFORMATION, dialog.GetParent());
        return false;
    }

    // The text is read against a copy of the project's sheet, which takes the document's styles.
    auto working = std::make_unique<wxRichTextStyleSheet>();
    // Since the copy starts with the project's styles, AddMissingStyles later finds those by name
    // and adds just the new ones.
    if (wxRichTextStyleSheet* projectSheet = project->FindStyleSheet(wxT("Default Style Sheet")))
        *working = *projectSheet;
    wxRichTextBuffer read;
    // Declared last, so it is destroyed first: on every return below, the buffer lets go of the
    // sheet before the buffer and then the sheet are destroyed.
    struct SheetRelease
    {
        wxRichTextBuffer& m_buffer;
        ~SheetRelease() { m_buffer.SetStyleSheet(nullptr); }
    } release{read};
    if (kind == qbInsertedDocumentKind::Text) {
        // The paragraph style at the caret comes first, then the control's default style, then
        // "Normal".
        wxString style = ctrl.GetDefaultStyleEx().GetParagraphStyleName();
        wxRichTextAttr atCaret;
        if (ctrl.GetStyle(ctrl.GetInsertionPoint(), atCaret) && !atCaret.GetParagraphStyleName().empty())
            style = atCaret.GetParagraphStyleName();
        if (style.empty())
            style = wxT("Normal");
        const wxString encoding = project->GetProjectData().m_epubOptions.m_importEncoding;
        if (!ReadTextForInsertion(path, encoding, style, read)) {
            wxLogError(_("Please set a different encoding in Project Properties/Options, and try again."));
            return false;
        }
    } else {
        read.SetStyleSheet(working.get());
        wxString messages;
        if (!qbInsertedDocumentReader::Get().ReadDocument(path, kind, *project, read, messages)) {
            if (!messages.empty())
                wxLogError(wxT("%s"), messages);
            return false;
        }
        // Set again so that InsertReadDocument finds the working sheet, whatever sheet the reader
        // left on the buffer.
        read.SetStyleSheet(working.get());
    }
    return InsertReadDocument(ctrl, document, *project, read, wxFileName(path).GetFullName());
}
