/*
 * Turns copied rich text into an HTML page for other programs, and redirects links in text pasted
 * into a document. For a copy, the content is cloned into a scratch buffer, its links are adapted
 * there, and a writer configured from the project and the application settings saves it to a
 * string that is wrapped in a page. For a paste, the given text is changed in place, in two passes
 * over its links.
 */
#include "documents/ClipboardHTML.h"

#include "documents/DocumentOutputServices.h"
#include "documents/RichTextLinks.h"
#include "foundation/AppFolders.h"
#include "foundation/StringHelpers.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "project/ebNavMap.h"
#include "project/ProjectAppServices.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>

namespace {

// Only the body is written, pictures go to files beside it.
const int kClipboardHTMLFlags = 0x80a0;

// Pictures of copied text need a place that outlives the copy: the reader opens them later. It is
// under the program's own temporary folder, the user's alone, never a shared name in the system's.
wxString ClipboardImageFolder()
{
    wxString base = GetTemporaryFolder();
    if (base.empty())
        base = wxFileName::GetTempDir();
    const wxString folder = base + wxFileName::GetPathSeparator() + wxT("quobeclip");
    bool exists = false;
    {
        // Log messages are silenced for this test alone: the scope closes before Mkdir, so a
        // failure to create the folder is still reported.
        wxLogNull quiet;
        exists = wxFileName::DirExists(folder);
    }
    if (!exists)
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

wxArrayString FontListSetting(const wxString& name)
{
    return TokenizeTrimmed(qbProjectAppServices::Get().GetAdvancedSettingString(name, wxString()), wxT(","));
}

} // namespace

void ConfigureClipboardHTMLWriter(wxRichTextHTMLAdvHandler& handler, qbProject* project)
{
    handler.SetEncoding(wxT("UTF-8"));
    const wxArrayString sizes = TokenizeTrimmed(qbDocumentOutputServices::Get().GetFontSizeMapping(), wxT(","));
    // The HTML font sizes run from 1 to 7, so the table needs exactly seven entries. With any
    // other count, an empty setting included, the handler keeps the mapping it already has.
    if (sizes.GetCount() == 7) {
        wxArrayInt mapping;
        for (const wxString& size : sizes)
            mapping.Add(wxAtoi(size));
        handler.SetFontSizeMapping(mapping);
    }
    handler.SetTemporaryFolder(ClipboardImageFolder());
    // The same conversion of lengths to relative units as the project's book gets.
    if (project) {
        const ebEpubOptions& options = project->GetProjectData().m_epubOptions;
        handler.m_emsPerMM = options.m_emMMScaleFactor;
        handler.m_pointsPerEm = options.m_emPointScaleFactor;
        if (options.m_useCustomPPI)
            handler.m_pixelsPerInch = options.m_customPPI;
    }
    handler.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
    handler.SetVerbatimParagraphStyles(wxT("HTML*|HTML Text*"));
    handler.SetPreformattedParagraphStyles(wxT("*Preformatted*|*Code"));
    handler.SetHeadingStylePrefix(wxT("Heading *"));
    handler.m_serifFonts = FontListSetting(wxT("Serif fonts"));
    handler.m_sansSerifFonts = FontListSetting(wxT("Sans-serif fonts"));
    handler.m_decorativeFonts = FontListSetting(wxT("Decorative fonts"));
    handler.m_cursiveFonts = FontListSetting(wxT("Cursive fonts"));
    handler.m_monospaceFonts = FontListSetting(wxT("Monospace fonts"));
    // Both a missing project and a project with no language set end up as "en".
    const wxString language = project ? project->GetProjectData().m_basicInfo.GetLanguage() : wxString();
    handler.m_language = language.empty() ? wxString(wxT("en")) : language;
    handler.SetFlags(kClipboardHTMLFlags);
    handler.m_lineEnding = 1;
}

wxString MakeClipboardHTML(wxRichTextParagraphLayoutBox& copied, const wxRichTextStyleSheet* sheet,
                           qbProject* project)
{
    wxRichTextBuffer buffer;
    wxRichTextStyleSheet ownSheet;
    if (sheet)
        ownSheet = *sheet;
    // The buffer keeps only a pointer to the sheet and does not own it. Locals are destroyed in
    // reverse order, so ownSheet goes before buffer; release, declared after both, detaches the
    // sheet first on every return path. Keep the three declarations in this order.
    buffer.SetStyleSheet(&ownSheet);
    struct SheetRelease
    {
        wxRichTextBuffer& m_buffer;
        ~SheetRelease() { m_buffer.SetStyleSheet(nullptr); }
    } release{buffer};
    AppendClonedChildren(&copied, &buffer);
    buffer.SetStyleSheet(&ownSheet);
    // The cloned paragraphs need positions counted within their new buffer before anything walks
    // it by range.
    buffer.UpdateRanges();

    PrepareLinksForHTML(&buffer);

    wxRichTextHTMLAdvHandler handler(wxT("HTML"), wxT("html"), wxRICHTEXT_TYPE_HTML);
    ConfigureClipboardHTMLWriter(handler, project);
    // This switch is static, shared by all handlers of the class, and it stays on after the
    // return.
    wxRichTextHTMLAdvHandler::SetGenerateMediaObjects(true);

    wxString body;
    // The conversion must match the encoding set on the handler, since the stream decodes the
    // written bytes back into body.
    wxStringOutputStream stream(&body, wxConvUTF8);
    if (!handler.SaveFile(&buffer, stream))
        return wxString();
    body.Replace(wxT("\r\n"), wxT("\n"));
    wxString html;
    html << wxT("<html>\n<head>\n</head>\n<body>\n<!--StartFragment -->\n") << body
         << wxT("<!--EndFragment -->\n</body>\n</html>");
    return html;
}

// The first pass resolves links against the targets of the pasted text, registered under
// documentId. The second redirects links that still name another document although their bookmark
// was pasted too.
void ResolvePastedLinks(wxRichTextParagraphLayoutBox& pasted, long documentId)
{
    qbLinkResolutionContext context;
    context.AddDocumentTargets(pasted, wxString(), documentId);
    context.ResolveLinks(pasted, wxString());

    // A link to a bookmark that came along leads to the pasted bookmark: after a cut the old place
    // has it no more, and after a copy the reader expects the text's own bookmark.
    wxArrayString names;
    wxArrayString texts;
    CollectBufferObjects(&pasted, names, texts, false);
    if (names.IsEmpty())
        return;
    VisitDocumentLinks(&pasted, [&](wxRichTextObject* object, wxRichTextLinkSpec& link, const wxString&,
                                    bool parsed, long id, wxString& bookmark) {
        // The name must match in case as well. With documentId 12 and a pasted bookmark "intro", a
        // link to "intro" in document 7 is redirected to 12, while a link to "end" in document 7
        // stays as it is.
        if (!parsed || id == documentId || bookmark.empty() || names.Index(bookmark) == wxNOT_FOUND)
            return;
        link.SetTarget(wxT("doc:") + FormatDocumentLinkTarget(documentId, bookmark));
        SetObjectURL(object, link.Format());
    });
}
