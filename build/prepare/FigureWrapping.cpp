/*
 * Finds caption paragraphs by their style and encloses each, together with its picture, table or
 * media, in a figure element. FigureWrapper makes two passes, first for captions below their
 * content, then for captions above it. Both passes hand the paragraphs they found to Wrap, which
 * inserts marker paragraphs around them and, for EPUB 3, marks the caption itself. The elements
 * are start and end marker fields in the text, paired by a shared id, so nothing is moved into a
 * new container.
 */
#include "foundation/wxStringMatch.h"
#include "build/qbBookBuilder.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/tokenzr.h>

#include <vector>

namespace {

// Looks at the paragraph's direct children only. One and the same child must carry both the tag
// and the marker, so a start marker of another element does not count.
bool HasMarker(const wxRichTextParagraph* paragraph, const wxString& tag, const char* marker)
{
    if (!paragraph)
        return false;
    for (const wxRichTextObject* child : paragraph->GetChildren()) {
        const wxRichTextProperties& properties = child->GetProperties();
        if (properties.GetPropertyString("ActualTag") == tag && properties.GetPropertyString(marker) == "yes")
            return true;
    }
    return false;
}

bool HasStart(const wxRichTextParagraph* paragraph, const wxString& tag)
{
    return HasMarker(paragraph, tag, "StartTag");
}

bool HasEnd(const wxRichTextParagraph* paragraph, const wxString& tag)
{
    return HasMarker(paragraph, tag, "EndTag");
}

bool IsPicture(const wxRichTextObject* object)
{
    return wxDynamicCast(object, wxRichTextImage) || IsSpecialObject(object, "drawing-object");
}

bool IsFigureContent(const wxRichTextObject* object)
{
    if (wxDynamicCast(object, wxRichTextTable) || IsSpecialObject(object, "media-object"))
        return true;
    // A picture with the role "presentation" is decoration and needs no caption, so it does not
    // make a figure. Tables and media objects count whatever their role.
    return IsPicture(object) && object->GetProperties().GetPropertyString("Role") != "presentation";
}

int CountFigureContent(const wxRichTextParagraph* paragraph)
{
    int count = 0;
    for (const wxRichTextObject* child : paragraph->GetChildren())
        if (IsFigureContent(child))
            ++count;
    return count;
}

// True only if every child is figure content: a picture followed by a text run fails. An empty
// paragraph fails too, so blank lines end a run of pictures.
bool IsAllFigureContent(const wxRichTextParagraph* paragraph)
{
    for (const wxRichTextObject* child : paragraph->GetChildren())
        if (!IsFigureContent(child))
            return false;
    return paragraph->GetChildCount() > 0;
}

// The first table or picture of the paragraph; drawings count only when asked, as the two passes
// differ there.
wxRichTextObject* FirstVisual(wxRichTextParagraph* paragraph, bool withDrawings)
{
    for (wxRichTextObject* child : paragraph->GetChildren())
        if (wxDynamicCast(child, wxRichTextTable) || wxDynamicCast(child, wxRichTextImage) ||
            (withDrawings && IsSpecialObject(child, "drawing-object")))
            return child;
    return nullptr;
}

// A float mode must be both set and other than none. Null counts as not floating, which is what
// callers get when FirstVisual finds nothing.
bool Floats(const wxRichTextObject* object)
{
    if (!object)
        return false;
    const wxTextBoxAttr& box = const_cast<wxRichTextObject*>(object)->GetAttributes().GetTextBoxAttr();
    return box.HasFloatMode() && box.GetFloatMode() != wxTEXT_BOX_ATTR_FLOAT_NONE;
}

// Steps through the children of the paragraph's own container, so the search never leaves a cell
// or box. A neighbour that is not a paragraph gives null, just like the end of the container.
wxRichTextParagraph* Sibling(wxRichTextParagraph* paragraph, int step)
{
    auto* container = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
    if (!container)
        return nullptr;
    const int index = container->GetChildren().IndexOf(paragraph) + step;
    if (index < 0 || index >= static_cast<int>(container->GetChildCount()))
        return nullptr;
    return wxDynamicCast(container->GetChild(static_cast<size_t>(index)), wxRichTextParagraph);
}

// Serves one run over a buffer. It keeps references to the settings and to the element template,
// so both must outlive it.
class FigureWrapper
{
public:
    FigureWrapper(const qbAccessibilitySettings& settings, double epubVersion,
                  wxRichTextHTMLElementTemplate& elements)
        : m_settings(settings), m_epub3(epubVersion > 2), m_tag(epubVersion > 2 ? "figure" : "div"),
          m_elements(elements)
    {
    }

