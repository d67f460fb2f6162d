/*
 * Turns short text specs into wxRichTextField objects that carry an element's properties, strings
 * them into paragraphs, and renders a container back to text, so a test can state its input and
 * its expected result in a similar notation. AddPieces hands each element piece to
 * MakeElementObject, and ShowElements later reads the ActualTag stored there. ElementRegistries
 * stands apart from the buffers: its constructor fills one tag registry and one property registry,
 * and a test can add further properties afterwards.
 */
#pragma once

// Buffers holding HTML element objects, built piece by piece, and the registries the element code reads.

#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"

#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <string>
#include <vector>

namespace quobe::test {

// An element object: "<tag" start, "</tag" end, "tag" neither, with an optional tag id after "#":
// "<span#A1".
inline wxRichTextField* MakeElementObject(const wxString& spec)
{
    // The id is cut off first, so the marker is looked for only in the part before the "#".
    // "<span#A1" gives the id "A1" and leaves "<span", which then becomes the tag "span" with
    // StartTag. Only the first "#" splits, so an id may contain another one.
    wxString tag = spec;
    wxString tagId;
    if (tag.Contains("#")) {
        tagId = tag.AfterFirst('#');
        tag = tag.BeforeFirst('#');
    }
    wxString marker;
    // "</" has to be tried before "<", because an end spec begins with both. StartsWith writes the
    // rest back into tag only on a match: "</div" leaves "div", while a plain "div" passes both
    // tests unchanged and keeps the marker empty.
    if (tag.StartsWith("</", &tag))
        marker = "EndTag";
    else if (tag.StartsWith("<", &tag))
        marker = "StartTag";
    // The caller owns the new field until it is appended to a parent object, which then takes it
    // over.
    auto* field = new wxRichTextField("element");
    wxRichTextProperties& properties = field->GetProperties();
    properties.SetProperty("object-name", wxString("element"));
    properties.SetProperty("FieldType", wxString("element"));
    properties.SetProperty("Tag", tag);
    properties.SetProperty("ActualTag", tag);
    properties.SetProperty("FieldObjectNameOverride", tag);
    // An object with neither marker gets no marker property at all, rather than one with an empty
    // value. The same goes for TagId below.
    if (!marker.empty())
        properties.SetProperty(marker, wxString("yes"));
    if (!tagId.empty())
        properties.SetProperty("TagId", tagId);
    return field;
}

// Appends a paragraph of the pieces to the container: a piece starting with "<" or "=" is an element
// object ("=tag" has neither marker), anything else text.
inline wxRichTextParagraph* AddPieces(wxRichTextParagraphLayoutBox& container,
                                      const std::vector<std::string>& pieces)
{
    auto* paragraph = new wxRichTextParagraph(&container);
    for (const std::string& piece : pieces) {
        // "<" stays on the piece because MakeElementObject reads it, while "=" is only a signal to
        // this function and is cut off: "=b#7" arrives there as "b#7". An empty piece falls
        // through to the last branch and becomes an empty text run.
        if (!piece.empty() && piece[0] == '<')
            paragraph->AppendChild(MakeElementObject(piece));
        else if (!piece.empty() && piece[0] == '=')
            paragraph->AppendChild(MakeElementObject(piece.substr(1)));
        else
            paragraph->AppendChild(new wxRichTextPlainText(piece, paragraph));
    }
    container.AppendChild(paragraph);
    // Appending does not compute positions, so the ranges are refreshed here before code that
    // works with ranges sees the paragraph.
    container.UpdateRanges();
    return paragraph;
}

// Gives null for a null or childless kind of object and for an index past the end, so a test can
// check the result instead of the layout first.
inline wxRichTextObject* ChildOf(wxRichTextObject* paragraph, size_t index)
{
    auto* composite = wxDynamicCast(paragraph, wxRichTextCompositeObject);
    return composite && index < composite->GetChildCount() ? composite->GetChild(index) : nullptr;
}

// The text of a container with each element object shown as "[tag]" or "[/tag]".
inline wxString ShowElements(wxRichTextParagraphLayoutBox& container)
{
    wxString shown;
    for (size_t p = 0; p < container.GetChildCount(); ++p) {
        if (p > 0)
            shown += "|";
        // A child that is not a paragraph gives null here, which the loop condition tests; it adds
        // nothing but its "|".
        auto* paragraph = wxDynamicCast(container.GetChild(p), wxRichTextParagraph);
        for (size_t i = 0; paragraph && i < paragraph->GetChildCount(); ++i) {
            wxRichTextObject* child = paragraph->GetChild(i);
            // Whatever is not text is shown as a tag, and an object with neither marker looks like
            // a start. The pieces "a", "<b", "c", "</b" come back as "a[b]c[/b]".
            if (auto* text = wxDynamicCast(child, wxRichTextPlainText))
                shown += text->GetText();
            else if (IsElementEnd(child))
                shown += "[/" + child->GetProperties().GetPropertyString("ActualTag") + "]";
            else
                shown += "[" + child->GetProperties().GetPropertyString("ActualTag") + "]";
        }
    }
    return shown;
}

// The current registries for one test, with a few tags and property descriptions.
class ElementRegistries
{
public:
    ElementRegistries()
    {
        // The changes are made before AddTag, so the description is complete when it is
        // registered. The parameter is auto because each lambda passed in has a type of its own.
        auto add = [this](const wxString& tag, auto configure) {
            wxRichTextHTMLTagDescription description(tag, tag, "");
            configure(description);
            m_tags.AddTag(description);
        };
        add("span", [](wxRichTextHTMLTagDescription&) {});
        add("speech", [](wxRichTextHTMLTagDescription&) {});
        add("div", [](wxRichTextHTMLTagDescription& d) {
            d.SetMinHTMLLevel(4);
            d.SetBlockFlags(wxRichTextHTMLTagDescription::BlockLevel);
        });
        // The fallback names a tag that this registry also describes.
        add("aside", [](wxRichTextHTMLTagDescription& d) {
            d.SetFallbackTag("div");
            d.SetBlockFlags(wxRichTextHTMLTagDescription::BlockLevel);
        });
        add("figure", [](wxRichTextHTMLTagDescription& d) { d.SetMinSecondaryLevel(-1); });
        add("wbr", [](wxRichTextHTMLTagDescription& d) {
            d.SetHasEndTag(false);
            d.SetSelfClosing(true);
        });
        // Lacks an end tag without being self-closing, where "wbr" is both, so a test can tell the
        // two settings apart.
        add("canvas", [](wxRichTextHTMLTagDescription& d) { d.SetHasEndTag(false); });
        // Carries both block flags, where "div" and "aside" carry BlockLevel alone.
        add("section", [](wxRichTextHTMLTagDescription& d) {
            d.SetBlockFlags(wxRichTextHTMLTagDescription::BlockLevel | wxRichTextHTMLTagDescription::BlockCounted);
        });
        add("mark", [](wxRichTextHTMLTagDescription& d) { d.SetOtherTagsAreContent(false); });

        AddProperty("Epub type", wxRichTextHTMLPropertyDescription::KindAttribute, "epub:type");
        AddProperty("Role", wxRichTextHTMLPropertyDescription::KindAttribute, "role");
        AddProperty("Title", wxRichTextHTMLPropertyDescription::KindAttribute, "title");
        AddProperty("Hidden", wxRichTextHTMLPropertyDescription::KindAttribute, "hidden");
        AddProperty("Colour", wxRichTextHTMLPropertyDescription::KindCSS, "color");
    }

    // Public so that a test can describe a further property, or one with another minimum level,
    // after construction.
    void AddProperty(const wxString& name, int kind, const wxString& htmlName, int minLevel = 4)
    {
        // The readable name travels as the name of an empty string variant; the first argument is
        // "help" for each description.
        wxRichTextHTMLPropertyDescription description(tlProperty("help", wxVariant(wxString(), name)), kind,
                                                      htmlName);
        description.SetMinHTMLLevel(minLevel);
        m_properties.AddDescription(description);
    }

    wxRichTextHTMLPropertyDescriptionRegistry m_properties;
    wxRichTextHTMLTagDescriptionRegistry m_tags;
};

} // namespace quobe::test
