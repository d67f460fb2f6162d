#pragma once

// The speech-markup writer, on the HTML writer whose identifier and phoneme state it shares. It
// writes a buffer as speech markup (SSML), SAPI markup, plain text or text with Apple speech
// commands; the writer's text is always escaped in the markup forms, so that nothing typed can
// become markup of its own.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include <memory>
#include <vector>

class wxRichTextSpecialObjectTemplate;
class wxTextToSpeech;
class wxTTSLexicon;

// One object's speech properties: which are present, and their values.
class wxRichTextSpeechProperties
{
public:
    enum
    {
        VoiceFamily = 0x1,
        Rest = 0x2,
        Cue = 0x4,
        Pause = 0x8,
        VoiceRate = 0x10,
        VoiceVolume = 0x20,
        VoicePitch = 0x40,
        Language = 0x80,
        VoiceEmphasis = 0x100,
        VoiceEmotion = 0x200,
        Phoneme = 0x400,
        Alphabet = 0x800,
        SpeakAs = 0x1000,
        VoiceVariant = 0x2000,
        VocalGesture = 0x4000,
        SayAs = 0x8000,
        SayAsFormat = 0x10000,
        SayAsDetail = 0x20000,
        VoicePitchContour = 0x40000,
        Alias = 0x80000,
        Sentence = 0x100000
    };

    // Reads the twenty texts and the sentence flag from a property set.
    void Read(const wxRichTextProperties& properties);
    bool IsEmpty() const { return m_present == 0; }
    bool Has(int bit) const { return (m_present & bit) != 0; }
    // The value of a present property; empty otherwise.
    wxString Get(int bit) const;
    // The property name of a bit.
    static wxString NameOf(int bit);

private:
    wxString m_values[20];
    bool m_sentence = false;
    int m_present = 0;
};

class wxRichTextSSMLHandler : public wxRichTextHTMLAdvHandler
{
public:
    enum
    {
        ModeSSML = 1,
        ModeSAPI = 3,
        ModePlainText = 4,
        ModeAppleCommands = 5
    };

    wxRichTextSSMLHandler(const wxString& name = "SSML", const wxString& extension = "ssml", int type = 100);

    // One of the Mode values.
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }

    bool CanHandle(const wxString& filename) const override;
    bool CanSave() const override { return true; }
    bool CanLoad() const override { return false; }
    bool CanUseNamedEntities() const override { return false; }

    bool WriteDocument(wxRichTextBuffer* buffer, wxUTF8TextSink& stream) override;

    // The speech markup of an HTML element object; the speech properties writer supplies it, this base
    // writes nothing.
    virtual wxString WriteSpeechElement(wxRichTextSpecialObjectTemplate* objectTemplate, int flags,
                                        wxRichTextObject* object);

    // Export options, by name ("Paragraph pause duration", "Emulation options", list and table
    // prefixes, "Use image alt text").
    wxRichTextProperties& GetOptions() { return m_options; }
    void SetEngine(wxTextToSpeech* engine) { m_engine = engine; }
    wxTextToSpeech* GetEngine() const { return m_engine; }
    void SetBaseFolder(const wxString& folder) { m_baseFolder = folder; }
    wxArrayString& GetLexiconURIs() { return m_lexiconURIs; }
    // Lexicons whose words the speech text carries with their pronunciations in place (SSML only):
    // a word with a pronunciation in one of the alphabets (comma-separated, wildcards allowed) is
    // spoken by its phonemes, else one with an alias by the alias. Not owned; the earlier lexicon
    // of two that know a word wins.
    void SetInlineLexicons(const std::vector<const wxTTSLexicon*>& lexicons, const wxString& alphabets)
    {
        m_inlineLexicons = lexicons;
        m_inlineAlphabets = alphabets;
    }

    // Whether a say-as kind ("say-as.characters", "say-as.digits", "say-as.telephone") is spelled
    // out instead of marked up.
    bool IsEmulated(const wxString& key) const;
    static wxString SpellOut(const wxString& text);
    static wxString EmulateSayAs(const wxString& text, const wxString& kind, bool escape);
    // Milliseconds of the pauses and rests before (opening) or after the content.
    static int PauseTime(const wxRichTextSpeechProperties& record, bool opening);

    // The Windows language id of a language name or code; -1 when the table has none.
    static int FindLanguageId(const wxString& language);
    // The SAPI context id of a say-as kind and format; empty when there is none.
    static wxString SayAsContext(const wxString& kind, const wxString& format);

    wxString GetHeader() const;
    wxString GetFooter() const;
    // The opening or closing markup of a record in the current mode.
    wxString SpeechMarkup(const wxRichTextSpeechProperties& record, bool open, bool isParagraph);

private:
    wxString SSMLMarkup(const wxRichTextSpeechProperties& record, bool open, bool isParagraph);
    wxString SAPIMarkup(const wxRichTextSpeechProperties& record, bool open);
    wxString AppleMarkup(const wxRichTextSpeechProperties& record, bool open);
    void BeginCollecting();
    wxString EndCollecting(const wxString& kind, bool escape);
    bool SayAsEmulated(const wxString& kind) const;
    bool SpeakAsEmulated(const wxString& value) const;

    void WriteSpeechContainer(wxRichTextParagraphLayoutBox* container, wxUTF8TextSink& stream, int depth);
    void WriteSpeechParagraph(wxRichTextParagraph* paragraph, wxUTF8TextSink& stream, int depth);
    wxString WriteSpeechRun(wxRichTextPlainText* run);
    void Emit(wxUTF8TextSink& stream, const wxString& text);
    wxString SpeechText(const wxString& text) const;
    wxString WithInlinePronunciations(const wxString& text) const;
    void ReadRecord(wxRichTextObject* object, wxRichTextSpeechProperties& record) const;
    wxString Mark(const wxString& id, bool begin) const;

    int m_mode = ModeSSML;
    int m_collectionDepth = 0;
    wxString m_collected;
    wxString m_baseFolder;
    wxArrayString m_lexiconURIs;
    std::vector<const wxTTSLexicon*> m_inlineLexicons;
    wxString m_inlineAlphabets;
    std::vector<std::unique_ptr<wxRichTextSpeechProperties>> m_stack;
    wxTextToSpeech* m_engine = nullptr;
    wxRichTextProperties m_options;
    wxRichTextBuffer* m_speechBuffer = nullptr;

    wxDECLARE_CLASS(wxRichTextSSMLHandler);
};
