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
    wxDECLARE_DYNAMIC_CLASS(qbTextSectionScrapContainerWindow);
};

class qbTextSectionScrapView : public qbRichTextScrapView
{
public:
    qbTextSectionScrapView();

protected:
    qbRichTextScrapContainerWindow* MakeContainerWindow(wxWindow* parent) override;

private:
    wxDECLARE_DYNAMIC_CLASS(qbTextSectionScrapView);
};
