#pragma once

// The OpenDocument text writer: the state that object templates read while they produce their fragments.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

// The automatic style of a section the writer generates (the index sections of contents and index
// fields): written as a one-column section unless told otherwise.
class wxRichTextSectionStyle : public wxObject
{
public:
    wxRichTextSectionStyle() = default;
    explicit wxRichTextSectionStyle(const wxString& name, int columns = 1)
        : m_name(name), m_columnCount(columns)
    {
    }
    wxRichTextSectionStyle(const wxRichTextSectionStyle& other) = default;
    wxRichTextSectionStyle& operator=(const wxRichTextSectionStyle& other) = default;

    bool operator==(const wxRichTextSectionStyle& other) const
    {
        return m_name == other.m_name && m_columnCount == other.m_columnCount &&
               m_columnGap == other.m_columnGap;
    }

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    int GetColumnCount() const { return m_columnCount; }
    void SetColumnCount(int count) { m_columnCount = count; }
    // Written as it stands, without a unit.
    int GetColumnGap() const { return m_columnGap; }
    void SetColumnGap(int gap) { m_columnGap = gap; }

private:
    wxString m_name;
    int m_columnCount = 1;
    int m_columnGap = 0;
};

// Reading: an OpenDocument text into the buffer through the import reader; false when refused.
bool LoadODTDocument(wxRichTextBuffer* buffer, wxInputStream& stream);

class wxRichTextODTHandler : public wxRichTextFileHandler
{
public:
    wxRichTextODTHandler(const wxString& name = "ODT", const wxString& extension = "odt", int type = 6);

    // The bookmark range the writer opened for the paragraph being written and has not yet closed; "" when
    // none is open.
    const wxString& GetOpenBookmarkName() const { return m_openBookmarkName; }
    void SetOpenBookmarkName(const wxString& name) { m_openBookmarkName = name; }

    // The buffer whose content is being written; its style sheet is the one fragments refer to. None
    // outside a content write.
    wxRichTextBuffer* GetBuffer() const { return m_buffer; }
    void SetBuffer(wxRichTextBuffer* buffer) { m_buffer = buffer; }
    wxRichTextStyleSheet* GetBufferStyleSheet() const
    {
        return m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    }

    // Notes of undecided kind are written as endnotes: the project being written asks for them.
    bool GetEndnotesMode() const { return m_endnotesMode; }
    void SetEndnotesMode(bool endnotes) { m_endnotesMode = endnotes; }
    // An empty "Standard" paragraph goes before a paragraph with a page break and after a generated
    // index, so that the word processor keeps them apart. On unless turned off.
    bool GetPageBreakParagraph() const { return m_pageBreakParagraph; }
    void SetPageBreakParagraph(bool on) { m_pageBreakParagraph = on; }

    // The automatic section styles generated during the write, in the order added.
    const std::vector<wxRichTextSectionStyle>& GetSectionStyles() const { return m_sectionStyles; }
    // Its index among them.
    int AddSectionStyle(const wxRichTextSectionStyle& style);
    // The prefix followed by the smallest number from 1 that no section style has as its name yet.
    wxString MakeSectionStyleName(const wxString& prefix) const;

    // A style name as OpenDocument refers to it: " " becomes "_20_", "(" "_28_" and ")" "_29_", and the
    // result is escaped for XML.
    static wxString EscapeStyleName(const wxString& name);

protected:
    // Whole documents are written by the book builders on top of this state.
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

private:
    wxString m_openBookmarkName;
    wxRichTextBuffer* m_buffer = nullptr;
    bool m_pageBreakParagraph = true;
    bool m_endnotesMode = false;
    std::vector<wxRichTextSectionStyle> m_sectionStyles;

    wxDECLARE_CLASS(wxRichTextODTHandler);
};
