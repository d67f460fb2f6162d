/*
 * Measures text for layout through a cache, so that a run already measured in the same font is not
 * measured again. MeasuringDCImpl stands in for the window's context: it turns the current font
 * into a number, looks the answer up in the cache, and on a miss sets the font on the window's
 * context, measures there and stores the result. The cache is tied to one kind of context,
 * resolution and scale, which the constructor gives to Prepare before any font is numbered. Font
 * numbers are indexes into the cache's list of fonts, so they hold until Clear, while the texts
 * kept under them can be dropped at any store.
 */
#include "richtextutils/RichTextMeasuring.h"

#include <wx/dcclient.h>

#include <functional>
#include <string_view>

size_t MeasuredTextHash::operator()(const wxString& text) const
{
    // The view borrows the string's own characters for this call only, and takes the length from
    // the string rather than looking for a terminator.
    return std::hash<std::wstring_view>()(std::wstring_view(text.wx_str(), text.length()));
}

void RichTextMeasureCache::Prepare(const wxClassInfo* kind, const wxSize& ppi, double scaleX, double scaleY)
{
    // The scales are compared exactly, so even a tiny change of zoom empties the cache; widths
    // measured at one scale are never handed out at another.
    if (kind == m_kind && ppi == m_ppi && scaleX == m_scaleX && scaleY == m_scaleY)
        return;
    // Clear resets the four conditions too, so it has to run before they are set.
    Clear();
    m_kind = kind;
    m_ppi = ppi;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

int RichTextMeasureCache::FontNumber(const wxFont& font)
{
    // A font that is not valid gets -1, which the Find functions treat as a miss and the Store
    // functions ignore.
    if (!font.IsOk())
        return -1;
    // The description names family, style, weight, stretch and size; the lines drawn through the
    // text are not part of it.
    wxString key = font.GetNativeFontInfoDesc();
    key << wxS('|') << (font.GetUnderlined() ? wxS('u') : wxS('-')) << (font.GetStrikethrough() ? wxS('s') : wxS('-'));
    auto found = m_fontNumbers.find(key);
    if (found != m_fontNumbers.end())
        return found->second;
    // Taken before the new entry is added, so the number is that entry's index: with two fonts
    // known, the third gets 2.
    const int number = static_cast<int>(m_fonts.size());
    m_fontNumbers.emplace(key, number);
    m_fonts.emplace_back();
    return number;
}

// The pointer leads into the cache. The caller has to copy the widths before it stores anything,
// since a store can empty the maps.
const wxArrayInt* RichTextMeasureCache::FindExtents(int font, const wxString& text) const
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return nullptr;
    const auto& extents = m_fonts[font].extents;
    auto found = extents.find(text);
    return found == extents.end() ? nullptr : &found->second;
}

void RichTextMeasureCache::StoreExtents(int font, const wxString& text, const wxArrayInt& widths)
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return;
    // A text already present keeps its first answer and is not counted twice. The count comes
    // after the insertion, so the entry that passes the limit is dropped along with the rest.
    if (m_fonts[font].extents.emplace(text, widths).second)
        Count(text.length());
}

const RichTextMeasureCache::TextSize* RichTextMeasureCache::FindSize(int font, const wxString& text) const
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return nullptr;
    const auto& sizes = m_fonts[font].sizes;
    auto found = sizes.find(text);
    return found == sizes.end() ? nullptr : &found->second;
}

void RichTextMeasureCache::StoreSize(int font, const wxString& text, const TextSize& size)
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return;
    if (m_fonts[font].sizes.emplace(text, size).second)
        Count(text.length());
}

bool RichTextMeasureCache::FindCharHeight(int font, wxCoord& height) const
{
    // Negative means not measured yet, so a height of 0 still counts as an answer.
    if (font < 0 || font >= static_cast<int>(m_fonts.size()) || m_fonts[font].charHeight < 0)
        return false;
    height = m_fonts[font].charHeight;
    return true;
}

void RichTextMeasureCache::StoreCharHeight(int font, wxCoord height)
{
    if (font >= 0 && font < static_cast<int>(m_fonts.size()))
        m_fonts[font].charHeight = height;
}

