#pragma once

// One named set of build options and the project's ordered list of them. Options are typed,
// named values; the option set is fixed when a configuration is made and only values change.
//
// The option schema here holds the options the project model itself consults; the rest of the
// build options join it with the build subsystem.

#include "project/qbConfigurationData.h"
#include "richtextutils/tlProperties.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The html element's declaration of the XHTML namespace as the default namespace.
extern const char* const qbXHTML_NAMESPACE_DECLARATION;

class qbExportFormat;
class qbProject;
class wxProfileDocument;
class qbQuobeProjectData;
class wxStringTable;

// The book metadata a keyword stands for, asked by the keyword without its percent signs
// ("TITLE", "AUTHOR", ...); empty when there is none.
using qbKeywordMetadata = std::function<wxString(const wxString& keyword)>;
// "Now" for "%DATE%" and "%TIME%".
using qbKeywordClock = std::function<wxDateTime()>;

class qbBuildConfiguration : public wxObject
{
public:
    qbBuildConfiguration();
    qbBuildConfiguration(const wxString& name, const wxString& description);
    qbBuildConfiguration(const qbBuildConfiguration& other);
    qbBuildConfiguration& operator=(const qbBuildConfiguration& other);

    void Assign(const qbBuildConfiguration& other);
    // Same name and, position by position, equal option values; the description does not count.
    bool IsEqual(const qbBuildConfiguration& other) const;

    // Every option at its default, in schema order.
    void DefineOptions();
    // The choices of the options that name the project's style sheets, styles and string tables,
    // the application's string tables and the find-and-replace preset libraries; values stay.
    bool UpdateOptionChoices(qbProject* project, const qbQuobeProjectData& projectData);
    void RebuildOptionIndex();

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    const tlProperties& GetOptions() const { return m_data.GetProperties(); }
    // What the property editor edits: its rows are this configuration's options.
    qbConfigurationData& GetConfigurationData() { return m_data; }

    // Null for a name the schema lacks (names are case-sensitive).
    tlProperty* FindOption(const wxString& name) const;
    // Absent options read as "", 0, 0.0 and false.
    wxString GetString(const wxString& name) const;
    long GetLong(const wxString& name) const;
    double GetDouble(const wxString& name) const;
    bool GetBool(const wxString& name) const;
    // Nothing happens for an option the schema lacks.
    void SetString(const wxString& name, const wxString& value);
    void SetLong(const wxString& name, long value);
    void SetDouble(const wxString& name, double value);
    void SetBool(const wxString& name, bool value);

    // Format ids ("epub", "mobi", "odt", "txt", "html", "mp3", "htb", "chm", "cbz", "dtb"),
    // compared without regard to case; an unknown id is never enabled.
    bool IsFormatEnabled(const wxString& formatId) const;
    void SetFormatEnabled(const wxString& formatId, bool enabled);

    bool GetGenerateEpub() const { return IsFormatEnabled("epub"); }
    bool GetGenerateKindle() const { return IsFormatEnabled("mobi"); }
    bool GetGenerateODT() const { return IsFormatEnabled("odt"); }
    bool GetGenerateText() const { return IsFormatEnabled("txt"); }
    bool GetGenerateHTML() const { return IsFormatEnabled("html"); }
    bool GetGenerateMP3() const { return IsFormatEnabled("mp3"); }
    bool GetGenerateHTB() const { return IsFormatEnabled("htb"); }
    bool GetGenerateCHM() const { return IsFormatEnabled("chm"); }
    // Every format of the table on or off. True.
    bool SetAllFormatsEnabled(bool enabled);
    void SetGenerateEpub(bool generate) { SetFormatEnabled("epub", generate); }
    // Sets the configuration up to build one format: name is a format name or a preset of one,
    // format (when given) wins over it. Takes the Epub options from the data when given, else from
    // the project. False, changing nothing, when no format is found.
    bool InitialiseForFormat(const qbQuobeProjectData* data, qbProject* project, const wxString& name,
                             const qbExportFormat* format);
    // True as soon as one of the ids is enabled.
    bool IsAnyFormatEnabled(const wxArrayString& formatIds) const;

