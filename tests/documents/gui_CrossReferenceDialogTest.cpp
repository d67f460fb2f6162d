// The cross-reference dialog over a targets of two sections: the rows it lists per type, what
// choosing a row stores, the value it previews, and the question for a heading it cannot find again.
#include "documents/fields/qbCrossReferenceDialog.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/tlProperties.h"
#include "documents/fields/qbCrossReferenceTargets.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextbuffer.h>

#include <initializer_list>
#include <utility>

namespace {

// Answers the heading question itself and counts the times it was asked.
class AnsweringDialog : public qbCrossReferenceDialog
{
public:
    bool ConfirmHeadingWithoutAnchor() override
    {
        ++m_asked;
        return m_answer;
    }
    bool m_answer = false;
    int m_asked = 0;
};

class CrossReferenceDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterFieldTemplates(m_registry);
        m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
        // Section 1: a heading and a bookmarked paragraph; section 2: a bookmarked heading, a heading
        // without an anchor and a caption.
        wxRichTextOutlineStyle outline;
        wxRichTextBuffer one;
        Paragraph(one, "Start", "Heading 1");
        Object(Paragraph(one, "Intro text"), "bookmark", {{"URL", "bookmark:intro"}});
        m_targets.ScanText(one, 1, &outline);
        wxRichTextBuffer two;
        Object(Paragraph(two, "Later", "Heading 1"), "bookmark", {{"URL", "bookmark:later"}});
        Paragraph(two, "Plain", "Heading 2");
        wxRichTextParagraph* caption = Paragraph(two, "Figure ");
        Object(caption, "sequence", {{"Field-Category", "Figure"}, {"Field-Name", "map"}, {"Field-Value", "4"}});
        caption->AppendChild(new wxRichTextPlainText(": The map", caption));
        two.UpdateRanges();
        m_targets.ScanText(two, 2, &outline);
        m_sequences.Append(wxRichTextSequenceDefinition("Figure"));
        m_sequences.Append(wxRichTextSequenceDefinition("Table"));
    }
    void TearDown() override { wxRichTextSpecialObjectTemplates::SetCurrent(m_previous); }

    static wxRichTextParagraph* Paragraph(wxRichTextBuffer& buffer, const wxString& text,
                                          const wxString& style = "Body")
    {
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(style);
        auto* paragraph = new wxRichTextParagraph(text, &buffer, &attributes);
        buffer.AppendChild(paragraph);
        buffer.UpdateRanges();
        return paragraph;
    }
    static void Object(wxRichTextParagraph* paragraph, const wxString& kind,
                       std::initializer_list<std::pair<const char*, const char*>> values)
    {
        auto* field = new wxRichTextField(kind, paragraph);
        field->GetProperties().SetProperty("object-name", kind);
        for (const auto& [name, value] : values)
            field->GetProperties().SetProperty(name, wxString(value));
        paragraph->AppendChild(field);
    }

    // The dialog as the field template opens it, filled and ready.
    void Open(AnsweringDialog& dialog, const tlProperties& properties, bool withSequences = true)
    {
        dialog.SetTargets(&m_targets);
        if (withSequences)
            dialog.SetSequenceDefinitions(&m_sequences);
        dialog.SetCurrentDocumentId(1);
        dialog.LoadFromProperties(properties);
        ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "Cross-reference"));
        dialog.TransferDataToWindow();
    }

    static tlProperties Fresh()
    {
        tlProperties properties;
        properties.SetString("Field-Format", "Text");
        properties.SetString("Field-Type", "Bookmark");
        properties.SetString("Field-Link", wxString());
        properties.SetString("Field-Value", wxString());
        properties.SetBool("Field-Hyperlink", true);
        return properties;
    }

    static void Choose(wxListBox* list, int row, int id)
    {
        list->SetSelection(row);
        wxCommandEvent event(wxEVT_LISTBOX, id);
        event.SetInt(row);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }
    static void ChooseType(qbCrossReferenceDialog& dialog, int row)
    {
        Choose(dialog.GetTypeList(), row, dialog.GetTypeList()->GetId());
    }
    static void ChooseItem(qbCrossReferenceDialog& dialog, int row)
    {
        dialog.GetItemList()->SetSelection(row);
        wxCommandEvent event(wxEVT_LISTBOX, dialog.GetItemList()->GetId());
        event.SetInt(row);
        event.SetEventObject(dialog.GetItemList());
        dialog.GetItemList()->GetEventHandler()->ProcessEvent(event);
    }
    static void ChooseFormat(qbCrossReferenceDialog& dialog, const wxString& format)
    {
        const int row = qbCrossReferenceDialog::GetFormatNames().Index(format);
        ASSERT_NE(wxNOT_FOUND, row) << format;
        Choose(dialog.GetFormatList(), row, dialog.GetFormatList()->GetId());
    }

    static std::vector<std::string> TypeRows(qbCrossReferenceDialog& dialog)
    {
        std::vector<std::string> rows;
        for (unsigned i = 0; i < dialog.GetTypeList()->GetCount(); ++i)
            rows.push_back(dialog.GetTypeList()->GetString(i).ToStdString());
        return rows;
    }

    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextSpecialObjectTemplates* m_previous = nullptr;
    qbCrossReferenceTargets m_targets;
    wxRichTextSequenceDefinitionList m_sequences;
};

} // namespace