bool RichTextMeasureCache::FindCharWidth(int font, wxCoord& width) const
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()) || m_fonts[font].charWidth < 0)
        return false;
    width = m_fonts[font].charWidth;
    return true;
}

void RichTextMeasureCache::StoreCharWidth(int font, wxCoord width)
{
    if (font >= 0 && font < static_cast<int>(m_fonts.size()))
        m_fonts[font].charWidth = width;
}

// A run of 10 characters adds 18, and adds 18 again when its size is kept as well as its widths. A
// total of exactly kMaxCharacters is still kept; one more empties the texts, character heights and
// character widths of every font.
void RichTextMeasureCache::Count(size_t characters)
{
    // An entry costs its characters twice (the text and the widths) and some bookkeeping.
    m_characters += EntryCost(characters);
    if (m_characters <= kMaxCharacters)
        return;
    // Starting afresh keeps the memory bounded; the fonts keep their numbers for the layout in hand.
    for (FontEntries& entries : m_fonts)
        entries = FontEntries();
    m_characters = 0;
}

// Unlike the emptying in Count, this forgets the font numbers as well. A measuring context still
// in use would go on using numbers that now belong to no font or to another one, so this belongs
// between layouts.
void RichTextMeasureCache::Clear()
{
    m_fontNumbers.clear();
    m_fonts.clear();
    m_characters = 0;
    m_kind = nullptr;
    m_ppi = wxSize();
    m_scaleX = m_scaleY = 0;
}

RichTextMeasureCache& RichTextMeasureCaches::For(const wxDC& dc)
{
    // The first request for a kind makes an empty cache. References into a std::map stay valid
    // when other kinds are added, so a context can hold on to its cache, though not past
    // RichTextMeasureCaches::Clear.
    return m_caches[dc.GetClassInfo()];
}

namespace {

// Overrides the measuring calls and leaves the rest to wxGCDCImpl. It refers to the window's
// context and the cache without owning them, so both have to outlive it.
class MeasuringDCImpl : public wxGCDCImpl
{
public:
    MeasuringDCImpl(wxDC* owner, wxWindowDC& measured, RichTextMeasureCache& cache)
        : wxGCDCImpl(owner, measured), m_measured(measured), m_cache(cache)
    {
        double scaleX = 1, scaleY = 1;
        measured.GetUserScale(&scaleX, &scaleY);
        // The resolution is asked once a layout: the window's context asks the display for it every
        // time, a round trip to the display server for each paragraph.
        m_cache.Prepare(measured.GetClassInfo(), measured.GetPPI(), scaleX, scaleY);
        // The graphics context takes over scale and origins, so that what is drawn through it
        // lands where the window's context would put it.
        SetUserScale(scaleX, scaleY);
        SetDeviceOrigin(measured.GetDeviceOrigin().x, measured.GetDeviceOrigin().y);
        SetLogicalOrigin(measured.GetLogicalOrigin().x, measured.GetLogicalOrigin().y);
        m_font = measured.GetFont();
    }

    // Only remembered: the window's context is given the font when it has to measure in it.
    void SetFont(const wxFont& font) override
    {
        // Fonts that share their data are the same font, so assigning again would gain nothing.
        if (font.GetRefData() != m_font.GetRefData() || !font.IsOk())
            m_font = font;
    }

    wxSize GetPPI() const override { return m_cache.GetPPI(); }

    wxCoord GetCharHeight() const override
    {
        const int number = Number(m_font);
        wxCoord height = 0;
        if (number >= 0 && m_cache.FindCharHeight(number, height))
            return height;
        // Reached on a miss, or when the font has no number; in that case the store below does
        // nothing and the next call measures again.
        Use(m_font);
        height = m_measured.GetCharHeight();
        m_cache.StoreCharHeight(number, height);
        return height;
    }

    // Asked for every paragraph laid out.
    wxCoord GetCharWidth() const override
    {
        const int number = Number(m_font);
        wxCoord width = 0;
        if (number >= 0 && m_cache.FindCharWidth(number, width))
            return width;
        Use(m_font);
        width = m_measured.GetCharWidth();
        m_cache.StoreCharWidth(number, width);
        return width;
    }

