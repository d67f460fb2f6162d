/*
 * Loads the program's preferences from a wxConfigBase store into a qbSettings object and into
 * shared objects such as the application values, and saves them back. Many fields stand in tables
 * pairing a key with a pointer to a member, so Load and Save walk the same list through the Store
 * class, which also converts paths to and from the external drive. Fields of nested or shared
 * objects are handled line by line and need a line on each side. Load depends on its order: seeds
 * first, then the drive, then the paths.
 */
#include "app/settings/qbSettings.h"
#include "build/qbBatchBuild.h"

#include "app/PortablePaths.h"
#include "app/VantelleApp.h"
#include "app/settings/DisplayFitting.h"
#include "app/settings/qbAppValues.h"
#include "foundation/FontTextForms.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "foundation/PictureHeaders.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"
#include "foundation/wxImageBlock.h"
#include "framework/FrameworkFiles.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextHTMLPropertiesDialog.h"

#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <climits>
#include <type_traits>
#include <variant>

// Save stores both versions beside the tool commands, and LoadVersionedCommand compares them at
// the next start. The WMF version also forms the folder and archive name in the default command,
// so it has to match the archive that is installed.
const wxString qbSettings::kEpubCheckVersion = wxS("4.2.6");
const wxString qbSettings::kWMF2SVGVersion = wxS("0.9.6");
// Laid out as major * 10000 + minor * 100 + a last pair of digits that GetVersionNumberText leaves
// out. Save stores the whole number as Misc/LastUsedVersion.
const int qbSettings::kVersionStamp = 31305;

// Cuts the two shown parts out of the stamp: 31305 / 10000 is 3, and 31305 / 100 is 313, whose
// remainder by 100 is 13, giving "3.13". The minor part is padded to two digits, so 30205 would
// give "3.02".
wxString qbSettings::GetVersionNumberText()
{
    // Written without the locale: a version never has a decimal comma.
    return wxString::Format(wxS("%d.%02d"), kVersionStamp / 10000, (kVersionStamp / 100) % 100);
}

namespace {

const wxString kSeparator = wxString(wxFILE_SEP_PATH);
// Load and Save both count up to this limit, so it bounds the numbered entries that are read,
// written and removed. Folders past the twentieth are not stored.
const int kMaxSavedFolders = 20;

using Member = std::variant<bool qbSettings::*, int qbSettings::*, wxString qbSettings::*>;

// One line of a table. The pointer to a member belongs to no particular object, so the same table
// can fill a settings object in Load and be read from a const one in Save. A field of another type
// than the three in Member does not compile here.
struct KeyEntry
{
    const char* key;
    Member member;
    // Looked at only for wxString members; on a number or a switch it has no effect.
    bool isPath = false;
};

// Calls the visitor with each entry's key, the member it names and whether it holds a path.
template <class Settings, size_t N, class Visitor>
void VisitTable(Settings& settings, const KeyEntry (&table)[N], Visitor&& visit)
{
    for (const KeyEntry& entry : table) {
        const wxString key(entry.key);
        // The visitor is compiled for each of the three member types, whatever the table holds, so
        // it must accept bool, int and wxString alike. With const settings the member arrives as a
        // const reference.
        std::visit([&](auto member) { visit(key, settings.*member, entry.isPath); }, entry.member);
    }
}

// Reads and writes one store. Every read changes its target only when the entry
// exists and holds the requested kind; numbers are read and written in the
// store's own text form, never through the locale.
class Store
{
public:
    // The config is neither owned nor checked for null, and the application values are held by
    // reference, so both must outlive the Store. The last drive is copied, so it must be known
    // when the Store is made: a later change to the caller's string is not seen.
    Store(wxConfigBase* config, const qbAppValues& values, const wxString& lastDrive)
        : m_config(config), m_values(values), m_lastDrive(lastDrive)
    {
    }

    bool Read(const wxString& key, wxString& value) const
    {
        // Read into a local string first, so that a missing entry leaves the caller's value,
        // usually a default, untouched.
        wxString text;
        if (!m_config->Read(key, &text))
            return false;
        value = text;
        return true;
    }
    bool Read(const wxString& key, int& value) const
    {
        wxString text;
        long number = 0;
        // The number is parsed from text: " 42 " gives 42, while "42px" is refused. The comparison
        // with the int limits matters where long is wider than int: 3000000000 would otherwise be
        // cut to a different number by the cast below.
        if (!m_config->Read(key, &text) || !text.Trim().Trim(false).ToLong(&number) || number < INT_MIN ||
            number > INT_MAX)
            return false;
        value = static_cast<int>(number);
        return true;
    }
    bool Read(const wxString& key, bool& value) const
    {
        int number = 0;
        if (!Read(key, number))
            return false;
        // Any whole number but 0 counts as true, so 2 reads as true. Words are not understood:
        // "yes" fails in the int read above and leaves the value as it was.
        value = number != 0;
        return true;
    }
    bool ReadPath(const wxString& key, wxString& value) const
    {
        if (!Read(key, value))
            return false;
        // The path is converted after it is read, using both the drive in use now and the one
        // recorded by the last save, since the drive may have another name today. WritePath does
        // the opposite.
        ResolveDrivePath(value, m_values.m_externalDrive, m_lastDrive);
        return true;
    }
    bool ReadColour(const wxString& key, wxColour& colour) const
    {
        wxString text;
        if (!Read(key, text))
            return false;
        colour = ColourFromHex(text);
        return true;
    }
    bool ReadFont(const wxString& key, wxFont& font) const
    {
        wxString text;
        // An empty text is treated like a missing entry, so the font already set is kept instead
        // of being built from nothing.
        if (!Read(key, text) || text.empty())
            return false;
        font = FontFromString(text);
        return true;
    }
    bool ReadPoint(const char* xKey, const char* yKey, wxPoint& point) const
    {
        // Both reads are done before the results are joined: written as one expression with ||,
        // the second would be skipped whenever the first succeeded, and y would never be loaded.
        // One coordinate may therefore change without the other, and the answer is still true.
        const bool x = Read(xKey, point.x);
        const bool y = Read(yKey, point.y);
        return x || y;
    }
    void ReadRect(const char* prefix, wxRect& rect) const
    {
        // The four keys are made from the prefix: "Windows/ImageBrowser" gives
        // Windows/ImageBrowserX, Y, Width and Height. Each part is read by itself, so a missing
        // one keeps the value the rectangle came in with.
        const wxString p(prefix);
        Read(p + wxS("X"), rect.x);
        Read(p + wxS("Y"), rect.y);
        Read(p + wxS("Width"), rect.width);
        Read(p + wxS("Height"), rect.height);
    }

    void Write(const wxString& key, const wxString& value) const { m_config->Write(key, value); }
    // Needed beside the wxString form: a plain char pointer converts to bool more readily than to
    // wxString, so without this overload a literal would be stored as 1.
    void Write(const wxString& key, const char* value) const { m_config->Write(key, wxString(value)); }
    void Write(const wxString& key, int value) const { m_config->Write(key, static_cast<long>(value)); }
    // Stored as a digit, because the bool read goes through the int read and would refuse a word.
    void Write(const wxString& key, bool value) const { m_config->Write(key, value ? 1L : 0L); }
    void WritePath(const wxString& key, const wxString& value) const
    {
        // Made relative to the drive in use now, the same drive that Save records as
        // Misc/LastExternalDrive. Load needs that pair to agree when it resolves the path again.
        Write(key, MakePathRelativeToDrive(value, m_values.m_externalDrive));
    }
    void WriteRect(const char* prefix, const wxRect& rect) const
    {
        const wxString p(prefix);
        Write(p + wxS("X"), rect.x);
        Write(p + wxS("Y"), rect.y);
        Write(p + wxS("Width"), rect.width);
        Write(p + wxS("Height"), rect.height);
    }

    template <size_t N> void ReadTable(qbSettings& settings, const KeyEntry (&table)[N]) const
    {
        VisitTable(settings, table, [this](const wxString& key, auto& value, bool isPath) {
            // The test has to be made at compile time: this body is also compiled for bool and int
            // members, for which a call of ReadPath would not compile. The return keeps a path
            // from being read a second time as plain text below.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, wxString>) {
                if (isPath) {
                    ReadPath(key, value);
                    return;
                }
            }
            Read(key, value);
        });
    }
    template <size_t N> void WriteTable(const qbSettings& settings, const KeyEntry (&table)[N]) const
    {
        VisitTable(settings, table, [this](const wxString& key, const auto& value, bool isPath) {
            // The same split as in ReadTable. A key must be treated as a path on both sides, or a
            // path stored relative to the drive would be read back without being resolved; sharing
            // one table sees to that.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, wxString>) {
                if (isPath) {
                    WritePath(key, value);
                    return;
                }
            }
            Write(key, value);
        });
    }

    wxConfigBase* Config() const { return m_config; }

