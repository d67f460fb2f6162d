/*
 * Bakes the caption paragraph beside an image into the image's own pixels and then deletes the
 * paragraph, so that picture and caption reach the output as one. The images are listed first;
 * each round then finds the caption by its paragraph style, reads the settings for that style,
 * draws the caption on a bitmap as wide as the canvas and stacks it with the picture. A step that
 * fails before the new image block is stored leaves that image and its caption as they were. Links
 * that led to the caption are moved to the picture before the paragraph goes.
 */
#include "foundation/qbParameterList.h"
#include "build/qbBookBuilder.h"
#include "foundation/wxStringMatch.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <vector>

namespace {

// Style names are matched without regard to case.
class CaptionMatcher
{
public:
    // The patterns are lowered here and the style name in Matches; both are needed for the
    // comparison to ignore case.
    explicit CaptionMatcher(const wxString& patterns) : m_match(patterns.Lower(), "|", true) {}
    // A paragraph without a style name is no caption, whatever the patterns say.
    bool Matches(const wxString& style) const { return !style.empty() && m_match.Matches(style.Lower()); }

private:
    wxStringMatch m_match;
};

struct CaptionSettings
{
    // Enlarges the drawn text only. The layout width is divided by it, so the caption still fills
    // the canvas.
    double scale = 1;
    // Fills the caption's strip; the area around the picture is painted white regardless.
    wxColour background = *wxWHITE;
    // Concerns the border in the image object's attributes. When false that border is removed;
    // nothing is drawn here for true.
    bool border = true;
};

// Looks at the direct neighbour only. Null at either end of the parent, and also when the
// neighbour is not a paragraph.
wxRichTextParagraph* Sibling(wxRichTextParagraph* paragraph, bool next)
{
    auto* parent = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
    if (!parent)
        return nullptr;
    wxRichTextObjectList::compatibility_iterator node = parent->GetChildren().Find(paragraph);
    if (!node)
        return nullptr;
    node = next ? node->GetNext() : node->GetPrevious();
    return node ? wxDynamicCast(node->GetData(), wxRichTextParagraph) : nullptr;
}

// Checks direct children only.
bool HoldsImage(wxRichTextParagraph* paragraph)
{
    for (size_t i = 0; i < paragraph->GetChildCount(); ++i)
        if (wxDynamicCast(paragraph->GetChild(i), wxRichTextImage))
            return true;
    return false;
}

// The name links reach an object by: its "Id", else the bookmark it carries without a target (a
// bookmark object keeps it in its "URL" property).
wxString AnchorName(const wxRichTextObject* object)
{
    const wxString id = object->GetProperties().GetPropertyString("Id");
    if (!id.empty())
        return id;
    wxString url = object->GetProperties().GetPropertyString("URL");
    // The "URL" property wins; the attribute is read only when the property is empty.
    if (url.empty() && object->GetAttributes().HasURL())
        url = object->GetAttributes().GetURL();
    const wxRichTextLinkSpec link(url);
    // With a target, the bookmark names a place in that target and is no anchor of this object.
    return link.GetTarget().empty() ? link.GetBookmark() : wxString();
}

// Lays out a copy of the caption paragraph at the scale and draws it on its own bitmap of the
// canvas width; false when no bitmap could be made.
bool DrawCaption(wxRichTextParagraph* caption, wxRichTextStyleSheet* styleSheet, int canvasWidth,
                 const CaptionSettings& settings, wxBitmap& drawn)
{
    wxRichTextBuffer scratch;
    scratch.DeleteChildren();
    wxRichTextAttr basic;
    basic.SetFont(*wxNORMAL_FONT);
    basic.SetTextColour(*wxBLACK);
    scratch.SetBasicStyle(basic);
    // A copy is laid out so that the caption in the real buffer keeps its parent, ranges and
    // layout.
    auto* copy = wxDynamicCast(caption->Clone(), wxRichTextParagraph);
    if (!copy)
        return false;
    copy->SetParent(&scratch);
    // From here the scratch buffer owns the copy and deletes it together with itself.
    scratch.AppendChild(copy);
    if (styleSheet) {
        scratch.SetStyleSheet(styleSheet);
        scratch.ApplyStyleSheet(styleSheet);
    }
    // Layout and the range passed to Draw both rely on the ranges, so they are set once the
    // content is complete.
    scratch.UpdateRanges();

    const double scale = settings.scale;
    // Layout works in unscaled units: a canvas of 600 at scale 2 gives a width of 300, which the
    // device scale draws as 600 pixels. The height is only a starting value, as the layout may
    // grow downwards.
    const wxRect area(0, 0, static_cast<int>(canvasWidth / scale), static_cast<int>(200 / scale));
    wxRichTextDrawingContext context(&scratch);
    wxScreenDC screen;
    screen.SetUserScale(scale, scale);
    // This first layout only finds the height, which must be known before a bitmap can be made.
    scratch.Layout(screen, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    // Back to pixels, rounded to the nearest: a height of 30 at scale 1.25 is 37.5 and gives 38.
    const int height = static_cast<int>((scratch.GetCachedSize().y + scratch.GetPosition().y) * scale + 0.5);
    if (height <= 0)
        return false;

    drawn = wxBitmap(canvasWidth, height);
    if (!drawn.IsOk())
        return false;
    wxMemoryDC dc(drawn);
    dc.SetBackground(wxBrush(settings.background));
    dc.Clear();
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    dc.SetUserScale(scale, scale);
    // Laid out again with the device that draws, since text measures may differ between the screen
    // and the bitmap.
    scratch.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    scratch.Draw(dc, context, scratch.GetOwnRange(), wxRichTextSelection(), area, 0, 0);
    dc.SelectObject(wxNullBitmap);
    scratch.SetStyleSheet(nullptr);
    return true;
}

// Shrinks the image to the configured limit. Without a limit (-1), with units other than pixels,
// or when the image is no wider than the limit, it stays untouched.
void FitToMaximumWidth(const qbBuildConfiguration& configuration, wxImage& image)
{
    const long maxWidth = configuration.GetLong("Maximum image width");
    if (maxWidth == -1 || configuration.GetString("Maximum image width units") != "Pixels" ||
        maxWidth >= image.GetWidth())
        return;
    int width = image.GetWidth();
    int height = image.GetHeight();
    if (!wxRichTextHTMLAdvHandler::FitImageSize(
            static_cast<int>(maxWidth), static_cast<int>(configuration.GetLong("Maximum image height")),
            width, height))
        return;
    const long optimisation = configuration.GetLong("Maximum image optimization width");
    // A small picture is doubled before it is reduced. With a limit of 800 and an optimisation
    // width of 1200, a picture 1000 wide goes to 2000 and then to 800; one 1500 wide goes straight
    // to 800.
    if (width < image.GetWidth() && optimisation > 0 && optimisation >= image.GetWidth())
        image.Rescale(image.GetWidth() * 2, image.GetHeight() * 2, wxIMAGE_QUALITY_NORMAL);
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
}

} // namespace

// Works on the buffer in place and deletes caption paragraphs from it. Floating images and images
// not directly in a paragraph are passed over. The style sheet may be null: captions are then
// drawn without one and the box style of an image is left alone.
void qbBookBuilder::PreRenderImageCaptions(const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                                       wxRichTextStyleSheet* styleSheet)
{
    const qbAccessibilitySettings& accessibility = m_project.GetProjectData().m_accessibilitySettings;
    const CaptionMatcher below(accessibility.m_captionStylesAfter);
    const CaptionMatcher above(accessibility.m_captionStylesBefore);
    qbParameterList settings;
    settings.Parse(configuration.GetString("Pre-render image captions"));
    const int displayWidth = static_cast<int>(settings.GetLong("display-width", 600));
    const bool automatic = settings.GetBool("auto", false);

    // Listed before anything changes, because the loop below removes paragraphs and inserts
    // bookmarks, which would upset a running walk.
    std::vector<wxRichTextImage*> images;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (auto* image = wxDynamicCast(walk.GetObject(), wxRichTextImage))
            images.push_back(image);

    for (wxRichTextImage* object : images) {
        auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
        if (!paragraph || object->IsFloating())
            continue;
        bool captionBelow = true;
        // The paragraph below is tried first and wins when both neighbours qualify. A caption
        // between two pictures goes to the first that claims it, as it is gone when the second is
        // handled.
        wxRichTextParagraph* caption = Sibling(paragraph, true);
        if (!caption || !below.Matches(caption->GetAttributes().GetParagraphStyleName())) {
            captionBelow = false;
            caption = Sibling(paragraph, false);
            if (!caption || !above.Matches(caption->GetAttributes().GetParagraphStyleName()))
                continue;
        }
        // The caption is deleted at the end of the round. A picture in it would be lost, and the
        // list above would still point to it.
        if (HoldsImage(caption))
            continue;
        const wxString style = caption->GetAttributes().GetParagraphStyleName();
        // Either key can switch a style off. Keys start with the style name, so a style "Caption"
        // reads "Caption.enabled" and "Caption.scale".
        if (!settings.GetBool(style + ".enabled", true) || settings.GetBool(style + ".disabled", false))
            continue;
        CaptionSettings captionSettings;
        captionSettings.scale = settings.GetDouble(style + ".scale", 1);
        // DrawCaption divides by the scale, so zero and negative values must not get through.
        if (captionSettings.scale <= 0 || captionSettings.scale > 1000)
            captionSettings.scale = 1;
        const wxString background = settings.GetString(style + ".background", wxString());
        if (!background.empty() && wxColour(background).IsOk())
            captionSettings.background = wxColour(background);
        captionSettings.border = settings.GetBool(style + ".border", true);

        wxImage image;
        if (!object->GetImageBlock().Load(image) || !image.IsOk())
            continue;
        const wxBitmapType type = object->GetImageBlock().GetImageType();
        FitToMaximumWidth(configuration, image);
        // Narrow pictures get a canvas of 200 pixels to leave the caption room. A picture 120 wide
        // is then centred with 40 pixels on each side.
        const int canvasWidth = std::max(image.GetWidth(), 200);
        double factor = 1;
        if (automatic && m_project.GetImageScale(&configuration, displayWidth, object, image.GetWidth(), factor) &&
            factor != 1)
            captionSettings.scale *= factor;
        // The lower limit applies after the automatic factor: 1.5 times 0.2 is 0.3 and becomes
        // 0.5.
        captionSettings.scale = std::max(captionSettings.scale, 0.5);

        wxBitmap drawnCaption;
        if (!DrawCaption(caption, styleSheet, canvasWidth, captionSettings, drawnCaption))
            continue;
        wxBitmap composed(canvasWidth, image.GetHeight() + drawnCaption.GetHeight());
        if (!composed.IsOk())
            continue;
        {
            // The block ends the device context, which releases the bitmap before it is converted
            // to an image.
            wxMemoryDC dc(composed);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            const int x = (canvasWidth - image.GetWidth()) / 2;
            dc.DrawBitmap(wxBitmap(image), x, captionBelow ? 0 : drawnCaption.GetHeight(), true);
            dc.DrawBitmap(drawnCaption, 0, captionBelow ? image.GetHeight() : 0);
        }

        // Changes go to a copy that is set only once the new image block exists, so a failed
        // encoding leaves the object's attributes alone.
        wxRichTextAttr attributes = object->GetAttributes();
        wxTextAttrBorders& borders = attributes.GetTextBoxAttr().GetBorder();
        const bool hasBorder =
            borders.GetLeft().GetWidth().GetValue() != 0 || borders.GetRight().GetWidth().GetValue() != 0 ||
            borders.GetTop().GetWidth().GetValue() != 0 || borders.GetBottom().GetWidth().GetValue() != 0;
        if (!captionSettings.border && hasBorder) {
            borders.Reset();
            if (!attributes.GetTextBoxAttr().GetBoxStyleName().empty() && styleSheet) {
                // The named box style could bring the border back, so it is replaced by one that
                // fits the borderless attributes.
                attributes.GetTextBoxAttr().SetBoxStyleName(wxString());
                wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
                bool created = false;
                int counter = 0;
                if (wxRichTextBoxStyleDefinition* boxStyle = helper.FindOrCreateNumberedBoxStyle(
                        styleSheet, attributes, "Image Box", created, counter))
                    attributes.GetTextBoxAttr().SetBoxStyleName(boxStyle->GetName());
            }
        }
        wxImage result = composed.ConvertToImage();
        wxRichTextImageBlock block;
        // Encoded in the type the picture had before; 80 is the quality for formats that use one.
        if (!block.MakeImageBlock(result, type, 80))
            continue;
        object->GetImageBlock() = block;
        // Otherwise the cached bitmap of the old picture would still be used.
        object->ResetImageCache();
        object->SetAttributes(attributes);

        // Links to the caption now reach the picture.
        wxArrayString anchors;
        // Anchors must be read before the caption is deleted. Its own "Id" comes first, then those
        // of its children.
        anchors.Add(caption->GetProperties().GetPropertyString("Id"));
        for (size_t i = 0; i < caption->GetChildCount(); ++i)
            anchors.Add(AnchorName(caption->GetChild(i)));
        for (const wxString& anchor : anchors)
            if (!anchor.empty())
                InsertBookmarkObject(wxRichTextSpecialObjectTemplates::GetCurrent(), paragraph, anchor,
                                     object);

        // Removes the paragraph from its parent and deletes it; the caption pointer is dead
        // afterwards.
        if (auto* parent = wxDynamicCast(caption->GetParent(), wxRichTextCompositeObject))
            parent->RemoveChild(caption, true);
    }
    buffer.UpdateRanges();
}