TEST_F(CrossReferenceDialogTest, TheTypesAreTheFixedThreeThenEveryCategoryAndARemovedOneStillShows)
{
    {
        AnsweringDialog dialog;
        Open(dialog, Fresh(), false);
        EXPECT_EQ((std::vector<std::string>{"Reference", "Bookmark", "Heading"}), TypeRows(dialog));
        EXPECT_EQ(1, dialog.GetTypeList()->GetSelection()) << "the stored type is chosen";
    }
    {
        AnsweringDialog dialog;
        Open(dialog, Fresh());
        EXPECT_EQ((std::vector<std::string>{"Reference", "Bookmark", "Heading", "Figure", "Table"}),
                  TypeRows(dialog));
    }
    // A field made when the book had a "Plate" category: its target still says so.
    qbCrossReferenceTarget plate;
    plate.m_kind = qbCrossReferenceTarget::SequenceField;
    plate.m_name = "old";
    plate.m_category = "Plate";
    plate.m_documentId = 2;
    m_targets.GetItems().push_back(plate);
    tlProperties properties = Fresh();
    properties.SetString("Field-Type", "Sequence");
    properties.SetString("Field-Link", "2,old");
    AnsweringDialog dialog;
    Open(dialog, properties);
    EXPECT_EQ("Plate", dialog.GetCategory());
    EXPECT_EQ((std::vector<std::string>{"Reference", "Bookmark", "Heading", "Figure", "Table", "Plate"}),
              TypeRows(dialog));
    EXPECT_EQ(5, dialog.GetTypeList()->GetSelection());
    EXPECT_EQ(1u, dialog.GetItemList()->GetRowCount());
    EXPECT_TRUE(dialog.GetDescriptionHtml().Contains("There is one item of this type in your book."));
}

TEST_F(CrossReferenceDialogTest, ChoosingATargetStoresItsLinkAndPreviewsTheValue)
{
    AnsweringDialog dialog;
    Open(dialog, Fresh());
    // Bookmarks of both sections, the first row chosen for a new field.
    ASSERT_EQ(2u, dialog.GetItemList()->GetRowCount());
    EXPECT_TRUE(dialog.GetItemList()->GetRow(0).Contains("intro"));
    EXPECT_TRUE(dialog.GetItemList()->GetRow(0).Contains("topmargin=5"));
    EXPECT_TRUE(dialog.GetItemList()->GetRow(1).Contains("topmargin=0"));
    EXPECT_EQ("Intro text", dialog.GetValue());
    EXPECT_TRUE(dialog.GetDescriptionHtml().Contains("There are 2 items of this type in your book."));
    EXPECT_TRUE(dialog.GetDescriptionHtml().Contains("<B>Bookmark:</B> Inserts a cross-reference to bookmarked text."));

    ChooseItem(dialog, 1);
    EXPECT_EQ("2,later", dialog.GetLink());
    EXPECT_EQ("Later", dialog.GetValue());

    // Headings: the stored target is the bookmarked heading, found again among them.
    ChooseType(dialog, 2);
    ASSERT_EQ(3u, dialog.GetItemList()->GetRowCount());
    EXPECT_EQ(1, dialog.GetItemList()->GetSelection());
    EXPECT_EQ("2,later", dialog.GetLink());
    EXPECT_TRUE(dialog.GetDescriptionHtml().Contains("No automatic heading numbering will be shown."));

    // Captions show name and text; the value follows the format.
    ChooseType(dialog, 3);
    ASSERT_EQ(1u, dialog.GetItemList()->GetRowCount());
    EXPECT_TRUE(dialog.GetItemList()->GetRow(0).Contains("map: Figure"));
    EXPECT_EQ("2,map", dialog.GetLink());
    EXPECT_EQ("Sequence", dialog.GetReferenceType());
    EXPECT_EQ("Figure", dialog.GetCategory());
    ChooseFormat(dialog, "Category and number");
    EXPECT_EQ("Figure 4", dialog.GetValue());
    ChooseFormat(dialog, "Caption text");
    EXPECT_EQ("The map", dialog.GetValue());

    // No marks in this book: nothing chosen, nothing shown, the link as it was.
    ChooseType(dialog, 0);
    EXPECT_EQ(0u, dialog.GetItemList()->GetRowCount());
    EXPECT_EQ(-1, dialog.GetSelectedItem());
    EXPECT_EQ(wxString(), dialog.GetValue());
    EXPECT_TRUE(dialog.GetDescriptionHtml().Contains("There are no items of this type in your book."));

    // Only the field's own five values are written back; the category is read from the target.
    ChooseType(dialog, 1);
    ChooseItem(dialog, 1);
    ChooseFormat(dialog, "Text");
    tlProperties saved;
    dialog.SaveToProperties(saved);
    EXPECT_EQ(5u, saved.GetCount());
    EXPECT_EQ("Bookmark", saved.GetString("Field-Type"));
    EXPECT_EQ("Text", saved.GetString("Field-Format"));
    EXPECT_EQ("2,later", saved.GetString("Field-Link"));
    EXPECT_EQ("Later", saved.GetString("Field-Value"));
    EXPECT_TRUE(saved.GetBool("Field-Hyperlink"));

    // Opened again on what it saved, it shows the same choice.
    AnsweringDialog again;
    Open(again, saved);
    EXPECT_EQ(1, again.GetTypeList()->GetSelection());
    EXPECT_EQ(1, again.GetItemList()->GetSelection());
    EXPECT_EQ("Later", again.GetValue());
}

