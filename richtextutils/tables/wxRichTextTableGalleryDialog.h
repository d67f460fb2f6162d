#pragma once

// The gallery of table templates: the application's templates listed and previewed on a sample table,
// a filter of what a template applies, and a private "(custom)" copy whose regions can be reformatted.
// Changes act on the manager's collection; OK and Cancel only decide whether the opener takes the
// chosen template.

#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include <wx/checklst.h>
#include <wx/dialog.h>

class wxListBox;
class wxMenu;
class wxRichTextCtrl;
class wxStaticText;

class wxRichTextCheckListBox : public wxCheckListBox
{
public:
    wxRichTextCheckListBox() = default;
    wxRichTextCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                           const wxArrayString& choices, long style = 0)
    {
        Create(parent, id, position, size, choices, style);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                const wxArrayString& choices, long style = 0);
};

class wxRichTextTableGalleryDialog : public wxDialog
{
public:
    wxRichTextTableGalleryDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id = 11500,
                const wxString& caption = _("Table Template Gallery"),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL | wxRESIZE_BORDER);

    void SetTemplateManager(wxRichTextTableTemplateManager* manager) { m_manager = manager; }
    wxRichTextTableTemplateManager* GetTemplateManager() const { return m_manager; }
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    void SetOptions(const wxRichTextTableTemplateOptions& options) { m_options = options; }
    wxRichTextTableTemplateOptions GetOptions() const { return m_options; }
    void SetTemplateName(const wxString& name) { m_initialName = name; }
    bool GetEditingAllowed() const { return m_editingAllowed; }
    void SetCustomTemplate(const wxRichTextTableTemplate& custom);

    wxRichTextTableTemplate GetSelectedTemplate() const;
    wxRichTextTableTemplate* GetSelectedGalleryTemplate() const;
    bool IsCustomTemplateSelected() const;
    int GetSelection() const;

    void RefreshTemplateList(int selection);
    bool SelectTemplate(int index, bool refreshRegions);
    void ShowPreview(const wxRichTextTableTemplate& shown);
    bool EditFormatting(wxRichTextAttr& attributes, bool paragraph);

    // The commands menu's operations on the manager's collection, each marking it modified and
    // refreshing the list; the menu asks its questions and files first, these do not.
    bool AddTemplate(const wxRichTextTableTemplate& added);
    bool ReplaceSelectedTemplate(const wxRichTextTableTemplate& edited);
    bool CloneSelectedTemplate();
    bool DeleteSelectedTemplate();
    void ClearTemplates();
    void RestoreDefaults();
    bool OpenGallery(const wxString& path);
    // The number of templates the file added; -1 when it could not be read.
    int MergeGallery(const wxString& path);
    // Saves to the path, or asks for one when there is none or save-as is set.
    virtual bool SaveGallery(bool saveAs);
    virtual bool SaveGalleryIfModified();
    bool SaveGalleryTo(const wxString& path);
    void RefreshGalleryName();
    wxMenu* MakeCommandsMenu();

    // The five apply switches in the filter's order.
    static bool* FilterSwitch(wxRichTextTableTemplateOptions& options, unsigned int item);

    wxListBox* GetTemplateList() const { return m_templateList; }
    wxRichTextCheckListBox* GetFilter() const { return m_filter; }
    wxRichTextCtrl* GetPreview() const { return m_preview; }

private:
    void CreateControls();
    void ReadFilter();
    void ShowCustomisation(bool show);
    void RefreshRegionList();
    int CustomIndex() const;
    void EditRegion(bool paragraph);
    void OnCommand(wxCommandEvent& event);
    bool EditInEditor(wxRichTextTableTemplate& edited);
    void RefreshSelecting(const wxString& name);
    void ShowFailure(const wxString& message);

    wxRichTextTableTemplateManager* m_manager = nullptr;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    wxRichTextTableTemplateOptions m_options;
    wxRichTextTableTemplate m_custom;
    wxString m_initialName;
    bool m_editingAllowed = true;
    bool m_hasCustom = false;
    bool m_updating = false;

    wxStaticText* m_galleryName = nullptr;
    wxListBox* m_templateList = nullptr;
    wxRichTextCheckListBox* m_filter = nullptr;
    wxRichTextCtrl* m_preview = nullptr;
    wxSizer* m_customisation = nullptr;
    bool m_customisationShown = true;
    wxListBox* m_regionList = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextTableGalleryDialog);
};