private:
    wxConfigBase* m_config;
    const qbAppValues& m_values;
    wxString m_lastDrive;
};

// Builds a table entry from a key and the bare name of a qbSettings member. The member's own type
// picks the alternative in the variant and with it the Read and Write overload, so the type is not
// repeated in the tables.
#define QB_KEY(key, member)                                                                                  \
    KeyEntry                                                                                                 \
    {                                                                                                        \
        key, &qbSettings::member                                                                             \
    }
// As QB_KEY, with the path mark set. Use it only for wxString members whose text is a file or
// folder that may lie on the external drive.
#define QB_PATH(key, member)                                                                                 \
    KeyEntry                                                                                                 \
    {                                                                                                        \
        key, &qbSettings::member, true                                                                       \
    }

const KeyEntry kMiscBasics[] = {
    QB_KEY("Misc/Verbosity", m_verbosity),
    QB_KEY("Misc/CompressionLevel", m_compressionLevel),
    QB_KEY("Misc/SortErrors", m_sortErrors),
    QB_KEY("Misc/InspectorType", m_inspectorType),
};

// The EpubCheck and WMF-to-SVG commands follow their own version rule.
const KeyEntry kFilePaths[] = {
    QB_PATH("Files/LastFile", m_lastFile),
    QB_PATH("Files/DocumentDir", m_documentDir),
    QB_PATH("Files/ExportDir", m_exportDir),
    QB_PATH("Files/HtmlHelpAppCommand", m_htmlHelpAppCommand),
    QB_PATH("Files/MobiGenCommand", m_mobiGenCommand),
    QB_PATH("Files/CalibreDir", m_calibreDir),
    QB_PATH("Files/WMF2SVGCommand", m_wmf2svgCommand),
    QB_PATH("Files/ImageMagickCommand", m_imageMagickCommand),
    QB_PATH("Files/InkscapeCommand", m_inkscapeCommand),
    QB_KEY("Files/CustomSVGConversionCommand", m_customSVGConversionCommand),
    QB_KEY("Files/SVGConversionMethod", m_svgConversionMethod),
    QB_KEY("Files/WebSearchCommand", m_webSearchCommand),
};

const KeyEntry kFileStrings[] = {
    QB_KEY("Files/DocxConverterCmd", m_docxConverterCommand),
    QB_PATH("Files/TemplateFilename", m_templateFilename),
};

const KeyEntry kImageBrowserPath[] = {
    QB_PATH("Files/ImageBrowserPath", m_imageBrowserPath),
};

// The first two hold names of tables, not files, so they are stored as they are; only the clip
// library is converted for the drive.
const KeyEntry kFontTables[] = {
    QB_KEY("Files/FontSubstitutionTableName", m_fontSubstitutionTableName),
    QB_KEY("Files/FontSubstitutionTableNameFileImport", m_fontSubstitutionTableNameFileImport),
    QB_PATH("Files/GlobalClipLibraryFile", m_globalClipLibraryFile),
};

const KeyEntry kSearch[] = {
    QB_KEY("Search/MatchCase", m_searchMatchCase),
    QB_KEY("Search/MatchWholeWord", m_searchMatchWholeWord),
};

const KeyEntry kHelpAndUser[] = {
    QB_KEY("Misc/ShowMultiHelp", m_showMultiHelp),
    QB_KEY("Misc/ShowMultiHelpOptions", m_showMultiHelpOptions),
    QB_KEY("Misc/ToolBarSearchInHelp", m_toolBarSearchInHelp),
    QB_KEY("Inspector/ShowDocumentTitles", m_inspectorShowDocumentTitles),
    QB_KEY("Misc/FieldDisplayMode", m_fieldDisplayMode),
    QB_KEY("Misc/PreviousLanguage", m_previousLanguage),
    QB_KEY("Misc/ProjectUserName", m_projectUserName),
    QB_KEY("Misc/GlobalUserName", m_globalUserName),
    QB_KEY("Misc/UserInitials", m_userInitials),
    QB_KEY("Misc/ProjectPublisher", m_projectPublisher),
    QB_KEY("Misc/ProjectPublisherSite", m_projectPublisherSite),
    QB_KEY("Misc/FrameStatus", m_frameStatus),
    QB_KEY("Misc/PlayerFrameStatus", m_playerFrameStatus),
    QB_KEY("Misc/BrowserFilterIndex", m_browserFilterIndex),
    QB_KEY("Misc/ExportFilterIndex", m_exportFilterIndex),
    QB_KEY("Misc/ImportFilterIndex", m_importFilterIndex),
    QB_KEY("Misc/QuickImportFilterIndex", m_quickImportFilterIndex),
    QB_KEY("Misc/ShowToolTips", m_showToolTips),
    QB_KEY("Misc/ShowEditorHighlighting", m_showEditorHighlighting),
    QB_KEY("Misc/PreviewFloatingObjects", m_previewFloatingObjects),
};

const KeyEntry kSpelling[] = {
    QB_KEY("Misc/AutomaticSpellChecking", m_automaticSpellChecking),
    QB_KEY("Misc/AutomaticSpellCheckingImmediateUpdate", m_automaticSpellCheckingImmediateUpdate),
};

const KeyEntry kDocuments[] = {
    QB_PATH("Misc/LastDocument", m_lastDocument),
    QB_PATH("Misc/DocumentDir", m_documentFolder),
    QB_KEY("Misc/UseDocumentDirForQuickConvert", m_useDocumentDirForQuickConvert),
    QB_KEY("Misc/LoadLastDocument", m_loadLastDocument),
};

// Reading this table is not enough for some of its fields: Load passes AutoBackup and FileLocking
// on to the project manager and works out the preferred image type from ImageTypePreference
// straight afterwards.
const KeyEntry kBehaviour[] = {
    QB_KEY("Misc/AutoBackup", m_autoBackup),
    QB_KEY("Misc/FileLocking", m_fileLocking),
    QB_KEY("Misc/AutoCompact", m_autoCompact),
    QB_KEY("Misc/AutoCompactSaves", m_autoCompactSaves),
    QB_KEY("Misc/UseNavigatorControls", m_useNavigatorControls),
    QB_KEY("Misc/NavigatorThumbwheelFriction", m_navigatorThumbwheelFriction),
    QB_KEY("Misc/NavigatorThumbwheelLineSpeed", m_navigatorThumbwheelLineSpeed),
    QB_KEY("Misc/NavigatorReverseWheelDirection", m_navigatorReverseWheelDirection),
    QB_KEY("Pinboard/AutoSave", m_pinboardAutoSave),
    QB_KEY("Pinboard/AutoSaveDuration", m_pinboardAutoSaveDuration),
    QB_KEY("Misc/PrintSize", m_printSize),
    QB_KEY("Misc/ShowWelcomeDialog", m_showWelcomeDialog),
    QB_KEY("Misc/ShowNewProjectWizard", m_showNewProjectWizard),
    QB_KEY("Misc/ShowExportWizard", m_showExportWizard),
    QB_KEY("Misc/UseTemplate", m_useTemplate),
    QB_KEY("Misc/UseMultipleWindows", m_useMultipleWindows),
    QB_KEY("Misc/OpenLastDocument", m_openLastDocument),
    QB_KEY("Misc/RestoreDocumentPosition", m_restoreDocumentPosition),
    QB_KEY("Misc/ImageTypePreference", m_imageTypePreference),
};

const KeyEntry kEncodings[] = {
    QB_KEY("Misc/HtmlEncoding", m_htmlEncoding),
    QB_KEY("Misc/TextEncoding", m_textEncoding),
    QB_KEY("Misc/OpenOfficeEncoding", m_openOfficeEncoding),
    QB_KEY("Misc/TextEncodingUseBOM", m_textEncodingUseBOM),
    QB_KEY("Misc/ChmContentsEncoding", m_chmContentsEncoding),
    QB_KEY("Misc/ChmContentsLanguage", m_chmContentsLanguage),
};

const KeyEntry kOutput[] = {
    QB_KEY("Misc/UseRichText", m_useRichText),
    QB_KEY("Misc/SaveFileHistories", m_saveFileHistories),
    QB_KEY("Misc/ShowBrowserAsTab", m_showBrowserAsTab),
    QB_KEY("Misc/LinkDialogMatchStrength", m_linkDialogMatchStrength),
    QB_KEY("Misc/LinkDialogShowContext", m_linkDialogShowContext),
    QB_KEY("Misc/LinkDialogPage", m_linkDialogPage),
    QB_KEY("Misc/LinkDialogSearchForSelection", m_linkDialogSearchForSelection),
};

const KeyEntry kLinks[] = {
    QB_KEY("Misc/CurrentURLCharacterStyle", m_currentURLCharacterStyle),
    QB_KEY("Misc/CurrentURLAlwaysUseSelection", m_currentURLAlwaysUseSelection),
    QB_KEY("Misc/LastSequenceCategory", m_lastSequenceCategory),
};

