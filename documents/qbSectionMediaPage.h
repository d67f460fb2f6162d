#pragma once

// The Media page of the book section properties: a ready-made media overlay of the project with
// its duration, or timing sets (an audio resource and labelled clips) from which the build makes
// the overlay. The timings reach the section's record only when they were changed here, so an
// untouched record keeps its stored bytes.

#include "project/wxSMILFile.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

class qbSectionProperties;
class wxChoice;
class wxSizer;
class wxComboBox;
class wxListCtrl;

// A page heading of the section properties: the title in bold with a line beside it.
void qbSectionPageHeading(wxWindow* page, wxSizer* sizer, const wxString& title);

class qbSectionMediaPage : public wxPanel
{
public:
    enum
    {
        ID_MEDIA_PAGE = 26950,
        ID_SMIL_RESOURCE = 26951,
        ID_DURATION = 26952,
        ID_TIMING_SETS = 26953,
        ID_ADD_SET = 26954,
        ID_EDIT_SET = 26955,
        ID_DELETE_SET = 26956,
        ID_REIMPORT = 26957,
        ID_TIMINGS = 26958,
        ID_ADD_TIMING = 26959,
        ID_EDIT_TIMING = 26960,
        ID_DELETE_TIMING = 26961
    };

    // The record is the dialog's working copy; it outlives the page.
    qbSectionMediaPage(wxWindow* parent, qbSectionProperties& properties);

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void SetResourceNames(const wxArrayString& names) { m_resourceNames = names; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxSMILFileBundle& GetTimings() { return m_timings; }
    wxChoice* GetTimingSetChoice() const { return m_setChoice; }
    wxListCtrl* GetTimingList() const { return m_timingList; }

    // "%01d:%02d:%06.03f": hours, minutes and seconds with three decimals.
    static wxString FormatClock(double seconds);

    void RefreshTimingSets();
    void SelectTimingSet(int index);
    void RefreshTimings(int index);
    int GetSelectedSet() const;
    long GetSelectedTiming() const;

    bool AddTimingSet();
    bool EditTimingSet();
    bool DeleteTimingSet();
    // The number of label files read again.
    int ReimportTimings();
    bool AddTiming();
    bool EditTiming();
    bool DeleteTiming();

private:
    void CreateControls();
    // The dialog over the page's window, on a copy of the set's header.
    bool ShowTimingSetDialog(wxSMILFile& set);
    int Ask(const wxString& message, long style);

    qbSectionProperties& m_properties;
    wxSMILFileBundle m_timings;
    bool m_timingsChanged = false;
    bool m_readOnly = false;
    wxArrayString m_resourceNames;
    wxComboBox* m_smilResource = nullptr;
    wxChoice* m_setChoice = nullptr;
    wxListCtrl* m_timingList = nullptr;
};
