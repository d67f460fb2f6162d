#pragma once

// The question asked once before Epub books come into a project: what to do with each book's
// cover, its metadata and its place in the project tree. The answers are kept as five settings
// under "EpubImport/", which the Epub import reads when it runs; the dialog hands nothing else
// back.

#include <wx/dialog.h>

class wxStaticText;

class qbImportEpubOptionsDialog : public wxDialog
{
public:
    qbImportEpubOptionsDialog() = default;
    qbImportEpubOptionsDialog(const wxString& fileNames, wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxString& title = _("Epub Import Options"),
                              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(const wxString& fileNames, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& title = _("Epub Import Options"), const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    const wxString& GetFileNames() const { return m_fileNames; }

    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    // The five settings; the settings store seeds their defaults.
    static const char* const kImportCover;
    static const char* const kMakeCoverDefault;
    static const char* const kCopyToDefaultMetadata;
    static const char* const kNoteMetadata;
    static const char* const kCreateParentDocument;

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);

    wxString m_fileNames;
    wxStaticText* m_heading = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbImportEpubOptionsDialog);
    wxDECLARE_EVENT_TABLE();
};

// The file names (name and extension) of the chosen files that are Epub books, in order.
wxArrayString EpubFileNamesOf(const wxArrayString& paths);

// One question for all the Epub books among the paths, over the parent: true when there are none or
// the user went on; false when the dialog was cancelled.
bool AskEpubImportOptions(const wxArrayString& paths, wxWindow* parent);