const KeyEntry kMP3[] = {
    QB_KEY("MP3/UseMP3Encoding", m_useMP3Encoding),
    QB_KEY("MP3/LamePath", m_lamePath),
    QB_KEY("MP3/BitRate", m_mp3BitRate),
};

const KeyEntry kWindows[] = {
    QB_KEY("Windows/Perspective", m_perspective),
    QB_KEY("Windows/ShowOrganizer", m_showOrganizer),
    QB_KEY("Windows/ShowControlPanel", m_showControlPanel),
    QB_KEY("Windows/OrganizerWidth", m_organizerWidth),
    QB_KEY("Windows/OrganizerHeight", m_organizerHeight),
    QB_KEY("Windows/ControlPanelHeight", m_controlPanelHeight),
    QB_KEY("Windows/HelpWindowWidth", m_helpWindowWidth),
    QB_KEY("Windows/ShowLogWindow", m_showLogWindow),
    QB_KEY("Windows/ShowErrorWindow", m_showErrorWindow),
    QB_KEY("Windows/LogWindowWidth", m_logWindowWidth),
    QB_KEY("Windows/LogWindowHeight", m_logWindowHeight),
    QB_KEY("Windows/ErrorWindowWidth", m_errorWindowWidth),
    QB_KEY("Windows/ErrorWindowHeight", m_errorWindowHeight),
    QB_KEY("Windows/EditorPaletteWindowWidth", m_editorPaletteWindowWidth),
    QB_KEY("Windows/EditorPaletteWindowHeight", m_editorPaletteWindowHeight),
    QB_KEY("Windows/ShowEditorPalette", m_showEditorPalette),
    QB_KEY("Windows/ShowEditorPaletteStyleDescription", m_showEditorPaletteStyleDescription),
    QB_KEY("Windows/EditorPaletteTabIndex", m_editorPaletteTabIndex),
    QB_KEY("Windows/FixedLayoutPaletteWindowWidth", m_fixedLayoutPaletteWindowWidth),
    QB_KEY("Windows/FixedLayoutPaletteWindowHeight", m_fixedLayoutPaletteWindowHeight),
    QB_KEY("Windows/ShowFixedLayoutPalette", m_showFixedLayoutPalette),
    QB_KEY("Windows/StoryboardPaletteWindowWidth", m_storyboardPaletteWindowWidth),
    QB_KEY("Windows/StoryboardPaletteWindowHeight", m_storyboardPaletteWindowHeight),
    QB_KEY("Windows/StoryboardCardEditorWidth", m_storyboardCardEditorWidth),
    QB_KEY("Windows/StoryboardCardEditorHeight", m_storyboardCardEditorHeight),
};

const KeyEntry kStoryboardFlags[] = {
    QB_KEY("Windows/StoryboardCardEditorIsFloating", m_storyboardCardEditorIsFloating),
    QB_KEY("Windows/ShowStoryboardPalette", m_showStoryboardPalette),
    QB_KEY("Windows/ShowStoryboardCardTypes", m_showStoryboardCardTypes),
    QB_KEY("Windows/ShowStoryboardCardEditor", m_showStoryboardCardEditor),
    QB_KEY("Windows/EditStoryboardCardInPlace", m_editStoryboardCardInPlace),
    QB_KEY("Windows/RestrictEditorWidth", m_restrictEditorWidth),
    QB_KEY("Windows/MaxEditorWidth", m_maxEditorWidth),
    QB_KEY("Windows/MinDesktopWidth", m_minDesktopWidth),
    QB_KEY("Windows/MinDesktopHeight", m_minDesktopHeight),
};

// Windows/ShowSplashScreen does not stand here, because LoadWindows needs to know whether that
// entry existed, and ReadTable throws the result of each read away.
const KeyEntry kWindowFlags[] = {
    QB_KEY("Windows/SmallToolbar", m_smallToolbar),
    QB_KEY("Windows/ShowWelcomeWindow", m_showWelcomeWindow),
};

const KeyEntry kEditorStyle[] = {
    QB_KEY("Style/UseCustomEditorForegroundColour", m_useCustomEditorForegroundColour),
    QB_KEY("Style/UseCustomEditorBackgroundColour", m_useCustomEditorBackgroundColour),
    QB_KEY("Style/EditorMargin", m_editorMargin),
    QB_KEY("Style/EditorCentreCaret", m_editorCentreCaret),
};

#undef QB_KEY
#undef QB_PATH

// Seeded for the parts of the program that read these keys straight from the
// store.
enum class SeedKind
{
    Bool,
    Int,
    String
};

// One key to be given a value by SeedDefaults. The kind says which field counts: number for Bool,
// as 0 or 1, and for Int, text for String. The other field is just filler.
struct SeedEntry
{
    const char* key;
    SeedKind kind;
    long number;
    const char* text;
};

#define QB_SEED_BOOL(key, value)                                                                             \
    SeedEntry                                                                                                \
    {                                                                                                        \
        key, SeedKind::Bool, (value) ? 1 : 0, nullptr                                                        \
    }
#define QB_SEED_INT(key, value)                                                                              \
    SeedEntry                                                                                                \
    {                                                                                                        \
        key, SeedKind::Int, value, nullptr                                                                   \
    }
#define QB_SEED_TEXT(key, value)                                                                             \
    SeedEntry                                                                                                \
    {                                                                                                        \
        key, SeedKind::String, 0, value                                                                      \
    }

// A 12-point font of the Swiss family, normal style and weight, not
// underlined, no face name, in the text form of the font writer.
const char* const kScrapsFont = "12,74,90,90,0,";

// Some of these keys are also read by Load, after the seeding, so for them the value here takes
// the place of the one set in the object: the ImageBrowser entries, for instance, become
// m_imageBrowserRect at -1, -1 with a size of 500 by 400.
const SeedEntry kSeeds[] = {
    QB_SEED_TEXT("Aesthetics/ScrapsFont", kScrapsFont),
    QB_SEED_BOOL("General/UseToolTips", true),
    QB_SEED_BOOL("General/ShowDesktopTooltips", true),
    QB_SEED_BOOL("General/ShowDesktopCloseButton", true),
    QB_SEED_BOOL("General/ViewMultipleProjects", false),
    QB_SEED_INT("General/ExtraButtonSpace", 0),
    QB_SEED_BOOL("General/PromptForTitle", true),
    QB_SEED_BOOL("General/ShowArchiveCautionMessage", true),
    QB_SEED_BOOL("General/ShowDefaultFileSetMessage", true),
    QB_SEED_BOOL("General/AlwaysAddFileToFavourites", true),
    QB_SEED_BOOL("General/AutoShowLogWindow", false),
    QB_SEED_BOOL("General/AutoShowErrorWindow", true),
    QB_SEED_BOOL("General/AutoCheckEpub", false),
    QB_SEED_BOOL("General/CleanUpIntermediateFiles", true),
    QB_SEED_BOOL("General/UpdateDocumentContents", false),
    QB_SEED_BOOL("General/UpdateDocumentIndex", false),
    QB_SEED_BOOL("General/UpdateDocumentEndnotes", false),
    QB_SEED_BOOL("General/ScriptAbortOnError", false),
    QB_SEED_BOOL("General/EditInTempFolder", true),
    QB_SEED_TEXT("General/EditInTempFolderPattern",
                 "*Google Drive*|*G:*|*Dropbox*|*OneDrive*|*iCloud*|*Amazon Drive*"),
    QB_SEED_BOOL("General/EditInTempFolderSyncOnAutoSave", true),
    QB_SEED_BOOL("General/EditInTempFolderSyncOnSaveProject", true),
    QB_SEED_BOOL("Misc/ResizeImportedImages", false),
    QB_SEED_INT("Misc/MaxImportedImageWidth", 800),
    QB_SEED_BOOL("Misc/ImportImages", true),
    QB_SEED_INT("Misc/VectorImageImportScale", 100),
    QB_SEED_INT("Misc/CBZImportSort", 4),
    QB_SEED_INT("Misc/ImportFontSubstitutionMethod", 2),
    QB_SEED_BOOL("Misc/ApplyDefaultsToParagraphStyles", false),
    QB_SEED_BOOL("Misc/ImportSVG", true),
    QB_SEED_BOOL("Misc/UseSpecifiedImageSize", true),
    QB_SEED_BOOL("Misc/ParseCSS", true),
    QB_SEED_BOOL("Misc/ImportRemovePageBreaks", true),
    QB_SEED_BOOL("Misc/ImportAsianFonts", false),
    QB_SEED_BOOL("Misc/ImportCrossReferences", true),
    QB_SEED_BOOL("Misc/ImportRelativePositions", false),
    QB_SEED_INT("Misc/QuickConvertSplitMethod", 0),
    QB_SEED_TEXT("Misc/QuickConvertSplitStyles", "Heading 1*"),
    QB_SEED_TEXT("Misc/QuickConvertSplitPattern", "Chapter*"),
    QB_SEED_BOOL("Misc/QuickConvertCreateHierarchy", false),
    QB_SEED_INT("Misc/QuickConvertTabsToSpaces", 0),
    QB_SEED_TEXT("Misc/ApplyPresetsAfterImport", "(none)"),
    QB_SEED_BOOL("Misc/StandardiseDirectCharacterFormatting", true),
    QB_SEED_BOOL("Misc/ImportDiscardEmptyParagraphs", false),
    QB_SEED_BOOL("Prompts/DeleteDocument", true),
    QB_SEED_BOOL("EpubImport/EpubImportCover", true),
    QB_SEED_BOOL("EpubImport/EpubImportNoteMetadata", true),
    QB_SEED_BOOL("EpubImport/EpubImportMakeCoverDefault", false),
    QB_SEED_BOOL("EpubImport/EpubImportCopyToDefaultMetadata", false),
    QB_SEED_BOOL("EpubImport/EpubImportCreateParentDocument", false),
    QB_SEED_TEXT("Names/UserNames", ""),
    QB_SEED_BOOL("General/ShowTipOnStartUp", true),
    QB_SEED_BOOL("General/ShowTechTipOnStartUp", true),
    QB_SEED_BOOL("General/ShowGettingStartedGuideAfterSetup", true),
    QB_SEED_INT("General/SetupWizardRunLastVersion", 0),
    QB_SEED_BOOL("Search/SearchUnderSelection", false),
    QB_SEED_BOOL("Search/SearchIgnoreCase", true),
    QB_SEED_BOOL("Search/SearchTitlesOnly", false),
    QB_SEED_TEXT("Spelling/DictionarySearchPath", ""),
    QB_SEED_TEXT("Spelling/DictionaryLanguage", "English (United Kingdom)"),
    QB_SEED_BOOL("General/ShowTaskBarIcon", true),
    QB_SEED_BOOL("General/ShowStatusBar", true),
    QB_SEED_INT("General/TimerMinutes", 15),
    QB_SEED_INT("Windows/SlideshowX", 10),
    QB_SEED_INT("Windows/SlideshowY", 10),
    QB_SEED_INT("Windows/SlideshowWidth", 500),
    QB_SEED_INT("Windows/SlideshowHeight", 400),
    QB_SEED_INT("Windows/ImageBrowserX", -1),
    QB_SEED_INT("Windows/ImageBrowserY", -1),
    QB_SEED_INT("Windows/ImageBrowserWidth", 500),
    QB_SEED_INT("Windows/ImageBrowserHeight", 400),
    QB_SEED_INT("Windows/HelpDialogWidth", 840),
    QB_SEED_INT("Windows/HelpDialogHeight", 600),
    QB_SEED_INT("Windows/HelpDialogX", -1),
    QB_SEED_INT("Windows/HelpDialogY", -1),
    QB_SEED_BOOL("Inspector/AllDocuments", true),
};

