#pragma once

// The "Box" page of the Box Properties dialog: the box style a box takes its formatting from, and
// whether the box is an aside (written as an aside element in HTML 5). Choosing a style shows its
// formatting on the dialog's other pages at once; the aside flag reaches the box after OK, through
// whoever opened the dialog.

#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextuicustomization.h>

class wxComboBox;
class wxRichTextCtrl;
class wxRichTextStyleSheet;

class wxRichTextBoxPage : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_BOX_STYLE = 10850,
        ID_ASIDE = 10851
    };

    wxRichTextBoxPage() = default;
    wxRichTextBoxPage(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    // "(none)", the sheet's box styles, and the box's own style name when the sheet lacks it.
    void UpdateBoxStyles(wxRichTextStyleSheet* styleSheet, const wxString& boxStyleName);

    wxComboBox* GetBoxStyleCtrl() const { return m_boxStyleCtrl; }

    // Not owned; supplies the style sheet and says whether the box may be restyled.
    wxRichTextCtrl* m_richTextCtrl = nullptr;
    bool m_aside = false;

    DECLARE_HELP_PROVISION()

private:
    void OnBoxStyleSelected(wxCommandEvent& event);
    void OnBoxStyleUpdate(wxUpdateUIEvent& event);

    wxComboBox* m_boxStyleCtrl = nullptr;
    bool m_updatingBoxStyles = false;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextBoxPage);
};
