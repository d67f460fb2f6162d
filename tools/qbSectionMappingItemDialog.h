#pragma once

// One style mapping: a heading style that opens a section (section, nav or div) or a character
// style that becomes a phrase tag, with the Epub 3 types the new tag and the heading get. The
// dialog edits its own copy of the mapping; the opener copies it in before showing the dialog and
// takes it back after OK. The style names offered come from the sheet set before Create.

#include "formats/wxRichTextHTMLStyleMappingItem.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxRichTextStyleSheet;
class wxSpinCtrl;
class wxUpdateUIEvent;

class qbSectionMappingItemDialog : public wxDialog
{
public:
    enum
    {
        ID_SECTION_MAPPING_DIALOG = 10000,
        ID_SECTION_KIND = 10001,
        ID_PHRASE_KIND = 10002,
        ID_STYLE_NAME = 10003,
        ID_TAG = 10004,
        ID_TAG_EPUB_TYPE = 10005,
        ID_HEADING_LEVEL = 10006,
        ID_HEADING_EPUB_TYPE = 10007,
        ID_INSERTION_POSITION = 10008
    };

    qbSectionMappingItemDialog() { Init(); }
    qbSectionMappingItemDialog(wxWindow* parent, wxWindowID id = ID_SECTION_MAPPING_DIALOG,
                               const wxString& caption = _("Style Mapping"), const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize,
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = ID_SECTION_MAPPING_DIALOG,
                const wxString& caption = _("Style Mapping"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    // Before Create: the style-name list is filled as the controls are made.
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    wxRichTextHTMLStyleMappingItem& GetMappingItem() { return m_item; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The style names and tags the kind chosen by the radio buttons offers.
    void UpdateLists();

    wxRadioButton* GetSectionButton() const { return m_sectionButton; }
    wxRadioButton* GetPhraseButton() const { return m_phraseButton; }
    wxComboBox* GetStyleNameCtrl() const { return m_styleNameCtrl; }
    wxChoice* GetTagCtrl() const { return m_tagCtrl; }
    wxComboBox* GetTagEpubTypeCtrl() const { return m_tagEpubTypeCtrl; }
    wxSpinCtrl* GetHeadingLevelCtrl() const { return m_headingLevelCtrl; }
    wxComboBox* GetHeadingEpubTypeCtrl() const { return m_headingEpubTypeCtrl; }
    wxChoice* GetInsertionPositionCtrl() const { return m_insertionPositionCtrl; }

    static bool ShowToolTips();
    wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

private:
    void OnSectionSelected(wxCommandEvent& event);
    void OnPhraseSelected(wxCommandEvent& event);
    void OnUpdateHeadingControls(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);
    // Refills the lists for a kind the user switched to, the tag falling back to the first offered.
    void KindChanged();

    wxRichTextHTMLStyleMappingItem m_item;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    bool m_transferring = false;
    wxRadioButton* m_sectionButton = nullptr;
    wxRadioButton* m_phraseButton = nullptr;
    wxComboBox* m_styleNameCtrl = nullptr;
    wxChoice* m_tagCtrl = nullptr;
    wxComboBox* m_tagEpubTypeCtrl = nullptr;
    wxSpinCtrl* m_headingLevelCtrl = nullptr;
    wxComboBox* m_headingEpubTypeCtrl = nullptr;
    wxChoice* m_insertionPositionCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbSectionMappingItemDialog);
    wxDECLARE_NO_COPY_CLASS(qbSectionMappingItemDialog);
};

// Edits the mapping in the dialog over the parent, with the style names of the sheet (may be
// none). On OK the mapping takes the dialog's values and true is returned; otherwise it is left as
// it was.
bool qbEditSectionMapping(wxWindow* parent, wxRichTextStyleSheet* sheet, wxRichTextHTMLStyleMappingItem& item);
