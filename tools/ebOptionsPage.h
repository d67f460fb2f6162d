#pragma once

// The "Options" page of the project properties: how text files are imported, how HTML output turns
// absolute sizes into em units, the bullet font and symbols of OpenDocument output, which documents
// the spelling check leaves out, whether the project file is compressed, and the drawing object
// options. It edits the properties dialog's working copy;
// only the drawing options' "Update project" acts on the project at once.

#include <wx/dialog.h>
#include <wx/panel.h>

class wxTextCtrl;

class qbProject;
class wxButton;
class wxChoice;
class wxComboBox;
class wxImageFieldProperties;
class wxSymbolPickerDialog;

class ebOptionsPage : public wxPanel
{
public:
    enum
    {
        ID_IMPORT_ENCODING = 26800,
        ID_TAKE_TITLE = 26801,
        ID_MM_SCALE = 26802,
        ID_POINT_SCALE = 26803,
        ID_USE_CUSTOM_PPI = 26804,
        ID_CUSTOM_PPI = 26805,
        ID_HTML_EXTENSION = 26806,
        ID_BULLET_FONT = 26807,
        ID_BULLET_TYPE = 26808,
        ID_BULLET_SYMBOL = 26809,
        ID_COMPRESS = 26811,
        ID_DRAWING_OPTIONS = 26927,
        ID_RESOLVE_CLASHING_STYLES = 26929,
        ID_EXCLUDED_DOCUMENTS = 10020
    };

    ebOptionsPage() = default;
    ebOptionsPage(wxWindow* parent, wxWindowID id = 26799, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = 26799, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    int GetEncodingIndex() const { return m_encodingIndex; }

    // What the drawing options' dialog is shown with; tests answer it themselves.
    using DrawingOptionsRunner = int (*)(wxDialog& dialog);
    static void SetDrawingOptionsRunner(DrawingOptionsRunner runner);
    // What the bullet symbol picker is shown with; tests answer it themselves.
    using SymbolPickerRunner = int (*)(wxSymbolPickerDialog& dialog);
    static void SetSymbolPickerRunner(SymbolPickerRunner runner);

    // Shows the symbol of the bullet type at the index, in the bullet font when it is installed.
    void UpdateBulletButton(int index);

private:
    bool IsReadOnly() const;
    void OnBulletFontSelected(wxCommandEvent& event);
    void OnBulletTypeSelected(wxCommandEvent& event);
    void OnChooseBulletSymbol(wxCommandEvent& event);
    void OnDrawingObjectOptions(wxCommandEvent& event);
    void OnUpdateIfEditable(wxUpdateUIEvent& event);

    int m_encodingIndex = 0;
    wxChoice* m_encodingCtrl = nullptr;
    wxComboBox* m_bulletFontCtrl = nullptr;
    wxChoice* m_bulletTypeCtrl = nullptr;
    wxButton* m_bulletSymbolCtrl = nullptr;
    wxTextCtrl* m_excludedDocumentsCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ebOptionsPage);
};

// Brings every rich-text document under the project's Content folder up to date under the options:
// each is saved once while the project holds them (shown ones closed and opened again, loaded ones
// reloaded, the others loaded and unloaded again); afterwards the project has its own options back.
void UpdateProjectDrawingObjects(qbProject& project, const wxImageFieldProperties& options);
