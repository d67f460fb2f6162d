// Copy and paste through the real clipboard in a book section's editor window: the copy offers
// HTML beside the program's own forms, and a pasted link to a bookmark that came along leads to
// the pasted bookmark.
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "support/GuiTestSupport.h"

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextxml.h>

#include <gtest/gtest.h>

namespace {

using quobe::test::WaitFor;

class ClipboardHTMLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
            wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        m_container = new qbRichTextScrapContainerWindow;
        ASSERT_TRUE(m_container->Create(m_frame));
        m_container->SetDocument(&m_section);
        m_ctrl = m_container->GetRichTextCtrl();
        ASSERT_NE(nullptr, m_ctrl);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        m_section.SetId(21);
    }
    void TearDown() override
    {
        m_container->SetDocument(nullptr);
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    qbTextSectionScrap m_section{"Second"};
    wxFrame* m_frame = nullptr;
    qbRichTextScrapContainerWindow* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

TEST_F(ClipboardHTMLTest, ACopyOffersHTMLAndAPastedLinkLeadsToThePastedBookmark)
{
    // A bookmarked word and a link to it, as copied from section 7.
    m_ctrl->WriteText("Mark");
    m_ctrl->SetStyle(0, 4, [] {
        wxRichTextAttr attr;
        attr.SetURL(";bookmark:mark");
        return attr;
    }());
    auto* paragraph = wxDynamicCast(m_ctrl->GetBuffer().GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    paragraph->GetChild(0)->GetProperties().SetProperty("Id", wxString("mark"));
    m_ctrl->MoveEnd();
    m_ctrl->WriteText(" see ");
    const long linkStart = m_ctrl->GetInsertionPoint();
    m_ctrl->WriteText("there");
    wxRichTextAttr link;
    link.SetURL("doc:7,mark");
    m_ctrl->SetStyle(linkStart, linkStart + 5, link);

    m_ctrl->SelectAll();
    m_ctrl->Copy();
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_HTML));
    wxHTMLDataObject html;
    EXPECT_TRUE(wxTheClipboard->GetData(html));
    wxTheClipboard->Close();
    EXPECT_TRUE(html.GetHTML().Contains("<!--StartFragment -->")) << html.GetHTML();
    EXPECT_TRUE(html.GetHTML().Contains("there")) << html.GetHTML();

    m_ctrl->MoveEnd();
    m_ctrl->Newline();
    const long pasteAt = m_ctrl->GetInsertionPoint();
    m_ctrl->Paste();
    // The pasted link, the first after the paste position (the typing style after it still carries
    // the original link).
    wxString pastedTarget;
    for (wxRichTextObject* child : m_ctrl->GetBuffer().GetChildren())
        for (wxRichTextObject* run : wxDynamicCast(child, wxRichTextParagraph)->GetChildren())
            if (run->GetRange().GetStart() >= pasteAt && run->GetAttributes().HasURL() &&
                wxRichTextLinkSpec(run->GetAttributes().GetURL()).GetTarget().StartsWith("doc:") &&
                pastedTarget.empty())
                pastedTarget = wxRichTextLinkSpec(run->GetAttributes().GetURL()).GetTarget();
    EXPECT_EQ("doc:21,mark", pastedTarget) << m_ctrl->GetValue();
}

// The advanced setting "Copy HTML" off: the clipboard has the program's own forms only.
class CopyHTMLOff : public qbProjectAppServices
{
public:
    bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
    {
        return name == "Copy HTML" ? false : defaultValue;
    }
};

TEST_F(ClipboardHTMLTest, WithCopyHTMLOffOnlyTheProgramsOwnFormsAreOffered)
{
    CopyHTMLOff settings;
    qbProjectAppServices::Install(&settings);
    m_ctrl->WriteText("Plain words");
    m_ctrl->SelectAll();
    m_ctrl->Copy();
    qbProjectAppServices::Install(nullptr);
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_HTML));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat("wxRichText")));
    wxTheClipboard->Close();
}

} // namespace
