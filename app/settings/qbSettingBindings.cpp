/*
 * Ties the controls of a preferences page to the values they edit, keeping each tie in m_bindings
 * as a pair of closures: one shows the value, the other takes it back. The registering methods
 * only append a pair and touch neither control nor value; ToWindow and FromWindow run the pairs
 * later, in the order they were added. Some kinds refer to a variable, the Config kinds to a store
 * and a key, so controls, variables and store must outlive the use of the bindings.
 */
#include "app/settings/qbSettingBindings.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/config.h>
#include <wx/ctrlsub.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

void qbSettingBindings::Check(wxCheckBox* box, bool& setting)
{
    // The closures refer to the caller's variable itself, not to this parameter, so they stay good
    // after the return for as long as that variable lives.
    m_bindings.push_back(
        {[box, &setting] { box->SetValue(setting); }, [box, &setting] { setting = box->GetValue(); }});
}

void qbSettingBindings::Number(wxSpinCtrl* spin, int& setting, int defaultValue)
{
    // With limits 1 to 10, a default of 5 and a setting of 50, the control shows 5, and the next
    // FromWindow stores 5 over the 50.
    m_bindings.push_back({[spin, &setting, defaultValue] {
                              const bool shown = setting >= spin->GetMin() && setting <= spin->GetMax();
                              spin->SetValue(shown ? setting : defaultValue);
                          },
                          [spin, &setting] { setting = spin->GetValue(); }});
}

void qbSettingBindings::Selection(wxItemContainer* list, int& setting, int defaultValue)
{
    // The count is taken when the page is shown, so the list may be filled after registering but
    // must be filled before ToWindow.
    m_bindings.push_back({[list, &setting, defaultValue] {
                              const bool shown =
                                  setting >= 0 && static_cast<unsigned>(setting) < list->GetCount();
                              list->SetSelection(shown ? setting : defaultValue);
                          },
                          [list, &setting] {
                              // With nothing selected the setting keeps its value, so wxNOT_FOUND
                              // is not stored as an index.
                              if (list->GetSelection() != wxNOT_FOUND)
                                  setting = list->GetSelection();
                          }});
}

void qbSettingBindings::Text(wxTextCtrl* text, wxString& setting)
{
    // ChangeValue sends no text event, unlike SetValue, so showing the page does not look like
    // typing.
    m_bindings.push_back(
        {[text, &setting] { text->ChangeValue(setting); }, [text, &setting] { setting = text->GetValue(); }});
}

void qbSettingBindings::Colour(wxColourPickerCtrl* picker, wxColour& setting, const wxColour& defaultValue)
{
    m_bindings.push_back(
        {[picker, &setting, defaultValue] { picker->SetColour(setting.IsOk() ? setting : defaultValue); },
         [picker, &setting] { setting = picker->GetColour(); }});
}

void qbSettingBindings::Choice(wxItemContainer* list, wxString& setting, const wxArrayString& values,
                               int defaultValue)
{
    // The position links the two lists, so values must follow the order of the list's items. Case
    // is ignored in the search: a stored "png" finds "PNG" and is written back as "PNG".
    m_bindings.push_back({[list, &setting, values, defaultValue] {
                              const int index = values.Index(setting, false);
                              list->SetSelection(index == wxNOT_FOUND ? defaultValue : index);
                          },
                          [list, &setting, values] {
                              const int index = list->GetSelection();
                              if (index >= 0 && static_cast<size_t>(index) < values.size())
                                  setting = values[index];
                          }});
}

void qbSettingBindings::ConfigCheck(wxCheckBox* box, wxConfigBase* config, const wxString& key,
                                    bool defaultValue)
{
    m_bindings.push_back({[=] {
                              // Anything but a number reads as the default: the store would
                              // otherwise take "abc" for false.
                              long stored = 0;
                              // A number other than 0 or 1 counts as damaged too: a stored 7 shows
                              // the default, not a ticked box.
                              const bool valid =
                                  config && config->Read(key, &stored) && (stored == 0 || stored == 1);
                              box->SetValue(valid ? stored != 0 : defaultValue);
                          },
                          [=] {
                              if (config)
                                  config->Write(key, box->GetValue());
                          }});
}

namespace {

// The stored whole number, or the default for an absent entry or one that is not a number.
long ReadNumber(wxConfigBase* config, const wxString& key, long defaultValue)
{
    // Trimming lets " 12 " count as 12, while "12px" fails the conversion and gives the default.
    wxString text;
    long value = 0;
    if (!config || !config->Read(key, &text) || !text.Trim(true).Trim(false).ToLong(&value))
        return defaultValue;
    return value;
}

} // namespace

void qbSettingBindings::ConfigNumber(wxSpinCtrl* spin, wxConfigBase* config, const wxString& key,
                                     int defaultValue)
{
    m_bindings.push_back({[=] {
                              // The range is tested as a long before the cast to int, so a huge
                              // stored number cannot wrap round into the range.
                              const long stored = ReadNumber(config, key, defaultValue);
                              spin->SetValue(stored >= spin->GetMin() && stored <= spin->GetMax()
                                                 ? static_cast<int>(stored)
                                                 : defaultValue);
                          },
                          [=] {
                              if (config)
                                  config->Write(key, static_cast<long>(spin->GetValue()));
                          }});
}

void qbSettingBindings::ConfigSelection(wxItemContainer* list, wxConfigBase* config, const wxString& key,
                                        int defaultValue)
{
    m_bindings.push_back({[=] {
                              const long stored = ReadNumber(config, key, defaultValue);
                              const bool shown = stored >= 0 && static_cast<unsigned long>(stored) < list->GetCount();
                              list->SetSelection(shown ? static_cast<int>(stored) : defaultValue);
                          },
                          [=] {
                              if (config && list->GetSelection() != wxNOT_FOUND)
                                  config->Write(key, static_cast<long>(list->GetSelection()));
                          }});
}

void qbSettingBindings::ConfigText(wxTextEntry* text, wxConfigBase* config, const wxString& key,
                                   const wxString& defaultValue)
{
    // Without a store the default is shown and nothing is written back.
    m_bindings.push_back({[=] { text->ChangeValue(config ? config->Read(key, defaultValue) : defaultValue); },
                          [=] {
                              if (config)
                                  config->Write(key, text->GetValue());
                          }});
}

void qbSettingBindings::ToWindow() const
{
    for (const Binding& binding : m_bindings)
        binding.toWindow();
}

void qbSettingBindings::FromWindow() const
{
    // Call this only after ToWindow: until then the controls hold their own starting values, which
    // would overwrite the settings.
    for (const Binding& binding : m_bindings)
        binding.fromWindow();
}
