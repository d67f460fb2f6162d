#pragma once

// A named set of build options that says what a book build makes and how. Options are typed
// values looked up by name; reading an option the configuration lacks gives the empty text, 0 or
// false, and writing one does nothing.
//
// The configuration defines the options that document output reads; the rest of the option
// schema joins with the configuration editor and the compiler.

#include "richtextutils/tlProperties.h"

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// The html element's declaration of the XHTML namespace as the default namespace.
extern const char* const qbXHTML_NAMESPACE_DECLARATION;

class qbBuildConfiguration : public wxObject
{
public:
    explicit qbBuildConfiguration(const wxString& name = wxString());
    qbBuildConfiguration(const qbBuildConfiguration& other);
    qbBuildConfiguration& operator=(const qbBuildConfiguration& other);
    ~qbBuildConfiguration() override = default;

    // Clears the option list and defines every option at its default.
    void DefineOptions();

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }

    const tlProperties& GetOptions() const { return m_options; }
    tlProperty* FindOption(const wxString& name) const { return m_options.FindProperty(name); }

    wxString GetString(const wxString& name) const { return m_options.GetString(name); }
    long GetLong(const wxString& name) const { return m_options.GetLong(name); }
    bool GetBool(const wxString& name) const { return m_options.GetBool(name); }
    void SetString(const wxString& name, const wxString& value);
    void SetLong(const wxString& name, long value);
    void SetBool(const wxString& name, bool value);

    // Format ids "epub", "mobi", "odt", "txt", "html", "mp3", "htb", "chm", "cbz", "dtb", in any
    // case; an unknown id reads as not generated and ignores writes.
    bool IsFormatEnabled(const wxString& formatId) const;
    void SetFormatEnabled(const wxString& formatId, bool enabled);
    bool GetGenerateKindle() const { return IsFormatEnabled("mobi"); }
    bool GetGenerateHTML() const { return IsFormatEnabled("html"); }
    bool GetGenerateMP3() const { return IsFormatEnabled("mp3"); }
    bool GetGenerateHTB() const { return IsFormatEnabled("htb"); }
    bool GetGenerateCHM() const { return IsFormatEnabled("chm"); }

    // "(auto)" resolved: "no" for help books and MP3, "yes" otherwise.
    wxString GetEffectiveUseXHTML() const;
    // "(auto)" resolved: "Simple" for HTB, else "4" before Epub 3, else "5".
    wxString GetEffectiveHTMLVersion() const;
    // The namespace attributes of the html element; "(auto)" resolved by the Epub version.
    wxString GetEffectiveNamespaces() const;
    // "Epub version" read as a number, never below 2.
    int GetEpubVersionNumber() const;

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

private:
    wxString m_name;
    wxString m_description;
    tlProperties m_options;

    wxDECLARE_DYNAMIC_CLASS(qbBuildConfiguration);
};

// The configurations of a project, in order. The list keeps its own copies.
class qbBuildConfigurations
{
public:
    qbBuildConfigurations() = default;
    qbBuildConfigurations(const qbBuildConfigurations& other) { Assign(other); }
    qbBuildConfigurations& operator=(const qbBuildConfigurations& other)
    {
        Assign(other);
        return *this;
    }

    void Assign(const qbBuildConfigurations& other);
    // Appends a copy and answers it.
    qbBuildConfiguration* AddConfiguration(const qbBuildConfiguration& configuration);
    void Clear() { m_configurations.clear(); }

    size_t GetCount() const { return m_configurations.size(); }
    // Null outside the list.
    qbBuildConfiguration* GetItem(int index) const;
    // Exact name; -1 or null when absent.
    int FindByName(const wxString& name) const;
    qbBuildConfiguration* FindConfiguration(const wxString& name) const;

private:
    std::vector<std::unique_ptr<qbBuildConfiguration>> m_configurations;
};