#undef QB_SEED_BOOL
#undef QB_SEED_INT
#undef QB_SEED_TEXT

// Puts the program folder in place of either spelling of the marker. Without an application object
// the marker is replaced by an empty text, so the result then starts at the separator that
// followed it.
wxString ExpandProgramFolder(const wxString& text)
{
    VantelleApp* app = GetVantelleApp();
    const wxString folder = app ? app->GetAppDir() : wxString();
    wxString expanded = text;
    expanded.Replace(wxS("$APPDIR$"), folder);
    expanded.Replace(wxS("%APPDIR%"), folder);
    return expanded;
}

// An empty command is replaced by the installed tool's command, and so is one
// whose "-jar" archive in the program folder is gone: that is a default of an
// older installation. A command naming an archive elsewhere is the user's own
// and stays even when the archive is missing, so that running it says what is
// missing rather than quietly running something else.
bool NeedsDefaultCommand(const wxString& command)
{
    if (command.empty())
        return true;
    // A command that runs no archive, such as a plain program name, cannot be an outdated default
    // and is left alone.
    const int jar = command.Find(wxS("-jar"));
    if (jar == wxNOT_FOUND)
        return false;
    // The 4 is the length of "-jar". From java -jar "$APPDIR$/tool.jar" this leaves the quoted
    // path with a space in front, which is why the text is trimmed further down before its quotes
    // are looked for.
    const wxString named = command.Mid(jar + 4);
    if (!named.Contains(wxS("$APPDIR$")) && !named.Contains(wxS("%APPDIR%")))
        return false;
    wxString archive = ExpandProgramFolder(named).Trim().Trim(false);
    // The quotes belong to the command line and not to the file name; with them left on, the
    // existence test would fail for an archive that is there.
    if (archive.StartsWith(wxS("\"")))
        archive.Remove(0, 1);
    if (archive.EndsWith(wxS("\"")))
        archive.RemoveLast();
    // Only a named archive that cannot be found asks for the default. A "-jar" followed by the
    // bare marker with no application object gives an empty name and keeps the command.
    return !archive.empty() && !wxFileExists(archive);
}

// Takes the stored command only if it was saved by a program with the same tool version. The
// command is kept with its program folder marker unexpanded, so it stays right when the program
// folder moves; the expansion serves just the existence test.
void LoadVersionedCommand(const Store& store, const wxString& versionKey, const wxString& currentVersion,
                          const wxString& commandKey, wxString& command, const wxString& defaultCommand)
{
    wxString storedVersion;
    store.Read(versionKey, storedVersion);
    // A store that was never saved has no version, so storedVersion is empty and differs as well.
    // In both cases the command keeps the value it had on entry.
    if (storedVersion != currentVersion)
        return;
    wxString stored;
    store.Read(commandKey, stored);
    // A missing command entry leaves stored empty, which NeedsDefaultCommand answers with true, so
    // the tool's default is used.
    command = NeedsDefaultCommand(stored) ? defaultCommand : stored;
}

bool DirectoryUsable(const wxString& folder)
{
    return !folder.empty() && wxDirExists(folder);
}

// Tries to create the folder without showing wxWidgets log messages: wxLogNull suppresses them
// until it goes out of scope. An empty name is refused before anything is tried. The caller learns
// of a failure from the result or by looking for the folder.
bool CreateFolderQuietly(const wxString& folder)
{
    if (folder.empty())
        return false;
    wxLogNull quiet;
    return CreateDirectories(folder);
}

} // namespace

// Sets the defaults that Load falls back on: a field whose entry is missing from the store keeps
// what it has here. Both tool commands start as the installed defaults, which matters when
// LoadVersionedCommand returns early.
qbSettings::qbSettings()
{
    m_mobiGenCommand = wxS("kindlegen");
    m_wmf2svgCommand = GetDefaultWMF2SVGCommand();
    m_epubCheckCommand = GetDefaultEpubCheckCommand();
    m_svgConversionMethod = wxS("ImageMagick");
    m_imageTypePreference = wxS("PNG");
    m_currentURLCharacterStyle = wxS("URL");
    m_lastSequenceCategory = wxS("Illustration");
    m_editorBackgroundStyle = wxS("Colour");
    m_editorBackgroundColour = ColourFromHex(wxS("818181"));
    m_customEditorForegroundColour = wxColour(0, 0, 0);
    m_customEditorBackgroundColour = wxColour(255, 255, 255);
    m_dataFolderName = _("Quobe");
    // eSpeak is the engine every installation can have, so speech works before anything is set.
    m_speechSettings.m_engineName = wxS("eSpeak");
}

wxString qbSettings::GetDefaultEpubCheckCommand()
{
    return DefaultEpubCheckCommand();
}

// With "/" as the separator this gives java -jar "$APPDIR$/wmf2svg-0.9.6/wmf2svg-0.9.6.jar". The
// quotes keep a program folder with spaces in one argument, and the marker is left in for later
// expansion.
wxString qbSettings::GetDefaultWMF2SVGCommand()
{
    return wxS("java -jar \"$APPDIR$") + kSeparator + wxS("wmf2svg-") + kWMF2SVGVersion + kSeparator +
           wxS("wmf2svg-") + kWMF2SVGVersion + wxS(".jar\"");
}

wxColour qbSettings::GetDefaultPanelColour()
{
    // The system's colours are known only once the user interface is up.
    if (wxTheApp && wxTheApp->IsGUI())
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // A fixed light grey for runs without a user interface, so that the call has an answer there
    // too.
    return wxColour(0xEF, 0xEF, 0xEF);
}

