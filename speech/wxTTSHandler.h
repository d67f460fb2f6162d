/*
 * Keeps every engine setting as a named variant in one owned, ordered list. The voice, voice
 * variant and location setters pass a fixed name to the virtual SetProperty, and their getters
 * look the same name up again, so the name string is the only link between the two. Concrete
 * engines supply speaking, stopping, voices and numeric ranges, while optional features default to
 * a refusal or an empty result. For file input, CreateTransformedFile yields the path to read and
 * DeleteTransformedFile is its counterpart for cleaning up.
 */
#pragma once

// The base of every speech engine: its named settings, the mapping of speed, volume and pitch
// between percent and the engine's own range, and the numbers shared by all engines.

#include <wx/event.h>
#include <wx/variant.h>
#include <wx/arrstr.h>

#include <memory>
#include <vector>

// Only pointers and references to these types appear below, so forward declarations are enough and
// users of this header are spared the full definitions.
class wxTextToSpeech;
class wxTTSTransformer;
class wxTTSSpeechSettings;
class wxWindow;

// Identifiers for HasCapability, which takes one at a time. They are plain numbers and not bits: 1
// | 2 would give 3, which is an identifier of its own. The value 16 is not used.
enum
{
    wxTTS_CAP_PROGRAM_LOCATION = 1,
    wxTTS_CAP_DATA_LOCATION = 2,
    wxTTS_CAP_3 = 3,
    wxTTS_CAP_AIFF = 4,
    wxTTS_CAP_HTML_INPUT = 5,
    wxTTS_CAP_VOICES = 6,
    wxTTS_CAP_VOICE_VARIANTS = 7,
    wxTTS_CAP_PITCH = 8,
    wxTTS_CAP_SPEED = 9,
    wxTTS_CAP_VOLUME = 10,
    wxTTS_CAP_SSML_INPUT = 11,
    wxTTS_CAP_SAPI_INPUT = 12,
    wxTTS_CAP_APPLE_INPUT = 13,
    wxTTS_CAP_TEXT_INPUT = 14,
    wxTTS_CAP_PAUSE = 15,
    wxTTS_CAP_PROPERTIES_DIALOG = 17,
    wxTTS_CAP_POSITION_EVENTS = 18,
    wxTTS_CAP_HIGHLIGHTING = 19,
    wxTTS_CAP_EMOTIONS = 20,
    wxTTS_CAP_VOCAL_GESTURES = 21,
    wxTTS_CAP_22 = 22,
    wxTTS_CAP_23 = 23,
    wxTTS_CAP_LEX_PHONEMES = 24,
    wxTTS_CAP_VOICE_ATTRIBUTES = 25
};

// How a speak call waits.
enum
{
    // These are single bits, so one int can carry several of them; a new flag needs the next free
    // power of two, 8.
    wxTTS_FLAG_ASYNC = 1,
    wxTTS_FLAG_SYNC = 2,
    wxTTS_FLAG_WAIT = 4
};

// How an engine's input is prepared (see wxTTSTransformer).
enum
{
    // Each option has its own bit and can be mixed with others: pronunciations plus numbered lists
    // is 0x1 | 0x800 = 0x801.
    wxTTS_SPEAK_PRONUNCIATIONS = 0x1,
    wxTTS_SPEAK_REMOVE_TITLE = 0x2,
    wxTTS_SPEAK_SIMPLIFY_PUNCTUATION = 0x4,
    wxTTS_SPEAK_REMOVE_XML_HEADER = 0x8,
    wxTTS_SPEAK_NO_TRANSFORM = 0x10,
    wxTTS_SPEAK_HTML_INPUT = 0x20,
    wxTTS_SPEAK_SAPI_OUTPUT = 0x40,
    wxTTS_SPEAK_SSML_OUTPUT = 0x80,
    wxTTS_SPEAK_WRAP_SAPI = 0x100,
    wxTTS_SPEAK_WRAP_SSML = 0x200,
    wxTTS_SPEAK_ANNOUNCE_HEADINGS = 0x400,
    wxTTS_SPEAK_NUMBER_LISTS = 0x800,
    wxTTS_SPEAK_SPEECH_MARKERS = 0x1000
};

// Tells the speed, volume and pitch accessors how to read their number. The engine's own units are
// the default there, so a caller holding a percentage has to say so.
enum
{
    wxTTS_UNIT_VALUE = 0,
    wxTTS_UNIT_PERCENT = 1
};

