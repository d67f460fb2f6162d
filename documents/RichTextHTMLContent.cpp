/*
 * Turns a document's rich text into HTML and writes it to a text stream. The content is loaded
 * into a temporary buffer, its styles are renamed as the build configuration asks, they are merged
 * into the sheet the caller passed, and a configured HTML writer saves the buffer. Renaming comes
 * before the merge so that the caller's sheet receives the new names. It works on a copy of the
 * document's sheet, which must live until the merge has read it and the buffer has let go of it.
 */
#include "documents/RichTextHTMLContent.h"

#include "documents/DocumentOutputServices.h"
#include "foundation/AppFolders.h"
#include "documents/qbRichTextScrap.h"
#include "foundation/StringHelpers.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectBuildServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextStyleSubstitutor.h"

#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

#include <memory>

namespace {

// The toolkit's save-images-to-files, no-header-footer and use-CSS flags with the writer's own.
const int kHTMLContentFlags = 0x8000A0;
// Used in place of the set above, not added to it; the two flags below are added to whichever set
// was chosen.
const int kHTMLContentCSSFlags = 0x210A0;
const int kConvertImagesToJPEGFlag = 0x10000;
const int kOptimizeForIBooksFlag = 0x80000;
// Every attribute but the font face.
const int kMaskWithoutFontFace = 2147483643;

// Blanks around the number are ignored and text that is not wholly a number gives 0: " 12 " gives
// 12, "12pt" and an empty string give 0.
int ToInt(wxString text)
{
    long value = 0;
    return text.Trim(true).Trim(false).ToLong(&value) ? static_cast<int>(value) : 0;
}

// Renames the definitions of one kind in a sheet that is about to be written; a definition keeps
// its name when the sheet already holds one under the new name, which the references then reach.
void RenameDefinitions(wxRichTextStyleSheet& sheet, const wxRichTextStyleSubstitutor& names, bool paragraphs)
{
    // The two lists run in parallel, so entry i of one belongs to entry i of the other. Pairs are
    // handled in order and see the names left by earlier ones: with A and B but no C in the sheet,
    // B to C followed by A to B renames both.
    for (size_t i = 0; i < names.m_oldNames.GetCount(); ++i) {
        const wxString& newName = names.m_newNames[i];
        // False keeps the search to this sheet and out of any sheets linked to it.
        wxRichTextStyleDefinition* definition =
            paragraphs ? static_cast<wxRichTextStyleDefinition*>(sheet.FindParagraphStyle(names.m_oldNames[i], false))
                       : static_cast<wxRichTextStyleDefinition*>(sheet.FindCharacterStyle(names.m_oldNames[i], false));
        const bool taken = paragraphs ? sheet.FindParagraphStyle(newName, false) != nullptr
                                      : sheet.FindCharacterStyle(newName, false) != nullptr;
        if (definition && !taken)
            definition->SetName(newName);
    }
    // Definitions refer to their base styles by name, so these references must follow the new
    // names or inheritance would break.
    if (paragraphs)
        names.RenameParagraphBaseStyles(&sheet);
    else
        names.RenameCharacterBaseStyles(&sheet);
}

} // namespace

// The caller owns the copy through renamedSheet and must keep it while the buffer points to it.
// Without a configuration or substitutions, neither the buffer nor renamedSheet is touched, and
// the document's sheet, which may be null, comes back.
wxRichTextStyleSheet* ApplyOutputStyleSubstitutions(const qbBuildConfiguration* configuration,
                                                    wxRichTextStyleSheet* ownSheet, wxRichTextBuffer& buffer,
                                                    std::unique_ptr<wxRichTextStyleSheet>& renamedSheet)
{
    if (!configuration)
        return ownSheet;
    wxRichTextStyleSubstitutor paragraphNames;
    wxRichTextStyleSubstitutor characterNames;
    paragraphNames.SetFromString(configuration->GetParagraphStyleSubstitutions());
    characterNames.SetFromString(configuration->GetCharacterStyleSubstitutions());
    const bool renameParagraphs = !paragraphNames.m_oldNames.IsEmpty();
    const bool renameCharacters = !characterNames.m_oldNames.IsEmpty();
    if (!renameParagraphs && !renameCharacters)
        return ownSheet;
    // A document without a sheet still gets an empty one, so the code below has a sheet to work
    // on.
    renamedSheet = std::make_unique<wxRichTextStyleSheet>();
    if (ownSheet)
        *renamedSheet = *ownSheet;
    // Definitions and text are renamed together; with only one of them done, the text would name
    // styles the sheet does not have.
    if (renameParagraphs) {
        RenameDefinitions(*renamedSheet, paragraphNames, true);
        paragraphNames.RenameInParagraphs(&buffer);
    }
    if (renameCharacters) {
        RenameDefinitions(*renamedSheet, characterNames, false);
        characterNames.RenameInObjects(&buffer);
    }
    buffer.SetStyleSheet(renamedSheet.get());
    return renamedSheet.get();
}

