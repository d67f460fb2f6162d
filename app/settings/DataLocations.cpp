// Where the settings record finds the user's data files, the system-dependent
// defaults it completes at start-up, and its advanced settings.
#include "app/PortablePaths.h"
#include "app/VantelleApp.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "foundation/PathUtils.h"
#include "foundation/StringHelpers.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"

#include <wx/confbase.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace {

// The user data folder is asked for on each call, so a change of m_userDataFolder shows in the
// next path built. With the folder "/home/ann/data" and the name "search.dat" the result is
// "/home/ann/data/search.dat" where the separator is a slash.
wxString InUserData(const wxString& name)
{
    return qbGetUserDataFolder() + wxString(wxFILE_SEP_PATH) + name;
}

// Empty when there is no application object; ExpandAppDir then replaces its markers with nothing.
wxString ProgramFolder()
{
    VantelleApp* app = GetVantelleApp();
    return app ? app->GetAppDir() : wxString();
}

// The help of a setting that takes effect at the next start and is explained
// in the display-scaling article.
wxString RestartHelp(const wxString& text)
{
    return text + wxS(" ") + _("Restart Quobe after changing this value.") + wxS(" ") + _("See also") +
           wxS(" ") + wxS("KB0196") + wxS(".");
}

// The items keep the order in which they are written, and that is the order SetChoices receives.
wxArrayString Choices(std::initializer_list<const wxChar*> items)
{
    wxArrayString choices;
    for (const wxChar* item : items)
        choices.Add(item);
    return choices;
}

// The typed AddAdvancedSetting overloads end here. The setting's name travels inside the variant;
// the first constructor argument is the help, whereas the two-argument constructor used in
// SetAdvancedSettingString takes the name first. The caller gets the pointer that SetProperty
// returns and can chain SetChoices onto it.
tlProperty* Define(tlProperties& list, const wxVariant& value, const wxString& help, const wxString& editor)
{
    auto* property = new tlProperty(help, value, editor);
    property->SetFlags(0);
    // SetProperty carries an earlier definition's value over to the new one.
    return list.SetProperty(property);
}

// A check-box setting; the help is translated when the setting is added.
struct AdvancedSwitch
{
    // Serves both as the text the user sees and as the key for the getters, so it is not marked
    // for translation.
    const wxChar* name;
    bool value;
    // Marked with wxTRANSLATE, which leaves the text as it is; addSwitches does the lookup in the
    // language then in use.
    const char* help;
    // When true, addSwitches appends the restart sentence to the help. The default lets table rows
    // leave the member out.
    bool restartsTools = false;
};

} // namespace

// A folder set in the application's values wins; the standard one is worked out only while that
// value is empty. Every InUserData path goes through this choice, so the data files move together
// when the value changes.
wxString qbGetUserDataFolder()
{
    const wxString& folder = qbGetAppValues().m_userDataFolder;
    return folder.empty() ? GetStandardUserDataFolder(false) : folder;
}

wxString qbSettings::GetUserTemplatesFolder()
{
    return InUserData(wxS("Templates"));
}

// Without an application object the name is placed directly after a separator, which gives
// "/Templates" where the separator is a slash. The result is therefore not empty in that case, and
// callers cannot use emptiness as a test.
wxString qbSettings::GetInstalledTemplatesFolder()
{
    VantelleApp* app = GetVantelleApp();
    return app ? app->ResolveAppPath(wxS("Templates")) : wxString(wxFILE_SEP_PATH) + wxS("Templates");
}

wxString qbSettings::GetBackgroundsFolder()
{
    return InUserData(wxS("Backgrounds"));
}

// InitialiseDefaults makes this folder the whole of m_dictionarySearchPath.
wxString qbSettings::GetDefaultDictionaryFolder()
{
    return InUserData(wxS("Dictionaries"));
}

wxString qbSettings::GetAlphabetsFolder()
{
    return InUserData(wxS("Alphabets"));
}

wxString qbSettings::GetShortcutsFile()
{
    return InUserData(wxS("shortcuts.dat"));
}

wxString qbSettings::GetHighlightingFile()
{
    return InUserData(wxS("highlighting.dat"));
}

wxString qbSettings::GetSearchHistoryFile()
{
    return InUserData(wxS("search.dat"));
}

wxString qbSettings::GetTagSettingsFile()
{
    return InUserData(wxS("tagsettings.dat"));
}

wxString qbSettings::GetDeviceProfilesFile()
{
    return InUserData(wxS("deviceprofiles.dat"));
}

wxString qbSettings::GetGlobalFindPresetsFile()
{
    return InUserData(wxS("globalfindpresets.qfpresets"));
}

// Also the starting value of m_globalClipLibraryFile, which InitialiseDefaults fills in only when
// that member is empty.
wxString qbSettings::GetGlobalClipLibraryFile()
{
    return InUserData(wxS("Global Clips.qcc"));
}

