#pragma once

// Edits one page style: its name and next style, page size and margins, layout mode,
// register-true alignment, page numbering, and its header and footer (switches, box properties
// and the three contents of each). The dialog works on its own copy; the opener copies the style
// in before showing it and back after OK, so Cancel leaves the opener's style as it was.

#include "richtextutils/wxRichTextPageLayoutStyle.h"
#include "richtextutils/wxRichTextEditorDialogCustomisation.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>

#include <memory>

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxNotebook;
class wxRichTextCtrl;
class wxRichTextStyleSheet;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextPageLayoutDialog : public wxDialog
{
public:
    enum
    {
        ID_NOTEBOOK = 10001,
        ID_GENERAL_PAGE = 10002,
        ID_NAME = 10003,
        ID_PAGE_SIZE_CHECK = 10004,
        ID_PAPER_SIZE = 10005,
        ID_CUSTOM_WIDTH = 10006,
        ID_CUSTOM_HEIGHT = 10007,
        ID_LEFT_MARGIN = 10008,
        ID_RIGHT_MARGIN = 10009,
        ID_TOP_MARGIN = 10010,
        ID_BOTTOM_MARGIN = 10011,
        ID_LAYOUT = 10012,
        ID_NUMBERING = 10013,
        ID_START_NUMBER_CHECK = 10014,
        ID_START_NUMBER = 10015,
        ID_HEADER_PAGE = 10016,
        ID_HEADER_CHECK = 10017,
        ID_HEADER_AUTO_FIT = 10018,
        ID_HEADER_PROPERTIES = 10019,
        ID_HEADER_PREVIEW = 10020,
        ID_EDIT_HEADER = 10021,
        ID_FOOTER_PAGE = 10022,
        ID_FOOTER_CHECK = 10023,
        ID_FOOTER_AUTO_FIT = 10024,
        ID_FOOTER_PROPERTIES = 10025,
        ID_FOOTER_PREVIEW = 10026,
        ID_EDIT_FOOTER = 10027,
        ID_HEADER_SAME_FIRST = 10028,
        ID_HEADER_SAME_LEFT_RIGHT = 10029,
        ID_FOOTER_SAME_FIRST = 10030,
        ID_FOOTER_SAME_LEFT_RIGHT = 10031,
        ID_HEADER_CONTENT = 10032,
        ID_FOOTER_CONTENT = 10033,
        ID_NEXT_STYLE = 10034,
        ID_REGISTER_TRUE = 10035,
        ID_REFERENCE_STYLE = 10036
    };

    wxRichTextPageLayoutDialog() { Init(); }
    wxRichTextPageLayoutDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                               const wxString& caption = _("Page Style Properties"),
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                               long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~wxRichTextPageLayoutDialog() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Page Style Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The previews and the content editor show paragraphs with this sheet's styles; not owned. A
    // customisation's preview sheet stands before it.
    void SetStyleSheet(wxRichTextStyleSheet* styleSheet) { m_styleSheet = styleSheet; }
    wxRichTextStyleSheet* GetPreviewStyleSheet() const;
    // The header and footer editors are made by a copy of it; owned, a later one replaces it.
    void SetCustomisation(wxRichTextEditorDialogCustomisation* customisation);
    wxRichTextEditorDialogCustomisation* GetCustomisation() const { return m_customisation.get(); }

    // Two decimals in centimetres for a set dimension in tenths of a millimetre; others leave the
    // field as it is.
    static void SetDimensionText(const wxTextAttrDimension& dimension, wxTextCtrl* field);
    static void GetDimensionFromText(wxTextAttrDimension& dimension, const wxTextCtrl* field);

    void UpdateHeaderPreview();
    void UpdateFooterPreview();
    void ShowContentPreview(wxRichTextBuffer& content, wxRichTextStyleSheet* styleSheet, wxRichTextCtrl* preview);
    // The header (or footer) content the list chooses; null for no choice.
    wxRichTextBuffer* GetChosenContent(bool header);
    // Edits the content in the rich-text editor dialog; true when it was changed.
    bool EditContent(wxRichTextBuffer& content, const wxString& caption, bool header);

    static bool ShowToolTips();
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

    // The style edited, the read-only switch and the reference style choices: the opener's to set.
    wxRichTextMasterPageStyle m_pageStyle;
    bool m_readOnly;
    wxArrayString m_paragraphStyleNames;

    wxArrayString m_paperNames;
    wxArrayInt m_paperIds;
    wxArrayString m_numberingNames;
    wxArrayInt m_numberingValues;

    wxNotebook* m_notebook;
    wxTextCtrl* m_nameCtrl;
    wxTextCtrl* m_nextStyleCtrl;
    wxCheckBox* m_pageSizeCheck;
    wxChoice* m_paperSizeCtrl;
    wxChoice* m_layoutCtrl;
    wxTextCtrl* m_widthCtrl;
    wxTextCtrl* m_heightCtrl;
    wxTextCtrl* m_leftMarginCtrl;
    wxTextCtrl* m_rightMarginCtrl;
    wxTextCtrl* m_topMarginCtrl;
    wxTextCtrl* m_bottomMarginCtrl;
    wxCheckBox* m_registerTrueCheck;
    wxComboBox* m_referenceStyleCtrl;
    wxChoice* m_numberingCtrl;
    wxCheckBox* m_startNumberCheck;
    wxTextCtrl* m_startNumberCtrl;
    wxCheckBox* m_headerCheck;
    wxCheckBox* m_headerAutoFitCheck;
    wxCheckBox* m_headerSameFirstCheck;
    wxCheckBox* m_headerSameLeftRightCheck;
    wxChoice* m_headerContentCtrl;
    wxRichTextCtrl* m_headerPreview;
    wxCheckBox* m_footerCheck;
    wxCheckBox* m_footerAutoFitCheck;
    wxCheckBox* m_footerSameFirstCheck;
    wxCheckBox* m_footerSameLeftRightCheck;
    wxChoice* m_footerContentCtrl;
    wxRichTextCtrl* m_footerPreview;

protected:
    void OnPageSizeCheck(wxCommandEvent& event);
    void OnPaperSize(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHeaderContent(wxCommandEvent& event);
    void OnFooterContent(wxCommandEvent& event);
    void OnEditHeader(wxCommandEvent& event);
    void OnEditFooter(wxCommandEvent& event);
    void OnHeaderProperties(wxCommandEvent& event);
    void OnFooterProperties(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    wxWindow* CreateHeaderFooterPage(wxWindow* parent, bool header);
    void EditBoxProperties(bool header);
    // Page width and height from the paper of the style's id, else of its name; false when none.
    bool TakePaperSize();
    void ShowDimensions();

    wxRichTextStyleSheet* m_styleSheet;
    std::unique_ptr<wxRichTextEditorDialogCustomisation> m_customisation;

    static int sm_helpId;
    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextPageLayoutDialog);
    wxDECLARE_EVENT_TABLE();
};

// The message OK shows when the header and the footer are both on and disagree about the first page;
// empty when they agree.
wxString CheckHeaderFooterFirstPage(const wxRichTextPageLayoutStyle& layout);
