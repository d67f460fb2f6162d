#pragma once

// Dialogs that adapt their layout to a small screen just before they are first
// shown: the body moves into a scrolled window, the main button row stays at
// the bottom outside it, and the dialog is sized to the display's work area.
//
// The toolkit has adaptation classes of its own with the plain adapter names;
// ours carry an "Ex" so that both can coexist. The toolkit's own adaptation is
// left switched off.

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>
#include <wx/module.h>
#include <wx/propdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

class wxButton;
class wxDialogLayoutAdapterEx;

// Adaptation state embedded in every adapting dialog.
class wxDialogHelper
{
public:
    explicit wxDialogHelper(wxDialog* window = nullptr) : m_window(window) {}
    virtual ~wxDialogHelper() = default;

    // False when no adapter is installed.
    virtual bool AdaptLayout();
    virtual bool CanAdaptLayout();
    // The book whose pages hold the dialog's content, if the dialog has one.
    virtual wxWindow* GetContentBook() const { return nullptr; }

    wxDialog* GetHelperWindow() const { return m_window; }
    void SetHelperWindow(wxDialog* window) { m_window = window; }

    bool HasMainButtonId(int id) const { return m_mainButtonIds.Index(id) != wxNOT_FOUND; }
    wxArrayInt& GetAdaptationMainButtonIds() { return m_mainButtonIds; }

    void SetAdaptationDone(bool done) { m_adaptationDone = done; }
    bool IsAdaptationDone() const { return m_adaptationDone; }

    // 0 never; 1 keep a standard button row; 2 also any horizontal box holding
    // a main button; 3 also gather loose main buttons into a new row.
    void SetAdaptationLevel(int level) { m_adaptationLevel = level; }
    int GetAdaptationLevel() const { return m_adaptationLevel; }
    // 0 follow the global switch; 1 always allowed; 2 never.
    void SetAdaptationMode(int mode) { m_adaptationMode = mode; }
    int GetAdaptationMode() const { return m_adaptationMode; }

    static wxDialogLayoutAdapterEx* GetAdapter();
    // Answers the previous adapter, which the caller then owns.
    static wxDialogLayoutAdapterEx* SetAdapter(wxDialogLayoutAdapterEx* adapter);
    static bool IsAdaptationEnabled();

private:
    wxDialog* m_window;
    bool m_adaptationDone = false;
    wxArrayInt m_mainButtonIds;
    int m_adaptationLevel = 3;
    int m_adaptationMode = 0;
};

class wxDialogLayoutAdapterEx : public wxObject
{
public:
    virtual bool CanAdaptLayout(wxDialogHelper* helper) = 0;
    virtual bool AdaptLayout(wxDialogHelper* helper) = 0;

private:
    wxDECLARE_ABSTRACT_CLASS(wxDialogLayoutAdapterEx);
};

class wxStandardDialogLayoutAdapterEx : public wxDialogLayoutAdapterEx
{
public:
    bool CanAdaptLayout(wxDialogHelper* helper) override;
    bool AdaptLayout(wxDialogHelper* helper) override;

    virtual wxScrolledWindow* CreateScrollingWindow(wxWindow* parent);
    // Detaches the row it finds from its sizer; border answers the borders
    // accumulated on the way down to it.
    virtual wxSizer* FindButtonRow(bool standardRowsOnly, wxDialogHelper* helper, wxSizer* sizer, int& border,
                                   int accumulatedBorder);
    virtual bool IsButtonRowSizer(wxDialogHelper* helper, wxBoxSizer* sizer);
    virtual bool IsMainButton(wxDialogHelper* helper, wxButton* button);
    virtual bool CollectLooseButtons(wxDialogHelper* helper, wxStdDialogButtonSizer* row, wxSizer* sizer,
                                     int& count);
    virtual void MoveControls(wxWindow* oldParent, wxWindow* newParent, wxSizer* buttonRow);
    virtual bool FitToDisplay(wxWindow* dialog, const wxWindowList& windows);
    virtual bool FitToDisplay(wxWindow* dialog, wxScrolledWindow* window);
    virtual int GetScrollDirections(wxWindow* dialog, wxSize& windowSize, wxSize& displaySize);

    static void DoMoveControls(wxWindow* oldParent, wxWindow* newParent, wxSizer* buttonRow);
    static bool DoFitToDisplay(wxWindow* dialog, const wxWindowList& windows);
    static int DoGetScrollDirections(wxWindow* dialog, wxSize& windowSize, wxSize& displaySize);

private:
    wxDECLARE_ABSTRACT_CLASS(wxStandardDialogLayoutAdapterEx);
};

// Installs the standard adapter when the toolkit starts and removes it at exit.
class wxDialogLayoutAdapterExModule : public wxModule
{
public:
    bool OnInit() override;
    void OnExit() override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxDialogLayoutAdapterExModule);
};

class wxScrollingDialog : public wxDialog, public wxDialogHelper
{
public:
    wxScrollingDialog() : wxDialogHelper(this) {}
    wxScrollingDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE)
        : wxDialogHelper(this)
    {
        Create(parent, id, title, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE);

    bool Show(bool show = true) override;
    int ShowModal() override;

private:
    wxDECLARE_CLASS(wxScrollingDialog);
    wxDECLARE_NO_COPY_CLASS(wxScrollingDialog);
};

class wxScrollingPropertySheetDialog : public wxPropertySheetDialog, public wxDialogHelper
{
public:
    wxScrollingPropertySheetDialog() : wxDialogHelper(this) {}
    wxScrollingPropertySheetDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE,
                                   const wxString& name = wxDialogNameStr)
        : wxDialogHelper(this)
    {
        Create(parent, id, title, pos, size, style, name);
    }

    wxWindow* GetContentBook() const override { return GetBookCtrl(); }

    // The standard row of our own layout, appended to the sheet's inner sizer
    // even when the flags ask for no button.
    void CreateButtons(int flags = wxOK | wxCANCEL) override;

    bool Show(bool show = true) override;
    int ShowModal() override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxScrollingPropertySheetDialog);
    wxDECLARE_NO_COPY_CLASS(wxScrollingPropertySheetDialog);
};
