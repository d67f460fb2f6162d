#pragma once

// An audio clip, a video or an image placed as a "media-object" field: its files, poster, controls,
// kind, MIME types, timed text tracks and box attributes, on top of a picture's enhanced properties.

#include "richtextutils/templates/wxRichTextImageInfo.h"

#include <functional>
#include <vector>

class wxRichTextMediaTrack
{
public:
    wxString m_fileName;
    wxString m_kind = "subtitles";
    wxString m_language = "en";
    wxString m_label;
    bool m_default = false;
};

// Tracks as text: each track's file name, kind, language, label and default flag joined with ";",
// the tracks joined with "|"; empty names, languages and labels are written "(none)".
class wxRichTextMediaTrackArray
{
public:
    bool FromString(const wxString& text);
    wxString ToString() const;

    size_t GetCount() const { return m_tracks.size(); }
    const wxRichTextMediaTrack& Item(size_t i) const { return m_tracks[i]; }
    wxRichTextMediaTrack& Item(size_t i) { return m_tracks[i]; }
    void Add(const wxRichTextMediaTrack& track) { m_tracks.push_back(track); }
    void Clear() { m_tracks.clear(); }

private:
    std::vector<wxRichTextMediaTrack> m_tracks;
};

// The pieces of the text between separators: an empty piece counts while other text follows it, trailing
// separators start none, a text of separators only is one empty piece, and an empty text none.
std::vector<wxString> SplitMediaPieces(const wxString& text, wxUniChar separator);

class wxRichTextMediaInfo : public wxRichTextImageInfo
{
public:
    wxRichTextMediaInfo() = default;
    explicit wxRichTextMediaInfo(const wxRichTextSpecialObject& special) { ReadFromObject(special); }
    wxRichTextMediaInfo(const wxRichTextMediaInfo& other) : wxRichTextImageInfo() { Copy(other); }
    wxRichTextMediaInfo& operator=(const wxRichTextMediaInfo& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    void Copy(const wxRichTextMediaInfo& other);
    bool Equals(const wxRichTextMediaInfo& other) const;

    // The picture part, then the media keys; stored attributes win, else the older size texts become
    // attributes.
    void ReadFromObject(const wxRichTextSpecialObject& special);
    void WriteToObject(wxRichTextSpecialObject& special) const;
    bool ReadFromProperties(const wxRichTextProperties& properties, wxRichTextObject* object = nullptr);
    // With the field's display properties: the lower-case kind and the file's own name.
    bool WriteToProperties(wxRichTextProperties& properties, wxRichTextObject* object = nullptr) const;

    // "video", "audio" or "image", as tested.
    wxString GetKind() const { return m_mediaKind.Lower(); }

    wxString m_fileName;
    wxString m_posterFileName;
    bool m_showControls = true;
    wxString m_mediaTitle;
    wxString m_mediaKind = "Video";
    wxString m_mediaType;
    wxString m_tracks;
    wxRichTextAttr m_attributes;

private:
    void ReadMediaKeys(const std::function<wxString(const char*)>& read);

    wxDECLARE_DYNAMIC_CLASS(wxRichTextMediaInfo);
};

// The last path component of a file name: its name and extension.
wxString MediaFileLabel(const wxString& fileName);
