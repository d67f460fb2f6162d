#pragma once

// One named set of build options and the project's ordered list of them. Options are typed,
// named values; the option set is fixed when a configuration is made and only values change.
//
// The option schema here holds the options the project model itself consults; the rest of the
// build options join it with the build subsystem.

#include "richtextutils/tlProperties.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <map>
#include <memory>
#include <vector>

// The html element's declaration of the XHTML namespace as the default namespace.
extern const char* const qbXHTML_NAMESPACE_DECLARATION;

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
    void RebuildOptionIndex();

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    const tlProperties& GetOptions() const { return m_options; }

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

    // Kindle output, or Epub optimised for Kindle.
    bool IsKindleTarget() const;
    // An .epub file is written: Epub output, or a Kindle target while Kindle books are made as
    // Kindle-optimised Epub (the Kindle generation mode 2).
    bool ProducesEpubFile(int kindleGenerationMode) const;
    // "Epub version" as a number, never below 2.
    int GetEpubVersionNumber() const;

    // "(auto)" resolved: "no" for help books and MP3, "yes" otherwise.
    wxString GetEffectiveUseXHTML() const;
    // "(auto)" resolved: "Simple" for HTB, else "4" before Epub 3, else "5".
    wxString GetEffectiveHTMLVersion() const;
    // The namespace attributes of the html element; "(auto)", also translated, resolved by the
    // Epub version, and the bare XHTML declaration widened by the Epub one for Epub 3.
    wxString GetEffectiveNamespaces() const;

    wxString GetContentEncoding() const { return GetString("Content encoding"); }
    wxString GetNamespaces() const { return GetString("Namespaces"); }
    bool GetRTLDirection() const { return GetBool("RTL direction"); }
    bool GetEnableViewport() const { return GetBool("Enable viewport"); }
    wxString GetViewportContent() const { return GetString("Viewport content"); }
    wxString GetPageWidth() const { return GetString("Page width"); }
    wxString GetPageHeight() const { return GetString("Page height"); }
    bool GetGenerateTitleTag() const { return GetBool("Generate title tag"); }
    wxString GetMathJaxScript() const { return GetString("MathJax script"); }
    bool GetReplaceStringsInContent() const { return GetBool("Replace strings in content"); }
    wxString GetStyleSheet() const { return GetString("Style sheet"); }
    wxString GetSpeechProfile() const { return GetString("Speech profile"); }
    wxString GetParagraphStyleSubstitutions() const { return GetString("Paragraph style substitutions"); }
    wxString GetCharacterStyleSubstitutions() const { return GetString("Character style substitutions"); }
    wxString GetBoxStyleSubstitutions() const { return GetString("Box style substitutions"); }
    // The option is text; 50 when it reads as 0 or less.
    int GetBulletWidth() const;

    // "Book folder" and "Book file name" joined by a separator, with %FOLDER%, %FILENAME% and %EXT%
    // taken from the project file path, then "." and the project file's extension; either
    // separator becomes this system's.
    wxString GetBookPathForProject(const wxString& projectFilePath) const;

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
    // An empty identifier becomes "urn:uuid:" and a new UUID; true when it did.
    bool AssignNewIdentifier();

private:
    wxString m_name;
    wxString m_description;
    tlProperties m_options;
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
    // the end record. True.
    bool Save(wxOutputStream& stream) const;
    // Replaces the list; a list left empty gets the default configuration. False when the stream
    // breaks off, keeping the configurations read before the break.
    bool Load(wxInputStream& stream);

private:
    std::vector<std::unique_ptr<qbBuildConfiguration>> m_items;

    wxDECLARE_CLASS(qbBuildConfigurations);
};
