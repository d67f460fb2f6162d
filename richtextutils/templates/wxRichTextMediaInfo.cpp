/*
 * Moves media settings between wxRichTextMediaInfo and the string properties of a special object
 * or a property set, and converts track lists to and from text. Each read or write lets
 * wxRichTextImageInfo handle its part first and then adds the media keys. Both ways of reading
 * share ReadMediaKeys, which gets its values through a callback, while the two writers list the
 * keys themselves, so a new key belongs in all three places.
 */
#include "richtextutils/templates/wxRichTextMediaInfo.h"

#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextMediaInfo, wxRichTextImageInfo);

namespace {

// Stands for an empty field in track text. The exchange goes both ways, so a field that really
// contains "(none)" also reads back as empty.
const char* const kNone = "(none)";

wxString OrNone(const wxString& text)
{
    return text.empty() ? wxString(kNone) : text;
}

wxString FromNone(const wxString& text)
{
    return text == kNone ? wxString() : text;
}

} // namespace

// Keeps empty pieces in the middle but drops separators at the end: "a;;b;;" is cut to "a;;b" and
// gives "a", "" and "b". Empty text gives no pieces, while text made only of separators gives a
// single empty one.
std::vector<wxString> SplitMediaPieces(const wxString& text, wxUniChar separator)
{
    std::vector<wxString> pieces;
    if (text.empty())
        return pieces;
    size_t end = text.length();
    while (end > 0 && text[end - 1] == separator)
        --end;
    if (end == 0) {
        pieces.emplace_back();
        return pieces;
    }
    wxString piece;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += text[i];
        }
    }
    // The last piece has no separator after it to trigger the push in the loop.
    pieces.push_back(piece);
    return pieces;
}

// Replaces the current tracks. An empty piece between two separators still adds a track, with the
// defaults of wxRichTextMediaTrack.
bool wxRichTextMediaTrackArray::FromString(const wxString& text)
{
    m_tracks.clear();
    for (const wxString& piece : SplitMediaPieces(text, '|')) {
        wxRichTextMediaTrack track;
        const std::vector<wxString> fields = SplitMediaPieces(piece, ';');
        // The order of these targets is the field order ToString writes. Missing fields keep the
        // track's defaults, and anything after the fifth field is ignored.
        wxString* targets[] = {&track.m_fileName, &track.m_kind, &track.m_language, &track.m_label};
        for (size_t i = 0; i < fields.size() && i < 4; ++i)
            *targets[i] = fields[i];
        // Only an exact "1" in the fifth field marks the default track.
        track.m_default = fields.size() > 4 && fields[4] == "1";
        track.m_fileName = FromNone(track.m_fileName);
        track.m_language = FromNone(track.m_language);
        track.m_label = FromNone(track.m_label);
        m_tracks.push_back(track);
    }
    return true;
}

wxString wxRichTextMediaTrackArray::ToString() const
{
    wxString text;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        const wxRichTextMediaTrack& track = m_tracks[i];
        if (i > 0)
            text += "|";
        // A default track with file "en.vtt" and language "en" but no kind or label becomes
        // "en.vtt;subtitles;en;(none);1". An empty kind therefore comes back from FromString as
        // "subtitles", not as empty.
        text += OrNone(track.m_fileName) + ";" +
                (track.m_kind.empty() ? wxString("subtitles") : track.m_kind) + ";" +
                OrNone(track.m_language) + ";" + OrNone(track.m_label) + ";" + (track.m_default ? "1" : "0");
    }
    return text;
}

// Drops the directory: "clips/intro.mp4" gives "intro.mp4".
wxString MediaFileLabel(const wxString& fileName)
{
    return wxFileName(fileName).GetFullName();
}

void wxRichTextMediaInfo::Copy(const wxRichTextMediaInfo& other)
{
    wxRichTextImageInfo::Copy(other);
    m_fileName = other.m_fileName;
    m_posterFileName = other.m_posterFileName;
    m_showControls = other.m_showControls;
    m_mediaTitle = other.m_mediaTitle;
    m_mediaKind = other.m_mediaKind;
    m_mediaType = other.m_mediaType;
    m_tracks = other.m_tracks;
    m_attributes = other.m_attributes;
}