// Both conversions need the engine's bounds, because the same percentage stands for different
// values on engines with different ranges.
int wxTTSPercentToValue(int percent, int minValue, int maxValue);
int wxTTSValueToPercent(int value, int minValue, int maxValue);
wxString wxTTSAppendPath(const wxString& folder, const wxString& fileName, const wxString& separator);
// Works on the caller's string through a non-const reference, so keep a copy if the full name is
// still needed afterwards.
bool wxTTSStripExtension(wxString& path, const wxString& allowed = wxString());
bool wxTTSIsXmlText(const wxString& text);
wxString wxTTSJoinStrings(const wxArrayString& list, const wxString& separator);

// One named setting; the variant's name is the setting's name.
class wxTTSProperty : public wxObject
{
public:
    wxTTSProperty() = default;
    // The argument order flips here: wxVariant takes the value first and the name second.
    wxTTSProperty(const wxString& name, const wxString& value) : m_value(value, name) {}
    // Copy construction and assignment both go through Copy, so a field added to this class has to
    // be handled there or copies will lack it.
    wxTTSProperty(const wxTTSProperty& other) : wxObject() { Copy(other); }
    wxTTSProperty& operator=(const wxTTSProperty& other) { Copy(other); return *this; }

    void Copy(const wxTTSProperty& other);
    bool operator==(const wxTTSProperty& other) const;
    bool operator!=(const wxTTSProperty& other) const { return !(*this == other); }

    wxString GetName() const { return m_value.GetName(); }
    const wxVariant& GetValue() const { return m_value; }
    void SetValue(const wxVariant& value);
    // The variant built here has no name, which matters to the overload above because a property's
    // name is kept inside its variant.
    void SetValue(const wxString& value) { SetValue(wxVariant(value)); }
    // Falls back to the name, so a property called "Voice" with no label shows as "Voice", and
    // setting an empty label brings the name back.
    wxString GetLabel() const { return m_label.empty() ? GetName() : m_label; }
    void SetLabel(const wxString& label) { m_label = label; }
    const wxArrayString& GetChoices() const { return m_choices; }
    void SetChoices(const wxArrayString& choices) { m_choices = choices; }
    // Both conditions must hold: a named property with a null value does not count as empty. The
    // label and the choices are not looked at.
    bool IsEmpty() const { return m_value.GetName().empty() && m_value.IsNull(); }

private:
    wxVariant m_value;
    wxString m_label;
    wxString m_texts[4];
    wxArrayString m_choices;
    bool m_flag = true;

    wxDECLARE_DYNAMIC_CLASS(wxTTSProperty);
};

// An ordered list of properties, owned.
class wxTTSProperties : public wxObject
{
public:
    wxTTSProperties() = default;
    // The items are unique pointers, which cannot be copied, so copying a list has to go through
    // Assign.
    wxTTSProperties(const wxTTSProperties& other) : wxObject() { Assign(other); }
    wxTTSProperties& operator=(const wxTTSProperties& other);

    // Returns null when there is no match, which HasProperty relies on. The pointer still belongs
    // to the list and dangles once that property is removed or the list is cleared.
    wxTTSProperty* Find(const wxString& name) const;
    wxTTSProperty* FindByLabel(const wxString& label) const;
    wxTTSProperty* GetAt(size_t index) const;
    wxTTSProperty* FindOrAdd(const wxString& name);
    size_t GetCount() const { return m_items.size(); }

    // Takes ownership; a property of the same name already present gives the new one its value.
    void Add(wxTTSProperty* property, const wxString& afterName = wxString());
    void SetProperty(const wxTTSProperty& property);
    void SetProperty(const wxString& name, const wxString& value);
    void SetProperty(const wxString& name, long value);
    void SetProperty(const wxString& name, double value);
    void SetProperty(const wxString& name, bool value);
    void SetProperty(const wxString& name, const wxVariant& value);

    wxVariant GetValue(const wxString& name) const;
    wxString GetString(const wxString& name) const;
    long GetLong(const wxString& name) const;
    double GetDouble(const wxString& name) const;
    bool GetBool(const wxString& name) const;

