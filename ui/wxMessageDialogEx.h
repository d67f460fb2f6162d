#pragma once

// The application's message box: more buttons than the toolkit's (yes/no to
// all, more information, help), a display-next-time and an apply-to-all check
// box, an optional HTML pane and relabelled buttons.

#include <wx/dialog.h>
#include <wx/string.h>

class wxCheckBox;
class wxHtmlWindow;
class wxStaticBitmap;
class wxStaticText;
class wxUICustomization;

// Our own style bits, above the toolkit's message-box bits.
#define wxMSGDLG_YES_TO_ALL 0x100000
#define wxMSGDLG_NO_TO_ALL 0x200000
#define wxMSGDLG_DISPLAY_NEXT_TIME 0x400000

class wxMessageDialogEx : public wxDialog
{
public:
    wxMessageDialogEx();
    wxMessageDialogEx(wxWindow* parent, const wxString& message, const wxString& caption = wxEmptyString,
                      int style = wxOK, const wxPoint& pos = wxDefaultPosition);

    bool Create(wxWindow* parent, const wxString& message, const wxString& caption = wxEmptyString,
                int style = wxOK, const wxPoint& pos = wxDefaultPosition);

    // Needs the pane, so only after Create with the pane switched on.
    void SetHtmlPage(const wxString& html);

    bool TransferDataToWindow() override;

    void SetDisplayNextTime(bool value) { m_displayNextTime = value; }
    bool GetDisplayNextTime() const { return m_displayNextTime; }
    void SetApplyToAll(bool value) { m_applyToAll = value; }
    bool GetApplyToAll() const { return m_applyToAll; }

    // Read when the controls are made: set these before Create.
    void SetShowApplyToAll(bool show) { m_showApplyToAll = show; }
    bool GetShowApplyToAll() const { return m_showApplyToAll; }
    void SetShowHtmlPane(bool show) { m_showHtmlPane = show; }
    bool GetShowHtmlPane() const { return m_showHtmlPane; }
    void SetHtmlPaneSize(const wxSize& size) { m_htmlPaneSize = size; }
    wxSize GetHtmlPaneSize() const { return m_htmlPaneSize; }

    void SetYesLabel(const wxString& label) { m_yesLabel = label; }
    const wxString& GetYesLabel() const { return m_yesLabel; }
    void SetNoLabel(const wxString& label) { m_noLabel = label; }
    const wxString& GetNoLabel() const { return m_noLabel; }
    void SetOKLabel(const wxString& label) { m_okLabel = label; }
    const wxString& GetOKLabel() const { return m_okLabel; }
    void SetCancelLabel(const wxString& label) { m_cancelLabel = label; }
    const wxString& GetCancelLabel() const { return m_cancelLabel; }
    void SetYesToAllLabel(const wxString& label) { m_yesToAllLabel = label; }
    const wxString& GetYesToAllLabel() const { return m_yesToAllLabel; }
    void SetNoToAllLabel(const wxString& label) { m_noToAllLabel = label; }
    const wxString& GetNoToAllLabel() const { return m_noToAllLabel; }
    void SetHelpLabel(const wxString& label) { m_helpLabel = label; }
    const wxString& GetHelpLabel() const { return m_helpLabel; }
    void SetMoreInfoLabel(const wxString& label) { m_moreInfoLabel = label; }
    const wxString& GetMoreInfoLabel() const { return m_moreInfoLabel; }
    void SetApplyToAllLabel(const wxString& label) { m_applyToAllLabel = label; }
    const wxString& GetApplyToAllLabel() const { return m_applyToAllLabel; }

    // -1: the first of OK, Yes, Yes to All becomes the default when shown.
    void SetDefaultButtonId(int id) { m_defaultButtonId = id; }
    int GetDefaultButtonId() const { return m_defaultButtonId; }
    void SetWrapWidth(int width) { m_wrapWidth = width; }
    int GetWrapWidth() const { return m_wrapWidth; }
    void SetHelpId(int id) { m_helpId = id; }
    int GetHelpId() const { return m_helpId; }

    // The application's help hook for every message dialog; not owned.
    static void SetUICustomization(wxUICustomization* customization);
    static wxUICustomization* GetUICustomization();

    wxStaticBitmap* GetIconControl() const { return m_iconControl; }
    wxStaticText* GetMessageControl() const { return m_messageControl; }
    wxHtmlWindow* GetHtmlPane() const { return m_htmlPane; }

private:
    void Init();
    void CreateControls();
    void MakeDefaultButton(int id);

    void OnEndingButton(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxStaticBitmap* m_iconControl;
    wxString m_message;
    int m_style;
    bool m_displayNextTime;
    wxStaticText* m_messageControl;
    wxCheckBox* m_applyToAllControl;
    bool m_applyToAll;
    bool m_showApplyToAll;
    wxHtmlWindow* m_htmlPane;
    bool m_showHtmlPane;
    wxSize m_htmlPaneSize;
    wxString m_yesLabel;
    wxString m_noLabel;
    wxString m_okLabel;
    wxString m_cancelLabel;
    wxString m_yesToAllLabel;
    wxString m_noToAllLabel;
    wxString m_helpLabel;
    wxString m_moreInfoLabel;
    wxString m_applyToAllLabel;
    int m_defaultButtonId;
    int m_wrapWidth;
    int m_helpId;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(wxMessageDialogEx);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxMessageDialogEx);
};

// Shows the dialog modally and answers wxOK, wxYES, wxNO, wxMSGDLG_YES_TO_ALL,
// wxMSGDLG_NO_TO_ALL, or wxCANCEL for anything else (Cancel, More Information,
// closing the window).
int wxMessageBoxEx(const wxString& message, const wxString& caption = wxEmptyString, int style = wxOK,
                   wxWindow* parent = nullptr);