// The member keeps the %DOCUMENTFOLDER% marker and only the returned copy has it replaced, so the
// stored setting goes on following the user's documents folder and the external drive. Use this
// method, not m_documentFolder, wherever a real folder is needed.
wxString qbSettings::GetDocumentFolder() const
{
    wxString folder = m_documentFolder;
    // The test spares the lookup of the documents folder, which would otherwise be made as an
    // argument even when there is nothing to replace.
    if (folder.Contains(wxS("%DOCUMENTFOLDER%")))
        folder.Replace(wxS("%DOCUMENTFOLDER%"),
                       GetUserDocumentsFolder(m_useExternalDriveForData, qbGetAppValues().m_externalDrive));
    return folder;
}

// Runs at the start of Load, before any entry is read, so that both Load and code that goes
// straight to the store find these keys. It changes no field of this object, but it does set the
// dictionary language in the application values.
void qbSettings::SeedDefaults(wxConfigBase* config) const
{
    for (const SeedEntry& seed : kSeeds) {
        const wxString key(seed.key);
        switch (seed.kind) {
        case SeedKind::Bool:
            WriteConfigDefaultBool(config, key, seed.number != 0);
            break;
        case SeedKind::Int:
            WriteConfigDefaultLong(config, key, seed.number);
            break;
        case SeedKind::String:
            WriteConfigDefaultString(config, key, wxString(seed.text));
            break;
        }
        // The language is read back from the store rather than taken from the seed, so an entry
        // the user already has is what counts.
        if (key == wxS("Spelling/DictionaryLanguage"))
            config->Read(key, &qbGetAppValues().m_dictionaryLanguage);
    }
    // The sample goes in as the first entry of the group from which LoadMigratedSettings later
    // loads the project history. Without a sample path nothing is added.
    const wxString& sample = qbGetAppValues().m_sampleProjectPath;
    if (!sample.empty())
        WriteConfigDefaultString(config, wxS("ScrapbookFileHistory/file1"), sample);
}

// Fills this object and the shared ones from the store. The config must not be null and must stand
// at its root, since the keys are relative to the current path. Missing entries leave the fields
// as they were, so loading into a used object mixes old and stored values. Besides reading, it
// writes: seeds, the running marker and the removal of migrated entries. The answer is always
// true.
bool qbSettings::Load(wxConfigBase* config, bool skipSeeding)
{
    qbAppValues& app = qbGetAppValues();
    tsProjectManager* manager = tsProjectManager::Get();

    if (!skipSeeding)
        SeedDefaults(config);

    // A first Store with no last drive, good enough for the plain values read here. The one used
    // for paths can be made only after Misc/LastExternalDrive is known.
    Store plain(config, app, wxString());
    plain.Read(wxS("General/AutoSave"), m_autoSave);
    plain.Read(wxS("General/AutoSaveInterval"), m_autoSaveInterval);
    // The project manager keeps its own copy of these values and may not exist, so here and
    // further down it is told only if it is there.
    if (manager) {
        manager->SetAutoSave(m_autoSave);
        manager->SetAutoSaveInterval(m_autoSaveInterval);
    }

    // The drive must be settled before any path is read.
    plain.Read(wxS("Misc/UseExternalDriveForData"), m_useExternalDriveForData);
    plain.Read(wxS("Misc/LastExternalDrive"), m_lastExternalDrive);
    plain.Read(wxS("Misc/PersistExternalDriveBetweenSessions"), m_persistExternalDriveBetweenSessions);
    // The drive of the last session is taken over only if this run has none yet, one was recorded,
    // the data is meant to be on it and the user lets it persist. If one of these fails,
    // m_externalDrive stays as it is and paths are resolved with that.
    if (app.m_externalDrive.empty() && !m_lastExternalDrive.empty() && m_useExternalDriveForData &&
        m_persistExternalDriveBetweenSessions)
        app.m_externalDrive = m_lastExternalDrive;
    // Made here and not earlier, because it copies m_lastExternalDrive.
    const Store store(config, app, m_lastExternalDrive);

    store.ReadTable(*this, kMiscBasics);
    store.ReadTable(*this, kFilePaths);
    // Comes after the file paths and replaces the tool commands by the version rule.
    LoadToolCommands(config);
    store.ReadTable(*this, kFileStrings);

    const struct
    {
        const char* key;
        wxArrayString* list;
    } recentLists[] = {{"Files/RecentStylesheetTemplates", &m_recentStylesheetTemplates},
                       {"Files/RecentProjectTemplates", &m_recentProjectTemplates}};
    for (const auto& recent : recentLists) {
        wxString joined;
        // A missing entry keeps the list already there, while an entry that exists but is empty
        // replaces it with an empty list.
        if (!store.Read(recent.key, joined))
            continue;
        *recent.list = TokenizeTrimmed(joined, wxS("|"));
        // Drives are resolved for each item after splitting, as Save makes each item relative
        // before joining.
        for (wxString& item : *recent.list)
            ResolveDrivePath(item, app.m_externalDrive, m_lastExternalDrive);
    }

    store.ReadTable(*this, kImageBrowserPath);

    wxArrayString folders;
    for (int n = 0; n < kMaxSavedFolders; n++) {
        wxString folder;
        // Reading stops at the first missing number, so the entries must run from 0 without a gap:
        // with 0, 1 and 3 stored, 3 is never reached. Save writes them that way.
        if (!store.Read(wxString::Format(wxS("Files/SavedFolder%d"), n), folder))
            break;
        // Folders that no longer exist and repeated ones are dropped. The comparison minds case,
        // so two spellings that differ only in case both stay.
        if (wxDirExists(folder) && folders.Index(folder, true) == wxNOT_FOUND)
            folders.Add(folder);
    }
    // If no stored folder survives, the list in memory is left as it was rather than emptied.
    if (!folders.empty())
        m_savedFolders = folders;

    store.ReadTable(*this, kFontTables);

    store.ReadTable(*this, kSearch);
    // These fields are in a nested object, which a pointer to a member of qbSettings cannot name,
    // so they cannot stand in a table. A new one needs a line here and its partner in Save.
    store.Read(wxS("AdvancedFind/ShowMore"), m_findSettings.m_showMore);
    store.Read(wxS("AdvancedFind/ShowPresets"), m_findSettings.m_showPresets);
    store.Read(wxS("AdvancedFind/ShowPresetsDetails"), m_findSettings.m_showPresetsDetails);
    store.Read(wxS("AdvancedFind/MatchCase"), m_findSettings.m_matchCase);
    store.Read(wxS("AdvancedFind/MatchWholeWord"), m_findSettings.m_matchWholeWord);
    store.Read(wxS("AdvancedFind/MatchRegEx"), m_findSettings.m_matchRegEx);
    store.Read(wxS("AdvancedFind/MatchAccents"), m_findSettings.m_matchAccents);
    store.Read(wxS("AdvancedFind/PromptForNextDocument"), m_findSettings.m_promptForNextDocument);
    store.ReadPoint("AdvancedFind/X", "AdvancedFind/Y", app.m_findDialogPosition);
    // The stored position may come from another arrangement of screens and has to be brought back
    // into view before a dialog uses it.
    FitPointToDisplay(app.m_findDialogPosition);

    // Must run before the advanced settings are loaded below: it deletes the entries it moves from
    // their group, so they are gone when that group is read.
    LoadMigratedSettings(config);

    store.ReadTable(*this, kHelpAndUser);
    // The application values and the rich text classes hold their own copies of these three
    // settings. Code that changes the members later has to pass the change on in the same way.
    app.m_fieldDisplayMode = m_fieldDisplayMode;
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(m_fieldDisplayMode);
    app.m_showToolTips = m_showToolTips;
    app.m_showEditorHighlighting = m_showEditorHighlighting;
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(m_showEditorHighlighting);

    // A legacy switch for Calibre wins over the stored generation mode.
    const bool hadLegacyCalibre = store.Read(wxS("Misc/UseCalibreForMobipocket"), m_useCalibreForMobipocket);
    store.Read(wxS("Misc/KindleGenerationMode"), m_kindleGenerationMode);
    if (hadLegacyCalibre && m_useCalibreForMobipocket)
        m_kindleGenerationMode = 1;

    store.ReadTable(*this, kSpelling);
    store.ReadTable(*this, kDocuments);

    store.ReadTable(*this, kBehaviour);
    if (manager) {
        manager->SetBackupOnOpen(m_autoBackup);
        manager->SetUseLockFiles(m_fileLocking);
    }
    // The function takes a file name and looks at its extension, so a made-up name is put in
    // front: "PNG" becomes "thing.png".
    app.m_preferredImageType = GetImageTypeFromExtension(wxS("thing.") + m_imageTypePreference.Lower());

    store.ReadTable(*this, kEncodings);
    store.ReadTable(*this, kOutput);
    {
        // The batch build settings are a single shared object outside qbSettings, so Load fills it
        // and Save reads it directly.
        qbBatchBuildSettings& batch = qbGetBatchBuildSettings();
        store.Read(wxS("Misc/ClearLogWindowBeforeBatchCompile"), batch.m_clearLogBeforeCompile);
        store.Read(wxS("Misc/BatchBuildConfigs"), batch.m_rememberedConfigurations);
        store.Read(wxS("Misc/BatchBuildApplyData"), batch.m_applyData);
        store.Read(wxS("Misc/BatchBuildDataFilename"), batch.m_dataFilename);
        store.Read(wxS("Misc/BatchBuildFieldSeparator"), batch.m_fieldSeparator);
        store.Read(wxS("Misc/BatchBuildStringTableName"), batch.m_stringTableName);
        store.Read(wxS("Misc/BatchBuildStringTableIsGlobal"), batch.m_stringTableIsGlobal);
        store.Read(wxS("Misc/BatchBuildVariables"), batch.m_variables);
    }
    store.ReadTable(*this, kLinks);

    store.Read(wxS("Spelling/DictionaryLanguage"), app.m_dictionaryLanguage);
    store.Read(wxS("Spelling/DictionarySearchPath"), m_dictionarySearchPath);
    // The entry is seeded as an empty text, so on a new store this is where the folder gets its
    // value. Save then writes the folder out in full.
    if (m_dictionarySearchPath.empty())
        m_dictionarySearchPath = GetDefaultDictionaryFolder();

    LoadWindows(config);
    LoadAppearance(config);

    m_advancedSettings.LoadConfig(config, wxS("AdvancedSettings"));
    m_advancedSettings.PushLoadedValues();
    // Asked for after the advanced settings have been loaded and pushed, so that the stored choice
    // is already in place.
    m_compressProjects = GetAdvancedSettingBool(wxS("Compress projects"));

    // The rectangle is used only if all four parts are stored: the chain of && stops at the first
    // missing one, and a half-read rectangle is thrown away. Four times -1 stands for no
    // remembered place, and Save leaves that value out.
    wxRect htmlRect(-1, -1, -1, -1);
    if (store.Read(wxS("Windows/HTMLObjectDialogX"), htmlRect.x) &&
        store.Read(wxS("Windows/HTMLObjectDialogY"), htmlRect.y) &&
        store.Read(wxS("Windows/HTMLObjectDialogWidth"), htmlRect.width) &&
        store.Read(wxS("Windows/HTMLObjectDialogHeight"), htmlRect.height)) {
        FitRectToDisplay(htmlRect);
        if (htmlRect != wxRect(-1, -1, -1, -1))
            wxRichTextHTMLPropertiesDialog::SetRememberedRect(htmlRect);
    }

    // The marker stays 1 until the final save: finding it set means the last
    // run never got there.
    int running = 0;
    store.Read(wxS("Misc/RunningProgram"), running);
    if (running != 0) {
        app.m_previousRunEndedAbnormally = true;
        // Only this start passes the reopening by: the setting itself stays on, so the next clean
        // exit brings it back without a preferences page the user would have to find.
        if (m_loadLastDocument)
            app.m_automaticLoadingDisabled = true;
    }
    // Set only after the old value has been looked at above, or each start would seem to follow a
    // failed run.
    store.Write(wxS("Misc/RunningProgram"), 1);
    // Written out at once, because a run that ends abnormally may never reach another flush, and
    // the marker would then be missing just when it is needed.
    config->Flush();

    // Only the styles and languages already defined are read: the application puts the built-in
    // ones in before it loads.
    m_codeEditorSettings.Read(wxS("CodeEditor"), *config);

    // Comes last because it needs the folder setting and the drive, both settled above, and may
    // replace m_documentFolder.
    CreateDocumentFolder();
    return true;
}

