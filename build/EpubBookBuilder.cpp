/*
 * Builds an Epub or Kindle book from a project, and also writes the HTML pages for other formats
 * and for previews. GenerateEpubAndKindle makes the generator, runs GenerateEbook and then deletes
 * the working folders. GenerateEbook turns the configuration into generator options, chooses the
 * sections, writes their pages and the style sheet into the content folder, adds cover and
 * navigation, and lets the generator pack the result. The generator carries the shared state: its
 * options, metadata, and a file list that stays in step with the chosen sections while pages are
 * written, so pages are inserted or removed only afterwards. EpubBookGenerator connects this to
 * the "epub" entry of the book generator registry.
 */
#include "build/EpubBookBuilder.h"
#include "documents/ProjectFontNames.h"
#include "build/qbBookBuilder.h"

#include "build/BookNavigationMap.h"
#include "build/BookSections.h"
#include "build/EpubBookCover.h"
#include "build/EpubBookChecks.h"
#include "build/SectionBookFile.h"
#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "build/HTMLHandlerConfiguration.h"
#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "foundation/StagingFiles.h"
#include "foundation/XmlEntities.h"
#include "foundation/qbTagFilter.h"
#include "foundation/wxUTF8TextSink.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProjectManager.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxImageFileRegistry.h"
#include "formats/wxAutomaticStylesHelperHTML.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <map>
#include <memory>

