#pragma once

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/richtext/richtextbuffer.h>

#include <map>
#include <string>
#include <vector>

namespace quobe::test {

// Builds rich-text trees by hand, naming each object so that a walk can be written down as a list of
// names. Text runs are named by their text; other objects that were not built here (clones, objects the
// toolkit made) by their class.
// The index-th child of a composite object.
inline wxRichTextObject* ChildAt(wxRichTextObject* object, size_t index)
{
    return wxDynamicCast(object, wxRichTextCompositeObject)->GetChild(index);
}

class RichTextTree
{
public:
    wxRichTextParagraph* Paragraph(wxRichTextCompositeObject* parent, const std::string& name)
    {
        auto* paragraph = new wxRichTextParagraph(parent);
        parent->AppendChild(paragraph);
        return Named(paragraph, name);
    }
    // A text run named by its text.
    wxRichTextPlainText* Text(wxRichTextParagraph* parent, const std::string& text)
    {
        auto* run = new wxRichTextPlainText(wxString::FromUTF8(text), parent);
        parent->AppendChild(run);
        return Named(run, text);
    }
    wxRichTextImage* Image(wxRichTextParagraph* parent, const std::string& name)
    {
        auto* image = new wxRichTextImage(parent);
        parent->AppendChild(image);
        return Named(image, name);
    }
    wxRichTextBox* Box(wxRichTextParagraph* parent, const std::string& name)
    {
        auto* box = new wxRichTextBox(parent);
        parent->AppendChild(box);
        return Named(box, name);
    }
    wxRichTextField* Field(wxRichTextParagraph* parent, const std::string& name,
                           const wxString& fieldType = "quobe-test-unregistered")
    {
        auto* field = new wxRichTextField(fieldType, parent);
        parent->AppendChild(field);
        return Named(field, name);
    }
    // A table of rows x columns cells, the toolkit's own, emptied; cells are named name/row/column.
    wxRichTextTable* Table(wxRichTextParagraph* parent, const std::string& name, int rows, int columns)
    {
        auto* table = new wxRichTextTable(parent);
        parent->AppendChild(table);
        table->CreateTable(rows, columns);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                wxRichTextCell* cell = table->GetCell(row, column);
                cell->DeleteChildren();
                Named(cell, name + "/" + std::to_string(row) + "/" + std::to_string(column));
            }
        return Named(table, name);
    }

    template <typename T> T* Named(T* object, const std::string& name)
    {
        m_names[object] = name;
        return object;
    }

    std::string Name(wxRichTextObject* object) const
    {
        if (!object)
            return "(null)";
        if (auto* text = wxDynamicCast(object, wxRichTextPlainText))
            return text->GetText().utf8_string();
        if (auto it = m_names.find(object); it != m_names.end())
            return it->second;
        return wxString(object->GetClassInfo()->GetClassName()).utf8_string();
    }
    std::vector<std::string> Names(const std::vector<wxRichTextObject*>& objects) const
    {
        std::vector<std::string> names;
        for (wxRichTextObject* object : objects)
            names.push_back(Name(object));
        return names;
    }
    std::vector<std::string> ChildNames(wxRichTextCompositeObject* composite) const
    {
        std::vector<std::string> names;
        for (auto node = composite->GetChildren().GetFirst(); node; node = node->GetNext())
            names.push_back(Name(node->GetData()));
        return names;
    }

private:
    std::map<wxRichTextObject*, std::string> m_names;
};

// An enabled drop-caps setting (mode 0 drop capitals, 1 small capitals).
inline RichTextAttributeRecord DropCapsRecord(int mode, int lines, int characters, int words = 0)
{
    RichTextAttributeRecord record;
    record.m_flags = RichTextAttributeRecord::kDropCaps;
    record.m_dropCapsEnabled = true;
    record.m_dropCapsMode = mode;
    record.m_dropCapsLineCount = lines;
    record.m_dropCapsCharCount = characters;
    record.m_dropCapsWordCount = words;
    return record;
}

} // namespace quobe::test