void qbSettings::LoadToolCommands(wxConfigBase* config)
{
    const Store store(config, qbGetAppValues(), m_lastExternalDrive);
    LoadVersionedCommand(store, wxS("Files/LastEpubCheckVersion"), kEpubCheckVersion,
                         wxS("Files/EpubCheckCommand"), m_epubCheckCommand, GetDefaultEpubCheckCommand());
    LoadVersionedCommand(store, wxS("Files/LastWMF2SVGVersion"), kWMF2SVGVersion, wxS("Files/WMF2SVGCommand"),
                         m_wmf2svgCommand, GetDefaultWMF2SVGCommand());
}

// Reads the settings whose keys have changed, along with the project history. The members filled
// from an old entry are stored under the new key by the next Save.
void qbSettings::LoadMigratedSettings(wxConfigBase* config)
{
    const Store store(config, qbGetAppValues(), m_lastExternalDrive);
    // A former advanced setting is moved once: read, then deleted; from then on
    // only the new entry is read.
    auto migrates = [config](const wxString& oldKey, const wxString& newKey) {
        // The old entry counts only while the new one is missing. Once Save has written the new
        // key, an old one that turns up again is ignored and the newer value wins.
        return config->HasEntry(oldKey) && !config->HasEntry(newKey);
    };

    const wxString oldMessages = wxS("AdvancedSettings/Custom compile messages");
    if (migrates(oldMessages, wxS("Misc/CustomCheckingLibraries"))) {
        store.Read(oldMessages, m_customCheckingLibraries);
        config->DeleteEntry(oldMessages, true);
    } else {
        store.Read(wxS("Misc/CustomCheckingLibraries"), m_customCheckingLibraries);
        wxString history;
        // The history is one text with "^" between its items, the same mark Save joins them with,
        // so an item cannot contain it.
        if (store.Read(wxS("Misc/CustomCheckingHistory"), history))
            m_customCheckingHistory = TokenizeTrimmed(history, wxS("^"));
    }
    store.Read(wxS("Misc/CustomCheckingInCompile"), m_customCheckingInCompile);

    if (tsProjectManager* manager = tsProjectManager::Get()) {
        // The history adds what it reads to what it has: start it empty.
        ClearFileHistory(manager->GetFileHistory());
        // Moves the store's current path into the history group, where the history finds its
        // entries. This path is relative, so the store must be at its root here.
        config->SetPath(wxS("ScrapbookFileHistory/"));
        LoadFileHistory(manager->GetFileHistory(), *config, qbGetAppValues().m_externalDrive,
                        m_lastExternalDrive);
        // The path must go back to the root before the next read: the keys that follow are
        // relative and would otherwise be looked up inside the history group.
        config->SetPath(wxS("/"));
    }

    const wxString oldMode = wxS("AdvancedSettings/Spell-check exceptions mode");
    if (migrates(oldMode, wxS("Misc/SpellCheckExceptionsMode"))) {
        wxString mode;
        store.Read(oldMode, mode);
        // The old entry held a text, the new one holds a number: "Project only" becomes 1, "Global
        // only" becomes 2, and any other text, an empty one included, becomes 0.
        m_spellCheckExceptionsMode = mode == wxS("Project only") ? 1 : mode == wxS("Global only") ? 2 : 0;
        config->DeleteEntry(oldMode, true);
    } else {
        store.Read(wxS("Misc/SpellCheckExceptionsMode"), m_spellCheckExceptionsMode);
    }

    const wxString oldPrompt = wxS("AdvancedSettings/Spell-check next document prompt");
    if (migrates(oldPrompt, wxS("Misc/SpellCheckNextDocumentPrompt"))) {
        store.Read(oldPrompt, m_spellCheckNextDocumentPrompt);
        config->DeleteEntry(oldPrompt, true);
    } else {
        store.Read(wxS("Misc/SpellCheckNextDocumentPrompt"), m_spellCheckNextDocumentPrompt);
    }
}