namespace {

// Where a message has placeholders, callers pass the filled-in translation as text and the bare
// English pattern, with its %s, as untranslated.
void AddProgramMessage(qbProject& project, int severity, const wxString& text, const wxString& untranslated,
                       const wxString& hint, const wxArrayString& links)
{
    AddProgramBuildMessage(project, severity, text, untranslated, hint, links);
}

// Takes the plain and the translated "(none)", since a stored value may be in either form. The
// comparison is exact: case and surrounding spaces count.
bool IsNoneValue(const wxString& value)
{
    return value.empty() || value == "(none)" || value == _("(none)") || value == "<none>";
}

// The whole text must be a decimal number apart from spaces around it: " 600 " gives 600, while
// "600px" and an empty text give the fallback. wxString::ToLong may change value even when it
// fails, so the result is chosen by its return value.
long ToLong(const wxString& text, long fallback)
{
    long value = fallback;
    wxString trimmed = text;
    return trimmed.Trim().Trim(false).ToLong(&value) ? value : fallback;
}

// The dialog behind a standard notifier, which the Epub writer reports through.
wxProgressDialog* DialogOf(wxProgressNotifier* progress)
{
    auto* standard = wxDynamicCast(progress, wxStandardProgressNotifier);
    return standard ? standard->GetDialog() : nullptr;
}

void HideProgress(wxProgressNotifier* progress)
{
    if (wxProgressDialog* dialog = DialogOf(progress))
        dialog->Hide();
}

// The creation comment's time: SOURCE_DATE_EPOCH when set, so that two builds of one project give
// identical books, in one fixed form whatever the locale.
wxString CreationTimeText()
{
    // The last Z of the format is a plain letter, which is true only because the time is formatted
    // as UTC. Keep the two together.
    return ebEpubGenerator::TakeBuildTime().Format("%Y-%m-%dT%H:%M:%SZ", wxDateTime::UTC);
}

// Step 2 of the configuration's checks: an HTML dialect Epub readers do not take.
void CheckEpubCompatibility(qbProject& project, const qbBuildConfiguration& configuration)
{
    // Nothing is checked when the configuration makes neither an Epub nor a Kindle book, as the
    // other formats may use any dialect.
    const int kindleMode = qbBuildHost::Get().GetKindleGenerationMode();
    if (!configuration.ProducesEpubFile(kindleMode) && !configuration.GetGenerateKindle())
        return;
    const int version = configuration.GetEpubVersionNumber();
    const wxString htmlVersion = configuration.GetString("HTML version");
    // Epub 2 clashes with HTML 5 and Epub 3 with HTML 4; "Simple" clashes with both. This reads
    // the setting as it was entered, so "(auto)" matches none of them and passes: version 3 with
    // "4" warns, version 3 with "(auto)" does not.
    const bool incompatible = (version == 2 && (htmlVersion == "5" || htmlVersion == "Simple")) ||
                              (version == 3 && (htmlVersion == "4" || htmlVersion == "Simple"));
    const wxString useXHTML = configuration.GetString("Use XHTML");
    const bool noXHTML = configuration.GetEffectiveUseXHTML() == "no";
    if (!noXHTML && !incompatible)
        return;
    wxArrayString hints;
    wxArrayString links;
    const bool extraFormats =
        configuration.GetGenerateMP3() || configuration.GetGenerateCHM() || configuration.GetGenerateHTB();
    if (extraFormats)
        hints.Add(_("You may have accidentally enabled unnecessary formats in this configuration. You can "
                    "switch them off via the links supplied below."));
    if (noXHTML)
        hints.Add(_("Set 'Use XHTML' to (auto) or yes."));
    if (incompatible)
        hints.Add(_("Set 'HTML version' to (auto)."));
    if (configuration.GetGenerateHTB())
        links.Add(MakeConfigurationOptionLink("Generate HTB"));
    if (configuration.GetGenerateCHM())
        links.Add(MakeConfigurationOptionLink("Generate CHM"));
    if (configuration.GetGenerateMP3())
        links.Add(MakeConfigurationOptionLink("Generate MP3"));
    // The link depends on the setting as entered, not on the effective value, so an option still
    // at (auto) is not offered as something to change.
    if (!useXHTML.empty() && useXHTML != "(auto)")
        links.Add(MakeConfigurationOptionLink("Use XHTML"));
    if (incompatible)
        links.Add(MakeConfigurationOptionLink("HTML version"));
    // The 0 turns off wxJoin's escaping. With its default escape character, the spaces inside each
    // hint would get a backslash, because the separator is a space too.
    AddProgramMessage(
        project, ebEpubError::Warning, _("your configuration settings are not compatible with valid Epub."),
        "your configuration settings are not compatible with valid Epub.", wxJoin(hints, ' ', 0), links);
}

// Later title entries go: for a Kindle target all of them, otherwise those repeating the first.
void RemoveRedundantTitles(qbProject& project, ebBasicInfo& info, bool kindleTarget)
{
    EpPropertiesArray& titles = info.m_title.m_instances;
    if (titles.GetCount() < 2)
        return;
    // The first title is the one that stays, and the value the others are compared with.
    const wxString first = titles[0].GetValue("Value");
    bool removed = false;
    // Runs from the last entry down to index 1, so the first is never removed and a removal does
    // not shift entries still to be looked at. With three titles it looks at 2, then 1.
    for (size_t i = titles.GetCount(); i-- > 1;)
        if (kindleTarget || titles[i].GetValue("Value") == first) {
            titles.RemoveAt(i);
            removed = true;
        }
    // Only the Kindle case is reported. Dropping exact repeats for other targets loses no title,
    // so it happens silently.
    if (removed && kindleTarget) {
        wxArrayString links;
        links.Add(MakeProjectPropertiesLink("Metadata"));
        AddProgramMessage(
            project, ebEpubError::Tip, _("removed redundant title elements from metadata."),
            "removed redundant title elements from metadata.",
            _("Multiple title elements will cause rejection of your Kindle book. Quobe has fixed this, but "
              "you "
              "can suppress this message by editing your project metadata, clicking '...' next to Title and "
              "deleting redundant elements."),
            links);
    }
}

// The identifier the configuration gives when the metadata has none, with its scheme.
void TakeConfigurationIdentifier(ebBasicInfo& info, const qbBuildConfiguration& configuration)
{
    // The metadata wins: the configuration's identifier is used only when the book has none.
    if (!info.GetIdentifier().empty())
        return;
    const wxString identifier = configuration.GetString("Identifier");
    if (identifier.empty())
        return;
    info.SetIdentifier(identifier);
    // Entry 0 is read straight after SetIdentifier, so this relies on that call having put an
    // entry there.
    EpProperties& entry = info.m_identifier.m_instances[0];
    // The scheme follows from the URN prefix found anywhere in the text, in lower case only. An
    // identifier with "urn:isbn" gets ISBN; one with none of the three prefixes is used without a
    // scheme.
    if (identifier.Contains("urn:uuid"))
        entry.SetValue("opf:scheme", "UUID");
    else if (identifier.Contains("urn:isbn"))
        entry.SetValue("opf:scheme", "ISBN");
    else if (identifier.Contains("urn:ean"))
        entry.SetValue("opf:scheme", "EAN");
}

// Fills the generator's options from the configuration. Some are set only under a condition, such
// as the orientation lock, the fixed page size, the display options and the book type; otherwise
// they keep the value the generator already had. Later lines read options set further up
// (m_iBooks, m_epubVersion, m_generateMobipocket), so the order matters.
void SetOptionsFromConfiguration(qbProject& project, ebEpubGenerator& generator,
                                 const qbBuildConfiguration& configuration,
                                 const qbExportFormat* exportFormat, bool fixedLayout)
{
    ebEpubOptions& options = generator.GetOptions();
    const int kindleMode = qbBuildHost::Get().GetKindleGenerationMode();
    options.m_encoding = configuration.GetString("Content encoding");
    if (options.m_encoding.empty())
        options.m_encoding = "UTF-8";
    options.m_namespace = configuration.GetEffectiveNamespaces();
    options.m_useDiv = configuration.GetBool("Use div tag");
    options.m_generateCSS = false;
    // An export format, when given, decides alone; otherwise the configuration does. In Kindle
    // mode 2 a Kindle book is delivered as an Epub: for "mobi", m_generateEpub becomes true here,
    // and m_generateMobipocket is set just below and then cleared again.
    if (!exportFormat)
        options.m_generateEpub = configuration.ProducesEpubFile(kindleMode);
    else
        options.m_generateEpub =
            exportFormat->GetId() == "epub" || (exportFormat->GetId() == "mobi" && kindleMode == 2);
    options.m_generateMobipocket =
        !exportFormat ? configuration.GetGenerateKindle() : exportFormat->GetId() == "mobi";
    if (kindleMode == 2)
        options.m_generateMobipocket = false;
    options.m_kindleFormat = configuration.IsKindleTarget();
    options.m_expandCoverImage = configuration.GetBool("Expand cover to fit page");
    options.m_generateCoverPage = configuration.GetGenerateCoverPage();
    options.m_excludeCoverFromReadingOrder = configuration.GetBool("Exclude cover from reading order");
    options.m_extraMetadata = configuration.GetString("Extra metadata");
    options.m_htmlFileExtension = project.GetHTMLFileExtension(&configuration);
    options.m_iBooks = configuration.GetBool("Optimize for iBooks");
    options.m_generateNCX = configuration.GetBool("Generate NCX");
    options.m_showBinding = fixedLayout && configuration.GetBool("Show binding");
    options.m_packagePrefix = configuration.GetEffectiveEpubPackagePrefix();
    options.m_metadataNamespaces = configuration.GetEffectiveEpubMetadataNamespaces();
    const wxString htmlVersion = configuration.GetEffectiveHTMLVersion();
    // "Simple" becomes 0, a number such as "5" becomes 5, and a text that is no number becomes -1.
    options.m_htmlVersion = htmlVersion == "Simple" ? 0 : static_cast<int>(ToLong(htmlVersion, -1));
    options.m_useXHTML = configuration.GetEffectiveUseXHTML() == "yes";
    if (!configuration.GetString("Orientation lock").empty())
        options.m_orientationLock = configuration.GetString("Orientation lock");
    // The language may be a string table key, so it is expanded first. Only an empty result falls
    // back to "en".
    wxString language = qbProject::ExpandStringTableKeys(project.GetStringTableInForce(),
                                                         generator.GetBasicInfo().GetLanguage(), false);
    options.m_xmlLanguage = language.empty() ? wxString("en") : language;
    options.m_epubVersion = configuration.GetString("Epub version");
    if (options.m_epubVersion.empty())
        options.m_epubVersion = "2";
    options.m_fixedLayout = fixedLayout;
    options.m_fixedAndReflowableLayout = configuration.GetBool("Allow reflowable and fixed layout");
    // A title page is generated only when the project has none of its own.
    options.m_generateTitlePage = configuration.GetBool("Generate title page") && !FindTitlePage(project);
    options.m_generateGuide = configuration.GetBool("Generate guide");
    // The same goes for the contents page. A book that is fixed layout throughout gets no
    // generated one either; one that allows both layouts may.
    options.m_generateTOC = configuration.GetBool("Generate table of contents") &&
                            !FindTableOfContentsDocument(project, nullptr, false) &&
                            !(fixedLayout && !options.m_fixedAndReflowableLayout);
    options.m_showCoverInNavMap = configuration.GetBool("Include cover in NavMap");
    // A viewport given in the configuration wins. Otherwise a fixed-layout book for iBooks or Epub
    // 3 gets one made from the page size: 600 and 800 give "width=600, height=800". In the
    // remaining cases the option is cleared, so that no earlier value reaches the pages.
    if (configuration.GetBool("Enable viewport") && !configuration.GetString("Viewport content").empty())
        options.m_viewportContent = configuration.GetString("Viewport content");
    else if (fixedLayout && (options.m_iBooks || options.m_epubVersion == "3"))
        options.m_viewportContent =
            wxString::Format("width=%s, height=%s", configuration.GetString("Page width"),
                             configuration.GetString("Page height"));
    else
        options.m_viewportContent.clear();
    if (fixedLayout) {
        options.m_fixedWidth = configuration.GetString("Page width");
        options.m_fixedHeight = configuration.GetString("Page height");
    }
    options.m_regionMagnification = fixedLayout && configuration.GetBool("Auto region magnification");
    // The display options are only ever switched on here. They are wanted for iBooks when there is
    // something to tell: an orientation lock, font names or embedded fonts, or a fixed layout.
    if (options.m_iBooks && configuration.GetBool("Generate iBooks XML")) {
        const bool fontNames = configuration.GetBool("Generate font names") || configuration.GetBool("Embed fonts");
        if (configuration.GetString("Orientation lock") != "(none)" || fontNames || fixedLayout) {
            options.m_generateDisplayOptions = true;
            options.m_iBooksSpecifiedFonts = fontNames;
        }
    }
    const wxString bookType = configuration.GetString("Book type");
    // Reads m_generateMobipocket after the mode 2 correction above, so in that mode only a Kindle
    // target configuration still gets the book type.
    if (fixedLayout && (options.m_generateMobipocket || configuration.IsKindleTarget()) && !IsNoneValue(bookType))
        options.m_bookType = bookType;
    options.m_writeImageAsBackground = configuration.GetBool("Write page image as background");
    options.m_synthesizeSpreads = configuration.GetString("Synthesize spreads");
    options.m_pagesPerSpread = configuration.GetString("Pages per spread");
    options.m_openToSpread = configuration.GetBool("Open to spread");
    options.m_generatePageList = configuration.GetBool("Generate page list");
    options.m_generateAdobePageMap = configuration.GetBool("Generate Adobe page map");
}

// A folder of its own for this build: two builds of books with the same file name, in two
// processes at once, must not share one.
wxString MakeBuildFolder(const wxString& bookPath)
{
    // The name comes from the book's file name without its folder, and the process id follows it:
    // "Novel" in process 4321 gives "Build-Novel-4321". Two builds of the same name in one process
    // get the same folder, which GenerateEbook empties before using it.
    wxString name;
    SplitFilePath(bookPath, nullptr, &name, nullptr);
    MakeSafeName(name);
    return GetTemporaryFolder() + "/Build-" + name + wxString::Format("-%lu", wxGetProcessId());
}

// A format name decides alone. Without one, the outputs being made decide: Epub only asks for
// "EPUB", Kindle only for "MOBI", and with both a section is in when either takes it. With
// neither, which only a preview gets past, each section is in.
bool SectionIncludedForFormat(const qbSectionProperties& properties, const wxString& formatName,
                              const ebEpubOptions& options)
{
    if (!formatName.empty())
        return properties.IncludesFormat(formatName);
    if (!options.m_generateEpub)
        return !options.m_generateMobipocket || properties.IncludesFormat("MOBI");
    if (options.m_generateMobipocket)
        return properties.IncludesFormat("EPUB") || properties.IncludesFormat("MOBI");
    return properties.IncludesFormat("EPUB");
}

} // namespace