TEST_F(CrossReferenceDialogTest, AHeadingWithoutAnAnchorIsInsertedOnlyWhenTheWriterAgrees)
{
    for (bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        AnsweringDialog dialog;
        dialog.m_answer = agree;
        Open(dialog, Fresh());
        ChooseType(dialog, 2);
        ChooseItem(dialog, 2);
        EXPECT_EQ("2", dialog.GetLink()) << "a heading without an anchor is reached by its section only";
        // Shown without a modal loop, the dialog closes by hiding.
        dialog.Show();
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(ok);
        EXPECT_EQ(1, dialog.m_asked);
        EXPECT_EQ(!agree, dialog.IsShown());
        EXPECT_EQ("Heading", dialog.GetReferenceType()) << "the choices stay";
    }
    // A heading that carries a bookmark asks nothing.
    AnsweringDialog dialog;
    Open(dialog, Fresh());
    ChooseType(dialog, 2);
    ChooseItem(dialog, 1);
    dialog.Show();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.ProcessWindowEvent(ok);
    EXPECT_EQ(0, dialog.m_asked);
    EXPECT_FALSE(dialog.IsShown());
}

// In the e-book the field's value links to the place the build resolved; a link still naming a
// project document, or a field that is not to link, gives the value alone.
TEST_F(CrossReferenceDialogTest, TheFieldWritesALinkOnlyToAResolvedTarget)
{
    wxRichTextSpecialObjectTemplate* crossRef = m_registry.FindTemplate("cross-ref");
    ASSERT_NE(nullptr, crossRef);
    const struct
    {
        const char* link;
        const char* hyperlink;
        const char* html;
        const char* format;
        const char* value;
    } cases[] = {
        {"two.xhtml#later", "1", "<a href=\"two.xhtml#later\">Later &amp; on</a>", "text", "Later & on"},
        {"#later", "1", "<a href=\"#later\">Later &amp; on</a>", "text", "Later & on"},
        {"two.xhtml#later", "0", "Later &amp; on", "text", "Later & on"},
        {"2,later", "1", "Later &amp; on", "text", "Later & on"},
        {"doc:2,later", "1", "Later &amp; on", "text", "Later & on"},
        {"", "1", "Later &amp; on", "text", "Later & on"},
        // A page format without a value reads "here".
        {"two.xhtml#later", "1", "<a href=\"two.xhtml#later\">here</a>", "page", ""},
        // The word processor's own format leaves nothing in an e-book, whatever the value.
        {"two.xhtml#later", "1", "", "As page style", ""},
        {"two.xhtml#later", "1", "", "as page style", "Later & on"},
    };
    for (const auto& c : cases) {
        wxRichTextSpecialObject special;
        special.SetTemplateName("cross-ref");
        special.SetProperty("Field-Format", c.format);
        special.SetProperty("Field-Value", c.value);
        special.SetProperty("Field-Link", c.link);
        special.SetProperty("Field-Hyperlink", c.hyperlink);
        EXPECT_EQ(c.html, crossRef->GetHTMLStart(special, nullptr, 0, nullptr, nullptr))
            << c.link << c.hyperlink << c.format;
    }
}