wxString qbSettings::GetDefaultTableGalleryFile()
{
    return InUserData(wxS("Default Gallery.tablegallery"));
}

wxString qbSettings::GetPageSizesFile()
{
    return InUserData(wxS("pagesizes.dat"));
}

// Follows the same rule as GetInstalledTemplatesFolder when there is no application object.
wxString qbSettings::GetInstalledDictionaryFolder()
{
    VantelleApp* app = GetVantelleApp();
    return app ? app->ResolveAppPath(wxS("Dictionaries")) : wxString(wxFILE_SEP_PATH) + wxS("Dictionaries");
}

// The installed folder is put in front at each call and not stored in m_dictionarySearchPath, so
// repeated calls do not pile it up. An empty m_dictionarySearchPath leaves a semicolon at the end
// of the result.
wxString qbSettings::GetDictionarySearchPath() const
{
    return GetInstalledDictionaryFolder() + wxS(";") + m_dictionarySearchPath;
}

// Replaces each occurrence of either marker; the match is case-sensitive. With the program in
// "/opt/quobe", "$APPDIR$/Templates" becomes "/opt/quobe/Templates". The argument itself is not
// changed.
wxString qbSettings::ExpandAppDir(const wxString& text)
{
    wxString expanded = text;
    const wxString folder = ProgramFolder();
    expanded.Replace(wxS("$APPDIR$"), folder);
    expanded.Replace(wxS("%APPDIR%"), folder);
    return expanded;
}

// Two kinds of member are treated differently here: names, folders and the clip library file are
// filled in only when empty, while the encodings, the image browser's layout, the search command
// and the dictionary path are overwritten on each call. Values of the second kind that come from
// storage must be loaded after this call. m_useExternalDriveForData and the external drive must be
// set before it, because the projects folder is derived from them.
bool qbSettings::InitialiseDefaults()
{
    // Emptied on each call, unlike m_documentFolder further down, which keeps a value it already
    // has.
    m_documentDir.clear();
    m_webSearchCommand = wxS("https://duckduckgo.com/?q=$TEXT$");

    // wxGetUserName returns an empty string when it fails. The fallback guarantees that both user
    // names below end up with some text.
    wxString user = wxGetUserName();
    if (user.empty())
        user = wxS("Unknown User");
    if (m_projectUserName.empty())
        m_projectUserName = user;
    if (m_globalUserName.empty())
        m_globalUserName = user;
    // Has to follow the filling of m_globalUserName, because the initials are made from it.
    // Initials that are already set stay, even if they do not match the name.
    if (m_userInitials.empty() && !m_globalUserName.empty())
        m_userInitials = Initials(m_globalUserName);

    // One folder serves as the default for both the projects and the image browser, so with
    // nothing set the browser opens where the projects are kept.
    const wxString projectsFolder =
        GetUserDocumentsFolder(m_useExternalDriveForData, qbGetAppValues().m_externalDrive) +
        wxString(wxFILE_SEP_PATH) + wxS("Quobe Documents");
    if (m_documentFolder.empty())
        m_documentFolder = projectsFolder;
    if (m_globalClipLibraryFile.empty())
        m_globalClipLibraryFile = GetGlobalClipLibraryFile();
    if (m_imageBrowserPath.empty())
        m_imageBrowserPath = projectsFolder;

    // -1 is the toolkit's default coordinate, so the rectangle states neither a position nor a
    // size.
    m_imageBrowserRect = wxRect(-1, -1, -1, -1);
    m_imageBrowserSash = 180;

    m_htmlEncoding = wxS("utf-8");
    m_textEncoding = wxS("utf-8");
    m_openOfficeEncoding = wxS("utf-8");
    m_textEncodingUseBOM = true;
    m_chmContentsEncoding = 0;
    m_chmContentsLanguage = 2057;

    // The getters find these settings only once they are defined, and the first run also fills the
    // copy behind AdvancedDefaults.
    DefineAdvancedSettings();

    // Only the user's folder is stored; GetDictionarySearchPath adds the installed one when the
    // path is asked for.
    m_dictionarySearchPath = GetDefaultDictionaryFolder();

    // Without a project manager no configuration is attached at this point, but the prompt names
    // below are still added.
    if (tsProjectManager* manager = tsProjectManager::Get())
        m_promptSettings.SetConfig(manager->GetConfig());
    // These strings are the keys under which m_promptSettings knows the prompts, so changing the
    // spelling of one makes it a different prompt.
    static const wxChar* const prompts[] = {
        wxS("ShowInfoAfterProjectImport"),
        wxS("SyncFolderWarning"),
        wxS("ChangeCloudFolderPatternWarning"),
        wxS("EditingInCloudFolderWarning"),
        wxS("CheckMobipocketWarning"),
        wxS("WarnBuildTOCIfFixedLayout"),
        wxS("VerbositySuggestion"),
        wxS("WarnBeforeLaunchingInvalidEpub"),
        wxS("WarnBeforeLaunchingPreviewerWithMobi"),
        wxS("WarnBeforeLaunchingUnoptimizedEpubInKindlePreviewer"),
        wxS("PromptForExceptionPresetsCreation"),
        wxS("PromptToFixCustomCompileMessages"),
        wxS("InvalidCharacterWarning"),
        wxS("TableOfContents2ndHeadingStyleWarning"),
    };
    // The lookup keeps a second call from adding a name twice, and an entry that is already
    // present is left untouched.
    for (const wxChar* prompt : prompts) {
        if (m_promptSettings.FindName(prompt) < 0)
            m_promptSettings.AddName(prompt);
    }
    // The only result: none of the steps above reports a failure.
    return true;
}

