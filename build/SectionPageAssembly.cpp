// A converted book section becomes its finished XHTML page: the page anchors it carries go into
// the book's page map, the body comes from the book writer, the page's header and footer
// decorations, head and bottom script are put around it, and the pictures the writer produced
// join the book's file list.

#include "build/MediaOverlayAudio.h"
#include "build/SpokenOverlayAudio.h"
#include "build/SectionBookFile.h"
#include "build/qbBookBuilder.h"
#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "build/XHTMLPageHead.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/SafeSave.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/wxSMILFile.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sstream.h>

#include <map>
#include <string>

namespace {

// Works out once per generator whether the project is a fixed-layout one. The generator keeps the
// answer as a number: below zero means not asked yet, 0 means no, 1 means yes.
bool FixedLayoutProject(qbProject& project, ebEpubGenerator& generator)
{
    // Only a negative value asks the project; later pages of the same build take the stored
    // answer, so a project that changes its layout in mid-build is not noticed here.
    if (generator.m_fixedLayoutProject < 0)
        generator.m_fixedLayoutProject = project.IsFixedLayoutProject() ? 1 : 0;
    return generator.m_fixedLayoutProject > 0;
}

} // namespace

// Without a sheet, or with a sheet that has no "Normal" style, the system's GUI font in black
// stands in. The spacing set at the end applies in both cases and overrides what the style says.
wxRichTextAttr MakeBasicStyle(wxRichTextStyleSheet* styleSheet)
{
    wxRichTextAttr style;
    wxRichTextParagraphStyleDefinition* normal =
        styleSheet ? styleSheet->FindParagraphStyle("Normal") : nullptr;
    if (normal) {
        // Merging with the base styles brings in what "Normal" only inherits; its own definition
        // may hold no more than the differences.
        style = normal->GetStyleMergedWithBase(styleSheet);
    } else {
        style.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        style.SetTextColour(*wxBLACK);
    }
    // These come after the style is taken over, otherwise the indents and spacing of "Normal"
    // would come back.
    style.SetLeftIndent(0, 0);
    style.SetRightIndent(0);
    style.SetParagraphSpacingBefore(0);
    style.SetParagraphSpacingAfter(0);
    // Line spacing counts in tenths of a line, so 10 is single spacing.
    style.SetLineSpacing(10);
    return style;
}

namespace {

// Page objects give the page map its labels; each gets the bookmark its entry points at.
void RegisterPageAnchors(wxRichTextBuffer& buffer, const wxString& fileName, qbHTMLPageContext& context)
{
    // Descend also visits the objects nested in containers such as tables, so a page object inside
    // a cell gets its entry too.
    wxRichTextObjectIterator it;
    if (!it.Init(&buffer, wxRichTextObjectIterator::Descend))
        return;
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextProperties& properties = it.GetObject()->GetProperties();
        if (properties.GetPropertyString(wxS("object-name")) != wxS("page"))
            continue;
        const wxString label = properties.GetPropertyString(wxS("Field-Page number"));
        wxString href = fileName;
        // An object that marks the section's start needs no bookmark: its entry is the bare file
        // name, and the page counter stays as it is.
        if (!properties.GetPropertyBool(wxS("Field-Section start"))) {
            wxString name = properties.GetPropertyString(wxS("Field-Name"));
            if (name.empty())
                name = wxString::Format(wxS("page_%d"), context.m_pageCounter);
            // The counter moves on for named pages as well. With the counter at 4 an unnamed page
            // becomes "page_4" and its link ends in "#page_4"; a named page after it uses up 5,
            // and the next unnamed one is "page_6".
            ++context.m_pageCounter;
            properties.SetProperty(wxS("Bookmark"), name);
            href << wxS("#") << name;
        }
        context.m_pageMap.AddPage(label, href);
    }
}

// Gives one attribute with a leading space, so that results can be strung together directly after
// an element's name.
wxString Attribute(const wxString& name, wxString value)
{
    // The ampersand has to go first: replaced last, it would also hit the entities made for the
    // quote and the less-than sign, turning "&lt;" into "&amp;lt;".
    value.Replace(wxS("&"), wxS("&amp;"));
    value.Replace(wxS("\""), wxS("&quot;"));
    value.Replace(wxS("<"), wxS("&lt;"));
    return wxS(" ") + name + wxS("=\"") + value + wxS("\"");
}

} // namespace

