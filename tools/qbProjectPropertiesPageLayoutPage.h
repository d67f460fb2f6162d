#pragma once

// The Page Layout page of the project properties: how OpenDocument output lays out its pages (one
// basic layout, each section's own page style, or page styles the build chooses, with numbering
// from a section and header and footer text), and the ways to the configurations' paper size, the
// page style management and the line numbering style. It edits the properties dialog's working
// copy of the project's settings, never the project.

#include <wx/panel.h>

class wxChoice;
class wxRadioButton;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbProjectPropertiesPageLayoutPage : public wxPanel
{
public:
    enum
    {
        ID_BASIC = 26897,
        ID_MANUAL = 26898,
        ID_AUTOMATIC = 26899,
        ID_NUMBER_AFTER_CONTENTS = 26900,
        ID_NUMBER_AT_SECTION = 26901,
        ID_SECTION = 26902,
        ID_SET_SECTION = 26903,
        ID_HEADER = 26904,
        ID_FOOTER = 26905,
        ID_GO_TO_CONFIGURATION = 26906,
        ID_MANAGE_PAGE_STYLES = 26908,
        ID_LINE_NUMBERING = 26928
    };

    qbProjectPropertiesPageLayoutPage() { Init(); }
    qbProjectPropertiesPageLayoutPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                      long style = wxTAB_TRAVERSAL);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // "[id] title" of the first numbered section, empty when there is none or it is gone.
    wxString GetFirstNumberedSectionDescription() const;
    long GetFirstNumberedSectionId() const { return m_sectionId; }

    // What the buttons do.
    void ChooseFirstNumberedSection();
    void GoToConfigurationSettings();
    void ManagePageStyles();
    void EditLineNumbering();

private:
    void OnUpdateLayoutChoice(wxUpdateUIEvent& event);
    void OnUpdateAutomaticOption(wxUpdateUIEvent& event);
    void OnUpdateSection(wxUpdateUIEvent& event);
    void OnUpdateLineNumbering(wxUpdateUIEvent& event);
    bool IsReadOnly() const;

    bool m_basic;
    bool m_manual;
    bool m_automatic;
    bool m_numberAfterContents;
    bool m_numberAtSection;
    long m_sectionId;
    int m_headerContent;
    int m_footerContent;
    bool m_unknownMode;
    bool m_layoutChosen;
    wxRadioButton* m_automaticCtrl;
    wxRadioButton* m_numberAtSectionCtrl;
    wxTextCtrl* m_sectionCtrl;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbProjectPropertiesPageLayoutPage);
};