// The type of defaultValue decides the type held in the variant, so the overload picked by a call
// also settles which getter suits the setting. The returned property is the one in the list.
tlProperty* qbSettings::AddAdvancedSetting(const wxString& name, const wxString& defaultValue,
                                           const wxString& help, const wxString& editor)
{
    return Define(m_advancedSettings.GetProperties(), wxVariant(defaultValue, name), help, editor);
}

// Needed for plain string literals. Without it a const char* would prefer the built-in conversion
// to bool over the class conversion to wxString, and a default such as "1.0" would be stored as
// true.
tlProperty* qbSettings::AddAdvancedSetting(const wxString& name, const char* defaultValue,
                                           const wxString& help, const wxString& editor)
{
    return AddAdvancedSetting(name, wxString(defaultValue), help, editor);
}

// Chosen by a literal with a decimal point, such as the 4.0 of "Large images warning threshold".
tlProperty* qbSettings::AddAdvancedSetting(const wxString& name, double defaultValue, const wxString& help,
                                           const wxString& editor)
{
    return Define(m_advancedSettings.GetProperties(), wxVariant(defaultValue, name), help, editor);
}

// Whole-number defaults need the L suffix. A plain int converts equally well to long, double and
// bool, so the call would be ambiguous among these overloads and would not compile.
tlProperty* qbSettings::AddAdvancedSetting(const wxString& name, long defaultValue, const wxString& help,
                                           const wxString& editor)
{
    return Define(m_advancedSettings.GetProperties(), wxVariant(defaultValue, name), help, editor);
}

// Takes the check-box settings, including the rows of the AdvancedSwitch tables, whose value
// member is a bool.
tlProperty* qbSettings::AddAdvancedSetting(const wxString& name, bool defaultValue, const wxString& help,
                                           const wxString& editor)
{
    return Define(m_advancedSettings.GetProperties(), wxVariant(defaultValue, name), help, editor);
}

// The name must match the defining text exactly. Names in DefineAdvancedSettings are not
// translated, only the help and the categories are, so a lookup works in whichever language the
// interface uses.
wxString qbSettings::GetAdvancedSettingString(const wxString& name) const
{
    return m_advancedSettings.GetProperties().GetString(name);
}

bool qbSettings::GetAdvancedSettingBool(const wxString& name) const
{
    return m_advancedSettings.GetProperties().GetBool(name);
}

// Fits settings defined with an L default, such as "Caret width", which starts at 2.
long qbSettings::GetAdvancedSettingLong(const wxString& name) const
{
    return m_advancedSettings.GetProperties().GetLong(name);
}

// "Large images warning threshold" is the one setting defined below with a double default. "Custom
// display scale" looks like a number but is held as the text "1.0".
double qbSettings::GetAdvancedSettingDouble(const wxString& name) const
{
    return m_advancedSettings.GetProperties().GetDouble(name);
}

// For a known setting only the value is assigned, so the property keeps its help, editor and
// choices. An unknown name is added as a bare name and value, without the help or editor that
// AddAdvancedSetting would supply.
void qbSettings::SetAdvancedSettingString(const wxString& name, const wxString& value)
{
    tlProperties& list = m_advancedSettings.GetProperties();
    if (tlProperty* property = list.FindProperty(name))
        property->GetValue() = value;
    else
        list.SetProperty(new tlProperty(name, value));
}

// Works like the string version, but a new entry goes in through SetVariant, with the name given
// both as the key and inside the variant.
void qbSettings::SetAdvancedSettingBool(const wxString& name, bool value)
{
    tlProperties& list = m_advancedSettings.GetProperties();
    if (tlProperty* property = list.FindProperty(name))
        property->GetValue() = value;
    else
        list.SetVariant(name, wxVariant(value, name));
}