    // Kindle output, or Epub optimised for Kindle.
    bool IsKindleTarget() const;
    // An .epub file is written: Epub output, or a Kindle target while Kindle books are made as
    // Kindle-optimised Epub (the Kindle generation mode 2).
    bool ProducesEpubFile(int kindleGenerationMode) const;
    // Kindle output made by the outside converter (any Kindle generation mode but 2).
    bool UsesKindleGen(int kindleGenerationMode) const;
    // "Epub version" as a number, never below 2.
    int GetEpubVersionNumber() const;
    // The pixel size an SVG picture is converted at under "SVG conversion scaling": the rule with
    // the smallest width threshold above the picture's width scales it. width and height get the
    // declared pixel size (0 when it is not given in pixels). False, leaving the new size alone,
    // when no rule applies or it would not change the size.
    bool GetSVGConversionSize(const wxString& svgFile, int& width, int& height, int& newWidth,
                              int& newHeight) const;

    // The project's speech profile named by "Speech profile"; when that is empty, "(none)" or
    // names no profile, the project's first one; null only when the project has none.
    wxProfileDocument* FindSpeechProfile(const qbProject& project) const;

    // "(auto)" resolved: "no" for help books and MP3, "yes" otherwise.
    wxString GetEffectiveUseXHTML() const;
    // "(auto)" resolved: "Simple" for HTB, else "4" before Epub 3, else "5".
    wxString GetEffectiveHTMLVersion() const;
    // The namespace attributes of the html element; "(auto)", also translated, resolved by the
    // Epub version, and the bare XHTML declaration widened by the Epub one for Epub 3.
    wxString GetEffectiveNamespaces() const;

    // "(auto)", also translated: the rendition prefix for fixed-layout Epub 3, then the iBooks one
    // for Apple Books; else empty.
    wxString GetEffectiveEpubPackagePrefix() const;
    // "(auto)", also translated: the Dublin Core, terms, schema-instance and OPF declarations.
    wxString GetEffectiveEpubMetadataNamespaces() const;
    // Empty or "(auto)": the project's own HTML extension; "html" when that too is empty.
    wxString GetEffectiveHTMLFileExtension(const qbProject* project) const;

#include "project/qbBuildConfigurationAccessors.inc"

    // Accessors that read an option's text as a number, a list or a decision. Decimal numbers
    // are read with "." or "," and written with ".", whatever the locale.
    // "Cover design" names one: not empty and not "(none)", also translated.
    bool HasCoverDesign() const;
    // Never without a cover design.
    bool GetGenerateCoverPage() const;
    wxArrayString GetParagraphsToExcludeList() const;
    // The ODT page margins in millimetres.
    float GetLeftMarginValue() const;
    void SetMargins(float left, float right, float top, float bottom);
    // The paper id of "Paper size" in the application's papers, then the standard ones; 0 when
    // none. Setting stores the standard name, else the application's, else "(custom)".
    int GetPaperId() const;
    void SetPaperId(int id);
    // Tenths of a millimetre; the text may be in "in", "cm" or (bare) millimetres.
    int GetCustomPaperWidthTenths() const;
    int GetCustomPaperHeightTenths() const;
    void SetCustomPaperWidthTenths(int tenths);
    void SetCustomPaperHeightTenths(int tenths);
    // 50 for 0 or less.
    int GetBulletWidthValue() const;
    // Line breaks removed.
    wxString GetPreRenderImageCaptions() const;
    // Not empty, "none" or "no" in any case.
    bool IsPreRenderImageCaptions() const;
    // One-character strings of the decimal code pairs "from:to" separated by ";" or "|"; true
    // when there is at least one pair.
    bool GetCharacterSubstitutionPairs(wxArrayString& from, wxArrayString& to) const;
    bool IsSuppressSectionBreaks() const;
    int GetFontSizeAdjustmentTenths() const;
    void SetFontSizeAdjustmentTenths(int tenths);
    // "Default" -1, "None" 0, else the number at the start of the text.
    int GetWidowControlLines() const;
    int GetOrphanControlLines() const;
    // Pairs "font:replacement" separated by ";"; the extra pairs replace or follow the stored ones.
    void MergeFontSubstitutions(const wxString& extra);
    // An empty identifier becomes "urn:uuid:" and a new UUID; true when it did.
    bool EnsureIdentifier();

    // "Book folder" and "Book file name" joined by a separator, with %FOLDER%, %FILENAME% and %EXT%
    // taken from the project file path, then "." and the project file's extension; either
    // separator becomes this system's.
    wxString GetBookPathForProject(const wxString& projectFilePath) const;