// Tracks are compared in their stored form, so two spellings of the same list, one with "(none)"
// and one with an empty field, count as different.
bool wxRichTextMediaInfo::Equals(const wxRichTextMediaInfo& other) const
{
    return wxRichTextImageInfo::Equals(other) && m_fileName == other.m_fileName &&
           m_posterFileName == other.m_posterFileName && m_showControls == other.m_showControls &&
           m_mediaTitle == other.m_mediaTitle && m_mediaKind == other.m_mediaKind &&
           m_mediaType == other.m_mediaType && m_tracks == other.m_tracks &&
           m_attributes == other.m_attributes;
}

void wxRichTextMediaInfo::ReadMediaKeys(const std::function<wxString(const char*)>& read)
{
    m_mediaKind = read("MediaKind");
    m_mediaType = read("MediaType");
    m_fileName = read("FileName");
    m_posterFileName = read("PosterFileName");
    m_showControls = read("ShowControls") == "yes";
    m_mediaTitle = read("Title");
    m_tracks = read("Tracks");
    // Stored attributes take precedence. Only without them are the legacy size fields carried over
    // into m_attributes, and then cleared so that the size is held in one place. With neither
    // present, m_attributes stays as it was.
    const wxString attributes = read("Attributes");
    if (!attributes.empty()) {
        m_attributes = AttributesFromBinaryString(attributes);
    } else if (HasLegacySizeFields()) {
        ApplyLegacySizeFields(m_attributes);
        ClearLegacySizeFields();
    }
}

void wxRichTextMediaInfo::ReadFromObject(const wxRichTextSpecialObject& special)
{
    wxRichTextImageInfo::ReadFromObject(special);
    ReadMediaKeys([&special](const char* key) { return special.GetProperty(key); });
}

void wxRichTextMediaInfo::WriteToObject(wxRichTextSpecialObject& special) const
{
    wxRichTextImageInfo::WriteToObject(special);
    special.SetProperty("MediaKind", m_mediaKind);
    special.SetProperty("MediaType", m_mediaType);
    special.SetProperty("FileName", m_fileName);
    special.SetProperty("PosterFileName", m_posterFileName);
    special.SetProperty("ShowControls", m_showControls ? "yes" : "no");
    special.SetProperty("Tracks", m_tracks);
    special.SetProperty("Title", m_mediaTitle);
    special.SetProperty("Attributes", AttributesToBinaryString(m_attributes));
}

bool wxRichTextMediaInfo::ReadFromProperties(const wxRichTextProperties& properties, wxRichTextObject* object)
{
    wxRichTextImageInfo::ReadFromProperties(properties, object);
    ReadMediaKeys([&properties](const char* key) { return properties.GetPropertyString(key); });
    return true;
}

bool wxRichTextMediaInfo::WriteToProperties(wxRichTextProperties& properties, wxRichTextObject* object) const
{
    wxRichTextImageInfo::WriteToProperties(properties, object);
    properties.SetProperty("FileName", m_fileName);
    properties.SetProperty("MediaKind", m_mediaKind);
    properties.SetProperty("MediaType", m_mediaType);
    properties.SetProperty("PosterFileName", m_posterFileName);
    // The explicit wxString matters: a bare const char* converts to bool more readily than to
    // wxString, so the call would pick the bool overload and store true for "no" as well.
    properties.SetProperty("ShowControls", wxString(m_showControls ? "yes" : "no"));
    properties.SetProperty("Title", m_mediaTitle);
    properties.SetProperty("Tracks", m_tracks);
    properties.SetProperty("Attributes", AttributesToBinaryString(m_attributes));
    // This and the label below are derived from the other settings. ReadMediaKeys doesn't read
    // them back, and they are set on every write so that the label follows a changed file name.
    properties.SetProperty("FieldObjectNameOverride", GetKind());
    properties.SetProperty("FieldValueLabel", MediaFileLabel(m_fileName));
    return true;
}
