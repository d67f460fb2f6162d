#pragma once

// Book sections on screen: the text view with the section's own editor window.

#include "documents/qbRichTextScrapView.h"

class qbTextSectionScrapContainerWindow : public qbRichTextScrapContainerWindow
{
public:
    qbTextSectionScrapContainerWindow() = default;

    // The window's context help.
    static wxString GetHelpText();

private:
    // Book sections have properties of their own, unlike plain text documents.
    void OnUpdateSectionProperties(wxUpdateUIEvent& event);

    wxDECLARE_DYNAMIC_CLASS(qbTextSectionScrapContainerWindow);
    wxDECLARE_EVENT_TABLE();
};

class qbTextSectionScrapView : public qbRichTextScrapView
{
public:
    qbTextSectionScrapView();

    // The section's properties dialog does not exist yet: the user is told so rather than shown
    // nothing.
    bool ShowProperties(wxWindow* parent) override;

    // Moves the end of the section, from the paragraph after the caret's, into a new section after
    // it, asking for its title.
    bool SplitDocument();
    // Appends the next section to this one and deletes it, after asking.
    bool JoinDocument();

protected:
    qbRichTextScrapContainerWindow* MakeContainerWindow(wxWindow* parent) override;

private:
    bool IsEditorEditable() const;
    void OnSplitDocument(wxCommandEvent& event);
    void OnJoinDocument(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);

    wxDECLARE_DYNAMIC_CLASS(qbTextSectionScrapView);
    wxDECLARE_EVENT_TABLE();
};
