#pragma once

// The "Drawing" page of the drawing formatting dialog: a drawing's name, tag, box style and alternative
// text, its bitmap, and its SVG and MathML sources (typed in or taken from a project resource). The page
// works on its own copy of the drawing record; the dialog's owner copies it in before showing the
// dialog and out after OK.

#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "ui/wxCodeEditorCtrl.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextuicustomization.h>

class wxButton;
class wxChoice;
class wxComboBox;
class wxNotebook;
class wxRadioButton;
class wxRichTextCtrl;
class wxRichTextStyleSheet;
class wxStaticBitmap;
class wxStaticText;
class wxUICustomization;
class wxRichTextDrawingPropertiesPage;

// A source editor of the page, coloured as XML.
class wxDrawingCodeEditorCtrl : public wxCodeEditorCtrl
{
public:
    wxDrawingCodeEditorCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = 0);

    wxRichTextDrawingPropertiesPage* GetPage() const { return m_page; }
    void SetPage(wxRichTextDrawingPropertiesPage* page) { m_page = page; }

private:
    wxRichTextDrawingPropertiesPage* m_page = nullptr;

    wxDECLARE_CLASS(wxDrawingCodeEditorCtrl);
};

class wxRichTextDrawingPropertiesPage : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_NOTEBOOK = 10001,
        ID_BITMAP_PANEL = 10002,
        ID_BITMAP_VIEW = 10003,
        ID_BITMAP_IMPORT = 10004,
        ID_BITMAP_EXPORT = 10005,
        ID_BITMAP_COPY = 10006,
        ID_BITMAP_PASTE = 10007,
        ID_BITMAP_CLEAR = 10008,
        ID_BITMAP_EDIT = 10009,
        ID_BITMAP_CONFIGURE = 10010,
        ID_BITMAP_RESAMPLE = 10810,
        ID_SVG_PANEL = 10011,
        ID_SVG_USE_RESOURCE = 10012,
        ID_SVG_RESOURCE = 10013,
        ID_SVG_USE_XML = 10014,
        ID_SVG_EDITOR = 10015,
        ID_SVG_IMPORT = 10016,
        ID_SVG_EXPORT = 10017,
        ID_SVG_COPY = 10018,
        ID_SVG_PASTE = 10019,
        ID_SVG_CLEAR = 10020,
        ID_SVG_PREVIEW = 10021,
        ID_SVG_EDIT = 10022,
        ID_SVG_CONFIGURE = 10023,
        ID_SVG_METHOD = 10024,
        ID_SVG_MAKE_PNG = 10045,
        ID_MATHML_PANEL = 10025,
        ID_MATHML_USE_RESOURCE = 10026,
        ID_MATHML_RESOURCE = 10027,
        ID_MATHML_USE_XML = 10028,
        ID_MATHML_EDITOR = 10029,
        ID_MATHML_IMPORT = 10030,
        ID_MATHML_EXPORT = 10031,
        ID_MATHML_COPY = 10032,
        ID_MATHML_PASTE = 10033,
        ID_MATHML_CLEAR = 10034,
        ID_MATHML_PREVIEW = 10035,
        ID_MATHML_EDIT = 10036,
        ID_MATHML_CONFIGURE = 10037,
        ID_PROPERTIES_PANEL = 10038,
        ID_NAME = 10039,
        ID_TAG = 10040,
        ID_BOX_STYLE = 10041,
        ID_ALT = 10042,
        ID_PRESERVE_FORMAT = 10044
    };

    wxRichTextDrawingPropertiesPage() = default;
    wxRichTextDrawingPropertiesPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // "(none)", then the sheet's box styles in its order; the name is chosen (ignoring case), or added
    // last and chosen when the sheet lacks it; an empty name chooses "(none)".
    void UpdateBoxStyles(wxRichTextStyleSheet* styleSheet, const wxString& boxStyleName);
    // "PNG 20 x 10 (512 bytes)": type, size and byte count of the bitmap, each only when known.
    void UpdateBitmapLabel();
    // Detaches both source editors and destroys them; the dialog does this as its modal loop ends,
    // after the editors have been read.
    void ReleaseEditors();

    // The file operations behind the buttons, without their file dialogs; each answers whether it took.
    // A source file: its text into the editor (SVG stamps SVGTime). Refused with a message when
    // empty, unreadable or larger than a drawing's source can sensibly be.
    bool ImportSourceFile(bool isSVG, const wxString& path);
    // The editor's text, with an XML declaration in front when it lacks one.
    bool ExportSourceFile(bool isSVG, const wxString& path);
    // The file's bytes unchanged as the bitmap, when its header passes the picture limits and it
    // decodes.
    bool ImportBitmapFile(const wxString& path);
    // The bitmap's bytes unchanged when the path's type is the bitmap's, else re-encoded; GIF only
    // from GIF. A path without an extension gets that of the chosen filter (0 JPEG, 1 PNG, 2 GIF,
    // 3 TIFF).
    bool ExportBitmapFile(wxString path, int filterIndex);
    void ClearBitmap();
    bool CopySource(bool isSVG);
    bool PasteSource(bool isSVG);
    bool CopyBitmap();
    bool PasteBitmap();
    // Asks for a new size, format and quality and re-encodes the bitmap with them; false when
    // nothing changed. A failure says "Sorry, image resampling failed." and keeps the bitmap.
    bool ResampleBitmap();
    // The drawing's SVG turned into its PNG bitmap by the application's converter (the editor hook);
    // on success the Bitmap tab shows it. False when nothing was made.
    bool MakePNG();
    // With the project's "create bitmaps from SVG" option on, the bitmap is made again from the
    // SVG in the project's bitmap type and quality; true when it was.
    bool UpdateBitmapFromSVG();
    // The source of the tab shown in a browser, from the editor's text.
    bool PreviewSource(bool isSVG);
    // The tab's source, or the bitmap, in its outside editor (the application's editing services);
    // true when the edited file came back.
    bool EditSourceExternally(bool isSVG);
    bool EditBitmapExternally();
    // The editors of a file type ("SVG files", "MathML files", "Image files").
    bool ConfigureEditors(const wxString& fileType);

    wxRichTextDrawingInfo m_drawingInfo;
    wxArrayString m_resourceNames;
    // Not owned; supplies the style sheet for the box styles.
    wxRichTextCtrl* m_richTextCtrl = nullptr;
    bool m_readOnly = false;
    wxSize m_bitmapSize{0, 0};

    wxNotebook* GetNotebook() const { return m_notebook; }
    wxDrawingCodeEditorCtrl* GetSourceEditor(bool isSVG) const
    {
        return isSVG ? m_svgEditor : m_mathMLEditor;
    }
    wxComboBox* GetBoxStyleCtrl() const { return m_boxStyleCtrl; }
    wxStaticText* GetBitmapLabel() const { return m_bitmapLabel; }
    wxRadioButton* GetUseResourceCtrl(bool isSVG) const
    {
        return isSVG ? m_svgUseResource : m_mathMLUseResource;
    }
    wxChoice* GetResourceCtrl(bool isSVG) const { return isSVG ? m_svgResource : m_mathMLResource; }

    // One message for the writer; tests take it instead.
    virtual void ShowMessage(const wxString& message, const wxString& caption, int style);

    static void SetToolTipCustomization(wxUICustomization* customization)
    {
        sm_uiCustomization = customization;
    }
    static wxUICustomization* GetToolTipCustomization() { return sm_uiCustomization; }

    DECLARE_HELP_PROVISION()

