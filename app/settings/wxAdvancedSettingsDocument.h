#pragma once

// Named, typed settings that many parts of the program read by name and that the preferences show
// as one categorised property list. The document holds the list; its editor data is what the
// property editor works on and leads back to the document's hooks.

#include "richtextutils/wxPropertyEditorData.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class wxAdvancedSettingsDocument;
class wxConfigBase;

class wxAdvancedSettingsData : public wxPropertyEditorData
{
public:
    explicit wxAdvancedSettingsData(wxAdvancedSettingsDocument* document = nullptr) : m_document(document) {}

    wxAdvancedSettingsDocument* GetDocument() const { return m_document; }
    void SetDocument(wxAdvancedSettingsDocument* document) { m_document = document; }

    // Hands the change to the document's value-changed hook.
    bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) override;
    wxArrayString GetChoices(tlProperty* property) override;

private:
    wxAdvancedSettingsDocument* m_document;
};

class wxAdvancedSettingsDocument : public wxObject
{
public:
    wxAdvancedSettingsDocument();
    // The list is copied deeply; the copy's editor data leads back to the copy.
    wxAdvancedSettingsDocument(const wxAdvancedSettingsDocument& other);
    wxAdvancedSettingsDocument& operator=(const wxAdvancedSettingsDocument& other);

    // Every setting in list order under group + "/" + name (the name alone for an empty group).
    // Floating values are written in the "%g" form with a "." whatever the locale.
    virtual bool SaveConfig(wxConfigBase* config, const wxString& group) const;
    // Reads the key of every defined setting with the setting's type; an absent or unreadable
    // entry keeps the value. Entries that name no defined setting are passed over.
    virtual bool LoadConfig(wxConfigBase* config, const wxString& group);
    // Called after the user changed a value in the property editor.
    virtual bool OnSettingChanged(wxAdvancedSettingsData* data, tlProperty* property);
    // Why the value cannot be given to the setting, or empty: a value must be of the setting's
    // own type, and text offered for a number must read as one.
    virtual wxString GetValueProblem(const tlProperty* property, const wxVariant& value) const;
    // The list a choice editor offers; the property's own choices here.
    virtual wxArrayString GetChoices(wxAdvancedSettingsData* data, tlProperty* property);

    wxAdvancedSettingsData& GetData() { return m_data; }
    const tlProperties& GetProperties() const { return m_data.GetProperties(); }
    tlProperties& GetProperties() { return m_data.GetProperties(); }

private:
    wxString m_name;
    wxString m_description;
    wxAdvancedSettingsData m_data;

    wxDECLARE_DYNAMIC_CLASS(wxAdvancedSettingsDocument);
};