// Splits text of the form "Em Dash:~{8212}|Non-breaking Space:~{160}" into the names "Em Dash" and
// "Non-breaking Space" and the symbols "~{8212}" and "~{160}". The two arrays run in parallel: the
// name at an index belongs to the symbol at the same index. The symbols are stored as written;
// codes such as ~{160} are not decoded here.
void qbSettings::SetExtraFindSymbols(const wxString& text)
{
    wxArrayString names;
    wxArrayString symbols;
    // Empty text skips the parsing but not the assignments at the end, so it clears symbols set by
    // an earlier call.
    if (!text.empty()) {
        for (const wxString& item : TokenizeTrimmed(text, wxS("|"))) {
            // The first colon separates name and symbol, which lets the symbol itself be a colon:
            // "Colon::" gives the name "Colon" and the symbol ":".
            const int colon = item.Find(wxS(':'));
            // An item without a colon is dropped whole. Adding just one half of it would shift
            // every later pair.
            if (colon == wxNOT_FOUND)
                continue;
            names.Add(item.Left(colon));
            symbols.Add(item.Mid(colon + 1));
        }
    }
    // The find dialogs' "More" menus offer the same symbols.
    AdvancedFindExtraSymbols& menuSymbols = wxRichTextAdvancedFindDialogHelperBase::GetClassExtraSymbols();
    // Both lists are replaced together, since the entries are paired by index. The reference leads
    // to state shared by the dialog class, not to one dialog.
    menuSymbols.m_labels = names;
    menuSymbols.m_values = symbols;
    // A second copy goes into the application's values. This function keeps the two copies equal,
    // so code that changes only one of them makes them differ.
    qbAppValues& values = qbGetAppValues();
    values.m_extraFindSymbolNames = names;
    values.m_extraFindSymbols = symbols;
}

// The document is created at the first call and is shared by all qbSettings objects. It holds
// nothing until DefineAdvancedSettings has finished once.
qbAdvancedSettingsDocument& qbSettings::AdvancedDefaults()
{
    static qbAdvancedSettingsDocument defaults;
    return defaults;
}

