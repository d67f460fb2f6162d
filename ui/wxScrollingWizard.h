#pragma once

// The wizard base of the application: a wizard that fits small screens. Pages
// added to its page-area sizer make it as large as its largest page (pages
// reached only through choices included, since page classes follow every
// possible page while the wizard measures); on a display too small for it,
// every page gets its own scrolled area before the first page is shown. The
// side bitmap can be rebuilt to the height of the page area.

#include "ui/wxScrollingDialog.h"

#include <wx/wizard.h>

#include <set>

class wxScrollingWizardSizer;

wxDECLARE_EVENT(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wxWizardEvent);
wxDECLARE_EVENT(wxEVT_SCROLLING_WIZARD_PAGE_SHOWN, wxWizardEvent);

class wxScrollingWizard : public wxWizard, public wxDialogHelper
{
public:
    wxScrollingWizard();
    ~wxScrollingWizard() override;

    // Subclasses set placement and colours between construction and Create.
    bool Create(wxWindow* parent, int id = wxID_ANY, const wxString& title = wxEmptyString,
                const wxBitmap& bitmap = wxNullBitmap, const wxPoint& pos = wxDefaultPosition,
                long style = wxDEFAULT_DIALOG_STYLE);

    // True only when the wizard ended with OK; false at once without a page.
    bool RunWizard(wxWizardPage* firstPage) override;
    wxWizardPage* GetCurrentPage() const override { return m_page; }
    // Both are ignored once the first page has been shown.
    void SetPageSize(const wxSize& size) override;
    void SetBorder(int border) override;
    wxSize GetPageSize() const override;
    // Grows the page size to every page from the first on; ignored once started.
    void FitToPage(const wxWizardPage* firstPage) override;
    // Every page added here counts towards the wizard's size.
    wxSizer* GetPageAreaSizer() const override;
    bool ShowPage(wxWizardPage* page, bool goingForward = true) override;
    void DoCreateControls() override;

    bool AdaptLayout() override;

    virtual void LayOutWizard();
    // Rebuilds the bitmap to the page area's height with the placement flags;
    // false when no placement is set.
    virtual bool FitSideBitmap(wxBitmap& bitmap);

    // Bits of wxWIZARD_VALIGN_*, wxWIZARD_HALIGN_* and wxWIZARD_TILE.
    void SetSideBitmapPlacement(int placement) { m_bitmapPlacement = placement; }
    int GetSideBitmapPlacement() const { return m_bitmapPlacement; }
    int GetSideBitmapMinWidth() const { return m_bitmapMinimumWidth; }
    void SetSideBitmapBackground(const wxColour& colour) { m_bitmapBackgroundColour = colour; }
    // While set, pages answer every page that could follow them, not only the
    // one the user's choices lead to.
    bool IsMeasuringPages() const { return m_measuring; }
    void SetMeasuringPages(bool measuring) { m_measuring = measuring; }

    wxButton* GetNextButton() const { return m_btnNext; }
    wxButton* GetBackButton() const { return m_btnPrev; }
    wxStaticBitmap* GetSideBitmapControl() const { return m_statbmp; }
    bool HasStarted() const { return m_started; }

protected:
    void OnBackOrNextButton(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnHelpButton(wxCommandEvent& event);
    void OnWizardEvent(wxWizardEvent& event);

    bool IsSmallScreen() const;

private:
    friend class wxScrollingWizardSizer;

    void EndWizard(int code);
    // Each page from the first on through its next pages, each once.
    template <typename F> void ForEachPageFrom(wxWizardPage* first, std::set<wxWizardPage*>& seen, F&& visit);

    wxScrollingWizardSizer* m_pageAreaSizer = nullptr;
    bool m_pageAreaInRow = false;
    bool m_measuring = false;
    // What the side bitmap was last built from, so a page's own bitmap is
    // rebuilt too and not shown as it is.
    wxBitmap m_sideBitmapSource;
    wxBitmap m_sideBitmapBuilt;

    wxDECLARE_DYNAMIC_CLASS(wxScrollingWizard);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxScrollingWizard);
};

// The page area: as large as the wizard's page size, showing the current page.
class wxScrollingWizardSizer : public wxSizer
{
public:
    explicit wxScrollingWizardSizer(wxScrollingWizard* owner) : m_owner(owner) {}

    wxSizerItem* Insert(size_t index, wxSizerItem* item) override;
    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;

    void HidePages();
    // The largest minimum size of the items and of every page that can follow
    // them; kept once the wizard has started.
    wxSize GetLargestChildSize();

private:
    wxSize GetFollowingPagesSize(wxSizerItem* item);

    wxScrollingWizard* m_owner;
    wxSize m_largestChildSize = wxDefaultSize;
};