    // The order of the passes matters: the second collects the paragraphs afresh and so meets the
    // markers the first has put in. Returns the number of figures made.
    int Run(wxRichTextBuffer& buffer)
    {
        int figures = 0;
        if (!m_settings.m_captionStylesAfter.empty()) {
            wxRichTextParagraph* boundary = nullptr;
            for (wxRichTextParagraph* caption : Paragraphs(buffer))
                figures += CaptionAfter(caption, boundary);
        }
        if (!m_settings.m_captionStylesBefore.empty())
            for (wxRichTextParagraph* caption : Paragraphs(buffer))
                figures += CaptionBefore(caption);
        // Inserted markers shift the positions of what follows, so ranges and layout are brought
        // up to date once, after both passes. An unchanged buffer is left alone.
        if (figures > 0) {
            buffer.UpdateRanges();
            buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
        }
        return figures;
    }

private:
    static std::vector<wxRichTextParagraph*> Paragraphs(wxRichTextBuffer& buffer)
    {
        // The list is complete before anything is inserted, so the passes can add paragraphs
        // without disturbing a running walk, and never visit their own marker paragraphs within
        // the same pass.
        std::vector<wxRichTextParagraph*> paragraphs;
        wxRichTextObjectIterator walk;
        walk.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph())
            paragraphs.push_back(walk.GetParagraph());
        return paragraphs;
    }

    static bool Matches(const wxString& patterns, const wxRichTextParagraph* paragraph)
    {
        if (!paragraph)
            return false;
        return wxStringMatch(patterns.Lower(), "|")
            .Matches(paragraph->GetAttributes().GetParagraphStyleName().Lower());
    }

    // More than a test: for EPUB 3 it also sets the container's role to "group". A container whose
    // "Epub type" is "sidebar|figure" qualifies, as one of its parts is exactly "figure"; Wrap
    // then adds no second figure around the caption.
    bool ContainerIsFigure(wxRichTextParagraph* caption)
    {
        wxRichTextObject* container = caption->GetParent();
        if (!container)
            return false;
        const wxArrayString types =
            wxStringTokenize(container->GetProperties().GetPropertyString("Epub type"), "|", wxTOKEN_STRTOK);
        if (types.Index("figure") == wxNOT_FOUND)
            return false;
        if (m_epub3)
            container->GetProperties().SetProperty("Role", wxString("group"));
        return true;
    }

    // Handles a caption that stands below its content. The content must be in the paragraph
    // directly before it; boundary carries a stopping point from one caption to the next, so
    // captions must come in document order.
    int CaptionAfter(wxRichTextParagraph* caption, wxRichTextParagraph*& boundary)
    {
        const wxString& patterns = m_settings.m_captionStylesAfter;
        if (!Matches(patterns, caption) || HasStart(caption, "figcaption"))
            return 0;
        for (wxRichTextParagraph* back = Sibling(caption, -1); back && back != boundary;
             back = Sibling(back, -1)) {
            // Walking back, the end of a figure or another caption closes off what lies before it,
            // and the search for content stops there. If a figure's start comes first, that figure
            // is still open around this caption, which is then already inside one.
            if (HasEnd(back, "figure") || Matches(patterns, back)) {
                boundary = back;
                break;
            }
            if (HasStart(back, "figure"))
                return 0;
        }
        const bool containerIsFigure = ContainerIsFigure(caption);
        wxRichTextParagraph* picture = Sibling(caption, -1);
        if (!picture || picture == boundary || CountFigureContent(picture) == 0)
            return 0;
        // Pictures may be stacked over several paragraphs. With text, image, image, caption,
        // picture is the second image and first moves up to the first image; the text paragraph
        // ends the run.
        wxRichTextParagraph* first = picture;
        for (wxRichTextParagraph* earlier = Sibling(first, -1);
             earlier && earlier != boundary && IsAllFigureContent(earlier); earlier = Sibling(earlier, -1))
            first = earlier;
        // A floating table or image is left unwrapped. Drawings are not considered in this pass,
        // so a floating drawing does not stop it.
        if (Floats(FirstVisual(picture, false)))
            return 0;
        wxRichTextParagraph* after = Sibling(caption, 1);
        Wrap(first, caption, picture, after, containerIsFigure);
        boundary = after;
        return 1;
    }