// Builds the list of advanced settings, category by category. Help texts are translated while this
// runs, so they are in the language active at that moment. A setting's name is its key for the
// getters and setters; renaming one here cuts off the code that asks for the old name.
void qbSettings::DefineAdvancedSettings()
{
    // Defined before anything is loaded, the values are the defaults; a later definition only
    // adds settings, so the first values stay.
    struct KeepDefaults
    {
        // A reference, because the destructor must see the list as it stands at the end of the
        // function and not as it was when keep was made.
        qbSettings& settings;
        // Runs when DefineAdvancedSettings returns. As keep is declared before the category
        // blocks, it is destroyed after them, when the settings have been added.
        ~KeepDefaults()
        {
            // Example: the first run records "Caret width" as 2. If the user's value is 4 when the
            // function runs again, the name is already found here and the recorded default remains
            // 2.
            tlProperties& defaults = AdvancedDefaults().GetProperties();
            for (wxList::compatibility_iterator node = settings.m_advancedSettings.GetProperties().GetList().GetFirst();
                 node; node = node->GetNext()) {
                // The list hands out untyped pointers, so this cast relies on the list holding
                // nothing but tlProperty objects.
                const auto* property = static_cast<const tlProperty*>(node->GetData());
                // Each list gets an object of its own. Sharing the pointer would let a later
                // change of the setting alter the recorded default too.
                if (!defaults.FindProperty(property->GetName()))
                    defaults.SetProperty(new tlProperty(*property));
            }
        }
    } keep{*this};
    // Unlike RestartHelp, this sentence carries no reference to an article. It is looked up once
    // and reused by the blocks below.
    const wxString restartTools = _("Restart Quobe to apply a change to this setting.");
    // The parameter is generic because the tables differ in length. Taken by reference, an array
    // keeps its length, which the range loop needs.
    auto addSwitches = [&](const auto& table) {
        for (const AdvancedSwitch& entry : table) {
            // A copy, so that the restart sentence can be appended without touching the
            // translation.
            wxString help = wxGetTranslation(entry.help);
            if (entry.restartsTools)
                help += wxS(" ") + restartTools;
            AddAdvancedSetting(entry.name, entry.value, help);
        }
    };
    {
        // Define is given no category, so the grouping rests on this object, which lives until the
        // closing brace. A setting belongs inside the braces of its category.
        tlPropertyCategoryScope category(_("Display"));
        // Held as text with an editable list, so read it with GetAdvancedSettingString and convert
        // it where a number is needed.
        AddAdvancedSetting(
            wxS("Custom display scale"), "1.0",
            RestartHelp(_("A custom display scale factor that you can use to increase the size of some UI "
                          "elements. The default is 1.0. Try a value of 1.25 for more readable text on a "
                          "high-resolution display.")),
            wxS("editablechoice"))
            ->SetChoices(Choices({wxS("1.0"), wxS("1.25"), wxS("1.333"), wxS("1.5"), wxS("2.0")}));
        AddAdvancedSetting(wxS("Display scaling"), true,
                           RestartHelp(_("Check to adapt to the display resolution where possible.")));
#ifdef wxHAS_DPI_INDEPENDENT_PIXELS
        // Only where the toolkit draws bitmaps of several resolutions.
        AddAdvancedSetting(
            wxS("Retina display support"), "Auto",
            RestartHelp(_("Whether to use high-resolution bitmaps on displays that support them.")),
            wxS("choice"))
            ->SetChoices(Choices({wxS("Auto"), wxS("Always"), wxS("Never")}));
#endif
        // The choices are stored as these untranslated words, so code can compare the value with
        // them in any interface language.
        AddAdvancedSetting(
            wxS("Scale bitmaps"), "Auto",
            RestartHelp(_("How to choose or scale UI bitmaps and icons if an exact match cannot "
                          "be found. Choose Exact to scale bitmaps to the exact required size, "
                          "Smaller to find the nearest smaller bitmap, Larger to find the "
                          "nearest larger bitmap, or Auto to let Quobe decide.")),
            wxS("choice"))
            ->SetChoices(Choices({wxS("Exact"), wxS("Smaller"), wxS("Larger"), wxS("Auto")}));
    }
    {
        tlPropertyCategoryScope category(_("Toolbars"));
        // The width is declared long so that the loop below calls the long overload; with int the
        // call would be ambiguous.
        const struct
        {
            const wxChar* name;
            long width;
            const char* help;
        } widths[] = {
            {wxS("Style control width"), 160,
             wxTRANSLATE("The width of the style list in the formatting toolbar.")},
            {wxS("Font control width"), 170,
             wxTRANSLATE("The width of the font list in the formatting toolbar.")},
            {wxS("Text size control width"), 50,
             wxTRANSLATE("The width of the text size control in the formatting toolbar.")},
            {wxS("Search control width"), 130,
             wxTRANSLATE("The width of the search field in the main toolbar.")},
        };
        for (const auto& width : widths)
            AddAdvancedSetting(width.name, width.width,
                               wxGetTranslation(width.help) + wxS(" ") + restartTools);
    }
    {
        tlPropertyCategoryScope category(_("Fonts"));
        // Both substitution settings, the one for projects and the one for import, end their help
        // with this example.
        const wxString substitutionExample =
            _("For example, you might add \"Times New Roman\" to the string table with \"Times,DejaVu "
              "Serif,Liberation Serif\" as possible substitutions.");
        // Zero needs its suffix as well: a plain 0 could also pass as a null const char*.
        AddAdvancedSetting(wxS("Small text size adjustment"), 0L,
                           _("The change in points for the text of small controls, relative to the standard "
                             "font.") +
                               wxS(" ") + restartTools);
        AddAdvancedSetting(wxS("Large list text"), false,
                           _("Check to use larger text in lists such as the Inspector.") + wxS(" ") +
                               restartTools);
        // The default is the visible text "(none)" and not an empty string, so a test for
        // emptiness does not detect that no table is chosen.
        AddAdvancedSetting(wxS("Font substitution table"), "(none)",
                           _("The name of the global string table used to replace fonts that are not "
                             "installed when reading projects and style sheets.") +
                               wxS(" ") + substitutionExample,
                           wxS("editablechoice"));
        AddAdvancedSetting(wxS("Font substitution table (import)"), "(none)",
                           _("The name of the global string table used to replace fonts that are not "
                             "installed when importing DOCX, ODT or HTML files.") +
                               wxS(" ") + substitutionExample,
                           wxS("editablechoice"));
        AddAdvancedSetting(wxS("Font size mapping"), "",
                           _("Seven comma-separated point sizes for the HTML font sizes 1 to 7, used for "
                             "simplified HTML and HTB output."));
        // Only the family word differs between these settings. It is translated separately and
        // then put into the shared sentence.
        const struct
        {
            const wxChar* name;
            const char* family;
        } families[] = {
            {wxS("Serif fonts"), wxTRANSLATE("serif")},
            {wxS("Sans-serif fonts"), wxTRANSLATE("sans-serif")},
            {wxS("Decorative fonts"), wxTRANSLATE("decorative")},
            {wxS("Cursive fonts"), wxTRANSLATE("cursive")},
            {wxS("Monospace fonts"), wxTRANSLATE("monospace")},
        };
        // The help passes through Format, so a literal percent sign added to that sentence would
        // have to be doubled.
        for (const auto& family : families)
            AddAdvancedSetting(
                family.name, "",
                wxString::Format(_("Comma-separated font names (wildcards * and ? allowed) that "
                                   "belong to the %s family, used to write generic names for "
                                   "fonts that are not installed."),
                                 wxGetTranslation(family.family)));
    }
    {
        tlPropertyCategoryScope category(_("Dialogs"));
        AddAdvancedSetting(wxS("Use standard image browser"), false,
                           _("Check to use the standard file dialog instead of the thumbnail browser for "
                             "choosing images."));
        AddAdvancedSetting(wxS("Thumbnail image size"), 80L,
                           _("The size of thumbnails in the image browser."));
        AddAdvancedSetting(wxS("Use project template browser"), true,
                           _("Check to use the project browser for choosing templates."));
        AddAdvancedSetting(wxS("Use project import browser"), true,
                           _("Check to use the project browser for Import from Project."));
        AddAdvancedSetting(wxS("Suggest new bookmark names"), true,
                           _("Check to let the new bookmark dialog suggest a name from the selected text."));
        AddAdvancedSetting(wxS("Prompt to save documents"), true,
                           _("Check to be asked about modified documents when a project closes."));
        AddAdvancedSetting(wxS("Focus the editor after find"), true,
                           _("Check to give the keyboard focus to the editor after a find."));
        // The value has the form that SetExtraFindSymbols splits. Defining the setting does not
        // apply it; that function has to be called with the text.
        AddAdvancedSetting(wxS("Extra find and replace symbols"), "",
                           _("Pipe-separated name:symbol pairs to provide extra choices for the Find and "
                             "Replace dialog. For example, 'Em Dash:~{8212}|Non-breaking Space:~{160}'"));
    }
    {
        tlPropertyCategoryScope category(_("Options"));
        // The switches of this category are spread over three tables so that settings of other
        // types can be added between them in the order written. The trailing true on the first two
        // rows asks for the restart sentence.
        const AdvancedSwitch switches[] = {
            {wxS("Clip library"), true,
             wxTRANSLATE("Check to show the clip library on the formatting palette."), true},
            {wxS("Text to speech"), true, wxTRANSLATE("Check to make the speech functions available."), true},
            {wxS("Fast thumbnail browsing"), true, wxTRANSLATE("Check to cache thumbnails while browsing.")},
            {wxS("Compress projects"), true, wxTRANSLATE("Check to compress new projects.")},
            {wxS("Cache documents"), false, wxTRANSLATE("Check to keep documents in memory.")},
            {wxS("Keep formatting palette shown"), false,
             wxTRANSLATE("Check to show the formatting palette even when no text is being edited.")},
            {wxS("Auto-show error details"), true,
             wxTRANSLATE("Check to show the error details tab when an error is double-clicked.")},
        };
        addSwitches(switches);
        AddAdvancedSetting(wxS("Caret width"), 2L, _("The width of the editor caret in pixels."));
        const AdvancedSwitch more[] = {
            {wxS("Use styled HTML viewer"), true,
             wxTRANSLATE("Check to use the styled HTML viewer for Book | Examine.")},
            {wxS("Enable images"), true, wxTRANSLATE("Check to show images in the editor.")},
            {wxS("Load images on demand"), false,
             wxTRANSLATE("Check to load images when needed and unload them when they are off screen.")},
            {wxS("Copy MathML as text"), true,
             wxTRANSLATE("Check to copy MathML to the clipboard as plain text.")},
            {wxS("Copy PNG images"), true, wxTRANSLATE("Check to also copy images to the clipboard as PNG.")},
            {wxS("Copy HTML"), true, wxTRANSLATE("Check to also put HTML on the clipboard when copying.")},
            {wxS("Paste HTML"), true, wxTRANSLATE("Check to paste HTML from the clipboard when available.")},
            {wxS("Paste ODT"), true, wxTRANSLATE("Check to paste OpenDocument text when available.")},
            {wxS("Paste DOCX"), true, wxTRANSLATE("Check to paste Word content when available.")},
        };
        addSwitches(more);
        AddAdvancedSetting(
            wxS("Kindlegen locale"), "en",
            _("The locale passed to the Kindle converter; keep it at en so that its output can "
              "be read."));
        // One string holds the whole list, separated by commas, so a reader has to split it.
        AddAdvancedSetting(
            wxS("Lexicon alphabets"),
            "ipa,x-sampa,x-microsoft-sapi,x-microsoft-ups,apple,cerevoice-rp,cerevoice-sc,cepstral,espeak",
            _("The alphabet names offered by the speech tools."));
        AddAdvancedSetting(wxS("Maximum number of open tabs"), 40L,
                           _("The number of document tabs kept open."));
        AddAdvancedSetting(wxS("Editor line height"), 10L,
                           _("The number of pixels per scroll line in the editor."));
        const AdvancedSwitch last[] = {
            {wxS("Describe favourites"), true,
             wxTRANSLATE("Check to show descriptions in the favourites list.")},
            {wxS("Import styles on copy"), false,
             wxTRANSLATE(
                 "Check to import the source's styles when copying whole documents, instead of keeping "
                 "existing styles of the same name.")},
            {wxS("Add 'Only' styles"), false,
             wxTRANSLATE("Check to give new projects an 'Only' paragraph style per format, for conditional "
                         "content.")},
            {wxS("Unlimited project properties undo"), true,
             wxTRANSLATE("Check to keep every project properties command for undo; otherwise one is kept.")},
            {wxS("Advanced undo"), true,
             wxTRANSLATE("Check for project-wide undo of clean-up, Replace All and spelling checks.")},
            {wxS("Use coloured error list"), true,
             wxTRANSLATE("Check to use a coloured error list instead of a plain list.")},
        };
        addSwitches(last);
        // The percent signs are plain text because this help is not passed through Format. The
        // empty default stands for the current citation format.
        AddAdvancedSetting(wxS("Inspector citation format"), "",
                           _("The format of citations in the Inspector, with variables such as %SHORT NAME%, "
                             "%TITLE% and %VALUE%; empty for the current citation format."));
        AddAdvancedSetting(wxS("Show notes in the outline"), false,
                           _("Check to show document notes in the Inspector's outline mode."));
    }
    {
        tlPropertyCategoryScope category(_("Warnings"));
        // A null help selects the general sentence in the loop below, as for "Kindle bookmark
        // warning" and "Colour warning".
        const struct
        {
            const wxChar* name;
            const char* help;
        } warnings[] = {
            {wxS("Missing metadata warning"), wxTRANSLATE("Warn about important missing metadata.")},
            {wxS("Single section warning"), wxTRANSLATE("Warn when a book only has one section.")},
            {wxS("Kindle bookmark warning"), nullptr},
            {wxS("Multiple formats warning"),
             wxTRANSLATE("Warn when both Epub and Kindle are checked in the same configuration.")},
            {wxS("Relative dimensions warning"),
             wxTRANSLATE("Warn when 'Use relative dimensions' is not checked in Kindle configurations.")},
            {wxS("Missing toc guide type warning"),
             wxTRANSLATE("Warn when no 'toc' guide type has been used in Epub and Kindle configurations.")},
            {wxS("Colour warning"), nullptr},
        };
        // The null test must come before the translation call, which needs a real string. Each
        // warning in the table starts switched on.
        for (const auto& warning : warnings)
            AddAdvancedSetting(warning.name, true,
                               warning.help ? wxGetTranslation(warning.help)
                                            : _("Check to show this warning when a book is built."));
        // The count itself works as the switch: there is no separate check box, and the help names
        // 99999 as the value that silences the warning.
        AddAdvancedSetting(
            wxS("Blank paragraphs warning threshold"), 20L,
            _("Warn if the specified number of blank paragraphs has been reached. Specify 1 to "
              "give the location of each blank paragraph, and 99999 to never see the warning."));
        // Written as 4.0 to reach the double overload, which allows fractions such as 2.5
        // megapixels.
        AddAdvancedSetting(wxS("Large images warning threshold"), 4.0,
                           _("Warn about images larger than this number of megapixels."));
        AddAdvancedSetting(wxS("Line spacing warning"), true,
                           _("Check to show this warning when a book is built."));
        AddAdvancedSetting(wxS("Line break warning"), true,
                           _("Check to show this warning when a book is built."));
        AddAdvancedSetting(wxS("Direct formatting warning threshold"), 50L,
                           _("Warn when this percentage of the content is formatted directly."));
        AddAdvancedSetting(wxS("Embedded fonts warning"), true,
                           _("Check to show this warning when a book is built."));
        AddAdvancedSetting(wxS("Special fonts warning"), true,
                           _("Warn if special fonts have been used but the project is not configured to "
                             "generate font information.") +
                               wxS(" ") + _("Currently, Quobe only warns about monospace fonts."));
        AddAdvancedSetting(wxS("Non-standard text size warning threshold"), 50L,
                           _("Warn when this percentage of the content is not at 12 points."));
        // These share the general sentence, so a list of names is enough. A warning that needs its
        // own help belongs in the table above.
        const wxChar* const others[] = {
            wxS("Kindle maximum size warning"),
            wxS("iBooks relative height warning"),
            wxS("Page reference warning"),
            wxS("Large table warning"),
            wxS("CSS syntax warning"),
            wxS("Amazon product link warning"),
            wxS("Embedded font with text size warning"),
        };
        for (const wxChar* name : others)
            AddAdvancedSetting(name, true, _("Check to show this warning when a book is built."));
    }
    {
        tlPropertyCategoryScope category(_("Metadata defaults"));
        AddAdvancedSetting(wxS("Auto-fill metadata"), true,
                           _("Check to let the new project wizard fill in the name, publisher and web site "
                             "used before."));
        // The defaults in this group start as empty strings, so a reader can take empty to mean
        // that no default was given.
        AddAdvancedSetting(wxS("Default author"), "", _("A default value for the author."));
        AddAdvancedSetting(wxS("Default publisher"), "", _("A default value for the publisher."));
        AddAdvancedSetting(wxS("Default web site"), "", _("A default value for the web site."));
        AddAdvancedSetting(wxS("Default subject"), "", _("A default value for the subject."));
        AddAdvancedSetting(wxS("Default language"), "", _("A default value for the language."));
    }
    {
        // The last argument names the editor for the value: "path" is used here for folders and
        // "filename" for single files.
        tlPropertyCategoryScope category(_("Locations"));
        AddAdvancedSetting(wxS("Custom template folder"), "",
                           _("A cover design template folder to use instead of the standard one."),
                           wxS("path"));
        AddAdvancedSetting(wxS("Default project template"), "",
                           _("A project to use as the template for new projects."), wxS("filename"));
        AddAdvancedSetting(wxS("Default style sheet template"), "",
                           _("A style sheet to use for new projects."), wxS("filename"));
        AddAdvancedSetting(
            wxS("Temporary folder"), "",
            _("A folder to use instead of the system temporary folder when books are generated. "
              "It may contain %DOCUMENTFOLDER% and %TEMPFOLDER%."),
            wxS("path"));
        AddAdvancedSetting(wxS("Distribution site"), "",
                           _("The folder, or file: address, holding the index of Quobe distributions that "
                             "installing on an external drive from the web reads."),
                           wxS("path"));
        AddAdvancedSetting(
            wxS("HTML preview command"), "",
            _("The HTML viewer for previews: viewer:html/ and the name of a helper command, or a "
              "full command path."),
            wxS("editablechoicefilename"));
        // The empty default is itself among the choices, beside "(none)". The two are stored as
        // different texts, so code that reads the setting can tell them apart.
        AddAdvancedSetting(
            wxS("MathJax script"), "",
            _("The script included when the target renderer lacks MathML support; also used to "
              "preview MathML in the drawing properties."),
            wxS("editablechoice"))
            ->SetChoices(Choices({wxS(""), wxS("(none)"),
                                  wxS("https://cdn.jsdelivr.net/npm/mathjax@2/MathJax.js?config=TeX-AMS-MML_"
                                      "HTMLorMML")}));
    }
}