wxString BodyAttributes(const qbSectionProperties& properties, int epubVersion)
{
    const wxRichTextProperties& advanced = properties.m_advancedProperties;
    wxString attributes;
    if (!advanced.GetPropertyString(wxS("class")).empty())
        attributes << Attribute(wxS("class"), advanced.GetPropertyString(wxS("class")));
    // The epub:type attribute belongs to Epub 3, so for lower versions it is dropped even when the
    // section sets it.
    if (epubVersion >= 3 && !advanced.GetPropertyString(wxS("epub:type")).empty())
        attributes << Attribute(wxS("epub:type"), advanced.GetPropertyString(wxS("epub:type")));
    // The language is written twice, as xml:lang for XML readers and as lang for HTML ones, with
    // the same value.
    if (!advanced.GetPropertyString(wxS("lang")).empty())
        attributes << Attribute(wxS("xml:lang"), advanced.GetPropertyString(wxS("lang")))
                   << Attribute(wxS("lang"), advanced.GetPropertyString(wxS("lang")));
    return attributes;
}

namespace {

// Gives the path below the folder, or the path unchanged when it does not lie in it.
wxString RelativeTo(const wxString& folder, const wxString& path)
{
    // The closing slash makes the comparison stop at a folder's full name: below "/b/OPS" the file
    // "/b/OPS/img/a.png" becomes "img/a.png", while "/b/OPS2/a.png" is not taken for a file of
    // that folder.
    const wxString prefix = folder.EndsWith("/") ? folder : folder + "/";
    return path.StartsWith(prefix) ? path.Mid(prefix.length()) : path;
}

} // namespace

