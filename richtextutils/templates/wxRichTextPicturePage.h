#pragma once

// The "Picture" page of the formatting dialog: a picture's name, box style, alternative text, SVG
// alternative and keep-format flag, its stored format and size, and changes to the image itself
// (export, import, paste, outside editing, resampling, and undo of these).
//
// With an editor control the page edits the dialog's picture in place, so that the text shows each
// change at once; the Picture Properties dialog keeps the last image on OK or puts back the first one
// on Cancel. Without a control (a stand-alone opener) the page edits a block of the opener's own.

#include "richtextutils/templates/wxRichTextImageInfo.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextuicustomization.h>

#include <vector>

class wxButton;
class wxComboBox;
class wxFlexGridSizer;
class wxRichTextCtrl;
class wxRichTextStyleSheet;
class wxStaticText;

class wxRichTextPicturePage : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_NAME = 10803,
        ID_BOX_STYLE = 10811,
        ID_ALT = 10801,
        ID_SVG = 10045,
        ID_FORMAT = 10804,
        ID_PRESERVE_FORMAT = 10805,
        ID_RESAMPLE = 10810,
        ID_EXPORT = 10806,
        ID_IMPORT = 10807,
        ID_PASTE = 10812,
        ID_EDIT = 10813,
        ID_UNDO = 10808
    };

    wxRichTextPicturePage() = default;
    wxRichTextPicturePage(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~wxRichTextPicturePage() override = default;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;

    // The dialog's object when it is a picture.
    wxRichTextImage* GetImage() const;
    // The stand-alone block, else the picture's.
    wxRichTextImageBlock* GetImageBlock() const;

    // "(none)", the sheet's box styles, and the picture's own style when the sheet lacks it.
    void LoadBoxStyles(wxRichTextStyleSheet* styleSheet, const wxString& boxStyleName);
    // Stand-alone openers have no box styles to offer.
    void HideBoxStyleControls();
    // "PNG" and "400 x 300 (2048 bytes)": the type, size and byte count as they are now.
    void UpdateImageDescription();
    static bool ClipboardHasImage();

    // The operations behind the buttons, without their file dialogs; each answers whether the image
    // changed (export: whether it was written).
    bool ExportImage(const wxString& path, int filterIndex);
    bool ImportImage(const wxString& path);
    bool PasteImage();
    bool EditImage();
    // From the size and type chosen in the resample dialog.
    bool ResampleImage(const wxSize& size, int imageType, int quality);
    bool UndoImageChange();

    // Whether the control lets the picture be changed; true without a control.
    bool IsEditable() const;

    wxStaticText* GetFormatText() const { return m_formatText; }
    wxStaticText* GetSizeText() const { return m_sizeText; }
    wxComboBox* GetBoxStyleCtrl() const { return m_boxStyleCtrl; }

    // One message for the writer; tests take it instead.
    virtual void ShowMessage(const wxString& message, int style);

    // Set by the opener.
    wxRichTextImageBlock* m_standAloneBlock = nullptr;
    wxRichTextCtrl* m_richTextCtrl = nullptr;
    wxRichTextImageInfo m_imageInfo;
    wxSize m_storedSize{0, 0};
    int m_storedType = wxBITMAP_TYPE_ANY;
    int m_storedByteCount = 0;
    // Read by the opener after OK: set by every change of the image and never cleared; changed is
    // cleared when Undo has gone back to the first image.
    bool m_modified = false;
    bool m_changed = false;
    // The image before each change; the first entry is the image the dialog opened with.
    std::vector<wxRichTextImageBlock> m_undoList;

    DECLARE_HELP_PROVISION()

private:
    // The change protocol: the image as it was goes on the undo list, the new one replaces it, and
    // the text shows it.
    void ReplaceImage(const wxRichTextImageBlock& block);
    void ShowImageInText();
    wxSize OriginalSize() const;
    bool HasImageData() const;

    void OnBoxStyleSelected(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnResample(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);

    wxFlexGridSizer* m_propertiesGrid = nullptr;
    wxStaticText* m_boxStyleLabel = nullptr;
    wxComboBox* m_boxStyleCtrl = nullptr;
    wxStaticText* m_formatText = nullptr;
    wxStaticText* m_sizeText = nullptr;
    bool m_updating = false;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextPicturePage);
};
