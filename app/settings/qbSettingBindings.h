#pragma once

// Each control of a preferences page tied to the setting it edits. Showing a page reads every
// setting into its control, applying writes every control back. A stored value the control
// cannot show (a number out of its range, a selection past its list, a key of the wrong type in
// a damaged settings file) is shown as the setting's default, so the dialog never passes such a
// value on.

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxCheckBox;
class wxColour;
class wxColourPickerCtrl;
class wxConfigBase;
class wxItemContainer;
class wxSpinCtrl;
class wxTextCtrl;
class wxTextEntry;

class qbSettingBindings
{
public:
    void Check(wxCheckBox* box, bool& setting);
    void Number(wxSpinCtrl* spin, int& setting, int defaultValue);
    // The setting is the index of the selected item.
    void Selection(wxItemContainer* list, int& setting, int defaultValue);
    void Text(wxTextCtrl* text, wxString& setting);
    // An invalid stored colour shows as the default.
    void Colour(wxColourPickerCtrl* picker, wxColour& setting, const wxColour& defaultValue);
    // The setting is the untranslated text of the selected item.
    void Choice(wxItemContainer* list, wxString& setting, const wxArrayString& values, int defaultValue);
    // Entries read and written directly in the configuration store.
    void ConfigCheck(wxCheckBox* box, wxConfigBase* config, const wxString& key, bool defaultValue);
    void ConfigText(wxTextEntry* text, wxConfigBase* config, const wxString& key,
                    const wxString& defaultValue);
    // A stored number outside the control's range, or no number, shows as the default.
    void ConfigNumber(wxSpinCtrl* spin, wxConfigBase* config, const wxString& key, int defaultValue);
    // The entry is the index of the selected item.
    void ConfigSelection(wxItemContainer* list, wxConfigBase* config, const wxString& key, int defaultValue);

    // Anything the kinds above do not cover.
    void Add(std::function<void()> toWindow, std::function<void()> fromWindow)
    {
        m_bindings.push_back({std::move(toWindow), std::move(fromWindow)});
    }

    void ToWindow() const;
    void FromWindow() const;

private:
    struct Binding
    {
        std::function<void()> toWindow;
        std::function<void()> fromWindow;
    };
    std::vector<Binding> m_bindings;
};