private:
    void AddSourceTab(bool isSVG);
    void ShowBitmap();
    // The SVG source converted by the application's converter into the image block, in the type
    // and quality given (-1: PNG); false when nothing was made.
    bool ConvertSVGIntoBitmap(int imageType, int quality);
    bool HasBitmap() const;
    // The drawing's bitmap replaced by the image encoded as PNG.
    bool StoreImageAsPNG(const wxImage& image);
    bool SourceFromResource(bool isSVG) const;

    void OnBoxStyleSelected(wxCommandEvent& event);
    void OnImportSource(wxCommandEvent& event);
    void OnExportSource(wxCommandEvent& event);
    void OnCopySource(wxCommandEvent& event);
    void OnPasteSource(wxCommandEvent& event);
    void OnClearSource(wxCommandEvent& event);
    void OnImportBitmap(wxCommandEvent& event);
    void OnExportBitmap(wxCommandEvent& event);
    void OnCopyBitmap(wxCommandEvent& event);
    void OnPasteBitmap(wxCommandEvent& event);
    void OnClearBitmap(wxCommandEvent& event);
    void OnMakePNG(wxCommandEvent& event);
    void OnPreviewSource(wxCommandEvent& event);
    void OnEditExternally(wxCommandEvent& event);
    void OnConfigureEditors(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    bool m_updatingBoxStyles = false;
    wxNotebook* m_notebook = nullptr;
    wxComboBox* m_boxStyleCtrl = nullptr;
    wxStaticBitmap* m_bitmapView = nullptr;
    wxStaticText* m_bitmapLabel = nullptr;
    wxRadioButton* m_svgUseResource = nullptr;
    wxRadioButton* m_svgUseXML = nullptr;
    wxChoice* m_svgResource = nullptr;
    wxDrawingCodeEditorCtrl* m_svgEditor = nullptr;
    wxRadioButton* m_mathMLUseResource = nullptr;
    wxRadioButton* m_mathMLUseXML = nullptr;
    wxChoice* m_mathMLResource = nullptr;
    wxDrawingCodeEditorCtrl* m_mathMLEditor = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextDrawingPropertiesPage);
};
