#pragma once

// The Tools page of the editor palette: a vertical ribbon holding the tools of the book sections'
// formatting bar, the font boxes and the style box. Every command and every update of a tool's state
// goes to the editor window of the view the palette is attached to. The ribbon is drawn flat in the
// system's button colour, with a variant for dark themes.

#include "richtextutils/wxRichTextFontComboBoxes.h"

#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/toolbar.h>

class qbEditorPalette;
class wxRichTextStyleComboCtrl;

class QuobeRibbonArtProvider : public wxRibbonAUIArtProvider
{
public:
    QuobeRibbonArtProvider() = default;
    ~QuobeRibbonArtProvider() override = default;

    wxRibbonArtProvider* Clone() const override;
    // Light tool groups under the icons, the theme's text colour for labels and borders.
    void SetDarkColours();
    // The tool groups' background, which no art setting reaches.
    wxColour GetToolGroupColour() const { return m_tool_background_colour; }

    // Gives the bar a new provider of this kind, coloured for the system's scheme.
    static void SetupRibbonArt(wxRibbonBar* bar);
};

class qbToolRibbonBar : public wxRibbonBar
{
public:
    enum
    {
        ID_FONT_NAME = 7005,
        ID_FONT_SIZE = 7006,
        ID_STYLE_BOX = 7009
    };

    qbToolRibbonBar() = default;
    qbToolRibbonBar(qbEditorPalette* palette, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxRIBBON_BAR_DEFAULT_STYLE);

    // The command goes to the attached view's editor window, the editor taking the focus first;
    // nothing without a view.
    bool SendCommand(int id, bool toggled);
    bool ForwardToEditorWindow(wxEvent& event);

    qbEditorPalette* GetPalette() const { return m_palette; }
    wxRichTextFontSizeComboBox* GetFontSizeBox() const { return m_fontSizeBox; }
    wxRichTextFontNameComboBox* GetFontNameBox() const { return m_fontNameBox; }
    wxRichTextStyleComboCtrl* GetStyleBox() const { return m_styleBox; }
    void SetBoxes(wxRichTextFontSizeComboBox* size, wxRichTextFontNameComboBox* name,
                  wxRichTextStyleComboCtrl* style)
    {
        m_fontSizeBox = size;
        m_fontNameBox = name;
        m_styleBox = style;
    }

protected:
    void OnToolClicked(wxRibbonToolBarEvent& event);
    void OnFontName(wxCommandEvent& event);
    void OnUpdateFontName(wxUpdateUIEvent& event);
    void OnFontSize(wxCommandEvent& event);
    void OnFontSizeEntered(wxCommandEvent& event);
    void OnFontSizeText(wxCommandEvent& event);
    void OnUpdateFontSize(wxUpdateUIEvent& event);
    void OnUpdateStyleBox(wxUpdateUIEvent& event);
    void OnForwardCommand(wxCommandEvent& event);
    void OnForwardUpdate(wxUpdateUIEvent& event);

private:
    qbEditorPalette* m_palette = nullptr;
    wxRichTextFontSizeComboBox* m_fontSizeBox = nullptr;
    wxRichTextFontNameComboBox* m_fontNameBox = nullptr;
    wxRichTextStyleComboCtrl* m_styleBox = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbToolRibbonBar);
    wxDECLARE_EVENT_TABLE();
};

// While the ribbon shows a minimised panel in a pop-up, the tool bar's parent is that pop-up: its
// commands are handed to the ribbon bar itself.
class qbRibbonToolBar : public wxRibbonToolBar
{
public:
    qbRibbonToolBar(qbToolRibbonBar* bar, wxWindow* parent, wxWindowID id = wxID_ANY);

protected:
    bool TryAfter(wxEvent& event) override;

private:
    qbToolRibbonBar* m_bar;
    wxWindow* m_creationParent;
};

class qbRichTextFontNameComboBox : public wxRichTextFontNameComboBox
{
public:
    qbRichTextFontNameComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                               const wxArrayString& choices = wxArrayString(), long style = 0);

protected:
    bool TryAfter(wxEvent& event) override;

private:
    wxWindow* m_creationParent;
};

class qbRichTextFontSizeComboBox : public wxRichTextFontSizeComboBox
{
public:
    qbRichTextFontSizeComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize, long style = 0);

protected:
    bool TryAfter(wxEvent& event) override;

private:
    wxWindow* m_creationParent;
};

// The ribbon of the Tools page; the tools come from the "Text Section" toolbar registry when there is
// one, the font and style boxes always.
qbToolRibbonBar* CreateToolsRibbon(qbEditorPalette* palette);

// The registry tools one panel admits, in registry order, with a separator (id 0) wherever a
// group of more than three tools ends before the next admitted tool, and after every eighth tool of a
// group: what the panel shows.
class wxToolBarCustomisationInfo;
std::vector<int> RibbonPanelTools(wxToolBarCustomisationInfo& registry, const std::vector<int>& admitted,
                                  const wxSize& bitmapSize);