    void DoGetFontMetrics(int* height, int* ascent, int* descent, int* internalLeading, int* externalLeading,
                          int* averageWidth) const override
    {
        // Metrics are not cached: each call goes to the window's context, which therefore needs
        // the right font first.
        Use(m_font);
        const wxFontMetrics metrics = m_measured.GetFontMetrics();
        if (height)
            *height = metrics.height;
        if (ascent)
            *ascent = metrics.ascent;
        if (descent)
            *descent = metrics.descent;
        if (internalLeading)
            *internalLeading = metrics.internalLeading;
        if (externalLeading)
            *externalLeading = metrics.externalLeading;
        if (averageWidth)
            *averageWidth = metrics.averageWidth;
    }

    void DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent = nullptr,
                         wxCoord* externalLeading = nullptr, const wxFont* theFont = nullptr) const override
    {
        // A font passed in wins over the current one for this call only; m_font stays as it is.
        const wxFont& font = theFont && theFont->IsOk() ? *theFont : m_font;
        const int number = Number(font);
        RichTextMeasureCache::TextSize size;
        if (const RichTextMeasureCache::TextSize* found = number >= 0 ? m_cache.FindSize(number, string) : nullptr) {
            size = *found;
        } else {
            Use(font);
            // All four values are measured whatever the caller asked for, so that one entry can
            // answer a later call that wants the descent too.
            m_measured.GetTextExtent(string, &size.width, &size.height, &size.descent, &size.externalLeading);
            m_cache.StoreSize(number, string, size);
        }
        if (x)
            *x = size.width;
        if (y)
            *y = size.height;
        if (descent)
            *descent = size.descent;
        if (externalLeading)
            *externalLeading = size.externalLeading;
    }

    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override
    {
        const int number = Number(m_font);
        if (const wxArrayInt* found = number >= 0 ? m_cache.FindExtents(number, text) : nullptr) {
            widths = *found;
            return true;
        }
        Use(m_font);
        // A failed measurement is not stored, so the same text is tried again next time.
        if (!m_measured.GetPartialTextExtents(text, widths))
            return false;
        m_cache.StoreExtents(number, text, widths);
        return true;
    }

private:
    // The cache's number of the font, asked of the cache once for each font object met in this layout;
    // the font is held, so that its data cannot be freed and its address given to another font.
    int Number(const wxFont& font) const
    {
        // Invalid fonts leave here, so the data pointer below is not null and cannot match the
        // initial null of m_lastFontData.
        if (!font.IsOk())
            return -1;
        const wxObjectRefData* data = font.GetRefData();
        if (data == m_lastFontData)
            return m_lastFontNumber;
        // Tried in order of cost: the last font, the fonts met by this context, then the cache,
        // which has to build the font's description. Two fonts with separate data but equal
        // descriptions end up with one number.
        auto found = m_numbers.find(data);
        if (found == m_numbers.end())
            found = m_numbers.emplace(data, std::make_pair(font, m_cache.FontNumber(font))).first;
        m_lastFontData = data;
        m_lastFontNumber = found->second.second;
        return m_lastFontNumber;
    }

    void Use(const wxFont& font) const
    {
        // Setting a font is skipped when the window's context already has it. The font is not put
        // back afterwards, so that context is left in the last font measured.
        if (!font.IsOk() || m_measured.GetFont().GetRefData() != font.GetRefData())
            m_measured.SetFont(font);
    }

    wxWindowDC& m_measured;
    RichTextMeasureCache& m_cache;
    // Mutable, as are the two fields below, because the measuring calls that fill them are const.
    mutable std::unordered_map<const wxObjectRefData*, std::pair<wxFont, int>> m_numbers;
    mutable const wxObjectRefData* m_lastFontData = nullptr;
    mutable int m_lastFontNumber = -1;
};

} // namespace

RichTextMeasuringDC::RichTextMeasuringDC(wxWindowDC& measured, RichTextMeasureCache& cache)
    : wxDC(new MeasuringDCImpl(this, measured, cache))
{
}
