// A fixed-layout page becomes its XHTML page: a page box of the page's size in pixels holding each
// text box at its place, absolutely positioned, with the rules in the page's own style element.
// Two pages may share one file (a spread combined), or a double page be cut into two files.

#include "build/EpubBookChecks.h"
#include "build/qbBookBuilder.h"
#include "build/SectionBookFile.h"
#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "build/XHTMLPageHead.h"
#include "documents/qbFixedLayoutDocument.h"
#include "foundation/PathUtils.h"
#include "foundation/SafeSave.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/MessageLinks.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbProject.h"
#include "richtextutils/wxImageFileRegistry.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>

#include <algorithm>
#include <memory>

namespace {

// The ampersand goes first: replaced last, it would also rewrite the entities made by the other
// steps, so "<" would end up as "&amp;lt;".
wxString EscapeComment(wxString text)
{
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    // Two dashes would end the comment early.
    text.Replace("--", "- -");
    return text;
}

// The result belongs between double quotes, as in the img tag of WriteBackgroundLayer: a double
// quote is replaced but an apostrophe is not. As in EscapeComment, the ampersand must be replaced
// before the entities are made.
wxString EscapeAttribute(wxString text)
{
    text.Replace("&", "&amp;");
    text.Replace("\"", "&quot;");
    text.Replace("<", "&lt;");
    return text;
}

wxString RelativeToFolder(const wxString& folder, const wxString& path)
{
    // The prefix ends in a slash, so the folder "/out/book" does not match "/out/book2/a.png". A
    // path outside the folder comes back unchanged.
    const wxString prefix = folder.EndsWith("/") ? folder : folder + "/";
    return path.StartsWith(prefix) ? path.Mid(prefix.length()) : path;
}

// Reads a configuration option as a whole number, ignoring blanks at both ends. Empty text and
// text that is not entirely a number, such as "80px", both give 0, so a caller cannot tell a
// missing option from a zero.
long OptionNumber(const qbBuildConfiguration& configuration, const wxString& name)
{
    long value = 0;
    wxString text = configuration.GetString(name);
    return text.Trim().Trim(false).ToLong(&value) ? value : 0;
}

wxArrayString FixedLayoutLinks(const wxString& option)
{
    wxArrayString links;
    links.Add(MakeConfigurationOptionLink(option));
    links.Add(MakeHelpTopicLink("Creating fixed layout ebooks", 1045));
    return links;
}

// Files a warning about one page with the project's build messages. The caller passes the message
// twice: translated with its values filled in, and in English with the placeholders left standing.
// Links are added in the order of the array.
void AddPageWarning(qbProject& project, long documentId, const wxString& text, const wxString& untranslated,
                    const wxString& hint, const wxArrayString& links)
{
    ebEpubError message(ebEpubError::Warning, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix("Quobe");
    message.SetTip(hint);
    message.SetDocumentId(static_cast<int>(documentId));
    for (const wxString& link : links)
        message.AddLink(link);
    project.AddBuildMessage(message);
}

// The leading blank lets callers append the result straight to a finished sentence; for other
// targets the empty string leaves that sentence as it was.
wxString KindleReference(bool kindle)
{
    return kindle ? wxString(" ") + _("See also") + " KB0142." : wxString();
}

// What SetSpineProperties needs to know about the page being built. The references must outlive
// the struct, which lives on the stack of WriteBookPage.
struct PageBuild
{
    qbProject& project;
    qbFixedLayoutDocument& page;
    qbBuildConfiguration& configuration;
    ebEpubGenerator& generator;
    bool kindle = false;
    // Not true together with kindle: WriteBookPage sets this for an Epub version above 2 when the
    // target is not Kindle. Both are false for an Epub 2 book.
    bool epub3 = false;
};

// What readers are told about where the page sits in a spread: the itemref properties of Epub 3,
// the page-spread words of Kindle books.
void SetSpineProperties(PageBuild& build, ebHtmlFile& file, bool combining, bool splitting, int half)
{
    // An Epub 2 book gets no spine words, and none of the page type warnings below are raised for
    // it.
    if (!build.kindle && !build.epub3)
        return;
    const bool kindle = build.kindle;
    const wxString spreads = build.configuration.GetString("Synthesize spreads").Lower();
    const wxString orientation = build.configuration.GetString("Orientation lock").Lower();
    // The two flags cannot both be true, but both are false for an empty or other value such as
    // "auto". The page types below treat that middle case differently.
    const bool landscapeSpreads = spreads == "landscape" || spreads == "both";
    const bool noSpreads = spreads == "none" || spreads == "portrait";
    const int type = build.page.GetPageType();
    const wxString title = build.page.GetTitle();
    // A null or empty word leaves the file's properties untouched, so a case can name words for
    // one target and stay silent for the other.
    auto set = [&](const char* forKindle, const char* forEpub) {
        const char* words = kindle ? forKindle : forEpub;
        if (words && *words)
            file.m_spineProperties = words;
    };
    // Blank pages are settled before the orientation checks, so they never draw a page type
    // warning. Epub 3 gets no property for them.
    if (type == qbFixedLayoutDocumentData::BlankPage) {
        set("layout-blank", nullptr);
        return;
    }
    const wxString explanation =
        _("Please refer to the Fixed Layout documentation for more information.") + KindleReference(true);
    // A landscape lock without a merge and without the Kindle conflict below falls through to the
    // switch, so an Epub 3 page still gets its words by type.
    if (orientation == "landscape") {
        if (combining) {
            set(nullptr, "rendition:page-spread-center");
            return;
        }
        // The range test relies on the numeric values of the page types in
        // qbFixedLayoutDocumentData; renumbering them changes which pages are warned about.
        if (kindle && type >= 1 && type <= 4) {
            wxArrayString links = FixedLayoutLinks("Orientation lock");
            // Position 1 puts this link between the option link and the help link that
            // FixedLayoutLinks has already added.
            links.Insert(MakeConfigurationOptionLink("Pages per spread"), 1);
            AddPageWarning(
                build.project, build.page.GetId(),
                wxString::Format(_("%s: the configuration's landscape orientation conflicts with the specified "
                                   "page type. For Kindle, if orientation lock is 'Landscape', each document "
                                   "must specify the whole double page. Or, set 'Pages per spread' to 'One' in "
                                   "your configuration to merge the pages automatically."),
                                 title),
                "%s: the configuration's landscape orientation conflicts with the specified page type. For "
                "Kindle, if orientation lock is 'Landscape', each document must specify the whole double "
                "page. Or, set 'Pages per spread' to 'One' in your configuration to merge the pages "
                "automatically.",
                explanation, links);
            // After the conflict warning the page is left without spine words instead of getting
            // ones that contradict the orientation lock.
            return;
        }
    } else if (orientation != "portrait" && kindle && type == qbFixedLayoutDocumentData::Unspecified) {
        // This warning does not stop the function, but an unspecified type has no case in the
        // switch, so the file's properties stay as they were.
        AddPageWarning(build.project, build.page.GetId(),
                       wxString::Format(_("for Kindle books, %s must be marked with a page type since no "
                                          "orientation lock is specified in the configuration."),
                                        title),
                       "for Kindle books, %s must be marked with a page type since no orientation lock is "
                       "specified in the configuration.",
                       explanation, FixedLayoutLinks("Orientation lock"));
    }
    // Single pages become halves of a spread only when the configuration asks for landscape
    // spreads, while spread pages stay halves unless it rules them out. With "auto", a single left
    // page in Epub 3 gets "rendition:spread-none page-spread-left" and a left spread page gets
    // "rendition:spread-landscape page-spread-left".
    switch (type) {
    case qbFixedLayoutDocumentData::SingleLeftPage:
        if (landscapeSpreads)
            set("page-spread-left", "rendition:spread-landscape page-spread-left");
        else
            set("facing-page-left", "rendition:spread-none page-spread-left");
        break;
    case qbFixedLayoutDocumentData::SingleRightPage:
        if (landscapeSpreads)
            set("page-spread-right", "rendition:spread-landscape page-spread-right");
        else
            set("facing-page-right", "rendition:spread-none page-spread-right");
        break;
    case qbFixedLayoutDocumentData::SpreadLeftPage:
        if (noSpreads)
            set("facing-page-left", "rendition:spread-none page-spread-left");
        else
            set("page-spread-left", "rendition:spread-landscape page-spread-left");
        break;
    case qbFixedLayoutDocumentData::SpreadRightPage:
        if (noSpreads)
            set("facing-page-right", "rendition:spread-none");
        else
            set("page-spread-right", "rendition:spread-landscape page-spread-right");
        break;
    // An uncut double page is centred in Epub 3 and gets no word for Kindle. When it is cut, half
    // 1 is treated as a left page and half 2 as a right page.
    case qbFixedLayoutDocumentData::DoublePageSpread:
        if (!splitting)
            set(nullptr, "rendition:page-spread-center");
        else if (half == 1 && noSpreads)
            set("facing-page-left", "rendition:spread-none page-spread-left");
        else if (half == 1 && landscapeSpreads)
            set("page-spread-left", "rendition:spread-landscape page-spread-left");
        else if (half == 2 && noSpreads)
            set("facing-page-right", "rendition:spread-none page-spread-right");
        else if (half == 2 && landscapeSpreads)
            set("page-spread-right", "rendition:spread-landscape page-spread-right");
        break;
    default:
        break;
    }
}

// The page's text boxes that meet the page, shifted right by shift pixels; each gets its own rule.
void WriteTextBoxes(qbFixedLayoutDocument& document, int shift, const wxRect& pageRect,
                    wxRichTextHTMLAdvHandler& writer, wxRichTextStyleSheet* styleSheet, int& objectNumber,
                    wxString& body, wxString& css, wxArrayString& pictures)
{
    for (size_t i = 0; i < document.GetShapeCount(); ++i) {
        qbFixedLayoutRichTextShape* shape = document.GetTextShape(i);
        wxRect place = shape->m_rect;
        // Moves a copy of the rectangle, so the document keeps its own. With a shift of 600 for a
        // partner page, a box at 50 lands at 650; with -600 for the second half of a 1200 pixel
        // page, a box at 700 lands at 100.
        place.x += shift;
        // Intersect also clips place itself to the page. On a 1200 pixel page cut in two, a box at
        // 500 with width 200 becomes 100 wide at 500 in the first half and 100 wide at 0 in the
        // second. The position is cut but the text is not: both halves receive the whole content
        // of the box.
        if (!place.Intersects(pageRect) || place.Intersect(pageRect).IsEmpty())
            continue;
        // The number serves as class name and as z-index, so later boxes lie above earlier ones.
        // The caller's counter runs on through the partner page, which keeps the class names of a
        // combined spread distinct. Skipped boxes use up no number.
        const wxString className = wxString::Format("ObjectBox%d", objectNumber);
        css << "div." << className << " { "
            << wxString::Format("z-index: %d; position: absolute; left: %dpx; top: %dpx; width: %dpx; height: %dpx;",
                                objectNumber, place.x, place.y, place.width, place.height)
            << " }\n";
        body << "<!-- Object " << EscapeComment(shape->m_name) << " -->\n";
        body << "<div class=\"" << className << "\">\n";
        // The conversion works on a copy, so setting the style sheet, the basic style and the
        // ranges does not touch the document's own buffer.
        wxRichTextBuffer text;
        text.Copy(shape->m_buffer);
        text.SetStyleSheet(styleSheet);
        text.SetBasicStyle(MakeBasicStyle(styleSheet));
        text.UpdateRanges();
        // One writer serves every box of the page, so its state is cleared before and after each
        // conversion to keep one box from affecting the next.
        writer.ClearState();
        wxStringOutputStream converted(nullptr, wxConvUTF8);
        // If the conversion fails, the box stays in the page as an empty div and the build goes
        // on; the caller is not told.
        if (writer.SaveFile(&text, converted)) {
            body << converted.GetString();
            for (const wxString& picture : writer.GetImageFiles())
                pictures.Add(picture);
        }
        writer.ClearState();
        // The style sheet belongs to the caller, so the copy lets go of it before it is destroyed.
        text.SetStyleSheet(nullptr);
        body << "</div>\n\n";
        ++objectNumber;
    }
}

// The options that decide how page pictures are named and stored.
struct BackgroundOptions
{
    bool keepNames = false;
    bool asCSSBackground = false;
    // Empty or "None" means no conversion. WriteComposedBackground obeys this option;
    // WriteOwnBackground leaves the picture in its own format whatever it says.
    wxString convertToJPEG;
    // JPEG quality from 1 to 100. WriteBookPage puts 80 here when the option is missing, not a
    // number or out of range.
    long quality = 80;
};

// The file name a page picture is written under: its own (made safe) when the writer keeps picture
// names and the page has one, else one made from the page's id.
wxString BackgroundName(const qbFixedLayoutDocument& page, const BackgroundOptions& options, int half,
                        bool cut, const wxString& extension)
{
    // The extension comes without its dot. For page 12, a whole picture gives
    // "pagebackground12.png" and its second half "pagebackground12_2.png"; with kept names,
    // "maps/north.gif" cut and stored as JPEG gives "north_2.jpg" for an extension of "jpg".
    // Without the half number, the two halves would share a name.
    wxString name;
    const wxString own = page.GetBackgroundFileName();
    if (options.keepNames && !own.empty()) {
        const wxString stem = wxFileName(own).GetName();
        name = cut ? wxString::Format("%s_%d.%s", stem, half, extension) : stem + "." + extension;
    } else if (cut) {
        name = wxString::Format("pagebackground%d_%d.%s", page.GetId(), half, extension);
    } else {
        name = wxString::Format("pagebackground%d.%s", page.GetId(), extension);
    }
    return MakeSafeFilename(name, false, true);
}

// The page's picture kept as it is, in its own format: what a comic's page was scanned as is what the
// reader shows.
wxString WriteOwnBackground(const qbFixedLayoutDocument& page, const BackgroundOptions& options,
                            const wxString& contentFolder, wxImageFileRegistry& names, bool& written)
{
    const wxImageBlock& block = page.GetBackgroundImage();
    wxString extension = GetExtensionForImageType(block.GetImageType());
    // The fallback affects the file name alone; the stored bytes are written as they are.
    if (extension.empty())
        extension = "png";
    const wxString name = BackgroundName(page, options, 1, false, extension);
    const wxString path = contentFolder + "/" + name;
    // The caller reads two results together: an empty name means there is no picture to show, and
    // a name with written still false means the file was already registered and needs no new
    // record.
    written = false;
    if (names.HasKey(name))
        return name;
    if (!block.WriteToFile(path)) {
        wxLogError(_("Sorry, could not save the page image at %dx%d."), page.GetBackgroundSize().x,
                   page.GetBackgroundSize().y);
        return wxString();
    }
    names.Add(name, path, wxImageFileRegistry::OwnName);
    written = true;
    return name;
}

// A picture made for this output page alone: the two halves of a spread side by side, or one half
// of a double page.
wxString WriteComposedBackground(const qbFixedLayoutDocument& page, const qbFixedLayoutDocument* partner,
                                 int half, const BackgroundOptions& options, const wxString& contentFolder,
                                 wxImageFileRegistry& names, bool& written)
{
    // A non-null partner means joining two pages and a null one means cutting this page, with half
    // choosing the side. An empty name and the written flag mean the same as in
    // WriteOwnBackground.
    written = false;
    wxImage own;
    wxImage other;
    if (!DecodeMeasuredBlock(page.GetBackgroundImage(), own))
        return wxString();
    // A partner picture that cannot be decoded is dropped and the page's own picture is used
    // alone, whereas a failure of the page's own picture gives up the whole background.
    if (partner && partner->HasBackgroundImage() && !DecodeMeasuredBlock(partner->GetBackgroundImage(), other))
        other = wxImage();
    // Joining pictures of 800 and 700 pixels gives 1500, with the taller height. Cutting uses
    // whole-number division, so 1601 gives two halves of 800 and a picture one pixel wide gives 0,
    // which the next check rejects.
    const int width = partner ? own.GetWidth() + (other.IsOk() ? other.GetWidth() : 0) : own.GetWidth() / 2;
    const int height = partner && other.IsOk() ? std::max(own.GetHeight(), other.GetHeight()) : own.GetHeight();
    if (width <= 0 || height <= 0) {
        wxLogError(_("Sorry, could not create a page bitmap at %dx%d."), width, height);
        return wxString();
    }
    wxImage composed(width, height);
    if (!composed.IsOk()) {
        wxLogError(_("Sorry, could not create a page image at %dx%d."), width, height);
        return wxString();
    }
    // A new wxImage is black, so without the white fill a black strip would show below the shorter
    // of two joined pictures.
    composed.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    if (partner) {
        composed.Paste(own, 0, 0);
        if (other.IsOk())
            composed.Paste(other, own.GetWidth(), 0);
    } else {
        // The right half starts at half the width, rounded down: for 1601 pixels it takes columns
        // 800 to 1599, and the last column is left out.
        composed.Paste(own.GetSubImage(wxRect(half == 1 ? 0 : own.GetWidth() / 2, 0, width, height)), 0, 0);
    }

    // The stored format is settled before the name, since the extension depends on it. A GIF
    // becomes a JPEG, a JPEG stays one, and other types become PNG unless the conversion option
    // asks for JPEG.
    int type = page.GetBackgroundImage().GetImageType();
    if (type == wxBITMAP_TYPE_GIF || (!options.convertToJPEG.empty() && options.convertToJPEG != "None"))
        type = wxBITMAP_TYPE_JPEG;
    if (type != wxBITMAP_TYPE_JPEG)
        type = wxBITMAP_TYPE_PNG;
    if (type == wxBITMAP_TYPE_JPEG)
        composed.SetOption(wxIMAGE_OPTION_QUALITY, static_cast<int>(options.quality));
    const wxString name =
        BackgroundName(page, options, half, partner == nullptr, GetExtensionForImageType(type));
    const wxString path = contentFolder + "/" + name;
    // Reuse is limited to kept names, where pages may share one source picture. A name built from
    // the page's id is written afresh even if it is already registered.
    if (options.keepNames && names.HasKey(name))
        return name;
    if (!composed.SaveFile(path, static_cast<wxBitmapType>(type))) {
        wxLogError(_("Sorry, could not save the page image at %dx%d."), width, height);
        return wxString();
    }
    names.Add(name, path, wxImageFileRegistry::OwnName);
    written = true;
    return name;
}

// The background layer of the page box, under every text box.
void WriteBackgroundLayer(const wxString& name, const BackgroundOptions& options, int width, int height,
                          wxString& body, wxString& css)
{
    body << "<!-- Background image -->\n";
    css << "div.PageBackground { position: absolute; width: 100%; height: 100%; margin: 0; padding: 0; }\n";
    body << "<div id=\"pagebackground\" class=\"PageBackground\">\n";
    // Both forms are sized to the page, not to the picture. The CSS form scales the picture to the
    // full width and keeps its proportions, while the img form stretches it to exactly the page's
    // width and height.
    if (options.asCSSBackground) {
        css << wxString::Format("div.PageBackgroundImage { background-image: url('%s'); background-repeat: "
                                "no-repeat; background-size: 100%% auto; width: %dpx; height: %dpx; top: 0px; "
                                "left: 0px; z-index: -1; margin: 0; padding: 0; }\n",
                                name, width, height);
        body << "    <div id=\"pagebackgroundimage\" class=\"PageBackgroundImage\">\n";
        body << "    </div>\n";
    } else {
        css << wxString::Format("img.PageBackgroundImage { position: absolute; width: %dpx; height: %dpx; "
                                "margin: 0; padding: 0; z-index: -1; }\n",
                                width, height);
        body << "    <img id=\"pagebackgroundimage\" class=\"PageBackgroundImage\" src=\"" << EscapeAttribute(name)
             << "\" alt=\"\"/>\n";
    }
    body << "</div>\n\n";
}

} // namespace

// Writes one file for a plain page, one for a page with its partner, or two when a second record
// is given without a partner; a partner takes precedence over a second record. Returns false when
// the user cancels or a page file cannot be saved. A background picture that fails does not change
// the result: its page is written without it.
bool WriteBookPage(qbFixedLayoutDocument& page, qbProject& project, qbFixedLayoutDocument* partner,
                   qbBuildConfiguration& configuration, qbHTMLPageContext& pageContext, ebEpubGenerator& generator,
                   qbWrittenImages*, ebHtmlFile& file, ebHtmlFile* second, wxRichTextStyleSheet* styleSheet,
                   wxProgressNotifier* progress)
{
    // The guards last until the function returns, so they span all reading of both documents'
    // properties, boxes and pictures. The page must have section properties, since the pointer is
    // dereferenced unchecked.
    tsDocumentLoadGuard pageLoad(&page);
    std::unique_ptr<tsDocumentLoadGuard> partnerLoad(partner ? new tsDocumentLoadGuard(partner) : nullptr);
    const qbSectionProperties& properties = *page.GetSectionProperties();

    PageBuild build{project, page, configuration, generator};
    const ebEpubOptions& options = generator.GetOptions();
    build.kindle = options.m_generateMobipocket || configuration.IsKindleTarget();
    build.epub3 = options.m_generateEpub && !build.kindle && configuration.GetEpubVersionNumber() > 2;
    const bool combining = partner != nullptr;
    const bool splitting = !combining && second != nullptr;

    if (splitting) {
        // The second half stays out of both contents lists, so a double page is listed once,
        // through its first half. Its place in the spine follows the page's own setting.
        second->m_showInToc = false;
        second->m_showInNavMap = false;
        second->m_includeInSpine = properties.m_includeInSpine;
        second->m_title = file.m_title;
        second->m_scripted = file.m_scripted;
        second->m_fixedLayoutPage = true;
        wxString stem = file.m_filename;
        wxString extension;
        // The search runs from the end, so the last dot separates the extension: "page3.xhtml"
        // gives "page3_b.xhtml" and "a.b.xhtml" gives "a.b_b.xhtml".
        const int dot = stem.Find('.', true);
        if (dot != wxNOT_FOUND) {
            extension = stem.Mid(static_cast<size_t>(dot) + 1);
            stem = stem.Left(static_cast<size_t>(dot));
        }
        second->m_filename = stem + "_b." + extension;
    }

    const wxString contentFolder = generator.GetContentFolder();
    // One writer and one name registry serve both halves and both pages of a spread, so a picture
    // name used for one is known when the other is written.
    wxRichTextHTMLAdvHandler writer("HTML", "html", 3);
    wxImageFileRegistry pictureNames;
    qbBookBuilder(project).ConfigureHTMLWriter(configuration, writer, &pictureNames);
    writer.SetTemporaryFolder(contentFolder);
    BackgroundOptions background;
    background.keepNames = configuration.GetBool("Use specified image file names");
    background.asCSSBackground = configuration.GetBool("Write page image as background");
    background.convertToJPEG = configuration.GetString("Convert images to JPEG");
    background.quality = OptionNumber(configuration, "Image quality");
    if (background.quality <= 0 || background.quality > 100)
        background.quality = 80;

    const wxString encoding = configuration.GetContentEncoding();
    const int epubVersion = configuration.GetEpubVersionNumber();
    const long configuredWidth = OptionNumber(configuration, "Page width");
    const long configuredHeight = OptionNumber(configuration, "Page height");
    // A negative size counts as 0 here, so it cannot shrink the sum of a combined spread.
    const int ownWidth = std::max(page.GetPageWidth(), 0);
    const int ownHeight = std::max(page.GetPageHeight(), 0);

    bool saved = true;
    const int halves = splitting ? 2 : 1;
    for (int half = 1; half <= halves; ++half) {
        ebHtmlFile& record = half == 1 ? file : *second;
        int width = ownWidth;
        int height = ownHeight;
        // The size of the output page, which may differ from the edited one: two 600 pixel pages
        // combine to 1200 with the greater height, and a 1200 pixel page is cut to 600 with its
        // height unchanged.
        if (combining) {
            width = ownWidth + std::max(partner->GetPageWidth(), 0);
            height = std::max(ownHeight, std::max(partner->GetPageHeight(), 0));
        } else if (splitting) {
            width = ownWidth / 2;
        }

        // The configuration is compared with the output size, so a 1200 pixel page that is split
        // matches a 'Page width' of 600. A missing option reads as 0 and is reported too. The
        // mismatch is just a warning; the page is written at its own size.
        if (configuredWidth != width) {
            wxString hint = _("Please refer to the Fixed Layout documentation for more information.");
            if (splitting)
                hint << " "
                     << _("Quobe is splitting one page into two, which is why you need to specify a configuration "
                          "page width that is half the page width that you are editing in Quobe.");
            else if (combining)
                hint << " "
                     << _("Quobe is combining two pages into one, which is why you need to specify a "
                          "configuration page width that is double the page width that you are editing in "
                          "Quobe.");
            hint << KindleReference(build.kindle);
            AddPageWarning(project, page.GetId(),
                           wxString::Format(_("%s: the configuration's 'Page width' is %d but this page width is "
                                              "%d. Consider changing the 'Page width' value in the "
                                              "configuration."),
                                            page.GetTitle(), static_cast<int>(configuredWidth), width),
                           "%s: the configuration's 'Page width' is %d but this page width is %d. Consider "
                           "changing the 'Page width' value in the configuration.",
                           hint, FixedLayoutLinks("Page width"));
        }
        if (configuredHeight != height)
            AddPageWarning(project, page.GetId(),
                           wxString::Format(_("%s: the configuration's 'Page height' is %d but this page height "
                                              "is %d. Consider changing the 'Page height' value in the "
                                              "configuration."),
                                            page.GetTitle(), static_cast<int>(configuredHeight), height),
                           "%s: the configuration's 'Page height' is %d but this page height is %d. Consider "
                           "changing the 'Page height' value in the configuration.",
                           wxString(), FixedLayoutLinks("Page height"));

        if (progress) {
            // Progress counts output files, so a split page takes two steps. Cancelling during the
            // second half returns at once and leaves the first half's file on disk.
            if (!progress->Update(generator.m_progressValue,
                                  wxString::Format(_("Generating %s..."), record.m_filename), nullptr)) {
                qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
                return false;
            }
            ++generator.m_progressValue;
        }

        const wxString pagePath = ebEpubGenerator::JoinPath(contentFolder, record.m_filename);
        // The viewport, the body rule and the page box must all carry this one size, because the
        // text boxes are placed in pixels inside it.
        const wxString viewport = wxString::Format("width=%d, height=%d", width, height);
        wxString css = "img.ExpandImage { width: 100%; height: 100%; }\n";
        css << wxString::Format("body { width: %dpx; height: %dpx; margin: 0; padding: 0; }\n", width, height);
        wxString body = "<body" + BodyAttributes(properties, epubVersion) + ">\n";
        css << wxString::Format("div.PageBox { position: relative; width: %dpx; height: %dpx; }\n", width, height);
        body << "<div class=\"PageBox\">\n";
        if (page.HasBackgroundImage() || (combining && partner->HasBackgroundImage())) {
            // The picture is saved before the page, so the folder must exist here already; the
            // folder check near the end of the loop would come too late.
            if (!wxFileName::DirExists(contentFolder))
                wxFileName::Mkdir(contentFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            bool written = false;
            wxString name;
            if (!combining && !splitting)
                name = WriteOwnBackground(page, background, contentFolder, pictureNames, written);
            else if (page.HasBackgroundImage())
                name = WriteComposedBackground(page, combining ? partner : nullptr, half, background,
                                               contentFolder, pictureNames, written);
            // A reused picture already has its record, so just a newly written file is added to
            // the book's file list, hidden from the contents.
            if (written) {
                ebHtmlFile image(name);
                image.m_showInToc = false;
                image.m_showInNavMap = false;
                generator.GetFileLocations().AddHtmlFile(image);
            }
            if (!name.empty())
                WriteBackgroundLayer(name, background, width, height, body, css);
        }
        // Asked once for each output file, and the answer picks both the header and the footer
        // template so that the two belong together. The header goes inside the page box and the
        // footer after it.
        const int which = pageContext.ChoosePage();
        if (pageContext.m_headerEnabled)
            body << pageContext.ExpandKeywords(pageContext.m_headerTemplates[which]) << "\n";

        const wxRect pageRect(0, 0, width, height);
        // Numbering starts again for each output file, as each has its own style element.
        int objectNumber = 1;
        wxArrayString pictures;
        // The shift for the second half must equal the width of the first, rounded the same way,
        // or boxes would be displaced at the cut.
        WriteTextBoxes(page, splitting && half == 2 ? -(ownWidth / 2) : 0, pageRect, writer, styleSheet,
                       objectNumber, body, css, pictures);
        // The partner's boxes start where this page ends, and its object numbers carry on, so they
        // stack above this page's boxes.
        if (combining)
            WriteTextBoxes(*partner, ownWidth, pageRect, writer, styleSheet, objectNumber, body, css,
                           pictures);
        for (const wxString& picture : pictures) {
            ebHtmlFile image(RelativeToFolder(contentFolder, picture));
            image.m_showInToc = false;
            image.m_showInNavMap = false;
            generator.GetFileLocations().AddHtmlFile(image);
        }

        body << "</div>\n";
        if (pageContext.m_footerEnabled)
            body << pageContext.ExpandKeywords(pageContext.m_footerTemplates[which]) << "\n";
        // The script is written unescaped and after the page content, so the elements it refers to
        // exist when it runs.
        if (!properties.m_sectionJavaScript.empty() && properties.m_javaScriptAtBottom)
            body << "<script type=\"text/javascript\">\n" << properties.m_sectionJavaScript << "\n</script>\n";
        body << "</body>\n</html>\n";

        // The head is put together last because its style element holds the rules gathered while
        // the body was written. The same encoding goes to the prolog, the head and the save, so
        // the declared encoding matches the bytes.
        wxString text = BuildHTMLProlog(&configuration, encoding) + BuildHTMLStartTag(&project, &configuration);
        text << "<head>\n"
             << BuildHTMLHeadContent(&page, &project, properties, configuration, encoding, viewport,
                                     generator.GetFileLocations().m_cssFilename);
        text << "<style type=\"text/css\">\n" << css << "</style>\n</head>\n\n" << body;

        // The record's file name may contain a subfolder of the content folder, which has to exist
        // before the page is saved.
        const wxString pageFolder = wxFileName(pagePath).GetPath();
        if (!pageFolder.empty() && !wxFileName::DirExists(pageFolder))
            wxFileName::Mkdir(pageFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // A failed save is remembered but does not end the loop, so the other half is still
        // attempted.
        if (!SaveTextFileWithRetry(pagePath, text, nullptr, encoding, 0,
                                   generator.m_pagesPackedOnly ? SAVE_TEXT_NO_SYNC : 0))
            saved = false;
        record.m_fixedLayoutPage = true;
        SetSpineProperties(build, record, combining, splitting, half);
    }
    return saved;
}
