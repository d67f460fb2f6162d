#pragma once

#include <wx/dc.h>
#include <wx/dcgraph.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class wxWindowDC;

// Hashes the characters of a string in place (the standard hash of wxString copies them first).
struct MeasuredTextHash
{
    size_t operator()(const wxString& text) const;
};

// What laying out a long text asks of its device context again and again: the widths of the same runs
// in the same fonts, the height of the same fonts, and the resolution. None of it depends on the width
// the text is laid out at, so a layout at a new width (a window being resized) can take it from here
// instead of measuring every run of the text again. Kept per window by whoever lays the text out; the
// answers are those of the context they were first asked of, so the lines come out exactly as they
// would without the cache.
class RichTextMeasureCache
{
public:
    struct TextSize
    {
        wxCoord width = 0;
        wxCoord height = 0;
        wxCoord descent = 0;
        wxCoord externalLeading = 0;
    };

    // The most characters kept over all fonts; past it the cache starts afresh (a long section holds
    // well under a million).
    static constexpr size_t kMaxCharacters = 4000000;
    // What one kept text of that many characters counts against it.
    static constexpr size_t EntryCost(size_t characters) { return characters + 8; }

    // Conditions the answers hold under: a context of another kind, resolution or scale measures
    // afresh.
    void Prepare(const wxClassInfo* kind, const wxSize& ppi, double scaleX, double scaleY);
    // The font's number in this cache; the same number for fonts that measure alike.
    int FontNumber(const wxFont& font);

    const wxArrayInt* FindExtents(int font, const wxString& text) const;
    void StoreExtents(int font, const wxString& text, const wxArrayInt& widths);
    const TextSize* FindSize(int font, const wxString& text) const;
    void StoreSize(int font, const wxString& text, const TextSize& size);
    bool FindCharHeight(int font, wxCoord& height) const;
    void StoreCharHeight(int font, wxCoord height);
    bool FindCharWidth(int font, wxCoord& width) const;
    void StoreCharWidth(int font, wxCoord width);

    const wxSize& GetPPI() const { return m_ppi; }
    size_t GetCharacterCount() const { return m_characters; }
    void Clear();

private:
    struct FontEntries
    {
        std::unordered_map<wxString, wxArrayInt, MeasuredTextHash> extents;
        std::unordered_map<wxString, TextSize, MeasuredTextHash> sizes;
        wxCoord charHeight = -1;
        wxCoord charWidth = -1;
    };
    void Count(size_t characters);

    const wxClassInfo* m_kind = nullptr;
    wxSize m_ppi;
    double m_scaleX = 0;
    double m_scaleY = 0;
    std::map<wxString, int> m_fontNumbers;
    std::vector<FontEntries> m_fonts;
    size_t m_characters = 0;
};

// The caches of one window, one for each kind of context its text is laid out on.
class RichTextMeasureCaches
{
public:
    RichTextMeasureCache& For(const wxDC& dc);
    void Clear() { m_caches.clear(); }

private:
    std::map<const wxClassInfo*, RichTextMeasureCache> m_caches;
};

// A context for laying text out that answers from the cache and asks the window's own context only
// what it has not answered before. Everything else (drawing included) goes to a graphics context made
// on the same window, so an object that draws while it is laid out still works.
class RichTextMeasuringDC : public wxDC
{
public:
    RichTextMeasuringDC(wxWindowDC& measured, RichTextMeasureCache& cache);
};