bool qbBookBuilder::BeginBuildProgress(wxProgressNotifier* progress, int extraSteps)
{
    if (!progress)
        return false;
    // Neither the selection nor the configuration is used here, so the range may count sections
    // that the build leaves out later. It sets the scale of the progress bar, not the number of
    // pages: 12 sections and 3 extra steps give 15.
    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths, false, 9999, false, false);
    // An existing task is used again, so a second call changes its range instead of adding another
    // task of the same name.
    wxProgressNotifierTask* task = progress->FindTask("Create Ebook");
    if (!task)
        task = progress->AddTask("Create Ebook");
    task->SetRange(static_cast<int>(sections.size()) + extraSteps);
    task->SetMessage(wxString::Format(_("Creating Ebook content for %s..."), m_project.GetName()));
    progress->StartTask(task);
    return true;
}

bool qbBookBuilder::GenerateEpubAndKindle(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                                      wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                                      wxWindow* parent, int flags, const qbExportFormat* exportFormat,
                                      const wxString& formatId)
{
    // The generator starts from the project's own metadata and Epub options; GenerateEbook then
    // lays the configuration's settings over them.
    ebEpubGenerator generator(m_project.GetProjectData().m_basicInfo, ebFileLocations(),
                              m_project.GetProjectData().m_epubOptions);
    qbHTMLPageContext pageContext;
    wxString sourceFolder;
    wxString buildFolder;
    // Both folder names go in empty, and GenerateEbook fills them in. They are set even when it
    // fails after that point, which is how the clean-up below finds the folders. The empty format
    // name marks this as the Epub or Kindle book itself and not one of the HTML-based books.
    const bool made = GenerateEbook(selection, generator, configuration, pageContext, progress, bookPath,
                                    sizeSummary, parent, flags, exportFormat, sourceFolder, buildFolder, true,
                                    wxString(), nullptr, formatId);
    // Working folders go on every way out unless the user keeps them to look at.
    tsProjectManager* manager = tsProjectManager::Get();
    // Without a project manager there is no setting to read, and the folders are deleted.
    if (manager && !manager->ReadConfigBool("General/CleanUpIntermediateFiles", true))
        return made;
    wxLogNull quiet;
    // An empty name means the build ended before choosing its folders, so there is nothing to
    // delete. The existence test also covers a folder that was never made or has already gone.
    if (!sourceFolder.empty() && wxFileName::DirExists(sourceFolder))
        DeleteDirectoryTree(sourceFolder);
    if (!buildFolder.empty() && wxFileName::DirExists(buildFolder))
        DeleteDirectoryTree(buildFolder);
    return made;
}