    // Keywords in paths, file names and commands. "%APPDIR%", "%DATE%", "%TIME%" and the metadata
    // keywords, then the string table's "%NAME%" keys; other keywords stay as written. Nothing
    // depends on the locale. Without a project, no string-table names are replaced; without
    // project data, the project's own is used.
    wxString ExpandKeywords(const wxString& text, qbProject* project,
                            const qbQuobeProjectData* projectData = nullptr) const;
    wxString ExpandKeywords(const wxString& text, const qbKeywordMetadata& metadata,
                            const wxStringTable* table) const;
    // "Book folder" and "Book file name" joined by "/", with %FOLDER%, %FILENAME% and %EXT% from the
    // book's standard path, the other keywords expanded, then "." and the standard extension.
    wxString GetBookFilePath(const wxString& standardPath, qbProject* project,
                             const qbQuobeProjectData* projectData = nullptr) const;
    wxString GetBookFilePath(const wxString& standardPath, const qbKeywordMetadata& metadata,
                             const wxStringTable* table) const;
    // The file keywords taken from the configured book path, then the other keywords.
    wxString ExpandFileKeywords(const wxString& text, const wxString& standardPath, qbProject* project,
                                const qbQuobeProjectData* projectData = nullptr) const;
    wxString ExpandFileKeywords(const wxString& text, const wxString& standardPath,
                                const qbKeywordMetadata& metadata, const wxStringTable* table) const;
    // Replaces the clock and answers the one it replaces; an empty function means the local clock.
    static qbKeywordClock SetKeywordClock(qbKeywordClock clock);
    // The program folder "%APPDIR%" stands for; the application sets it at start-up.
    static void SetAppDir(const wxString& folder);

    // Whether a paragraph of that style (or "HTML" for raw HTML paragraphs) stays in the book.
    bool KeepsParagraph(const wxString& name) const;

    // A value read from a file, converted to the option's type where that is meaningful; a null
    // option does nothing.
    void SetOptionValue(tlProperty* option, const wxVariant& value);
    // Records of options that no longer exist, mapped onto today's options; others are dropped.
    void ApplyLegacyOption(const wxVariant& record);
    // For an option the file did not hold.
    void FixUpAbsentOption(tlProperty* option);
    // For every option once a configuration has been read.
    void FixUpLoadedOption(tlProperty* option);
    bool AssignNewIdentifier()
    {
        return EnsureIdentifier();
    }

private:
    static void DefineOptionSet(tlProperties& options);

    wxString m_name;
    wxString m_description;
    qbConfigurationData m_data;
    std::map<wxString, tlProperty*> m_index;

    wxDECLARE_CLASS(qbBuildConfiguration);
};

// Owns copies: a configuration handed in is copied, never adopted.
class qbBuildConfigurations : public wxObject
{
public:
    qbBuildConfigurations() = default;
    qbBuildConfigurations(const qbBuildConfigurations& other) : wxObject() { Assign(other); }
    qbBuildConfigurations& operator=(const qbBuildConfigurations& other)
    {
        Assign(other);
        return *this;
    }

    void Assign(const qbBuildConfigurations& other);
    // Hands a freshly read list over without copying its hundreds of options per configuration.
    void Swap(qbBuildConfigurations& other) { m_items.swap(other.m_items); }
    bool IsEqual(const qbBuildConfigurations& other) const;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Null outside 0 .. count-1.
    qbBuildConfiguration* GetItem(int index) const;
    // The stored copy, appended at the end.
    qbBuildConfiguration* AddConfiguration(const qbBuildConfiguration& configuration);
    // The first of that exact name, or null / -1.
    qbBuildConfiguration* FindConfiguration(const wxString& name) const;
    int FindIndex(const wxString& name) const;
    int FindByName(const wxString& name) const { return FindIndex(name); }
    wxArrayString GetNames() const;
    bool RemoveAt(int index);
    void Clear() { m_items.clear(); }
    // "Default", "The default build configuration."
    qbBuildConfiguration* AddDefaultConfiguration();

    // The count, then per configuration its name, description, every option as a typed record and
    // the end record. False when the stream refused any of it.
    bool Save(wxOutputStream& stream) const;
    // Through a temporary file that replaces the target only once complete: on failure an existing
    // file is left as it was, and the answer is false.
    bool SaveFile(const wxString& path) const;
    // Replaces the list; a list left empty gets the default configuration. False when the stream
    // breaks off or is damaged, keeping the configurations read before the break (the last one
    // as far as it was read).
    bool Load(wxInputStream& stream);
    // False, leaving the default configuration, when the file cannot be opened.
    bool LoadFile(const wxString& path);

private:
    std::vector<std::unique_ptr<qbBuildConfiguration>> m_items;

    wxDECLARE_CLASS(qbBuildConfigurations);
};
