#include "documents/qbTextSectionScrapView.h"

#include "foundation/HelpTip.h"
#include "framework/tsProjectManager.h"
#include "project/qbModule.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionScrapContainerWindow, qbRichTextScrapContainerWindow);

void qbTextSectionScrapContainerWindow::OnUpdateSectionProperties(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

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

bool qbTextSectionScrapView::ShowProperties(wxWindow* parent)
{
    if (!tsProjectManager::Get())
        return false;
    qbModule::ShowUnavailable(_("The book section properties dialog"), parent);
    return true;
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbTextSectionScrapContainerWindow, qbRichTextScrapContainerWindow)
    EVT_UPDATE_UI(qbID_DOCUMENT_PROPERTIES, qbTextSectionScrapContainerWindow::OnUpdateSectionProperties)
wxEND_EVENT_TABLE()
    // clang-format on