void ConfigureHTMLContentHandler(wxRichTextHTMLAdvHandler& handler, const qbBuildConfiguration* configuration,
                                 int outputFlags)
{
    int flags = (outputFlags & 2) ? kHTMLContentCSSFlags : kHTMLContentFlags;
    handler.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());

    const wxString mappingText = qbDocumentOutputServices::Get().GetFontSizeMapping();
    if (!mappingText.empty()) {
        const wxArrayString items = TokenizeTrimmed(mappingText, ",");
        // A mapping counts only with exactly seven sizes, one for each HTML font size from 1 to 7;
        // with six or eight the writer keeps the mapping it has. An entry that is not a number
        // becomes 0.
        if (items.GetCount() == 7) {
            wxArrayInt mapping;
            for (const wxString& item : items)
                mapping.Add(ToInt(item));
            handler.SetFontSizeMapping(mapping);
        }
    }

    if (configuration) {
        const qbBuildConfiguration& options = *configuration;
        handler.SetEncoding(options.GetContentEncoding());
        handler.SetBulletWidth(options.GetBulletWidthValue());
        handler.SetUseSVGImages(options.GetBool("Use SVG images"));
        handler.SetConvertHorizontalBar(options.GetBool("Convert horizontal bar to em dash"));
        handler.SetConvertNonBreakingHyphen(options.GetBool("Convert non-breaking hyphen to hyphen"));
        handler.SetUseDivTag(options.GetBool("Use div tag"));
        handler.SetNoHyphenationStyles(options.GetString("Styles suppressing hyphenation"));
        handler.SetNoPageBreakAfterStyles(options.GetString("Styles suppressing page break after"));
        handler.SetNoPageBreakBeforeStyles(options.GetString("Styles suppressing page break before"));
        handler.SetAddThinSpaces(options.GetBool("Add thin spaces around punctuation"));
        handler.SetThinSpaceEntity(options.GetString("Thin space entity"));
        handler.SetVerbatimParagraphStyles(options.GetString("Verbatim paragraph styles"));
        handler.SetVerbatimCharacterStyles(options.GetString("Verbatim character styles"));
        handler.SetPreformattedParagraphStyles(options.GetString("Preformatted paragraph styles"));
        handler.SetBlockquoteParagraphStyles(options.GetString("Blockquote paragraph styles"));
        handler.SetCodeCharacterStyles(options.GetString("Code character styles"));
        // An empty setting and "(none)" both mean off; other text turns flattening on and is
        // passed along with it.
        const wxString flatten = options.GetString("Flatten images");
        if (flatten.empty() || flatten == "(none)")
            handler.SetFlattenImages(false);
        else
            handler.SetFlattenImages(true, flatten);
        handler.SetUseDefaultListIndentation(options.GetBool("Use default list indentation"));
        handler.SetImageQuality(static_cast<int>(options.GetLong("Image quality")));
        // Only the exact text "None" leaves the flag off. "All, converting GIF to PNG" passes both
        // tests, so it sets the JPEG flag and the GIF conversion.
        const wxString convertToJPEG = options.GetString("Convert images to JPEG");
        if (convertToJPEG != "None")
            flags |= kConvertImagesToJPEGFlag;
        if (convertToJPEG == "All, converting GIF to PNG")
            handler.SetConvertGIFToPNG(true);
        if (options.GetString("Maximum image width units") == "Percentage")
            handler.SetMaxImageWidthIsPercentage(true);
        handler.SetMaxImageWidth(static_cast<int>(options.GetLong("Maximum image width")));
        handler.SetMaxImageHeight(static_cast<int>(options.GetLong("Maximum image height")));
        handler.SetMaxImageOptimizationWidth(static_cast<int>(options.GetLong("Maximum image optimization width")));
        handler.SetHeadingStylePrefix(options.GetString("Heading style prefix"));
        handler.SetMargins(options.GetString("HTML left margin"), options.GetString("HTML right margin"),
                           options.GetString("HTML top margin"), options.GetString("HTML bottom margin"));
        handler.SetFontSizeAdjustment(ToInt(options.GetString("Font size adjustment")));
        // Set on the class and not on this handler, so it reaches beyond this one writer.
        wxRichTextHTMLAdvHandler::SetGenerateMediaObjects(options.GetBool("Generate media objects"));
        // Embedded fonts are referred to by face name, so embedding keeps the names even when font
        // names are switched off. Otherwise the masks drop the face alone, and size, weight and
        // the rest remain.
        const bool noFontNames = !options.GetBool("Generate font names") && !options.GetBool("Embed fonts");
        if (noFontNames) {
            handler.SetParagraphAttributeMask(kMaskWithoutFontFace);
            handler.SetCharacterAttributeMask(kMaskWithoutFontFace);
        }
        if (options.GetBool("Optimize for iBooks"))
            flags |= kOptimizeForIBooksFlag;
        handler.SetFontSubstitutions(options.GetString("Font substitutions"));
    }

    // Comes after the options, because some of them add to the flags.
    handler.SetFlags(flags);
    // The program's own temporary folder, which it empties at exit; the system's when there is none.
    wxString temporaryFolder = GetTemporaryFolder();
    if (temporaryFolder.empty())
        temporaryFolder = wxFileName::GetTempDir();
    handler.SetTemporaryFolder(temporaryFolder);
}