// Copies the entries of the source's top-level groups to the same places in the target,
// overwriting entries with the same key and keeping the target's others. Entries directly at the
// root and groups nested inside a group are not copied. Nothing happens when either pointer is
// null. The source's current path is changed and ends at the root, and the target is not flushed
// here.
void CopyConfigEntries(wxConfigBase* source, wxConfigBase* target)
{
    if (!source || !target)
        return;
    // Enumeration covers the current path only, so the source must stand at the root before its
    // groups are listed.
    source->SetPath(wxS("/"));
    wxArrayString groups;
    wxString group;
    long cookie = 0;
    // The names are collected before any group is entered. Calling SetPath during this loop would
    // change which groups GetNextGroup goes through.
    for (bool more = source->GetFirstGroup(group, cookie); more; more = source->GetNextGroup(group, cookie))
        groups.Add(group);
    for (const wxString& name : groups) {
        source->SetPath(wxS("/") + name);
        wxString entry;
        // Every group needs a fresh cookie, since it holds the position within one enumeration.
        long entryCookie = 0;
        for (bool more = source->GetFirstEntry(entry, entryCookie); more;
             more = source->GetNextEntry(entry, entryCookie)) {
            // An absolute key makes the target's current path irrelevant. The group "Window" and
            // the entry "Width" give "/Window/Width".
            const wxString key = wxS("/") + name + wxS("/") + entry;
            // Reading and writing by type keeps a number a number in a store that distinguishes
            // types, such as the Windows registry.
            switch (source->GetEntryType(entry)) {
            case wxConfigBase::Type_String:
                // Read expands environment variables unless the source has that switched off, as
                // OpenSettingsFile does. With expansion on, the target receives the expanded text
                // and not the original.
                target->Write(key, source->Read(entry, wxString()));
                break;
            case wxConfigBase::Type_Boolean:
                target->Write(key, source->ReadBool(entry, false));
                break;
            case wxConfigBase::Type_Integer:
                target->Write(key, source->ReadLong(entry, 0));
                break;
            case wxConfigBase::Type_Float:
                target->Write(key, source->ReadDouble(entry, 0.0));
                break;
            // Entries of unknown type are passed over without a message.
            default:
                break;
            }
        }
        // The next SetPath is absolute and would work without this; after the last group it is
        // what leaves the source at the root.
        source->SetPath(wxS("/"));
    }
}
