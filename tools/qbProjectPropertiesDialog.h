#pragma once

// The window in which the project-wide settings are edited, as pages of a tree book. It never
// edits the project: every page works on a copy of the project's data, which the project's
// properties command installs as one undoable change when the user confirms. At most one is open.
//
// Pages are added as they are built; a page that does not exist yet is left out rather than shown
// empty.

#include "project/qbProjectUndoScope.h"
#include "project/qbQuobeProjectData.h"
#include "ui/wxScrollingDialog.h"

#include <wx/arrstr.h>

#include <memory>

class qbAssetEditorPanel;
class qbBuildConfiguration;
class qbConfigurationPanel;
class qbProjectPropertiesAccessibilityPage;
class qbPropertiesDialogContentsPage;
class qbProject;
class qbProjectPropertiesDocumentPage;
class qbProjectPropertiesFindPresetsPage;
class qbProjectPropertiesStringTablesPage;
class qbProjectPropertiesStylesPage;
class qbPropertiesDialogCoverPage;
class qbPropertiesDialogMetaDataPage2;
struct qbProjectPropertiesEdit;
class wxBookCtrlEvent;
class wxRichTextStyleSheet;
class wxSizer;

class qbProjectPropertiesDialog : public wxScrollingPropertySheetDialog
{
public:
    enum
    {
        ID_DIALOG = 26700,
        ID_FIND = 5035
    };

    qbProjectPropertiesDialog();
    qbProjectPropertiesDialog(qbProject* project, wxWindow* parent, wxWindowID id = ID_DIALOG,
                              const wxString& caption = _("Project Properties"),
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    ~qbProjectPropertiesDialog() override;

    void Init();
    bool Create(qbProject* project, wxWindow* parent, wxWindowID id = ID_DIALOG,
                const wxString& caption = _("Project Properties"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    void CreateControls();

    static qbProjectPropertiesDialog* GetCurrentDialog() { return sm_currentDialog; }
    // The configuration the Configurations page shows as held in the working copy.
    static qbBuildConfiguration* GetCurrentConfiguration();
    // The style sheet the pages offer styles from: the current configuration's, else the first.
    static wxRichTextStyleSheet* GetCurrentStyleSheet();
    static int GetRememberedPage() { return sm_rememberedPage; }
    static void SetRememberedPage(int page) { sm_rememberedPage = page; }

    qbProject* GetProject() const { return m_project; }
    qbQuobeProjectData& GetProjectData() { return *m_projectData; }
    qbProjectUndoScope& GetChangeSummary() { return *m_changeSummary; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }
    qbBuildConfiguration* GetInitialConfiguration() const { return m_initialConfiguration; }
    void SetInitialConfiguration(qbBuildConfiguration* configuration)
    {
        m_initialConfiguration = configuration;
    }
    const wxString& GetInitialOptionName() const { return m_initialOptionName; }
    void SetInitialOptionName(const wxString& name) { m_initialOptionName = name; }
    qbConfigurationPanel* GetConfigurationsPage() const { return m_configurationsPage; }
    qbPropertiesDialogMetaDataPage2* GetMetadataPage() const { return m_metadataPage; }
    qbPropertiesDialogCoverPage* GetCoverPage() const { return m_coverPage; }
    qbProjectPropertiesStylesPage* GetStylesPage() const { return m_stylesPage; }
    qbProjectPropertiesAccessibilityPage* GetAccessibilityPage() const { return m_accessibilityPage; }
    qbPropertiesDialogContentsPage* GetContentsPage() const { return m_contentsPage; }
    qbProjectPropertiesStringTablesPage* GetStringTablesPage() const { return m_stringTablesPage; }
    qbAssetEditorPanel* GetAssetsPage() const { return m_assetsPage; }
    qbProjectPropertiesFindPresetsPage* GetFindPresetsPage() const { return m_findPresetsPage; }
    // Null unless the current document has properties of its own.
    qbProjectPropertiesDocumentPage* GetDocumentPage() const { return m_documentPage; }

    void NoteStyleSheetChanged(const wxString& name);
    // A renamed sheet is noted under its new name only.
    void RemoveChangedStyleSheet(const wxString& name)
    {
        const int index = m_changedStyleSheets.Index(name, true);
        if (index != wxNOT_FOUND)
            m_changedStyleSheets.RemoveAt(static_cast<size_t>(index));
    }
    void NoteConfigurationStyleSheetChanged(const wxString& name);
    const wxArrayString& GetChangedStyleSheets() const { return m_changedStyleSheets; }
    const wxArrayString& GetConfigurationsWithChangedStyleSheet() const
    {
        return m_changedConfigurationSheets;
    }

    // Whether the dialog has the page of that title, translated or not.
    static bool HasPage(const wxString& name);
    // The page whose translated title is that; -1 when none.
    int FindPageByTitle(const wxString& title) const;
    // The help topic of the page shown; 0 when none is known.
    int GetSelectedPageHelpTopic() const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnFind(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    // The page shown and the string table chosen, for the next opening.
    void RememberChoices();

    qbProject* m_project = nullptr;
    std::unique_ptr<qbQuobeProjectData> m_projectData;
    std::unique_ptr<qbProjectUndoScope> m_changeSummary;
    bool m_readOnly = false;
    bool m_modified = false;
    qbBuildConfiguration* m_initialConfiguration = nullptr;
    wxString m_initialOptionName;
    wxArrayString m_changedStyleSheets;
    wxArrayString m_changedConfigurationSheets;
    qbConfigurationPanel* m_configurationsPage = nullptr;
    qbPropertiesDialogMetaDataPage2* m_metadataPage = nullptr;
    qbPropertiesDialogCoverPage* m_coverPage = nullptr;
    qbProjectPropertiesStylesPage* m_stylesPage = nullptr;
    qbProjectPropertiesAccessibilityPage* m_accessibilityPage = nullptr;
    qbPropertiesDialogContentsPage* m_contentsPage = nullptr;
    qbProjectPropertiesStringTablesPage* m_stringTablesPage = nullptr;
    qbAssetEditorPanel* m_assetsPage = nullptr;
    qbProjectPropertiesFindPresetsPage* m_findPresetsPage = nullptr;
    qbProjectPropertiesDocumentPage* m_documentPage = nullptr;

    static qbProjectPropertiesDialog* sm_currentDialog;
    static int sm_rememberedPage;

    wxDECLARE_DYNAMIC_CLASS(qbProjectPropertiesDialog);
    wxDECLARE_NO_COPY_CLASS(qbProjectPropertiesDialog);
    wxDECLARE_EVENT_TABLE();
};

// Shows the dialog for the project's properties edit: on a copy of the edit's record, from the
// page it names (else the page shown last); on OK the copy goes back into the record with the
// configuration chosen and the changes the pages noted. True when the dialog ended with OK.
bool qbShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit);

// A page's section heading: the title in bold followed by a line, and the explanation below it
// when one is given.
void qbAddPropertiesHeading(wxWindow* parent, wxSizer* sizer, const wxString& title,
                            const wxString& text = wxEmptyString);