// The last argument is not used. For null or an object of another class the cast gives null, and
// an empty sheet takes the merged styles and is dropped on return.
bool qbRichTextScrap::WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int)
{
    if (auto* sheet = wxDynamicCast(styleSheet, wxRichTextStyleSheet))
        return WriteHTMLContent(stream, *sheet);
    wxRichTextStyleSheet ownSheet;
    return WriteHTMLContent(stream, ownSheet);
}

// False means the document is not in a qbProject. No content, or content that cannot be loaded,
// counts as success and leaves at most the heading in the stream.
bool qbRichTextScrap::WriteHTMLContent(wxTextOutputStream& stream, wxRichTextStyleSheet& styleSheet)
{
    auto* project = wxDynamicCast(GetProject(), qbProject);
    if (!project)
        return false;

    tsProjectManager* manager = tsProjectManager::Get();
    // Without a manager the flags are 0: heading written, no CSS form. Either of the bits 4 and 8
    // is enough to leave the heading out, so flags of 6 give the CSS form without a heading.
    const int outputFlags = manager ? manager->GetHtmlOutputFlags() : 0;
    if ((outputFlags & (4 | 8)) == 0)
        WriteHtmlHeading(stream);

    tsDocumentLoadGuard loadGuard(this);
    if (!HasContent())
        return true;

    wxRichTextStyleSheet* ownSheet = GetOwnStyleSheet();
    wxRichTextBuffer buffer;
    // The basic style follows the run's "Normal" style; the content keeps the document's sheet.
    SetGeneratedTextDefaults(project, buffer, &styleSheet);
    buffer.SetStyleSheet(ownSheet);

    // The buffer never owns a sheet here: the document's, or the copy below.
    struct SheetRelease
    {
        // The object is declared after the buffer and so is destroyed before it, whichever return
        // is taken.
        wxRichTextBuffer& m_buffer;
        ~SheetRelease() { m_buffer.SetStyleSheet(nullptr); }
    } release{buffer};

    if (!LoadIntoBuffer(buffer, nullptr))
        return true;

    qbBuildConfiguration* configuration = project->GetCurrentConfiguration();
    std::unique_ptr<wxRichTextStyleSheet> renamedSheet;
    wxRichTextStyleSheet* sourceSheet =
        ApplyOutputStyleSubstitutions(configuration, ownSheet, buffer, renamedSheet);

    MergeStyleSheetStyles(&buffer, sourceSheet, &styleSheet);
    // The buffer goes back to the document's sheet before the copy is freed; in the other order it
    // would point to a deleted sheet. The merge above had to come first because it reads the copy.
    buffer.SetStyleSheet(ownSheet);
    renamedSheet.reset();

    if (configuration && project)
        qbDocumentOutputServices::Get().PrepareBufferForHTML(project, *configuration, buffer, styleSheet,
                                                             this);

    wxRichTextHTMLAdvHandler handler("HTML", "html", wxRICHTEXT_TYPE_HTML);
    ConfigureHTMLContentHandler(handler, configuration, outputFlags);

    // The HTML is built in memory, so a save that fails adds nothing to the caller's stream.
    wxString html;
    wxStringOutputStream htmlStream(&html, wxConvUTF8);
    if (handler.SaveFile(&buffer, htmlStream)) {
        stream << html;
        if (manager) {
            // The HTML still refers to these image files after the return, so they are handed to
            // the manager and not deleted here.
            for (const wxString& file : handler.GetImageFiles())
                manager->AddTemporaryFile(file);
        }
    }
    return true;
}
