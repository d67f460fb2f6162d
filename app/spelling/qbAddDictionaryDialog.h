#pragma once

// Installs a further Hunspell dictionary: the chosen ".dic" file (and the ".aff" file beside it) is
// copied into the user's dictionary folder, the folder joins the custom search path, the list of
// dictionaries is reloaded and the new dictionary becomes the current one.

#include <wx/dialog.h>

class qbDictionaryManager;
class qbSettings;
class wxHtmlWindow;
class wxSpellCheckEngineInterface;

class qbAddDictionaryDialog : public wxDialog
{
public:
    qbAddDictionaryDialog() = default;

    bool Create(wxWindow* parent, wxWindowID id = 3300, const wxString& caption = _("Add Dictionary"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    // What the dialog installs into; without a call, the application's settings, dictionaries,
    // engine and program folder. Call before Create.
    void SetServices(qbSettings* settings, qbDictionaryManager* manager, wxSpellCheckEngineInterface* engine,
                     const wxString& programFolder);

    void OnAddDictionary(wxCommandEvent& event);
    // Everything after the file was chosen: checks, copies, reloads and selects, telling the writer
    // how it went. True when the dictionary was installed.
    bool AddDictionaryFile(const wxString& path);

    wxHtmlWindow* GetInformationPane() const { return m_informationPane; }

    wxHtmlWindow* m_informationPane = nullptr;
    // Read by the creator once the dialog has closed.
    bool m_added = false;
    wxString m_addedName;

private:
    qbSettings* m_settings = nullptr;
    qbDictionaryManager* m_manager = nullptr;
    wxSpellCheckEngineInterface* m_engine = nullptr;
    wxString m_programFolder;
    bool m_servicesSet = false;

    wxDECLARE_CLASS(qbAddDictionaryDialog);
};
