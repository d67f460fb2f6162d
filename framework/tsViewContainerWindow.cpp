/*
 * Stacks an optional header strip above one content window inside a panel. The header is made on
 * first demand, and LayoutPanel places both windows when the header is made, shown or hidden and
 * when the panel is resized. SetContent only stores its pointer, so a caller that changes the
 * content has to lay the panel out afterwards.
 */
#include "framework/tsViewContainerWindow.h"

#include "framework/tsHeaderWindow.h"

#include <wx/textctrl.h>

#include <algorithm>

wxIMPLEMENT_CLASS(tsViewContainerWindow, wxPanel);

tsViewContainerWindow::tsViewContainerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, wxT("panel"))
{
}

tsViewContainerWindow::~tsViewContainerWindow()
{
    // Deleting a child window also removes it from its parent's list of children, so the base
    // destructor does not destroy it a second time.
    delete m_header;
}

void tsViewContainerWindow::CreateHeader(int flags)
{
    if (m_header)
        return;
    m_header = new tsHeaderWindow(this, tsID_VIEW_HEADER, wxDefaultPosition, wxSize(10, 10),
                                  wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE);
    m_header->SetShowAddButton((flags & 1) != 0);
    LayoutPanel();
}

void tsViewContainerWindow::SetHeaderTitle(const wxString& title)
{
    // The value 2 leaves bit 0 clear, so a header made here has no add button; an existing one
    // keeps its setting.
    CreateHeader(2);
    if (!m_header->IsShown()) {
        m_header->Show();
        LayoutPanel();
    }
    m_header->SetTitle(title);
    m_header->Refresh();
}

void tsViewContainerWindow::HideHeader()
{
    if (m_header && m_header->IsShown()) {
        m_header->Hide();
        LayoutPanel();
    }
}

bool tsViewContainerWindow::IsHeaderShown() const
{
    return m_header && m_header->IsShown();
}

void tsViewContainerWindow::LayoutPanel()
{
    const wxSize client = GetClientSize();
    int y = 0;
    int remaining = client.y;
    if (m_header && m_header->IsShown()) {
        const int height = m_header->GetHeaderHeight();
        m_header->SetSize(0, y, client.x, height);
        y += height;
        remaining -= height;
    }
    // A panel not laid out yet is smaller than its header; the toolkit refuses negative sizes.
    if (m_content && m_content->IsShown()) {
        // A bare text control gets a margin so that its text does not touch the panel's edges.
        if (wxDynamicCast(m_content, wxTextCtrl))
            m_content->SetSize(5, y + 5, std::max(0, client.x - 10), std::max(0, remaining - 10));
        else
            m_content->SetSize(0, y, client.x, std::max(0, remaining));
    }
}

void tsViewContainerWindow::OnSize(wxSizeEvent&)
{
    LayoutPanel();
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsViewContainerWindow, wxPanel)
    EVT_SIZE(tsViewContainerWindow::OnSize)
wxEND_EVENT_TABLE()
// clang-format on