// Reads the speech and MP3 settings as well as the places and sizes of windows. Positions are
// fitted to the display after reading.
void qbSettings::LoadWindows(wxConfigBase* config)
{
    qbAppValues& app = qbGetAppValues();
    const Store store(config, app, m_lastExternalDrive);

    store.Read(wxS("Speech/Speed"), m_speechSettings.m_speed);
    store.Read(wxS("Speech/Volume"), m_speechSettings.m_volume);
    store.Read(wxS("Speech/Pitch"), m_speechSettings.m_pitch);
    store.Read(wxS("Speech/Engine"), m_speechSettings.m_engineName);
    store.Read(wxS("Speech/Voice"), m_speechSettings.m_voice);
    store.Read(wxS("Speech/VoiceVariant"), m_speechSettings.m_voiceVariant);
    store.Read(wxS("Speech/TestText"), m_speechSettings.m_testText);
    store.ReadTable(*this, kMP3);

    store.ReadTable(*this, kWindows);
    store.ReadRect("Windows/StoryboardCardEditorFloating", m_storyboardCardEditorFloatingRect);
    store.ReadTable(*this, kStoryboardFlags);
    // A missing entry marks the store as new. Save always writes this key, so it is absent only
    // until the first save. For the same reason it must not be added to the seeds, or no store
    // would ever count as new.
    m_newConfiguration = !store.Read(wxS("Windows/ShowSplashScreen"), m_showSplashScreen);
    store.ReadTable(*this, kWindowFlags);
    store.ReadRect("Windows/ProjectPropertiesWindow", m_projectPropertiesWindowRect);
    FitRectToDisplay(m_projectPropertiesWindowRect);
    store.ReadRect("Windows/ImageBrowser", m_imageBrowserRect);
    store.Read(wxS("Windows/ImageBrowserSash"), m_imageBrowserSash);
    FitRectToDisplay(m_imageBrowserRect);
    store.ReadRect("Windows/PlayerWindow", m_playerWindowRect);
    FitRectToDisplay(m_playerWindowRect);
    store.ReadPoint("Windows/ShortcutWindowX", "Windows/ShortcutWindowY", m_shortcutWindowPosition);
    FitPointToDisplay(m_shortcutWindowPosition);

    // Only the size of this dialog is stored, so the position stays at -1, -1. One stored
    // dimension is enough to take the rectangle over, but a size of -1 by -1 counts as none
    // remembered.
    wxRect dialogRect(-1, -1, -1, -1);
    const bool hadWidth = store.Read(wxS("Windows/RichTextEditorDialogWidth"), dialogRect.width);
    const bool hadHeight = store.Read(wxS("Windows/RichTextEditorDialogHeight"), dialogRect.height);
    if ((hadWidth || hadHeight) && dialogRect.GetSize() != wxSize(-1, -1))
        app.m_richTextEditorDialogRect = dialogRect;
}

void qbSettings::LoadAppearance(wxConfigBase* config)
{
    const Store store(config, qbGetAppValues(), m_lastExternalDrive);

    m_panelColourSettings.Load(config);

    store.Read(wxS("Style/EditorBackgroundStyle"), m_editorBackgroundStyle);
    store.ReadPath(wxS("Style/EditorBackgroundBitmap"), m_editorBackgroundBitmapPath);
    // Filled in even when the style is "Colour", though the file is loaded below only for another
    // style.
    if (m_editorBackgroundBitmapPath.empty())
        m_editorBackgroundBitmapPath = AppendPathComponent(
            GetBackgroundsFolder(), wxS("DefaultDesktop.jpg"));
    store.ReadColour(wxS("Style/EditorBackgroundColour"), m_editorBackgroundColour);
    // The path may point to a file that has been moved or deleted. If it is missing, or is refused
    // or fails to load below, m_editorBackgroundBitmap stays as it was and loading goes on.
    if (m_editorBackgroundStyle != wxS("Colour") && wxFileExists(m_editorBackgroundBitmapPath)) {
        wxImage image;
        const int found = GetImageTypeFromExtension(m_editorBackgroundBitmapPath);
        // An extension that is not recognised comes back as -1; the type is then left for wxImage
        // to find out from the file's contents.
        const int type = found == -1 ? wxBITMAP_TYPE_ANY : found;
        // An empty refusal means the file is accepted. The check stands first so that a refused
        // picture is never handed to the image loader.
        if (PictureFileRefusal(m_editorBackgroundBitmapPath, type).empty() &&
            image.LoadFile(m_editorBackgroundBitmapPath, static_cast<wxBitmapType>(type)))
            m_editorBackgroundBitmap = wxBitmap(image);
    }

    store.ReadTable(*this, kEditorStyle);
    store.ReadColour(wxS("Style/CustomEditorForegroundColour"), m_customEditorForegroundColour);
    store.ReadColour(wxS("Style/CustomEditorBackgroundColour"), m_customEditorBackgroundColour);

    wxPinboardVisualProperties& pinboard = m_pinboardProperties;
    store.Read(wxS("Pinboard/ShapeWidth"), pinboard.m_shapeWidth);
    store.Read(wxS("Pinboard/ShapeHeight"), pinboard.m_shapeHeight);
    store.Read(wxS("Pinboard/BackgroundStyle"), pinboard.m_backgroundStyle);
    store.ReadPath(wxS("Pinboard/BackgroundBitmap"), pinboard.m_backgroundBitmapPath);
    store.Read(wxS("Pinboard/ShapeBackgroundStyle"), pinboard.m_shapeBackgroundStyle);
    store.ReadPath(wxS("Pinboard/ShapeBackgroundBitmap"), pinboard.m_shapeBackgroundBitmapPath);
    store.ReadColour(wxS("Pinboard/BackgroundColour"), pinboard.m_backgroundColour);
    store.ReadColour(wxS("Pinboard/ShapeBackgroundColour"), pinboard.m_shapeBackgroundColour);
    store.ReadFont(wxS("Pinboard/ShapeFont"), pinboard.m_shapeFont);
    store.ReadFont(wxS("Pinboard/CaptionFont"), pinboard.m_captionFont);
    // The picture is needed only when the pinboard is not filled with a plain colour, so the file
    // is not opened otherwise.
    if (pinboard.m_backgroundStyle != wxS("Colour") && wxFileExists(pinboard.m_backgroundBitmapPath))
        pinboard.LoadBackgroundBitmap(pinboard.m_backgroundBitmapPath,
                                      GetImageTypeFromExtension(pinboard.m_backgroundBitmapPath));
}

// Makes sure there is a document folder, first the one that is set, then one in the user's
// documents folder. Failures are not reported, so even afterwards the folder may not exist.
void qbSettings::CreateDocumentFolder()
{
    if (wxDirExists(GetDocumentFolder()))
        return;
    CreateFolderQuietly(GetDocumentFolder());
    // Success is judged by looking for the folder again, not by the result of the attempt.
    if (DirectoryUsable(GetDocumentFolder()))
        return;
    // The fallback replaces the setting itself, marker included, so the next Save stores this
    // folder and later starts use it directly.
    m_documentFolder = GetUserDocumentsFolder(m_useExternalDriveForData, qbGetAppValues().m_externalDrive) +
                       kSeparator + wxS("Quobe Documents");
    if (!wxDirExists(m_documentFolder))
        CreateFolderQuietly(m_documentFolder);
}

