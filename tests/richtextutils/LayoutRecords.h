#pragma once

// A laid-out buffer written down one row per object, to compare two layouts of the same text.

#include <wx/richtext/richtextbuffer.h>

#include <string>
#include <vector>

namespace quobe::test {

// Every paragraph's place and size, every line's range, place, size and descent and every object's
// range, tables' cells and boxes included, one row each; with `measures`, also every paragraph's and
// box's least and greatest size, which the next layout of a table sizes its columns from.
inline void RecordLayout(wxRichTextCompositeObject* container, std::vector<std::string>& rows, bool measures = false)
{
    auto measured = [measures](const wxRichTextObject* object) {
        if (!measures)
            return wxString();
        return wxString::Format(" least %dx%d most %dx%d", object->GetMinSize().x, object->GetMinSize().y,
                                object->GetMaxSize().x, object->GetMaxSize().y);
    };
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* object = node->GetData();
        if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph)) {
            const wxRect rect(paragraph->GetPosition(), paragraph->GetCachedSize());
            rows.push_back((wxString::Format("paragraph %ld-%ld at %d,%d size %dx%d", paragraph->GetRange().GetStart(),
                                             paragraph->GetRange().GetEnd(), rect.x, rect.y, rect.width, rect.height) +
                            measured(paragraph))
                               .ToStdString());
            for (const wxRichTextLine* l : paragraph->GetLines()) {
                rows.push_back(wxString::Format("  line %ld-%ld at %d,%d size %dx%d descent %d",
                                                l->GetAbsoluteRange().GetStart(), l->GetAbsoluteRange().GetEnd(),
                                                l->GetPosition().x, l->GetPosition().y, l->GetSize().x,
                                                l->GetSize().y, l->GetDescent())
                                   .ToStdString());
            }
            RecordLayout(paragraph, rows, measures);
        } else if (!object->IsComposite()) {
            rows.push_back(wxString::Format("  %s %ld-%ld", object->GetClassInfo()->GetClassName(),
                                            object->GetRange().GetStart(), object->GetRange().GetEnd())
                               .ToStdString());
        } else if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject)) {
            rows.push_back((wxString::Format("%s at %d,%d size %dx%d", object->GetClassInfo()->GetClassName(),
                                             object->GetPosition().x, object->GetPosition().y,
                                             object->GetCachedSize().x, object->GetCachedSize().y) +
                            measured(object))
                               .ToStdString());
            RecordLayout(composite, rows, measures);
        }
    }
}

} // namespace quobe::test