    // Handles a caption that stands above its content. Only the one paragraph right after it is
    // taken, with no search for further pictures.
    int CaptionBefore(wxRichTextParagraph* caption)
    {
        const wxString& patterns = m_settings.m_captionStylesBefore;
        if (!Matches(patterns, caption) || HasStart(caption, "figcaption"))
            return 0;
        wxRichTextParagraph* picture = Sibling(caption, 1);
        // A picture paragraph that opens a figure without closing it belongs to that figure
        // already. This also catches an EPUB 3 figure from the first pass, as its marker paragraph
        // is now the caption's neighbour; an EPUB 2 "div" marker fails the content count below
        // instead.
        if (picture && HasStart(picture, "figure") && !HasEnd(picture, "figure") &&
            !Matches(patterns, picture))
            return 0;
        const bool containerIsFigure = ContainerIsFigure(caption);
        if (!picture || CountFigureContent(picture) == 0 || Floats(FirstVisual(picture, true)))
            return 0;
        Wrap(caption, caption, picture, Sibling(picture, 1), containerIsFigure);
        return 1;
    }

    // The figure runs from first up to (not including) after.
    void Wrap(wxRichTextParagraph* first, wxRichTextParagraph* caption, wxRichTextParagraph* picture,
              wxRichTextParagraph* after, bool containerIsFigure)
    {
        // Each id is shared by the start and the end marker of one element, which is how the two
        // can be matched later.
        const wxString figureId = wxRichTextHTMLElementTemplate::MakeTagId();
        const wxString captionId = wxRichTextHTMLElementTemplate::MakeTagId();
        const wxString detailsId = wxRichTextHTMLElementTemplate::MakeTagId();
        const wxString summaryId = wxRichTextHTMLElementTemplate::MakeTagId();
        auto* container = wxDynamicCast(caption->GetParent(), wxRichTextCompositeObject);
        if (!containerIsFigure && container) {
            wxRichTextParagraph* start = ElementParagraph(*container, first, true, figureId);
            if (start) {
                // A paragraph made by ElementParagraph holds nothing but its marker, so child 0 is
                // the marker field. Properties of the element go on that field, while the
                // alignment goes on the paragraph around it.
                wxRichTextProperties& properties = start->GetChild(0)->GetProperties();
                if (m_epub3)
                    properties.SetProperty("Role", wxString("group"));
                if (m_settings.m_captionAvoidPageBreaks)
                    properties.SetProperty("Page break inside", wxString("avoid"));
                if (caption->GetAttributes().HasAlignment())
                    start->GetAttributes().SetAlignment(caption->GetAttributes().GetAlignment());
            }
        }
        // The figcaption element came with HTML5, so EPUB 2 gets only the surrounding "div" and
        // its caption stays plain.
        if (m_epub3)
            MarkCaption(caption, picture, captionId, detailsId, summaryId);
        // The end marker goes in front of the paragraph that follows the figure. The result reads:
        // start marker, content and caption in their old order, end marker, after. When after is
        // null the marker is appended to the container.
        if (!containerIsFigure && container)
            ElementParagraph(*container, after, false, figureId);
    }