    bool Remove(const wxString& name);
    bool Remove(size_t index);
    // Destroys the properties as well, so pointers obtained earlier from Find or GetAt must not be
    // used after this.
    void Clear() { m_items.clear(); }
    void Assign(const wxTTSProperties& other);
    bool operator==(const wxTTSProperties& other) const;

private:
    // Each property has its own allocation, so growing the vector does not move the properties and
    // pointers to them stay valid while others are added.
    std::vector<std::unique_ptr<wxTTSProperty>> m_items;
};

// An engine must implement all the pure virtual methods before it can be created. It should
// override an optional method only together with the matching answer in HasCapability, since the
// two are not linked here.
class wxTTSHandler : public wxEvtHandler
{
public:
    wxTTSHandler(const wxString& name = wxString(), const wxString& displayName = wxString());
    ~wxTTSHandler() override;

    virtual bool Init() { return true; }
    virtual bool Uninit() { return true; }
    virtual bool Speak(const wxString& text, int speakFlags) = 0;
    virtual bool SpeakFile(const wxString& fileName, int speakFlags, const wxString& audioFileName) = 0;
    virtual bool IsSpeaking() const = 0;
    // Belongs with Pause and Resume: an engine that can pause overrides all three, otherwise the
    // pause is refused and the state never reads as paused.
    virtual bool IsPaused() const { return false; }
    virtual bool Stop() = 0;
    virtual bool Pause() { return false; }
    virtual bool Resume() { return false; }
    virtual bool Skip(int /*count*/) { return false; }
    virtual bool IsBusy() const { return false; }
    virtual bool HasCapability(int id) const = 0;
    // True is the cautious default; an engine that can switch between the two voices while running
    // overrides this to return false.
    virtual bool VoiceChangeNeedsReset(const wxString& /*voice1*/, const wxString& /*voice2*/) { return true; }
    virtual bool PollProcess() { return true; }
    virtual wxString GetLastCommand() const { return wxString(); }
    // The settings arrive by non-const reference, so an override can edit them in place. False
    // here means that no dialog was offered.
    virtual bool EditSettings(wxWindow* /*parent*/, wxTTSSpeechSettings& /*settings*/) { return false; }

    // The setting's name travels inside the variant, so it must be a named one. In a derived
    // class, overriding one SetProperty overload hides the others by name unless a using
    // declaration brings them back.
    virtual void SetProperty(const wxVariant& value);
    virtual void SetProperty(const wxString& name, bool value);
    virtual void SetProperty(const wxString& name, long value);
    // Without this overload a plain int would be ambiguous between bool and long, as both
    // conversions rank equally.
    virtual void SetProperty(const wxString& name, int value) { SetProperty(name, long(value)); }
    virtual void SetProperty(const wxString& name, const wxString& value, const wxArrayString& choices);
    virtual void SetProperty(const wxString& name, const wxString& value);
    virtual void SetProperty(const wxTTSProperty& property);
    // Keeps a literal from turning into the bool overload.
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    // Returns a copy, so changing the result does not change the stored setting; use SetProperty
    // for that.
    virtual wxTTSProperty GetProperty(size_t index) const;
    virtual wxTTSProperty GetProperty(const wxString& name) const;
    // The typed getters read the list directly and not through GetProperty, so overriding
    // GetProperty alone does not change what they return.
    virtual wxVariant GetPropertyValue(const wxString& name) const { return m_properties.GetValue(name); }
    virtual wxString GetPropertyString(const wxString& name) const { return m_properties.GetString(name); }
    virtual long GetPropertyLong(const wxString& name) const { return m_properties.GetLong(name); }
    virtual double GetPropertyDouble(const wxString& name) const { return m_properties.GetDouble(name); }
    virtual bool GetPropertyBool(const wxString& name) const { return m_properties.GetBool(name); }
    // Tells a missing setting from one that is present but empty.
    virtual bool HasProperty(const wxString& name) const { return m_properties.Find(name) != nullptr; }
    virtual wxArrayString GetPropertyNames() const;
    virtual int GetPropertyCount() const { return int(m_properties.GetCount()); }
    virtual const wxTTSProperties& GetProperties() const { return m_properties; }
    // Changes made through this reference bypass SetProperty, so an engine that reacts in its
    // SetProperty override will not notice them.
    virtual wxTTSProperties& GetProperties() { return m_properties; }

