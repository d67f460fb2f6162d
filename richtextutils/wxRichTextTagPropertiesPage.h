#pragma once

// The "Object" page of the formatting dialog: one kind of editor object as the object palette lists
// it (name, HTML tag, description, style, how its objects show in the editor and the look they are
// drawn with). The page edits a copy of the record; the caller takes it back after OK.

#include "richtextutils/wxRichTextEditorObjectRegistry.h"

#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextuicustomization.h>

class wxButton;
class wxChoice;
class wxComboBox;
class wxFlexGridSizer;
class wxRichTextCtrl;
class wxRichTextStyleSheet;
class wxStaticText;
class wxTextCtrl;

class wxRichTextTagPropertiesPage : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_NAME = 10046,
        ID_DESCRIPTION = 10801,
        ID_STYLE = 10802,
        ID_SET_ATTRIBUTES = 10803,
        ID_SAMPLE = 10804,
        ID_RESET_ATTRIBUTES = 10805,
        ID_DISPLAY_MODE = 10806,
        ID_DELETE_OBJECT = 10807
    };

    // Which rows are shown and editable.
    enum
    {
        ShowTagName = 0x01,
        EditDescription = 0x02,
        ShowDescription = 0x04,
        EditStyle = 0x08,
        EditAppearance = 0x10,
        ShowDisplayMode = 0x20,
        ShowDeleteButton = 0x40
    };

    // The display modes stored in the record.
    enum
    {
        DisplayAllProperties = 1,
        DisplayTagNameOnly = 2,
        DisplayAuto = 4
    };

    wxRichTextTagPropertiesPage() = default;
    wxRichTextTagPropertiesPage(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    // Rows whose flag is clear are hidden, for good.
    void SetPageFlags(int flags);
    int GetPageFlags() const { return m_pageFlags; }

    wxRichTextEditorObjectRegistryItem& GetItem() { return m_item; }
    void SetItem(const wxRichTextEditorObjectRegistryItem& item) { m_item = item; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Not owned: where the style list comes from.
    void SetStyleSheet(wxRichTextStyleSheet* styleSheet) { m_styleSheet = styleSheet; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // Shows the record's name (or a stand-in) drawn with its appearance.
    void UpdatePreview();

    wxRichTextCtrl* GetSample() const { return m_sample; }

    DECLARE_HELP_PROVISION()

private:
    bool HasPageFlag(int flag) const { return (m_pageFlags & flag) != 0; }
    void ShowRow(wxWindow* label, wxWindow* control, bool show);

    void OnSetAttributes(wxCommandEvent& event);
    void OnResetAttributes(wxCommandEvent& event);
    void OnDeleteObject(wxCommandEvent& event);
    void OnUpdateDescription(wxUpdateUIEvent& event);
    void OnUpdateStyle(wxUpdateUIEvent& event);
    void OnUpdateDisplayMode(wxUpdateUIEvent& event);
    void OnUpdateSetAttributes(wxUpdateUIEvent& event);
    void OnUpdateResetAttributes(wxUpdateUIEvent& event);
    void OnUpdateDeleteObject(wxUpdateUIEvent& event);

    wxRichTextEditorObjectRegistryItem m_item;
    bool m_readOnly = false;
    int m_pageFlags = 0;
    wxRichTextStyleSheet* m_styleSheet = nullptr;

    wxFlexGridSizer* m_grid = nullptr;
    wxTextCtrl* m_nameText = nullptr;
    wxStaticText* m_tagLabel = nullptr;
    wxTextCtrl* m_tagText = nullptr;
    wxStaticText* m_descriptionLabel = nullptr;
    wxTextCtrl* m_descriptionText = nullptr;
    wxStaticText* m_styleLabel = nullptr;
    wxComboBox* m_styleCombo = nullptr;
    wxStaticText* m_displayModeLabel = nullptr;
    wxChoice* m_displayModeChoice = nullptr;
    wxStaticText* m_appearanceLabel = nullptr;
    wxSizer* m_appearanceRow = nullptr;
    wxRichTextCtrl* m_sample = nullptr;
    wxButton* m_deleteButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextTagPropertiesPage);
    wxDECLARE_EVENT_TABLE();
};