// Writes the whole set under the keys that Load reads and always answers true. It may be called at
// any time during a run; pass final as true only at the last save before the program ends. The
// config must not be null and must stand at its root.
bool qbSettings::Save(wxConfigBase* config, bool final)
{
    const qbAppValues& app = qbGetAppValues();
    const Store store(config, app, m_lastExternalDrive);

    store.Write(wxS("Misc/Language"), app.m_language);
    // wxWidgets gives no information for a language it does not know; then only the number is
    // stored and an older name entry stays.
    if (const wxLanguageInfo* info = wxLocale::GetLanguageInfo(app.m_language))
        store.Write(wxS("Misc/LanguageName"), info->CanonicalName);

    store.Write(wxS("Misc/PreviousLanguage"), m_previousLanguage);
    store.Write(wxS("Misc/LastUsedVersion"), kVersionStamp);
    store.Write(wxS("Misc/UseExternalDriveForData"), m_useExternalDriveForData);
    // Stores the drive in use now, not m_lastExternalDrive, because the paths below are made
    // relative to this one. The next Load reads it back as the last drive.
    store.Write(wxS("Misc/LastExternalDrive"), app.m_externalDrive);
    store.Write(wxS("Misc/PersistExternalDriveBetweenSessions"), m_persistExternalDriveBetweenSessions);
    store.WriteTable(*this, kEncodings);
    store.WriteTable(*this, kMiscBasics);

    store.WriteTable(*this, kFilePaths);
    store.Write(wxS("Files/EpubCheckCommand"), m_epubCheckCommand);
    store.Write(wxS("Files/LastWMF2SVGVersion"), kWMF2SVGVersion);
    // Stored together with the command, so the next Load can tell that it belongs to this version.
    // A program with a newer number finds a mismatch and does not take the stored EpubCheck
    // command.
    store.Write(wxS("Files/LastEpubCheckVersion"), kEpubCheckVersion);
    store.WriteTable(*this, kFileStrings);
    store.WriteTable(*this, kImageBrowserPath);
    store.WriteTable(*this, kFontTables);

    const struct
    {
        const char* key;
        const wxArrayString* list;
    } recentLists[] = {{"Files/RecentStylesheetTemplates", &m_recentStylesheetTemplates},
                       {"Files/RecentProjectTemplates", &m_recentProjectTemplates}};
    for (const auto& recent : recentLists) {
        wxArrayString relative;
        // A relative copy is built so that the list in memory keeps its full paths.
        for (const wxString& item : *recent.list)
            relative.Add(MakePathRelativeToDrive(item, app.m_externalDrive));
        // Load splits this text at "|" again, so an item cannot contain that mark.
        store.Write(recent.key, JoinStrings(relative, wxS("|")));
    }

    // Entries beyond the list are removed, or a folder taken off the list
    // would come back at the next start.
    for (int n = 0; n < kMaxSavedFolders; n++) {
        const wxString key = wxString::Format(wxS("Files/SavedFolder%d"), n);
        // With three folders, entries 0 to 2 are written and 3 to 19 removed if present. This also
        // keeps the numbers free of gaps, which Load relies on.
        if (static_cast<size_t>(n) < m_savedFolders.size())
            store.Write(key, m_savedFolders[n]);
        else if (config->HasEntry(key))
            config->DeleteEntry(key, false);
    }

    store.WriteTable(*this, kSearch);
    store.Write(wxS("AdvancedFind/ShowMore"), m_findSettings.m_showMore);
    store.Write(wxS("AdvancedFind/ShowPresets"), m_findSettings.m_showPresets);
    store.Write(wxS("AdvancedFind/ShowPresetsDetails"), m_findSettings.m_showPresetsDetails);
    store.Write(wxS("AdvancedFind/MatchCase"), m_findSettings.m_matchCase);
    store.Write(wxS("AdvancedFind/MatchWholeWord"), m_findSettings.m_matchWholeWord);
    store.Write(wxS("AdvancedFind/MatchRegEx"), m_findSettings.m_matchRegEx);
    store.Write(wxS("AdvancedFind/MatchAccents"), m_findSettings.m_matchAccents);
    store.Write(wxS("AdvancedFind/PromptForNextDocument"), m_findSettings.m_promptForNextDocument);
    store.Write(wxS("AdvancedFind/X"), app.m_findDialogPosition.x);
    store.Write(wxS("AdvancedFind/Y"), app.m_findDialogPosition.y);
    store.Write(wxS("Misc/CustomCheckingLibraries"), m_customCheckingLibraries);
    store.Write(wxS("Misc/CustomCheckingHistory"), JoinStrings(m_customCheckingHistory, wxS("^")));
    store.Write(wxS("Misc/CustomCheckingInCompile"), m_customCheckingInCompile);
    store.Write(wxS("Misc/SpellCheckExceptionsMode"), m_spellCheckExceptionsMode);
    store.Write(wxS("Misc/SpellCheckNextDocumentPrompt"), m_spellCheckNextDocumentPrompt);

    store.WriteTable(*this, kHelpAndUser);
    store.Write(wxS("Misc/KindleGenerationMode"), m_kindleGenerationMode);
    store.WriteTable(*this, kSpelling);
    store.WriteTable(*this, kDocuments);
    store.WriteTable(*this, kBehaviour);
    store.WriteTable(*this, kOutput);
    {
        const qbBatchBuildSettings& batch = qbGetBatchBuildSettings();
        store.Write(wxS("Misc/ClearLogWindowBeforeBatchCompile"), batch.m_clearLogBeforeCompile);
        store.Write(wxS("Misc/BatchBuildConfigs"), batch.m_rememberedConfigurations);
        store.Write(wxS("Misc/BatchBuildApplyData"), batch.m_applyData);
        store.Write(wxS("Misc/BatchBuildDataFilename"), batch.m_dataFilename);
        store.Write(wxS("Misc/BatchBuildFieldSeparator"), batch.m_fieldSeparator);
        store.Write(wxS("Misc/BatchBuildStringTableName"), batch.m_stringTableName);
        store.Write(wxS("Misc/BatchBuildStringTableIsGlobal"), batch.m_stringTableIsGlobal);
        store.Write(wxS("Misc/BatchBuildVariables"), batch.m_variables);
    }
    store.WriteTable(*this, kLinks);
    store.Write(wxS("General/AutoSave"), m_autoSave);
    store.Write(wxS("General/AutoSaveInterval"), m_autoSaveInterval);
    // Taken from the application values, where both the seeding and Load put it; qbSettings has no
    // field written here for it.
    store.Write(wxS("Spelling/DictionaryLanguage"), app.m_dictionaryLanguage);
    store.Write(wxS("Spelling/DictionarySearchPath"), m_dictionarySearchPath);

    store.WriteTable(*this, kWindows);
    store.WriteRect("Windows/StoryboardCardEditorFloating", m_storyboardCardEditorFloatingRect);
    store.WriteTable(*this, kStoryboardFlags);
    store.Write(wxS("Windows/ShowSplashScreen"), m_showSplashScreen);
    store.WriteTable(*this, kWindowFlags);
    store.WriteRect("Windows/ProjectPropertiesWindow", m_projectPropertiesWindowRect);
    store.WriteRect("Windows/ImageBrowser", m_imageBrowserRect);
    store.Write(wxS("Windows/ImageBrowserSash"), m_imageBrowserSash);
    store.WriteRect("Windows/PlayerWindow", m_playerWindowRect);
    store.Write(wxS("Windows/ShortcutWindowX"), m_shortcutWindowPosition.x);
    store.Write(wxS("Windows/ShortcutWindowY"), m_shortcutWindowPosition.y);
    store.Write(wxS("Windows/RichTextEditorDialogWidth"), app.m_richTextEditorDialogRect.width);
    store.Write(wxS("Windows/RichTextEditorDialogHeight"), app.m_richTextEditorDialogRect.height);
    m_panelColourSettings.Save(config);

    store.Write(wxS("Speech/Speed"), m_speechSettings.m_speed);
    store.Write(wxS("Speech/Volume"), m_speechSettings.m_volume);
    store.Write(wxS("Speech/Pitch"), m_speechSettings.m_pitch);
    store.Write(wxS("Speech/Engine"), m_speechSettings.m_engineName);
    store.Write(wxS("Speech/Voice"), m_speechSettings.m_voice);
    store.Write(wxS("Speech/VoiceVariant"), m_speechSettings.m_voiceVariant);
    store.Write(wxS("Speech/TestText"), m_speechSettings.m_testText);

    store.WriteTable(*this, kMP3);
    SaveAppearance(config);

    m_advancedSettings.SaveConfig(config, wxS("AdvancedSettings"));
    m_codeEditorSettings.Write(wxS("CodeEditor"), *config);

    const wxRect htmlRect = wxRichTextHTMLPropertiesDialog::GetRememberedRect();
    // Nothing is written while no place is remembered, so an earlier stored rectangle survives a
    // run in which the dialog had none.
    if (htmlRect != wxRect(-1, -1, -1, -1))
        store.WriteRect("Windows/HTMLObjectDialog", htmlRect);

    // An ordinary save during the run leaves the marker at 1, so a crash after it is still noticed
    // at the next start.
    if (final)
        store.Write(wxS("Misc/RunningProgram"), 0);
    // Written out here so that the saved values, and after a final save the cleared marker, do not
    // depend on when the store is destroyed.
    config->Flush();
    return true;
}

// The counterpart of LoadAppearance for everything but the panel colours, which Save stores
// itself. Loaded bitmaps are not saved, only their paths, so the pictures are read from their
// files again at the next start.
void qbSettings::SaveAppearance(wxConfigBase* config) const
{
    const Store store(config, qbGetAppValues(), m_lastExternalDrive);
    store.Write(wxS("Style/EditorBackgroundStyle"), m_editorBackgroundStyle);
    store.WritePath(wxS("Style/EditorBackgroundBitmap"), m_editorBackgroundBitmapPath);
    // Colours are stored as hex text, the form ReadColour takes back.
    store.Write(wxS("Style/EditorBackgroundColour"), ColourToHex(m_editorBackgroundColour));
    store.WriteTable(*this, kEditorStyle);
    store.Write(wxS("Style/CustomEditorForegroundColour"), ColourToHex(m_customEditorForegroundColour));
    store.Write(wxS("Style/CustomEditorBackgroundColour"), ColourToHex(m_customEditorBackgroundColour));

    const wxPinboardVisualProperties& pinboard = m_pinboardProperties;
    store.Write(wxS("Pinboard/ShapeWidth"), pinboard.m_shapeWidth);
    store.Write(wxS("Pinboard/ShapeHeight"), pinboard.m_shapeHeight);
    store.Write(wxS("Pinboard/BackgroundStyle"), pinboard.m_backgroundStyle);
    store.WritePath(wxS("Pinboard/BackgroundBitmap"), pinboard.m_backgroundBitmapPath);
    store.Write(wxS("Pinboard/ShapeBackgroundStyle"), pinboard.m_shapeBackgroundStyle);
    store.WritePath(wxS("Pinboard/ShapeBackgroundBitmap"), pinboard.m_shapeBackgroundBitmapPath);
    store.Write(wxS("Pinboard/BackgroundColour"), ColourToHex(pinboard.m_backgroundColour));
    store.Write(wxS("Pinboard/ShapeBackgroundColour"), ColourToHex(pinboard.m_shapeBackgroundColour));
    // Fonts go out as text through FontToString, and ReadFont turns that text back with
    // FontFromString.
    store.Write(wxS("Pinboard/ShapeFont"), FontToString(pinboard.m_shapeFont));
    store.Write(wxS("Pinboard/CaptionFont"), FontToString(pinboard.m_captionFont));
}