// Does the whole build for the Epub, Kindle and HTML-based books, and for the preview of one
// document. It returns false on failure, mostly after telling the user or adding a build message.
// bookPath, sizeSummary and both folders are results too: the caller owns the folders and must
// delete them, also after a failure.
bool qbBookBuilder::GenerateEbook(const wxArrayInt& selection, ebEpubGenerator& generator,
                              qbBuildConfiguration* configuration, qbHTMLPageContext& pageContext,
                              wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                              wxWindow* parent, int flags, const qbExportFormat* exportFormat,
                              wxString& sourceFolder, wxString& buildFolder, bool cover,
                              const wxString& formatName, tsDocument* previewDocument,
                              const wxString& formatId)
{
    qbBuildHost& host = qbBuildHost::Get();
    ebEpubOptions& options = generator.GetOptions();
    ebBasicInfo& info = generator.GetBasicInfo();
    const int kindleMode = host.GetKindleGenerationMode();
    generator.m_fixedLayoutProject = m_project.IsFixedLayoutProject() ? 1 : 0;
    // A configuration can ask for fixed layout even when the project is not of that kind. Code
    // below uses this combined value, while m_fixedLayoutProject tells only about the project.
    const bool fixedLayout =
        generator.m_fixedLayoutProject > 0 || (configuration && configuration->GetBool("Enable fixed layout"));
    const bool preview = previewDocument != nullptr;
    generator.m_pagesPackedOnly = !preview && formatName.empty();
    // The generator reports through the progress dialog; it must not point at it after the build.
    struct ProgressRelease
    {
        ebEpubGenerator& generator;
        ~ProgressRelease() { generator.SetProgressDialog(nullptr); }
    } release{generator};

    // Configuration and metadata.
    m_project.ResetBuildLinkState();
    if (configuration)
        m_project.AddUsedNames(GetAvailableFontNames(m_project, *configuration));
    // The check is the Epub and Kindle book's: the web and help books built through here would
    // repeat its warning once each.
    if (configuration && formatName.empty())
        CheckEpubCompatibility(m_project, *configuration);
    generator.GetFileLocations().ClearHtmlFiles();
    generator.GetFileLocations().m_cssFilename = "styles.css";
    generator.SetStringTable(m_project.GetStringTableInForce());
    info.SetStringTable(m_project.GetStringTableInForce());
    if (configuration) {
        TakeConfigurationIdentifier(info, *configuration);
        options.m_fontObfuscation = configuration->GetString("Obfuscate fonts") == "IDPF" ? "IDPF" : "";
        if (configuration->GetBool("Credit Quobe")) {
            // "bkp" is the MARC relator code for a book producer, the form in which Epub metadata
            // states a contributor's role.
            EpProperties credit;
            credit.SetValue("Value", "Quobe " + qbProject::GetQuobeVersionText());
            credit.SetValue("opf:role", "bkp");
            info.m_contributors.m_instances.Add(credit);
        }
        SetOptionsFromConfiguration(m_project, generator, *configuration, exportFormat, fixedLayout);
        // The HTML-based books are made of the pages alone, whatever else the configuration makes.
        if (formatName.Lower() == "html") {
            // Must come after SetOptionsFromConfiguration, which has just set both flags from the
            // configuration.
            options.m_generateEpub = false;
            options.m_generateMobipocket = false;
        }
        if (configuration->GetBool("File creation details")) {
            wxString comment = wxString::Format(
                _("Created by %s at %s - config \"%s\""), "Quobe " + qbProject::GetQuobeVersionText(),
                CreationTimeText(), EscapeXmlAttribute(configuration->GetName()));
            if (configuration->IsKindleTarget())
                comment << " (" << _("Kindle-optimized") << ")";
            options.m_extraMetadataComment = comment;
        }
    }
    // Unless the caller fixed the path, whatever it passed is replaced, and it gets the chosen
    // path back through the reference.
    if (!(flags & qbBUILD_GIVEN_PATH))
        bookPath = m_project.GetBookFilePath(configuration, "epub");
    {
        wxString folder;
        SplitFilePath(bookPath, &folder, nullptr, nullptr);
        if (!folder.empty() && !wxFileName::DirExists(folder))
            CreateDirectories(folder);
    }
    EnsureBookTitle(m_project, info);
    RemoveRedundantTitles(m_project, info, configuration && configuration->IsKindleTarget());
    // Only a warning: the build goes on without the sizes. A preview leaves it out.
    if (fixedLayout && configuration && !preview &&
        (configuration->GetString("Page width").empty() || configuration->GetString("Page height").empty())) {
        wxArrayString links;
        links.Add(MakeConfigurationOptionLink("Page width"));
        links.Add(MakeConfigurationOptionLink("Page height"));
        links.Add(MakeHelpTopicLink("Creating fixed layout ebooks", 1045));
        AddProgramMessage(
            m_project, ebEpubError::Warning,
            _("for fixed layout books, page width and height must be specified in the configuration."),
            "for fixed layout books, page width and height must be specified in the configuration.",
            wxString(), links);
    }

    // The Kindle converter.
    if (!preview) {
        // With neither output there is no book to make, except for the HTML-based ones, which
        // cleared both flags on purpose. The return comes before any working folder is made or
        // named here.
        if (!options.m_generateMobipocket && !options.m_generateEpub && formatName.Lower() != "html") {
            HideProgress(progress);
            tsProjectManager::ShowMessageBox(
                _("Please enable either Epub or Kindle generation in the current "
                  "configuration."),
                _("Book Generation"), wxOK | wxICON_INFORMATION, parent);
            return false;
        }
        if (options.m_generateMobipocket) {
            generator.SetKindleGenPath(configuration ? configuration->ExpandFileKeywords(
                                                           host.GetKindleConverterPath(), bookPath, &m_project)
                                                     : host.GetKindleConverterPath());
            // Mode 1 converts with ebook-convert. Mode 2 does not get here when a configuration
            // was applied, since that cleared m_generateMobipocket. The remaining modes use
            // KindleGen.
            if (kindleMode == 1) {
                wxString converter;
                wxString message;
                // A path that was found must also name an existing file. Otherwise the build stops
                // here, before the time-consuming page writing, with both a message box and an
                // entry among the build messages.
                if (!GetCalibreToolPath("ebook-convert", host.FindCalibreFolder(), converter, message) ||
                    !wxFileName::FileExists(converter)) {
                    // wxGetenv gives null when PATH is not set, and a wxString must not be built
                    // from that unchecked.
                    const wxString pathList = wxGetenv("PATH") ? wxString(wxGetenv("PATH")) : wxString();
                    if (message.empty())
                        message = _("Please enter the location of the Calibre folder on the Helpers page of "
                                    "the preferences.");
                    message << " "
                            << wxString::Format(
                                   _("ebook-convert was looked for in the Calibre folder the preferences "
                                     "name, in the folders of PATH (%s) and in /opt/calibre; it comes with "
                                     "the Debian package calibre."),
                                   pathList);
                    HideProgress(progress);
                    tsProjectManager::ShowMessageBox(message,
                                                     wxTheApp ? wxTheApp->GetAppDisplayName() : "Quobe",
                                                     wxOK | wxICON_INFORMATION, parent);
                    wxArrayString links;
                    links.Add(MakePreferencesLink("Helpers"));
                    AddProgramMessage(m_project, ebEpubError::Error, message, message, wxString(), links);
                    // The box named the page: it opens, so the folder can be set at once.
                    if (!host.IsBatchRun() && !host.IsQuietRun())
                        host.ShowPreferences(wxS("Helpers"), parent);
                    return false;
                }
                generator.SetCalibrePath(converter);
                options.m_useCalibreConvert = true;
                // The converter reads a packed book; without an Epub of its own the build packs one.
                options.m_generateEpubForMobipocket = !options.m_generateEpub;
            } else if (kindleMode != 2) {
                wxString name;
                SplitFilePath(bookPath, nullptr, &name, nullptr);
                // Concerns only KindleGen, so it is not reached with ebook-convert. The build goes
                // on under the name as it is.
                if (name.Contains("#")) {
                    wxArrayString links;
                    links.Add(MakeConfigurationOptionLink("Book file name"));
                    AddProgramMessage(
                        m_project, ebEpubError::Warning,
                        _("a hash character in the book file name will cause a Kindlegen hyperlink "
                          "error."),
                        "a hash character in the book file name will cause a Kindlegen hyperlink error.",
                        wxString(), links);
                }
            }
        }
    }

    // The style sheet the pages are written with.
    wxRichTextStyleSheet* chosen = nullptr;
    {
        const wxString sheetName = configuration ? configuration->GetString("Style sheet") : wxString();
        // A sheet that is not found by name falls back to the project's default lookup. The log
        // entry is written only with a configuration, because without one the name is empty and no
        // particular sheet was asked for.
        chosen = m_project.GetProjectData().m_styleSheets.FindSheet(sheetName);
        if (!chosen) {
            if (configuration)
                host.LogMessage(
                    wxString::Format(_("Could not find style sheet %s; using first sheet instead."),
                                     sheetName),
                    false);
            chosen = m_project.FindStyleSheet(wxString());
        }
    }

    // Working folders: the pages are written straight into the content folder, which is the
    // generator's source folder too.
    ebFileLocations& locations = generator.GetFileLocations();
    RemoveAbandonedBuildFiles(bookPath);
    // A caller may name its own folders; names left empty are filled in here. m_workingFolder is
    // set before GetContentFolder is asked for the source folder, and that order should stay.
    if (buildFolder.empty())
        buildFolder = MakeBuildFolder(bookPath);
    locations.m_workingFolder = buildFolder;
    if (sourceFolder.empty())
        sourceFolder = generator.GetContentFolder();
    locations.m_projectFolder = sourceFolder;
    locations.m_epubFilename = bookPath;
    {
        // Both trees are deleted whole, so that no page of an earlier run gets into this book; a
        // caller must therefore never pass a folder with anything worth keeping. The build folder
        // is removed before the source folder is created, since the second may lie inside the
        // first. Errors are silenced here, and the existence test after the block decides whether
        // the build can go on.
        wxLogNull quiet;
        if (wxFileName::DirExists(sourceFolder))
            DeleteDirectoryTree(sourceFolder);
        if (wxFileName::DirExists(buildFolder))
            DeleteDirectoryTree(buildFolder);
        CreateDirectories(sourceFolder);
    }
    if (!wxFileName::DirExists(sourceFolder)) {
        AddProgramMessage(m_project, ebEpubError::Error,
                          wxString::Format(_("could not create the working folder %s."), sourceFolder),
                          "could not create the working folder %s.", wxString(), wxArrayString());
        return false;
    }

    // Works on a copy. The build changes this sheet, for instance its box sizes and its ExtraCSS
    // property, and those changes must not reach the project's own sheet. When no sheet was found,
    // the copy stays empty.
    wxRichTextStyleSheet sheet;
    if (chosen)
        sheet = *chosen;
    // The writer's class names stay as this build chose them until the book is written.
    struct ClassNameMode
    {
        ~ClassNameMode() { ReleaseCSSClassNames(); }
    } classNameMode;
    // A mode of 0 means that no class name options need setting.
    if (configuration)
        if (const int mode = ChooseClassNameMode(m_project, *configuration, sheet))
            SetCSSClassNameOptions(mode);
    wxArrayString usedNames;
    int counter = 1;
    // The file names have to be assigned before the loop below, which reads each section's
    // GetSafeFileName for its entry in the file list.
    AssignSectionFileNames(m_project, FindContentFolder(m_project), configuration, usedNames, counter, true, nullptr,
                           "html");

    // The documents to build.
    tsDocumentList documents;
    std::vector<int> depths;
    // A preview builds the one given document at depth 1 and does not ask for the book's content.
    if (previewDocument) {
        documents.push_back(previewDocument);
        depths.push_back(1);
    } else if (!GetContentDocuments(m_project, documents, depths)) {
        return false;
    }
    if (progress) {
        // Three extra steps, four with a Kindle book, and one more for each document in fixed
        // layout. A fixed-layout Kindle build of 20 documents adds 4 + 20 = 24 steps to the number
        // of sections.
        BeginBuildProgress(progress, (options.m_generateMobipocket ? 4 : 3) +
                                         (fixedLayout ? static_cast<int>(documents.size()) : 0));
        progress->Start(parent, 0);
        progress->StartTask("Create Ebook");
        generator.SetProgressDialog(DialogOf(progress));
    }

    wxRichTextHTMLAdvHandler writer("HTML", "html", 3);
    wxImageFileRegistry pictures;
    if (configuration)
        ConfigureHTMLWriter(*configuration, writer, &pictures);
    qbWrittenImages writtenImages;

    qbTagFilter tagFilter;
    if (configuration) {
        tagFilter.AddIncludeTags(configuration->GetString("Include sections matching tags"));
        tagFilter.AddExcludeTags(configuration->GetString("Exclude sections matching tags"));
    }
    qbRichTextScrap* contents = FindTableOfContentsDocument(m_project, nullptr, false);
    std::map<wxString, int> guideTypes;
    std::vector<qbRichTextScrap*> included;
    // Wider than m_generateMobipocket: an Epub made by a configuration for Kindle also gets the
    // Kindle guide types.
    const bool kindleBuild =
        options.m_generateMobipocket || (configuration && configuration->IsKindleTarget());
    for (size_t i = 0; i < documents.size(); ++i) {
        auto* section = wxDynamicCast(documents[i], qbRichTextScrap);
        qbSectionProperties* properties = section ? section->GetSectionProperties() : nullptr;
        if (!properties)
            continue;
        tagFilter.AddItemTags(properties->m_sectionTags);
        // Three filters, and a section must pass them all: the format, the tags and the selection
        // by document id. An empty selection means the whole book.
        if (!SectionIncludedForFormat(*properties, formatName, options) || !tagFilter.Matches() ||
            (!selection.IsEmpty() && selection.Index(section->GetId()) == wxNOT_FOUND))
            continue;
        ebHtmlFile file(section->GetSafeFileName());
        // The project's contents document counts as "toc" whatever its own properties say.
        wxString guideType = section == contents ? wxString("toc") : properties->m_guideType;
        if (!IsNoneValue(guideType)) {
            // Duplicates are looked for under the type as entered, before the renaming below. A
            // repeat is reported with links to both documents, but the section stays in the book,
            // and the map keeps the first one for later reports.
            const auto found = guideTypes.find(guideType);
            if (found != guideTypes.end()) {
                wxArrayString links;
                links.Add(MakeDocumentPropertiesLink(&m_project, found->second, wxString()));
                links.Add(MakeDocumentPropertiesLink(&m_project, section->GetId(), wxString()));
                tsDocument* first = m_project.FindDocumentById(found->second);
                AddProgramMessage(
                    m_project, ebEpubError::Error,
                    wxString::Format(_("duplicate guide type '%s' in document %s; first occurrence was in "
                                       "document %s."),
                                     guideType, section->GetTitle(), first ? first->GetTitle() : wxString()),
                    "duplicate guide type '%s' in document %s; first occurrence was in document %s.",
                    wxString(), links);
            } else {
                guideTypes[guideType] = section->GetId();
            }
        }
        // Start page types are brought to "text", depending on the target:
        // "other.reader-start-page" for Kindle, "other.ms-firstpage" and "start" for the rest. The
        // %STARTPAGE% placeholder is filled in afterwards, so the type that the configuration
        // gives for it is used as it stands and is not renamed.
        if (guideType != "%STARTPAGE%") {
            if (kindleBuild && guideType == "other.reader-start-page")
                guideType = "text";
            else if (!kindleBuild && (guideType == "other.ms-firstpage" || guideType == "start"))
                guideType = "text";
        }
        if (configuration)
            guideType.Replace("%STARTPAGE%", configuration->GetString("Start page guide type"));
        file.m_guideType = guideType;
        file.m_title = section->GetTitle();
        if (m_project.GetStringTableInForce()) {
            file.m_title = m_project.ExpandStringTableKeys(m_project.GetStringTableInForce(), file.m_title, false);
            file.m_guideType = m_project.ExpandStringTableKeys(m_project.GetStringTableInForce(), file.m_guideType, false);
        }
        file.m_level = depths[i];
        file.m_showInToc = properties->m_showInContents;
        file.m_showInNavMap = properties->m_showInNavigationMap;
        file.m_includeInSpine = properties->m_includeInSpine;
        file.m_scripted = properties->m_scripted;
        file.m_usesMathML = properties->m_usesMathML;
        file.m_usesSvg = properties->m_usesSVG;
        file.m_usesRemoteResources = properties->m_usesRemoteResources;
        file.m_fixedLayoutPage = section->IsFixedLayout();
        // The file list was cleared at the start and is added to in the same step as included, so
        // entry i of one belongs to entry i of the other. The page loop depends on this; a section
        // left out must skip both.
        locations.AddHtmlFile(file);
        included.push_back(section);
    }

    // The pages, each converted from its section, or several joined in one page.
    bool ok = true;
    int sectionCounter = 0;
    std::vector<std::pair<ebHtmlFile, int>> extraFiles;
    // Sections are joined only in a real, reflowable book. A preview shows a single document, and
    // fixed-layout pages each keep their own file.
    const bool joinSections =
        configuration && configuration->IsSuppressSectionBreaks() && !fixedLayout && !preview;
    qbJoinedPageMap joinedPages;
    wxArrayString mergedPages;
    int pageGuideTypes = 0;
    if (joinSections) {
        std::vector<qbTextSectionScrap*> sections;
        // Only text sections can be joined; other kinds are passed over here.
        for (qbRichTextScrap* section : included)
            if (auto* text = wxDynamicCast(section, qbTextSectionScrap))
                sections.push_back(text);
        ok = WriteJoinedBookPages(m_project, sections, writer, *configuration, pageContext, generator, &sheet,
                                  progress, formatId, joinedPages);
    }
    // Runs only when the pages were not joined, and ends as soon as a page fails or the user
    // cancels.
    for (size_t i = 0; i < included.size() && ok && !joinSections; ++i) {
        // The loop pairs sections and files by index, so it must not add to or remove from
        // m_htmlFiles. New halves are gathered in extraFiles and merged pages in mergedPages, and
        // both are worked into the list after the loop.
        ebHtmlFile& file = locations.m_htmlFiles[i];
        // The neighbours are needed only for headers and footers. The first page gets an empty
        // previous name and title, and the last an empty next one.
        if (pageContext.m_headerEnabled || pageContext.m_footerEnabled) {
            pageContext.m_previousFile = i > 0 ? locations.m_htmlFiles[i - 1].m_filename : wxString();
            pageContext.m_previousTitle = i > 0 ? locations.m_htmlFiles[i - 1].m_title : wxString();
            pageContext.m_nextFile =
                i + 1 < included.size() ? locations.m_htmlFiles[i + 1].m_filename : wxString();
            pageContext.m_nextTitle =
                i + 1 < included.size() ? locations.m_htmlFiles[i + 1].m_title : wxString();
            pageContext.m_thisFile = file.m_filename;
            pageContext.m_thisTitle = file.m_title;
        }
        if (auto* page = wxDynamicCast(included[i], qbFixedLayoutDocument)) {
            // Counted for the advice about guide types given to fixed-layout books after the loop.
            if (!IsNoneValue(file.m_guideType))
                ++pageGuideTypes;
            if (!configuration) {
                ok = false;
                break;
            }
            const wxString perSpread = configuration->GetString("Pages per spread");
            qbFixedLayoutDocument* partner = nullptr;
            // "One" page per spread means that a left page and the right page after it may become
            // one file, so the next document is looked at as a possible partner.
            if (perSpread == "One" && i + 1 < included.size())
                partner = wxDynamicCast(included[i + 1], qbFixedLayoutDocument);
            if (partner) {
                // Both pages are held loaded while their types and width are read, and released at
                // the end of this block, before WriteBookPage runs.
                tsDocumentLoadGuard pageLoad(page);
                tsDocumentLoadGuard partnerLoad(partner);
                const int first = page->GetPageType();
                const int next = partner->GetPageType();
                const bool spreadPair = first == qbFixedLayoutDocumentData::SpreadLeftPage &&
                                        next == qbFixedLayoutDocumentData::SpreadRightPage;
                // Two single pages are merged only when the configured width differs from the
                // page's own. With 1200 configured and pages of 600 they become one wide page;
                // with 600 configured they stay apart. A width that is empty or no number counts
                // as 0, which differs from 600 as well.
                const bool singlePair = first == qbFixedLayoutDocumentData::SingleLeftPage &&
                                        next == qbFixedLayoutDocumentData::SingleRightPage &&
                                        ToLong(configuration->GetString("Page width"), 0) != page->GetPageWidth();
                if (!spreadPair && !singlePair)
                    partner = nullptr;
            }
            std::unique_ptr<ebHtmlFile> secondHalf;
            if (partner) {
                // The partner's entry is only noted by file name. Removing it now would shift the
                // indexes that the loop still uses.
                mergedPages.Add(locations.m_htmlFiles[i + 1].m_filename);
                host.LogMessage(wxString::Format(_("Merging pages '%s' and '%s'."), page->GetTitle(),
                                                 partner->GetTitle()),
                                false);
            } else if (perSpread == "Two") {
                // With "Two" pages per spread, a double page gives two files. The second half
                // starts without a name and is handed to WriteBookPage together with the first.
                tsDocumentLoadGuard pageLoad(page);
                if (page->GetPageType() == qbFixedLayoutDocumentData::DoublePageSpread) {
                    host.LogMessage(wxString::Format(_("Splitting page '%s' into two."), page->GetTitle()), false);
                    secondHalf = std::make_unique<ebHtmlFile>(wxString());
                }
            }
            if (!WriteBookPage(*page, m_project, partner, *configuration, pageContext, generator, &writtenImages, file,
                                     secondHalf.get(), &sheet, progress)) {
                ok = false;
                break;
            }
            // Stored with the index of its first half, which decides where it goes in the list
            // later.
            if (secondHalf)
                extraFiles.emplace_back(*secondHalf, static_cast<int>(i));
            if (partner) {
                // The partner has been written with this page, so the loop must step over it. Its
                // guide type still counts.
                ++i;
                if (!IsNoneValue(locations.m_htmlFiles[i].m_guideType))
                    ++pageGuideTypes;
            }
            continue;
        }
        auto* section = wxDynamicCast(included[i], qbTextSectionScrap);
        // Documents that are neither fixed-layout pages nor text sections only move the progress
        // on here. Cancelling clears ok, which ends the loop at its next test.
        if (!section) {
            if (progress &&
                !progress->Update(generator.m_progressValue++,
                                  wxString::Format(_("Generating %s..."), file.m_title), nullptr)) {
                host.LogMessage(_("*** Cancelled by the user."), false);
                ok = false;
            }
            continue;
        }
        // Counts text sections only, starting at 1, so it differs from i as soon as another kind
        // of document comes before.
        ++sectionCounter;
        wxString manifestProperties;
        if (!WriteBookFile(*section, m_project, sectionCounter, writer, *configuration, pageContext, generator,
                                    &writtenImages, file, extraFiles, &sheet, progress, formatId, preview,
                                    manifestProperties)) {
            ok = false;
            break;
        }
        // Adds the properties found while writing the page to those the file already has, each
        // word once: "svg" with "svg mathml" becomes "svg mathml".
        for (const wxString& word : wxSplit(manifestProperties, ' ', 0))
            if (!word.empty() && wxSplit(file.m_properties, ' ', 0).Index(word) == wxNOT_FOUND) {
                if (!file.m_properties.empty())
                    file.m_properties << " ";
                file.m_properties << word;
            }
    }
    // Links to places that no page defines are found only now that every page is written.
    if (ok && RemoveUndefinedPageFragments(m_project, generator) < 0)
        ok = false;
    if (ok) {
        int inserted = 0;
        // Each half goes right after its first half, moved on by the number already inserted.
        // Halves belonging to entries 0 and 2 go to 0 + 1 + 0 = 1 and 2 + 1 + 1 = 4. This needs
        // extraFiles in rising order of index, and merged pages still in the list, since the
        // indexes were taken with them there.
        for (const auto& extra : extraFiles) {
            const size_t at = static_cast<size_t>(extra.second + 1 + inserted);
            if (at >= locations.m_htmlFiles.GetCount())
                locations.AddHtmlFile(extra.first);
            else
                locations.m_htmlFiles.Insert(extra.first, at);
            ++inserted;
        }
        // A page combined with the one before it has no file of its own.
        for (size_t i = locations.m_htmlFiles.GetCount(); i-- > 0;)
            if (mergedPages.Index(locations.m_htmlFiles[i].m_filename) != wxNOT_FOUND)
                locations.m_htmlFiles.RemoveAt(i);
        // Readers on case-blind file systems would mix such pages up.
        std::map<wxString, wxString> lowerNames;
        for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
            // Only names that differ in case alone are reported, such as "Intro.html" and
            // "intro.html". The spelling met first stays in the map for comparing the later ones.
            const wxString name = locations.m_htmlFiles[i].m_filename;
            const auto found = lowerNames.find(name.Lower());
            if (found != lowerNames.end() && found->second != name)
                AddProgramMessage(
                    m_project, ebEpubError::Warning,
                    wxString::Format(_("file %s differs only from another file %s by capitalisation."), name,
                                     found->second),
                    "file %s differs only from another file %s by capitalisation.",
                    _("Please edit image or document properties to ensure file names are unique "
                      "regardless of capitalisation."),
                    wxArrayString());
            else
                lowerNames.emplace(name.Lower(), name);
        }
        // Advice for fixed-layout Epub 3 books that are not for Kindle. The two tests are
        // separate, so a book without guide types can get both tips.
        if (fixedLayout && configuration && !configuration->IsKindleTarget() &&
            configuration->GetEpubVersionNumber() >= 3) {
            const wxString reference = wxString(" ") + _("See also") + " KB0153.";
            if (pageGuideTypes == 0)
                AddProgramMessage(m_project, ebEpubError::Tip,
                                  _("no guide types were specified. A missing landmarks section may cause "
                                    "rejection of your book."),
                                  "no guide types were specified. A missing landmarks section may cause "
                                  "rejection of your book.",
                                  _("Please add at least one guide type, such as 'text'.") + reference,
                                  wxArrayString());
            if (!FindSectionByGuideType(m_project, "text", wxString()) &&
                !FindSectionByGuideType(m_project, "bodymatter", wxString()))
                AddProgramMessage(
                    m_project, ebEpubError::Tip,
                    _("no 'text' or 'bodymatter' guide type was specified. This may cause rejection of your "
                      "book."),
                    "no 'text' or 'bodymatter' guide type was specified. This may cause rejection of your book.",
                    _("Some distributors require a guide type to indicate the start of the main part of the "
                      "book. Please edit the document properties of the relevant page and set the guide type "
                      "to 'text' or 'bodymatter'.") +
                        reference,
                    wxArrayString());
        }
        // The page map was filled in while the pages were written, so it can be handed over only
        // now.
        if (configuration && (configuration->GetBool("Generate page list") ||
                              configuration->GetBool("Generate Adobe page map")))
            generator.SetPageMap(pageContext.m_pageMap);
    }
    // Failures while writing pages meet here, whether joined or single, and so does a cancelled
    // build. The progress is hidden first so that it does not cover the message.
    if (!ok) {
        HideProgress(progress);
        tsProjectManager::ShowMessageBox(_("Sorry, there was an error when converting the book to HTML."),
                                         _("Conversion Error"), wxOK | wxICON_EXCLAMATION, parent);
        return false;
    }

    // The style sheet, then what the book carries besides its pages.
    if (configuration && configuration->GetEpubVersionNumber() >= 3) {
        const wxString narration =
            m_project.GetProjectData().m_accessibilitySettings.m_narrationHighlightCharacterStyle;
        options.m_narrationHighlightingClass =
            IsNoneValue(narration) ? wxString()
                                   : "C_" + writer.MakeCSSClassName(narration, wxString(), nullptr);
    } else {
        options.m_narrationHighlightingClass.clear();
    }
    // Changes the working copy of the sheet, so it has to come before the sheet is written to
    // styles.css.
    ClearBoxSizesSetByCustomCSS(sheet);
    if (configuration) {
        CheckCustomCSSClassNames(m_project, *configuration, sheet, writer);
        CheckAutomaticStyleClashes(m_project, *configuration, sheet, writer);
    }
    {
        const wxString cssPath = ebEpubGenerator::JoinPath(generator.GetContentFolder(), "styles.css");
        wxFileOutputStream file(cssPath);
        if (file.IsOk()) {
            const wxString encoding =
                configuration ? configuration->GetString("Content encoding") : wxString();
            // An empty setting means UTF-8. An encoding the platform does not know leaves the
            // converter unusable, and then the text is written as UTF-8 too.
            wxCSConv conversion(encoding.empty() ? wxString("UTF-8") : encoding);
            wxTextOutputStream text(file, wxEOL_UNIX,
                                    conversion.IsOk() ? static_cast<const wxMBConv&>(conversion)
                                                      : static_cast<const wxMBConv&>(wxConvUTF8));
            // The fonts are written before the styles that may name them.
            if (configuration && configuration->GetBool("Embed fonts")) {
                WriteEmbeddedFonts(text, configuration, generator);
                text << "\n";
            }
            if (configuration) {
                options.m_rtl = configuration->GetBool("RTL direction");
                options.m_rtlPageProgression = configuration->GetBool("RTL page direction");
            }
            // Two writers share one file stream. The first must have passed on all its text before
            // the second starts, or the parts could end up out of order.
            text.Flush();
            // The named converter even for "UTF-8": it refuses what the toolkit's own UTF-8 passes.
            wxUTF8TextSink sheetText(file, conversion.IsOk() ? &conversion : nullptr);
            writer.WriteStyleSheet(&sheet, sheetText);
            // Ends the text before the file stream closes with this block.
            sheetText.Finish();
        }
        sheet.GetProperties().Remove("ExtraCSS");
    }
    if (configuration)
        CheckBookFonts(m_project, *configuration, writer);
    // Media and code documents join the book's files once the project can hold them: no kind of
    // document for them exists yet, so a project has none to carry.
    if (configuration && configuration->GetEpubVersionNumber() >= 3)
        AddPronunciationLexicons(configuration, generator);
    if (cover)
        AddBookCover(m_project, generator, configuration);
    // The project's own navigation map, with its entries pointing at this build's files.
    const wxTablesOfContent& tables = m_project.GetProjectData().m_tablesOfContents;
    // The project's own map is used only when its first table has entries and the configuration
    // does not force the simple one. Otherwise no map is set here.
    if (configuration && tables.GetCount() > 0 && tables.GetItem(0).GetNavMap().GetCount() > 0 &&
        !configuration->GetBool("Force simple NavMap")) {
        // With joined sections, several sections share one page file. joinedFiles leads from the
        // name a section would have had to the page that now holds it, so that the map's entries
        // point at files that exist. Without joined pages a null is passed instead.
        ebNavMap bookMap;
        wxStringToStringHashMap joinedFiles;
        for (const auto& [id, place] : joinedPages)
            if (auto* section = wxDynamicCast(m_project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap))
                joinedFiles[section->GetSafeFileName()] = place.first;
        BuildBookNavigationMap(true, m_project, *configuration, tables.GetItem(0).GetNavMap(), bookMap, false,
                               joinedPages.empty() ? nullptr : &joinedFiles);
        generator.SetNavMap(bookMap);
    }
    // The project's own contents document takes the place of a generated one. The earlier test did
    // this only when there was a configuration.
    if (contents)
        options.m_generateTOC = false;
    // The generated contents page uses the sheet's own styles when they exist, under the paragraph
    // class names the writer gives them. Without such a style the option is left alone.
    if (wxRichTextParagraphStyleDefinition* entry = sheet.FindParagraphStyle("TOC Entry 1"))
        options.m_tocEntryClass = writer.MakeCSSClassName(entry->GetName(), "P_", nullptr);
    if (wxRichTextParagraphStyleDefinition* heading = sheet.FindParagraphStyle("TOC Heading")) {
        options.m_tocHeadingClass = writer.MakeCSSClassName(heading->GetName(), "P_", nullptr);
        const int level = heading->GetStyle().GetOutlineLevel();
        // Outline level 1 gives heading level 2, level 2 gives 3, and a style without an outline
        // level gives -1.
        options.m_tocHeadingLevel = level > 0 ? level + 1 : -1;
    }
    // The earlier switch-off for HTML-based books ran only with a configuration; this one covers a
    // build without.
    if (formatName.Lower() == "html")
        options.m_generateEpub = false;
    // Overrides the configuration's cover page setting for ebook-convert.
    if (options.m_useCalibreConvert)
        options.m_generateCoverPage = true;
    // A preview ends with its page and style sheet written in the source folder; nothing is
    // packed.
    if (preview)
        return true;

    // The book.
    const bool written = generator.Generate();
    // This Epub was packed only for the converter to read, so it goes whether or not the
    // conversion worked.
    if (options.m_generateEpubForMobipocket && wxFileName::FileExists(generator.GetKindleTempEpubPath()))
        wxRemoveFile(generator.GetKindleTempEpubPath());
    wxString log = generator.GetMessages();
    log.Trim();
    if (!log.empty())
        host.LogMessage(log, false);
    // Reports that the converter could not be run, as distinct from a book it rejected: either the
    // conversion status is 2, or KindleGen was to be used and no path to it is set. The return
    // value stays false either way.
    if (!written && options.m_generateMobipocket &&
        (generator.GetConversionStatus() == 2 || (kindleMode == 0 && generator.GetKindleGenPath().empty()))) {
        wxArrayString links;
        links.Add(MakePreferencesLink("Helpers"));
        AddProgramMessage(m_project, ebEpubError::Error,
                          options.m_useCalibreConvert ? _("ebook-convert execution failed.")
                                                      : _("Kindlegen execution failed."),
                          options.m_useCalibreConvert ? "ebook-convert execution failed."
                                                      : "Kindlegen execution failed.",
                          wxString(), links);
    }
    const bool kindleReport = exportFormat ? exportFormat->GetId() == "mobi"
                                           : configuration && configuration->UsesKindleGen(kindleMode);
    // The converter's output is turned into build messages even when the build failed, as that is
    // when they are needed most.
    if (kindleReport) {
        ebEpubErrors messages;
        messages.AddKindleGenMessages(wxSplit(generator.GetMessages(), '\n', 0), wxString(), true);
        for (size_t i = 0; i < messages.GetCount(); ++i)
            m_project.AddBuildMessage(messages.Item(i));
        ebKindleInfo kindleInfo;
        kindleInfo.ParseSizes(wxSplit(generator.GetConverterOutput(), '\n', 0));
        // Sizes are reported only when the output gave both. They are appended to sizeSummary, not
        // put in its place: 812 and 640 add "| KF7 size: 812 | KF8 size: 640".
        if (!kindleInfo.m_kf7Size.empty() && !kindleInfo.m_kf8Size.empty()) {
            host.LogMessage(wxString::Format(_("Approximate KF7 deliverable size: %s"), kindleInfo.m_kf7Size),
                            false);
            host.LogMessage(wxString::Format(_("Approximate KF8 deliverable size: %s"), kindleInfo.m_kf8Size),
                            false);
            sizeSummary << _("| KF7 size:") << " " << kindleInfo.m_kf7Size << _(" | KF8 size:") << " "
                        << kindleInfo.m_kf8Size;
        }
    }
    return written;
}

namespace {

// Connects the registry's general request to qbBookBuilder. The request's bookPath is passed by
// reference, so the path chosen by the build goes back to the requester in it.
class EpubBookGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override
    {
        // Takes the size text when the request has no place for it, since the builder needs a
        // string to write to.
        wxString summary;
        const bool made = qbBookBuilder(*request.project).GenerateEpubAndKindle(
            request.selection, request.configuration, request.progress, request.bookPath,
            request.sizeSummary ? *request.sizeSummary : summary, request.parent, request.flags,
            request.exportFormat, request.primaryFormat.empty() ? wxString("epub") : request.primaryFormat);
        return made;
    }
};

} // namespace

// Registers the generator under "epub"; the registry owns the object from then on.
void InstallEpubBookGenerator()
{
    RegisterBookGenerator("epub", std::make_unique<EpubBookGenerator>());
}

// Registering null under the same name takes the generator out again.
void RemoveEpubBookGenerator()
{
    RegisterBookGenerator("epub", nullptr);
}