// Works on the caller's prepared buffer and changes it: bookmarks are set on its page objects and
// its basic style is replaced. The page record gets its overlay name and manifest properties on
// the way. False when the writer fails or the page cannot be saved.
bool qbBookBuilder::AssembleSectionPage(wxRichTextHTMLAdvHandler& writer,
                                    const qbBuildConfiguration& configuration, qbHTMLPageContext& pageContext,
                                    ebEpubGenerator& generator, qbTextSectionScrap& section,
                                    qbSectionProperties& properties, wxRichTextBuffer& buffer,
                                    ebHtmlFile& page, wxRichTextStyleSheet* styleSheet, wxProgressNotifier*)
{
    const wxString contentFolder = generator.GetContentFolder();
    const wxString pagePath = ebEpubGenerator::JoinPath(contentFolder, page.m_filename);
    const wxString fileName = section.GetSafeFileName();

    buffer.SetBasicStyle(MakeBasicStyle(styleSheet));
    // The buffer only borrows the sheet. Both ways out of this method set it back to null, and a
    // new early return after this line has to do the same.
    buffer.SetStyleSheet(styleSheet);

    // This sets the bookmarks that the page map's links point at, so it has to run before the
    // buffer is written.
    RegisterPageAnchors(buffer, fileName, pageContext);

    // Readers with speech follow the text through the overlay; sections with their own overlay file
    // keep it.
    const bool hasTimings = HasTimingSets(properties);
    // An overlay is made for Epub 3 only, and only when the section has timings of its own or the
    // project asks for overlays for text to speech.
    if (configuration.GetEpubVersionNumber() >= 3 && properties.m_overlayFileName.empty() &&
        (hasTimings || m_project.GetProjectData().m_accessibilitySettings.m_generateSmilForTts)) {
        const wxString overlayName = qbRichTextScrap::GetMediaOverlayFileName(page.m_filename, false);
        wxSMILFile overlay;
        unsigned textIdCounter = 1;
        // The overlay plays the recordings from the book, where they are copied.
        const wxString projectFolder = wxFileName(m_project.GetFilename()).GetPath();
        // A copy is taken because the overlay may need other recordings or timings than the
        // section stores; the section's own properties stay as they are.
        qbSectionProperties played =
            hasTimings ? WithBookRecordings(properties, projectFolder, generator) : properties;
        bool useTimings = hasTimings;
        // A section nobody recorded is read by the engine that speaks the rest of the book.
        if (!hasTimings && WantsSpokenOverlays(m_project, configuration)) {
            wxString error;
            wxSMILFile spoken;
            wxBatchTextToMP3Encoder* encoder = PrepareSpokenOverlays(m_project, configuration, error);
            if (encoder && SpeakSectionForOverlay(*encoder, buffer, generator,
                                                  SpokenOverlayAudioName(page.m_filename), spoken, error)) {
                // Once the section has been spoken, the overlay treats the new timings like
                // recorded ones. If speaking fails, it is still generated, without timings.
                played = WithTimingSet(properties, spoken);
                useTimings = true;
            } else {
                ReportSpokenOverlayFailure(m_project, section, error);
            }
        }
        GenerateMediaOverlay(overlayName, overlay, page.m_filename, buffer, section, played, &configuration,
                             generator, useTimings, textIdCounter);
        page.m_mediaOverlayFilename = overlayName;
    }

    // The configuration's hyphenation tables, for this page only.
    std::map<wxString, wxString> words;
    // The table is keyed by the lower-cased word. Entries that differ only in case therefore share
    // one key, and the last one read wins.
    wxStringToStringHashMap hyphenation;
    if (GetHyphenationTable(&configuration, words))
        for (const auto& [word, form] : words)
            hyphenation[word.Lower()] = form;
    writer.m_hyphenationDictionary = hyphenation.empty() ? nullptr : &hyphenation;
    // The writer outlives this method but the table does not. The guard is declared after the
    // table, so it is destroyed first and the writer never holds a pointer to a table that is
    // gone, on the failure return as well.
    struct DictionaryRelease
    {
        wxRichTextHTMLAdvHandler& writer;
        ~DictionaryRelease() { writer.m_hyphenationDictionary = nullptr; }
    } release{writer};

    // The writer is the caller's and may have written another page before. The pictures and
    // manifest words read further down must be this page's alone.
    writer.ClearState();
    writer.SetTemporaryFolder(contentFolder);
    // The page's text is large: the writer appends it straight into the page's bytes.
    std::string bodyBytes;
    if (!writer.WriteDocumentBytes(&buffer, bodyBytes)) {
        buffer.SetStyleSheet(nullptr);
        return false;
    }
    // Before the state is cleared below: it holds what the page had to leave out.
    ReportContentLeftOut(m_project, writer, section);
    for (const wxString& image : writer.GetImageFiles()) {
        // The writer lists its pictures with the content folder in front, while the file list
        // wants names relative to it. Pictures are content, not chapters, so they stay out of both
        // tables of contents.
        ebHtmlFile file(RelativeTo(contentFolder, image));
        file.m_showInToc = false;
        file.m_showInNavMap = false;
        generator.GetFileLocations().AddHtmlFile(file);
    }
    // What the page's own content needs of the reader (drawings in SVG or MathML, Epub switches)
    // goes into its manifest entry.
    for (const wxString& word : writer.GetManifestProperties()) {
        // The properties are a space-separated list and are compared word by word. With "svg"
        // already there, the words "svg" and "mathml" give "svg mathml".
        if (wxSplit(page.m_properties, ' ', 0).Index(word) != wxNOT_FOUND)
            continue;
        if (!page.m_properties.empty())
            page.m_properties << " ";
        page.m_properties << word;
    }
    writer.ClearState();

    const wxString encoding = configuration.GetContentEncoding();
    const int epubVersion = configuration.GetEpubVersionNumber();
    wxString header;
    wxString footer;
    // Asked once for the page, so that header and footer come from the same set of templates.
    const int which = pageContext.ChoosePage();
    if (pageContext.m_headerEnabled)
        header << pageContext.ExpandKeywords(pageContext.m_headerTemplates[which]) << "\n";
    // An empty body is an error in Epub 2 (XHTML 1.1 wants a block in it); Epub 3 allows it.
    const bool emptyBody =
        epubVersion < 3 && bodyBytes.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
    if (pageContext.m_footerEnabled)
        footer << pageContext.ExpandKeywords(pageContext.m_footerTemplates[which]) << "\n";

    wxString viewport;
    // A viewport given in the configuration wins. Otherwise a fixed layout gets one from the page
    // size, for instance "width=600, height=800", provided the book is Epub 3 or made for iBooks;
    // in other cases it stays empty.
    if (configuration.GetEnableViewport() && !configuration.GetViewportContent().empty()) {
        viewport = configuration.GetViewportContent();
    } else if ((FixedLayoutProject(m_project, generator) || configuration.GetBool("Enable fixed layout")) &&
               (configuration.GetBool("Optimize for iBooks") || epubVersion >= 3)) {
        viewport = wxString::Format("width=%s, height=%s", configuration.GetPageWidth(),
                                    configuration.GetString("Page height"));
    }

    const wxString head = BuildHTMLHead(&section, &m_project, properties, configuration,
                                        generator.GetFileLocations().m_cssFilename, encoding, viewport);
    wxString opening;
    opening << "<body" << BodyAttributes(properties, epubVersion) << ">\n";
    wxString closing;
    if (!properties.m_sectionJavaScript.empty() && properties.m_javaScriptAtBottom)
        closing << "<script type=\"text/javascript\">\n" << properties.m_sectionJavaScript << "\n</script>\n";
    closing << "</body>\n</html>\n";
    const wxString emptyBlock = emptyBody ? wxString("<div></div>\n") : wxString();

    // The page's file name may itself contain folders, which need not exist yet.
    const wxString pageFolder = wxFileName(pagePath).GetPath();
    if (!pageFolder.empty() && !wxFileName::DirExists(pageFolder))
        wxFileName::Mkdir(pageFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const int saveFlags = generator.m_pagesPackedOnly ? SAVE_TEXT_NO_SYNC : 0;

    // The writer's UTF-8 goes into a UTF-8 page as it is: read back into a string, it was only
    // encoded again, to the same bytes.
    const bool writerUtf8 = writer.GetEncoding().empty() || writer.GetEncoding().IsSameAs("utf-8", false);
    std::string pageBytes;
    // A character takes at most four bytes in UTF-8, so this reserve covers the parts around the
    // body without the buffer having to grow.
    pageBytes.reserve(bodyBytes.size() + 4 * (head.length() + opening.length() + header.length() + emptyBlock.length() +
                                         footer.length() + closing.length()));
    // The parts are appended in document order: head, body tag, header, body, empty block, footer,
    // closing. The string built in the other branch follows the same order, and the two must stay
    // alike.
    bool direct = writerUtf8 && AppendTextAsSaved(head, encoding, pageBytes) &&
                  AppendTextAsSaved(opening, encoding, pageBytes) && AppendTextAsSaved(header, encoding, pageBytes);
    if (direct) {
        pageBytes += bodyBytes;
        direct = AppendTextAsSaved(emptyBlock, encoding, pageBytes) && AppendTextAsSaved(footer, encoding, pageBytes) &&
                 AppendTextAsSaved(closing, encoding, pageBytes);
    }
    bool saved = false;
    if (direct) {
        saved = SaveBytesFileWithRetry(pagePath, pageBytes, nullptr, saveFlags);
    } else {
        // A part may have failed after others were appended, so the half-built bytes are dropped
        // and the whole page is put together again as text, which the save then encodes.
        pageBytes.clear();
        wxStringOutputStream decoded(nullptr, wxConvUTF8);
        decoded.Write(bodyBytes.data(), bodyBytes.size());
        const wxString& bodyText = decoded.GetString();
        wxString text;
        text.reserve(head.length() + opening.length() + header.length() + bodyText.length() +
                     emptyBlock.length() + footer.length() + closing.length());
        text << head << opening << header << bodyText << emptyBlock << footer << closing;
        saved = SaveTextFileWithRetry(pagePath, text, nullptr, encoding, 0, saveFlags);
    }
    buffer.SetStyleSheet(nullptr);
    return saved;
}