    // Puts the markers around what the caption already contains. With details the children end up
    // as: figcaption start, details start, summary start, the caption's content, summary end, the
    // description, details end, figcaption end. So the caption becomes the visible summary of the
    // description.
    void MarkCaption(wxRichTextParagraph* caption, wxRichTextParagraph* picture, const wxString& captionId,
                     const wxString& detailsId, const wxString& summaryId)
    {
        wxRichTextField* open = m_elements.CreateElementField("figcaption", true, captionId);
        if (!open)
            return;
        // The caption's own properties travel with the marker, which keeps its own identity.
        const wxRichTextProperties& own = caption->GetProperties();
        for (size_t i = 0; i < own.GetCount(); ++i)
            if (!open->GetProperties().HasProperty(own[i].GetName()))
                open->GetProperties().SetProperty(own[i]);
        open->GetProperties().SetProperty("Style", caption->GetAttributes().GetParagraphStyleName());
        // Counts the markers put in at the front, so that each new one lands behind the last and
        // still before the caption's content.
        size_t at = 0;
        Insert(caption, at++, open);

        wxString details;
        // The description is used only if the paragraph holds a single piece of figure content;
        // with two it would be unclear which one the caption's details describe.
        if (m_settings.m_useDescriptionAsCaptionDetails && CountFigureContent(picture) == 1)
            if (wxRichTextObject* visual = FirstVisual(picture, true)) {
                wxRichTextProperties& properties = visual->GetProperties();
                // "Description" comes first and "Alt" only fills in for it. The property used is
                // emptied, so the same text does not appear twice: with no description and an
                // "Alt" of "Map", the details read "Map" and "Alt" becomes empty.
                for (const char* name : {"Description", "Alt"}) {
                    details = properties.GetPropertyString(name);
                    if (!details.empty()) {
                        properties.SetProperty(name, wxString());
                        break;
                    }
                }
            }
        if (!details.empty()) {
            Insert(caption, at++, m_elements.CreateElementField("details", true, detailsId));
            Insert(caption, at++, m_elements.CreateElementField("summary", true, summaryId));
            Insert(caption, caption->GetChildCount(),
                   m_elements.CreateElementField("summary", false, summaryId));
            Insert(caption, caption->GetChildCount(), new wxRichTextPlainText(details, caption));
            Insert(caption, caption->GetChildCount(),
                   m_elements.CreateElementField("details", false, detailsId));
        }
        Insert(caption, caption->GetChildCount(),
               m_elements.CreateElementField("figcaption", false, captionId));
    }

    static void Insert(wxRichTextParagraph* paragraph, size_t at, wxRichTextObject* object)
    {
        // A marker the template could not create is passed over, so callers need not test each
        // one. Otherwise the paragraph takes ownership of the object.
        if (!object)
            return;
        object->SetParent(paragraph);
        if (at < paragraph->GetChildCount())
            paragraph->InsertChild(object, paragraph->GetChild(at));
        else
            paragraph->AppendChild(object);
    }

    // A "Normal" paragraph holding only the start or end marker, before the paragraph (at the end
    // without one).
    wxRichTextParagraph* ElementParagraph(wxRichTextCompositeObject& container, wxRichTextParagraph* before,
                                          bool start, const wxString& tagId)
    {
        wxRichTextField* field = m_elements.CreateElementField(m_tag, start, tagId);
        // Checked before the paragraph is created, so a failure leaves neither an empty paragraph
        // in the text nor one without an owner.
        if (!field)
            return nullptr;
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName("Normal");
        auto* paragraph = new wxRichTextParagraph(nullptr, &attributes);
        field->SetParent(paragraph);
        paragraph->AppendChild(field);
        if (before)
            container.InsertChild(paragraph, before);
        else
            container.AppendChild(paragraph);
        return paragraph;
    }

    const qbAccessibilitySettings& m_settings;
    bool m_epub3;
    wxString m_tag;
    wxRichTextHTMLElementTemplate& m_elements;
};

} // namespace

// Returns the number of figures wrapped, which is 0 when the "element" template is not registered,
// since the markers cannot be made without it.
int qbBookBuilder::WrapCaptionedFigures(tsDocument*, const qbBuildConfiguration& configuration,
                                    wxRichTextBuffer& buffer)
{
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    auto* elements = templates
                         ? wxDynamicCast(templates->FindTemplate("element"), wxRichTextHTMLElementTemplate)
                         : nullptr;
    if (!elements)
        return 0;
    double version = configuration.GetDouble("Epub version");
    // Lower values count as EPUB 2: a version of 0 becomes 2, which gives "div" elements without
    // roles or figcaption.
    if (version < 2)
        version = 2;
    FigureWrapper wrapper(m_project.GetProjectData().m_accessibilitySettings, version, *elements);
    return wrapper.Run(buffer);
}
