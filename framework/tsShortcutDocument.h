#pragma once

// A document that keeps the location of an outside program, file or web address with an optional
// description, and launches it on request. Its view is a small form: the location with browse and
// launch buttons above the description.

#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsView.h"

#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

class tsShortcutPanel;
class tsViewContainerWindow;

// Ids shared by the form's controls and the view's commands.
enum
{
    tsID_SHORTCUT_LAUNCH = 14501,
    tsID_SHORTCUT_LOCATION = 14502,
    tsID_SHORTCUT_BROWSE = 14503,
    tsID_SHORTCUT_DESCRIPTION = 14504
};

class tsShortcutDocument : public tsDocument
{
public:
    explicit tsShortcutDocument(const wxString& title = wxString(), const wxString& text = wxString());

    // Asks for the file unless the program creates the document; false cancels the creation.
    bool OnNewDocument(wxWindow* parent, int flags, wxObject* data) override;
    // The records "location", "text" and "document-tags", then the end record.
    bool WriteContent(wxOutputStream& stream) override;
    // Records it does not know are passed over; false for a stream that cannot be read.
    bool ReadContent(wxInputStream& stream) override;
    bool UnloadContent() override;
    bool HasStoredContent() const override { return true; }
    tsDocument* Clone(tsProject* project) override;
    // The index in the location, else in the description, else -1. Flag 1 ignores letter case.
    int FindText(const wxString& text, int start, int flags) override;
    bool SupportsTags() const override { return true; }
    // A link to the location and the description; flag 4 leaves out the heading.
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    wxString GetArtFileName() const override;

    // Stamps the creation time, stores the path and marks the document modified and loaded.
    virtual bool SetLocation(const wxString& path);

    const wxString& GetLocation() const { return m_location; }
    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    // What the form's validators bind to.
    wxString* GetLocationField() { return &m_location; }
    wxString* GetTextField() { return &m_text; }

    // The folder of the project's file; empty without a project or file.
    wxString GetProjectFolder() const;
    // Relative to the project's folder when the path lies inside it, else as given.
    wxString MakeRelativeToProject(const wxString& path) const;

    // The file chooser (parent, message, folder, file, wildcard, style): the chosen path, or empty
    // when cancelled. Tests replace it; null restores the toolkit's dialog.
    using FileChooser = wxString (*)(wxWindow* parent, const wxString& message, const wxString& folder,
                                     const wxString& file, const wxString& wildcard, long style);
    static void SetFileChooser(FileChooser chooser);
    static wxString ChooseFile(wxWindow* parent, const wxString& message, const wxString& folder,
                               const wxString& file, const wxString& wildcard, long style);

private:
    wxString m_text;
    wxString m_location;

    wxDECLARE_DYNAMIC_CLASS(tsShortcutDocument);
};

class tsShortcutTemplate : public tsDocumentTemplate
{
public:
    // Always offered in the New Document dialog.
    tsShortcutTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass, const wxString& description,
                       const wxString& typeName, const wxString& defaultExtension);

private:
    wxDECLARE_CLASS(tsShortcutTemplate);
};

class tsShortcutView : public tsView
{
public:
    tsShortcutView();
    ~tsShortcutView() override;

    bool Activate() override;
    // The fields lose their validators once closed, so that none refers to the document.
    bool Close(int flags) override;
    bool TransferToDocument(tsDocument* document) override;
    bool UpdateFromDocument(tsDocument* document) override;
    bool CreateWindow(wxWindow* parent) override;
    bool DestroyWindow() override;
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
    void OnTitleChanged() override;

    tsShortcutDocument* GetShortcut() const;
    tsShortcutPanel* GetPanel() const { return m_panel; }
    tsViewContainerWindow* GetContainerWindow() const { return m_containerWindow; }

private:
    void OnLaunch(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);

    tsViewContainerWindow* m_containerWindow = nullptr;
    tsShortcutPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(tsShortcutView);
    wxDECLARE_EVENT_TABLE();
};

class tsShortcutTextCtrl : public wxTextCtrl
{
public:
    tsShortcutTextCtrl() = default;
    // Always rich text, whatever the style says.
    tsShortcutTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                       const wxSize& size, long style);

private:
    void OnChar(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(tsShortcutTextCtrl);
    wxDECLARE_EVENT_TABLE();
};

class tsShortcutDescriptionTextCtrl : public wxTextCtrl
{
public:
    tsShortcutDescriptionTextCtrl() = default;
    tsShortcutDescriptionTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                  const wxSize& size, long style);

private:
    void OnChar(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(tsShortcutDescriptionTextCtrl);
    wxDECLARE_EVENT_TABLE();
};

class tsShortcutPanel : public wxPanel
{
public:
    tsShortcutPanel() = default;
    tsShortcutPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxCLIP_CHILDREN);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxCLIP_CHILDREN);
    void CreateControls();

    // Puts the path into the location field and marks the document and the project modified.
    void SetLocationText(const wxString& path);
    // Opens the location field's text; nothing when it is empty.
    void Launch();
    // Asks for an application or document and puts it into the location field.
    void Browse();

    tsShortcutTextCtrl* GetLocationCtrl() const { return m_locationCtrl; }
    tsShortcutDescriptionTextCtrl* GetDescriptionCtrl() const { return m_descriptionCtrl; }
    tsShortcutView* GetView() const { return m_view; }
    void SetView(tsShortcutView* view) { m_view = view; }

private:
    void OnBrowse(wxCommandEvent& event);
    void OnLaunch(wxCommandEvent& event);
    void OnUpdateLaunch(wxUpdateUIEvent& event);

    tsShortcutTextCtrl* m_locationCtrl = nullptr;
    tsShortcutDescriptionTextCtrl* m_descriptionCtrl = nullptr;
    tsShortcutView* m_view = nullptr;

    wxDECLARE_DYNAMIC_CLASS(tsShortcutPanel);
    wxDECLARE_EVENT_TABLE();
};

// Files dropped on the form: the first one (a Windows shell link by its target) becomes the location.
class tsShortCutTarget : public wxFileDropTarget
{
public:
    explicit tsShortCutTarget(tsShortcutPanel* panel) : m_panel(panel) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    tsShortcutPanel* m_panel;
};