    // The text "Program location" is the key shared with the getter below, so changing it in one
    // place only would make the getter miss the stored path.
    virtual void SetProgramLocation(const wxString& path) { SetProperty("Program location", path); }
    virtual wxString GetProgramLocation() const { return GetPropertyString("Program location"); }
    virtual void SetDataLocation(const wxString& path) { SetProperty("Data location", path); }
    virtual wxString GetDataLocation() const { return GetPropertyString("Data location"); }
    virtual void SetVoice(const wxString& name) { SetProperty("Voice", name); }
    virtual wxString GetVoice() const { return GetPropertyString("Voice"); }
    virtual wxString GetDefaultVoice() const = 0;
    virtual wxArrayString GetAvailableVoices() const = 0;
    virtual wxArrayString GetVoiceVariants() const { return wxArrayString(); }
    virtual wxArrayString GetVocalGestures(wxArrayString& /*labels*/) const { return wxArrayString(); }
    virtual wxArrayString GetVoiceEmotions() const { return wxArrayString(); }
    virtual void SetVoiceVariant(const wxString& name) { SetProperty("Voice variant", name); }
    virtual wxString GetVoiceVariant() const { return GetPropertyString("Voice variant"); }
    virtual wxString GetDefaultVoiceVariant() const = 0;
    virtual wxString GetPhonemeAlphabets() const { return wxString(); }
    virtual wxString FindVoice(const wxString& /*gender*/, const wxString& /*age*/, const wxString& /*language*/,
                               const wxString& /*extra*/) const
    {
        return wxString();
    }

    // The unit applies to the number passed in: SetSpeed(50, wxTTS_UNIT_PERCENT) means half by
    // percentage, while SetSpeed(50) means 50 on the engine's own scale.
    virtual void SetSpeed(int value, int unit = wxTTS_UNIT_VALUE);
    virtual int GetSpeed(int unit = wxTTS_UNIT_VALUE) const;
    virtual int GetMinSpeed() const = 0;
    virtual int GetMaxSpeed() const = 0;
    virtual int GetDefaultSpeed() const;
    virtual void SetVolume(int value, int unit = wxTTS_UNIT_VALUE);
    virtual int GetVolume(int unit = wxTTS_UNIT_VALUE) const;
    virtual int GetMinVolume() const = 0;
    virtual int GetMaxVolume() const = 0;
    virtual int GetDefaultVolume() const;
    virtual void SetPitch(int value, int unit = wxTTS_UNIT_VALUE);
    virtual int GetPitch(int unit = wxTTS_UNIT_VALUE) const;
    virtual int GetMinPitch() const = 0;
    virtual int GetMaxPitch() const = 0;
    virtual int GetDefaultPitch() const;

    virtual wxString GetVoiceMarkup(bool /*start*/) const { return wxString(); }
    virtual int GetSpeakOptions(int base) const;
    virtual wxString GetCapabilitiesText() const;
    virtual void GetCapabilities(wxArrayString& names, wxArrayString& values) const;

    const wxString& GetName() const { return m_name; }
    const wxString& GetDisplayName() const { return m_displayName; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    // The engine's own sentence followed by its capabilities.
    void SetDescriptionWithCapabilities(const wxString& sentence);
    wxTextToSpeech* GetOwner() const { return m_owner; }
    void SetOwner(wxTextToSpeech* owner) { m_owner = owner; }
    // The base Init and Uninit do not touch this flag, so whoever starts or stops the engine has
    // to record it with SetStarted.
    bool IsStarted() const { return m_started; }
    void SetStarted(bool started) { m_started = started; }
    int GetSpeakFlags() const { return m_speakFlags; }
    void SetSpeakFlags(int flags) { m_speakFlags = flags; }
    wxTTSTransformer* GetTransformer() const;

    // The file the engine should read: a transformed temporary copy, or the file itself.
    wxString CreateTransformedFile(const wxString& fileName, int options);
    // Only one transformed name is remembered, so finish with one file before creating the next.
    void DeleteTransformedFile();
    const wxString& GetTransformedFileName() const { return m_transformedFileName; }

private:
    int m_speakFlags = 0;
    bool m_started = false;
    wxString m_transformedFileName;
    wxString m_name;
    wxString m_displayName;
    wxString m_description;
    wxTextToSpeech* m_owner = nullptr;
    // The single store behind the voice, voice variant and location accessors as well as the
    // generic property calls.
    wxTTSProperties m_properties;

    // The abstract form of the macro gives runtime type information without creation by name,
    // which the pure virtual methods rule out.
    wxDECLARE_ABSTRACT_CLASS(wxTTSHandler);
};
