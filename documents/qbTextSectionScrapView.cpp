#include "documents/qbTextSectionScrapView.h"

#include "foundation/HelpTip.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionScrapContainerWindow, qbRichTextScrapContainerWindow);

wxString qbTextSectionScrapContainerWindow::GetHelpText()
{
    HelpTip tip(_("Book Section"));
    tip.m_text = _("Edit a section of your book here.");
    tip.AddTopic(1017);
    return tip.ToHtml();
}

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionScrapView, qbRichTextScrapView);

qbTextSectionScrapView::qbTextSectionScrapView() : qbRichTextScrapView(wxT("Section view")) {}

qbRichTextScrapContainerWindow* qbTextSectionScrapView::MakeContainerWindow(wxWindow* parent)
{
    auto* container = new qbTextSectionScrapContainerWindow;
    container->SetFormatBarName(wxT("Text Section"));
    container->Create(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
    container->SetHelpText(qbTextSectionScrapContainerWindow::GetHelpText());
    return container;
}
