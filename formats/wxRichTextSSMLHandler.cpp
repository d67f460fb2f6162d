/*
 * Turns a rich text buffer into text for a speech engine: SSML, SAPI XML, Apple embedded commands
 * or plain text, as m_mode says. WriteDocument walks containers, paragraphs and runs; for
 * paragraphs and runs ReadRecord gathers the speech properties, and SpeechMarkup is called twice,
 * before and after the content. Both calls work out their conditions afresh from the record, so
 * mode, options and engine must stay the same between them. Where an effect is emulated or
 * replaced, runs put their words in m_collected instead of the output while m_collectionDepth is
 * above zero, and the closing call either returns them transformed or drops them.
 */
#include "formats/wxRichTextSSMLHandler.h"

#include "speech/wxTTSLexicon.h"

#include "speech/wxTTSTransformer.h"
#include "richtextutils/wxBulletInfo.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "speech/wxTextToSpeech.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>

wxIMPLEMENT_CLASS(wxRichTextSSMLHandler, wxRichTextHTMLAdvHandler);

namespace {

// The position in this table is the bit number of the property: entry i belongs to bit 1 << i. The
// enumerators of wxRichTextSpeechProperties must keep this order, and the strings must match the
// property names stored in documents.
const char* const PropertyNames[20] = {
    "Voice family",  "Rest",          "Cue",          "Pause",        "Voice rate",
    "Voice volume",  "Voice pitch",   "Language",     "Voice emphasis", "Voice emotion",
    "Phoneme",       "Alphabet",      "Speak as",     "Voice variant", "Vocal gesture",
    "Say as",        "Say as format", "Say as detail", "Voice pitch contour", "Alias",
};

// Maps one flag to its row in PropertyNames, so 4 gives 2, "Cue". Zero, a combination of flags or
// a flag beyond the table gives -1.
int IndexOf(int bit)
{
    for (int i = 0; i < 20; ++i)
        if (bit == (1 << i))
            return i;
    return -1;
}

bool OneOf(const wxString& value, std::initializer_list<const char*> values)
{
    // The comparison is exact and case sensitive, so "Loud" does not match "loud".
    for (const char* candidate : values)
        if (value == candidate)
            return true;
    return false;
}

// The leading integer of a word such as "500ms" or "2s".
long LeadingNumber(const wxString& word)
{
    long value = 0;
    size_t i = 0;
    // Stops at the first character that is not a digit, so "500ms" gives 500, and a word with no
    // leading digit, such as "strong", gives 0.
    while (i < word.length() && wxIsdigit(word[i]))
        value = value * 10 + (word[i++].GetValue() - '0');
    return value;
}

// The values come from the text's properties, which an imported document may fill with anything:
// each is escaped so that it stays one attribute.
// The start of a marker span that reading with highlighting puts around each sentence.
bool IsMarkerStart(const wxRichTextObject* object)
{
    // All three conditions must hold; a field whose StartTag is not "yes" is not a start and
    // produces no bookmark.
    return wxDynamicCast(object, wxRichTextField) &&
           object->GetProperties().GetPropertyString("object-name") == "marker" &&
           object->GetProperties().GetPropertyString("StartTag") == "yes";
}

wxString ProsodyAttributes(const wxRichTextSpeechProperties& record)
{
    // Pitch and contour are passed on as written, while volume and rate are checked first, so an
    // unknown word there leaves the attribute out and not the whole element. The result has no
    // leading space, and an empty result tells SSMLMarkup to write no prosody element.
    wxArrayString attributes;
    if (record.Has(wxRichTextSpeechProperties::VoicePitch))
        attributes.Add("pitch=\"" + wxTTSEscapeSSML(record.Get(wxRichTextSpeechProperties::VoicePitch)) + "\"");
    if (record.Has(wxRichTextSpeechProperties::VoiceVolume))
    {
        // Accepts the listed keywords or any value containing "dB". SSML has no "normal" keyword,
        // so that one is written as "default".
        const wxString volume = record.Get(wxRichTextSpeechProperties::VoiceVolume);
        if (OneOf(volume, {"normal", "default", "silent", "x-soft", "soft", "medium", "loud", "x-loud"})
            || volume.Contains("dB"))
            attributes.Add("volume=\"" + wxTTSEscapeSSML(volume == "normal" ? wxString("default") : volume) + "\"");
    }
    if (record.Has(wxRichTextSpeechProperties::VoiceRate))
    {
        // Works like the volume: a listed keyword or a value containing a percent sign, with
        // "normal" written as "default".
        const wxString rate = record.Get(wxRichTextSpeechProperties::VoiceRate);
        if (OneOf(rate, {"normal", "default", "x-slow", "slow", "medium", "fast", "x-fast"}) || rate.Contains("%"))
            attributes.Add("rate=\"" + wxTTSEscapeSSML(rate == "normal" ? wxString("default") : rate) + "\"");
    }
    if (record.Has(wxRichTextSpeechProperties::VoicePitchContour))
        attributes.Add("contour=\"" + wxTTSEscapeSSML(record.Get(wxRichTextSpeechProperties::VoicePitchContour)) + "\"");
    wxString joined;
    for (const wxString& attribute : attributes)
        joined += (joined.empty() ? "" : " ") + attribute;
    return joined;
}

// The voice element's attributes from the voice family: a lone name, or gender and age words.
wxString VoiceAttributes(const wxRichTextSpeechProperties& record)
{
    if (!record.Has(wxRichTextSpeechProperties::VoiceFamily))
        return wxString();
    // The list is read item by item. "Anna, female young" gives name "Anna" from the first item,
    // then gender "female" and age "24" from the second, returned as name="Anna" gender="female"
    // age="24" with a space in front.
    wxString name, gender, age;
    for (wxString item : wxStringTokenize(record.Get(wxRichTextSpeechProperties::VoiceFamily), ","))
    {
        const wxArrayString words = wxStringTokenize(item.Trim().Trim(false), " \t\n", wxTOKEN_STRTOK);
        const auto isAge = [](const wxString& w) { return OneOf(w, {"child", "young", "old"}); };
        const auto isGender = [](const wxString& w) { return OneOf(w, {"male", "female", "neutral"}); };
        // A single word that is neither an age nor a gender is taken as a name, and the first such
        // name wins. In an item of several words only the gender and age words count; the others
        // are passed over.
        if (words.size() == 1 && !isAge(words[0]) && !isGender(words[0]))
        {
            if (name.empty())
                name = words[0];
            continue;
        }
        for (const wxString& word : words)
        {
            // The first gender and the first age found win. The age words become numbers because
            // the SSML age attribute takes years.
            if (isGender(word) && gender.empty())
                gender = word;
            else if (isAge(word) && age.empty())
                age = word == "child" ? "6" : word == "young" ? "24" : "75";
        }
    }
    // Each attribute brings its own leading space, so the caller can append the result straight
    // after "<voice". Gender and age come from fixed sets and need no escaping, unlike name and
    // variant.
    wxString attributes;
    if (!name.empty())
        attributes += " name=\"" + wxTTSEscapeSSML(name) + "\"";
    if (!gender.empty())
        attributes += " gender=\"" + gender + "\"";
    if (!age.empty())
        attributes += " age=\"" + age + "\"";
    if (record.Has(wxRichTextSpeechProperties::VoiceVariant))
        attributes += " variant=\"" + wxTTSEscapeSSML(record.Get(wxRichTextSpeechProperties::VoiceVariant)) + "\"";
    return attributes;
}

} // namespace

void wxRichTextSpeechProperties::Read(const wxRichTextProperties& properties)
{
    // Starts from nothing, so a record can be read again without keeping flags from its previous
    // object.
    m_present = 0;
    m_sentence = false;
    for (int i = 0; i < 20; ++i)
    {
        // A missing property and an empty one end the same way: an empty value and a clear bit.
        // That lets callers compare the result of Get without asking Has first.
        m_values[i] = properties.HasProperty(PropertyNames[i]) ? properties.GetPropertyString(PropertyNames[i])
                                                                : wxString();
        if (!m_values[i].empty())
            m_present |= 1 << i;
    }
    // Sentence is a boolean and has no row in PropertyNames, so it is kept as a flag of its own
    // plus its bit. A stored false counts as absent.
    if (properties.HasProperty("Sentence") && properties.GetPropertyBool("Sentence"))
    {
        m_sentence = true;
        m_present |= Sentence;
    }
}

wxString wxRichTextSpeechProperties::Get(int bit) const
{
    // A flag without a row, Sentence among them, gives an empty string and not an out of range
    // access.
    const int index = IndexOf(bit);
    return index < 0 ? wxString() : m_values[index];
}

wxString wxRichTextSpeechProperties::NameOf(int bit)
{
    // Whatever is not in the table is reported as "Sentence", so pass exactly one valid flag.
    const int index = IndexOf(bit);
    return index < 0 ? wxString("Sentence") : wxString(PropertyNames[index]);
}

wxRichTextSSMLHandler::wxRichTextSSMLHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextHTMLAdvHandler(name, extension, type)
{
    // The pause is in milliseconds and is used after SAPI paragraphs. The cast to long picks the
    // integer overload of SetProperty. With "(all)", IsEmulated says yes to every key until the
    // option is changed.
    m_options.SetProperty("Paragraph pause duration", long(500));
    m_options.SetProperty("Emulation options", wxString("(all)"));
}

bool wxRichTextSSMLHandler::CanHandle(const wxString& filename) const
{
    // AfterLast returns the whole string when there is no dot, so a file named just "ssml" would
    // pass the extension test; the Contains check rules it out.
    const wxString extension = filename.AfterLast('.').Lower();
    return filename.Contains(".") && (extension == "ssml" || extension == "sml");
}

wxString wxRichTextSSMLHandler::WriteSpeechElement(wxRichTextSpecialObjectTemplate*, int, wxRichTextObject*)
{
    return wxString();
}

bool wxRichTextSSMLHandler::IsEmulated(const wxString& key) const
{
    // The option is "(none)", "(all)" or a comma separated list of dotted keys. An entry matches a
    // key when its parts equal the first parts of the key, so "say-as" covers "say-as.digits" and
    // "say-as.telephone", while "say-as.digits" covers only itself and anything below it.
    const wxString option = m_options.HasProperty("Emulation options")
                                ? m_options.GetPropertyString("Emulation options")
                                : wxString();
    // The translated words are accepted beside the fixed ones, so a value taken from a localised
    // interface also works. An absent option means no emulation.
    if (option.empty() || option == "(none)" || option == _("none"))
        return false;
    if (option == "(all)" || option == _("all"))
        return true;
    wxArrayString keyParts = wxStringTokenize(key, ".", wxTOKEN_RET_EMPTY_ALL);
    for (wxString& part : keyParts)
        part.Trim().Trim(false);
    for (wxString entry : wxStringTokenize(option, ",", wxTOKEN_RET_EMPTY_ALL))
    {
        wxArrayString parts = wxStringTokenize(entry.Trim().Trim(false), ".", wxTOKEN_RET_EMPTY_ALL);
        // An entry with no parts has to be skipped here: the loop below would compare nothing and
        // leave matches true. An entry longer than the key cannot be a prefix of it and would
        // index past the end of keyParts.
        if (parts.empty() || parts.size() > keyParts.size())
            continue;
        bool matches = true;
        for (size_t i = 0; i < parts.size() && matches; ++i)
            matches = parts[i].Trim().Trim(false) == keyParts[i];
        if (matches)
            return true;
    }
    return false;
}

wxString wxRichTextSSMLHandler::SpellOut(const wxString& text)
{
    // Puts one space between neighbouring characters and none at the ends: "abc" becomes "a b c".
    // Spaces in the text are characters too, so a gap between words becomes three spaces, which
    // EmulateSayAs relies on for telephone numbers.
    wxString result;
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (i > 0)
            result += ' ';
        result += text[i];
    }
    return result;
}

wxString wxRichTextSSMLHandler::EmulateSayAs(const wxString& text, const wxString& kind, bool escape)
{
    // Rewrites the text so that an engine without the feature still reads it the intended way. A
    // kind outside the list below passes through unchanged apart from escaping.
    wxString result = text;
    const bool telephone = kind == "telephone";
    // Brackets, dashes and other punctuation become blanks before the spelling out, so that each
    // later turns into a pause and is not read aloud.
    if (telephone)
        for (size_t i = 0; i < result.length(); ++i)
            if (!wxIsdigit(result[i]))
                result[i] = ' ';
    if (OneOf(kind, {"digits", "characters", "spell-out", "telephone"}))
        result = SpellOut(result);
    if (telephone)
    {
        // Turns the wide gaps left between digit groups into commas. "555-1234" has become "5 5 5
        // 1 2 3 4"; the first replacement makes a comma followed by two spaces, and the later ones
        // reduce that to "5 5 5, 1 2 3 4". The doubled space replacement runs twice because one
        // pass turns three spaces into two.
        result.Trim().Trim(false);
        result.Replace("  ", ", ");
        result.Replace(", ,", ", ");
        result.Replace("  ", " ");
        result.Replace("  ", " ");
        result.Trim().Trim(false);
    }
    // Escaping comes last: done earlier, "&" would become "&amp;" and then be spelled out letter
    // by letter.
    return escape ? wxTTSEscapeSSML(result) : result;
}

int wxRichTextSSMLHandler::PauseTime(const wxRichTextSpeechProperties& record, bool opening)
{
    // Adds up Pause and Rest in milliseconds for one side of the content. The first word of a
    // value is the time before, the second the time after: "500ms 2s" gives 500 when opening and
    // 2000 when closing. A single word applies only to the opening side.
    long total = 0;
    for (int bit : {wxRichTextSpeechProperties::Pause, wxRichTextSpeechProperties::Rest})
    {
        if (!record.Has(bit))
            continue;
        // Only the first item of a comma separated list is used.
        const wxString firstItem = record.Get(bit).BeforeFirst(',');
        const wxArrayString words = wxStringTokenize(firstItem, " \t\n", wxTOKEN_STRTOK);
        if (words.empty() || (!opening && words.size() < 2))
            continue;
        const wxString& word = opening ? words[0] : words[1];
        // "null" holds the place of a side without a pause, so "null 2s" is silent before and
        // waits 2000 ms after.
        if (word == "null")
            continue;
        // "ms" has to be tested first, since it also contains "s" and 500ms would otherwise count
        // as 500 seconds. A number without a unit adds nothing, and a word such as "strong"
        // reaches the second branch but has no leading digits and adds 0.
        if (word.Contains("ms"))
            total += LeadingNumber(word);
        else if (word.Contains("s"))
            total += LeadingNumber(word) * 1000;
    }
    return int(total);
}

wxString wxRichTextSSMLHandler::GetHeader() const
{
    // Apple commands and plain text have no enclosing element, so those modes get an empty header.
    // GetFooter must close exactly what is opened here.
    if (m_mode == ModeSAPI)
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sapi>\n";
    if (m_mode != ModeSSML)
        return wxString();
    wxString header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<speak version=\"1.0\" "
                      "xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"";
    header += wxTTSEscapeSSML(m_language.empty() ? wxString("en") : m_language) + "\">\n";
    for (wxString uri : m_lexiconURIs)
    {
        // An absolute path, recognised by a leading slash or a drive letter, is cut to its file
        // name, while a relative one keeps its folders with forward slashes: "C:\lex\a.pls"
        // becomes "a.pls" and "lex\a.pls" becomes "lex/a.pls". The test needs a colon as second
        // character, so a URI with a longer scheme is written whole.
        const bool absolute = uri.StartsWith("/") || uri.StartsWith("\\")
                              || (uri.length() > 1 && wxIsalpha(uri[0]) && uri[1] == ':');
        uri.Replace("\\", "/");
        if (absolute)
            uri = uri.AfterLast('/');
        header += "<lexicon uri=\"" + wxTTSEscapeSSML(uri) + "\" type=\"application/pls+xml\"/>\n";
    }
    return header;
}

wxString wxRichTextSSMLHandler::GetFooter() const
{
    return m_mode == ModeSSML ? "</speak>\n" : m_mode == ModeSAPI ? "</sapi>\n" : "";
}

bool wxRichTextSSMLHandler::WriteDocument(wxRichTextBuffer* buffer, wxUTF8TextSink& stream)
{
    // ReadRecord needs the buffer for its style sheet. The pointer is held only for the duration
    // of this call and is cleared at the end so that it cannot outlive the buffer.
    m_speechBuffer = buffer;
    // State from an earlier run is dropped; a leftover collection depth would swallow the text of
    // the whole new document.
    m_stack.clear();
    m_collectionDepth = 0;
    m_collected.clear();
    // With the no header flag the result is a fragment for embedding. The start and end comments
    // are still written in the XML modes, so the spoken part can be found either way.
    const bool frame = !(GetFlags() & wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
    if (frame)
        stream << GetHeader();
    const bool markup = m_mode == ModeSSML || m_mode == ModeSAPI;
    if (markup)
        stream << "<!-- SPEECH START -->\n";
    // Without a buffer the frame is still written around nothing. The depth starts at 1, which
    // WriteSpeechParagraph uses to tell top level paragraphs from nested ones.
    if (buffer)
        WriteSpeechContainer(buffer, stream, 1);
    if (markup)
        stream << "<!-- SPEECH END -->\n";
    if (frame)
        stream << GetFooter();
    m_speechBuffer = nullptr;
    return true;
}

void wxRichTextSSMLHandler::Emit(wxUTF8TextSink& stream, const wxString& text)
{
    if (!text.empty())
        stream << text;
}

wxString wxRichTextSSMLHandler::SpeechText(const wxString& text) const
{
    wxString result = text;
    // Character 29 is the line break wxRichTextCtrl stores inside a paragraph. It is a control
    // character that XML 1.0 does not allow, and a space also keeps the words on both sides apart.
    result.Replace(wxString(wxUniChar(29)), " ");
    if (m_mode == ModeSSML || m_mode == ModeSAPI)
    {
        // The ampersand must go first, or the "&" of a fresh "&lt;" would be escaped again. Quotes
        // are left alone, so the result suits element content but not attribute values.
        result.Replace("&", "&amp;");
        result.Replace("<", "&lt;");
        result.Replace(">", "&gt;");
    }
    return result;
}

wxString wxRichTextSSMLHandler::WithInlinePronunciations(const wxString& text) const
{
    // Takes the text apart into words and the pieces between them, looks up the words and joins
    // everything again in order. Pieces whose kind is not 1 are only escaped. The input must be
    // raw text, as the escaping is done here.
    wxArrayString words;
    wxArrayInt kinds;
    SplitWords(text, words, kinds);
    wxString out;
    for (size_t i = 0; i < words.size(); ++i) {
        const wxString spoken = SpeechText(words[i]);
        const wxTTSLexiconEntry* entry = nullptr;
        for (const wxTTSLexicon* lexicon : m_inlineLexicons) {
            if (!lexicon || kinds[i] != 1)
                continue;
            // An indexed lexicon is searched with the lower case word, one without an index by the
            // spelling as it stands.
            const int found =
                lexicon->HasIndex() ? lexicon->FindEntry(words[i].Lower()) : lexicon->FindEntryBySpelling(words[i]);
            // The first lexicon that has the word decides, so the order of m_inlineLexicons is
            // their priority. If its entry has nothing usable the word is spoken plainly, without
            // trying the later ones.
            if (found >= 0) {
                entry = &lexicon->m_entries[found];
                break;
            }
        }
        wxString replaced;
        if (entry) {
            for (const wxTTSLexiconEntryPhoneme& pronunciation : entry->m_pronunciations) {
                for (const wxTTSLexiconEntryData& phonemes : pronunciation.m_texts) {
                    // The check for an empty replacement makes the first pronunciation in an
                    // accepted alphabet win, although both loops run on to the end.
                    if (replaced.empty() && !phonemes.m_text.empty() &&
                        wxTTSLexiconEntryPhoneme::TextMatchesAlphabets(m_inlineAlphabets, phonemes))
                        replaced = "<phoneme alphabet=\"" +
                                   wxTTSEscapeSSML(GetAttribute(phonemes.m_attributes, "alphabet")) + "\" ph=\"" +
                                   wxTTSEscapeSSML(phonemes.m_text) + "\">" + spoken + "</phoneme>";
                }
            }
            // An alias is the second choice, used only when no pronunciation fits the accepted
            // alphabets, and only the first alias is considered.
            if (replaced.empty() && !entry->m_aliases.empty() && !entry->m_aliases[0].m_text.empty())
                replaced = "<sub alias=\"" + wxTTSEscapeSSML(entry->m_aliases[0].m_text) + "\">" + spoken + "</sub>";
        }
        out += replaced.empty() ? spoken : replaced;
    }
    return out;
}

void wxRichTextSSMLHandler::ReadRecord(wxRichTextObject* object, wxRichTextSpeechProperties& record) const
{
    // Works on a copy, so merging style values does not alter the document.
    wxRichTextProperties working = object->GetProperties();
    wxRichTextStyleSheet* sheet = m_speechBuffer ? m_speechBuffer->GetStyleSheet() : nullptr;
    if (sheet)
    {
        const wxRichTextAttr& attributes = object->GetAttributes();
        const auto mergeFrom = [&working](wxRichTextStyleDefinition* definition) {
            if (!definition)
                return;
            const wxRichTextProperties& properties = definition->GetProperties();
            for (size_t i = 0; i < properties.GetCount(); ++i)
            {
                const wxVariant& value = properties[i];
                // SetProperty replaces a value of the same name, so a style's value takes the
                // place of the one already there. Empty values are skipped so that a style that
                // leaves a property blank does not erase it.
                if (!value.IsNull() && !value.MakeString().empty())
                    working.SetProperty(value);
            }
        };
        // The character style is merged after the paragraph style, so it wins where both set the
        // same property. A style name the sheet does not know is ignored.
        if (!attributes.GetParagraphStyleName().empty())
            mergeFrom(sheet->FindParagraphStyle(attributes.GetParagraphStyleName()));
        if (!attributes.GetCharacterStyleName().empty())
            mergeFrom(sheet->FindCharacterStyle(attributes.GetCharacterStyleName()));
    }
    record.Read(working);
}

wxString wxRichTextSSMLHandler::Mark(const wxString& id, bool begin) const
{
    const wxString valid = MakeValidHTMLId(id);
    // Only SSML has a closing half here. The SAPI bookmark is an empty element, complete at the
    // start, and the remaining modes get no mark at all.
    if (m_mode == ModeSSML)
        return begin ? "<mark name=\"" + valid + "\">" : wxString("</mark>");
    if (m_mode == ModeSAPI && begin)
        return "<bookmark mark=\"" + valid + "\"/>";
    return wxString();
}

void wxRichTextSSMLHandler::BeginCollecting()
{
    // Collections can nest. Only the outermost one clears the text, so what an outer one has
    // gathered survives an inner one. Each call needs one matching decrease of the depth, by
    // EndCollecting or directly.
    if (m_collectionDepth++ == 0)
        m_collected.clear();
}

wxString wxRichTextSSMLHandler::EndCollecting(const wxString& kind, bool escape)
{
    // Does not clear m_collected; the next outermost BeginCollecting does. Callers that want the
    // words dropped lower the depth themselves instead of calling this.
    if (m_collectionDepth > 0)
        --m_collectionDepth;
    return EmulateSayAs(m_collected, kind, escape);
}

bool wxRichTextSSMLHandler::SayAsEmulated(const wxString& kind) const
{
    // "characters" and "spell-out" share one emulation key. A kind not listed here is not emulated
    // and goes to the engine as markup where the format has some.
    return ((kind == "characters" || kind == "spell-out") && IsEmulated("say-as.characters"))
           || (kind == "digits" && IsEmulated("say-as.digits"))
           || (kind == "telephone" && IsEmulated("say-as.telephone"));
}

bool wxRichTextSSMLHandler::SpeakAsEmulated(const wxString& value) const
{
    // Speak as has no keys of its own and follows the say-as ones, so one option entry governs
    // both properties.
    return (value == "spell-out" && IsEmulated("say-as.characters"))
           || (value == "digits" && IsEmulated("say-as.digits"));
}

int wxRichTextSSMLHandler::FindLanguageId(const wxString& language)
{
    // The exact pass covers the whole table before the looser one starts, so a full match in a
    // late row beats a partial match in an early one. Returns -1 when neither finds anything.
    const int count = wxEncodingEnumeratorModule::GetLanguageCount();
    for (int i = 0; i < count; ++i)
        if (wxEncodingEnumeratorModule::GetLanguageName(i) == language
            || wxEncodingEnumeratorModule::GetLanguageCode(i) == language)
            return wxEncodingEnumeratorModule::GetLanguageId(i);
    // A bare code such as "en" takes the first row whose code starts with "en-", so the table
    // order decides the region. A language that already names a region gets no such fallback.
    if (!language.Contains("-"))
        for (int i = 0; i < count; ++i)
            if (wxMatchWild(language + "-*", wxEncodingEnumeratorModule::GetLanguageCode(i)))
                return wxEncodingEnumeratorModule::GetLanguageId(i);
    return -1;
}

wxString wxRichTextSSMLHandler::SayAsContext(const wxString& kind, const wxString& format)
{
    // Gives the SAPI context id for a say-as kind and format: "date" with "mdy" gives "date_mdy",
    // with "y" gives "year". An empty result means there is no such context, and SAPIMarkup then
    // writes no context element. Only fixed strings are returned, so the caller can write them
    // unescaped.
    if (kind == "date")
    {
        if (OneOf(format, {"mdy", "dmy", "ymd", "md", "dm", "ym"}))
            return "date_" + format;
        return format == "y" ? wxString("year") : wxString();
    }
    if (kind == "time")
        return "time";
    if (kind == "cardinal" || (kind == "number" && format == "cardinal"))
        return "number_cardinal";
    if (kind == "digits")
        return "number_digits";
    if (kind == "fraction")
        return "number_fraction";
    if (kind == "vxml:phone" || (kind == "number" && format == "telephone"))
        return "phone_number";
    if (kind == "vxml:currency")
        return "currency";
    if (kind == "address")
        return "address";
    return wxString();
}

wxString wxRichTextSSMLHandler::SpeechMarkup(const wxRichTextSpeechProperties& record, bool open, bool isParagraph)
{
    using SP = wxRichTextSpeechProperties;
    if (record.IsEmpty())
        return wxString();
    // An empty record has already returned, so the writers below can assume that at least one
    // property is set.
    switch (m_mode)
    {
    case ModeSSML:
        return SSMLMarkup(record, open, isParagraph);
    case ModeSAPI:
        return SAPIMarkup(record, open);
    case ModeAppleCommands:
        return AppleMarkup(record, open);
    default:
        break;
    }
    // Plain text speaks only aliases, in place of their content.
    wxString out;
    if (record.Has(SP::Alias))
    {
        if (open)
        {
            out = record.Get(SP::Alias);
            // Collecting takes the replaced words out of the output. The closing branch only
            // lowers the depth, so they are dropped and the alias is heard alone.
            BeginCollecting();
        }
        else if (m_collectionDepth > 0)
            --m_collectionDepth;
    }
    return out;
}

wxString wxRichTextSSMLHandler::SSMLMarkup(const wxRichTextSpeechProperties& record, bool open, bool isParagraph)
{
    using SP = wxRichTextSpeechProperties;
    wxString out;

    // Everything from here to the branch on open is computed the same way in both calls, so that
    // each closing tag is written exactly when its opening tag was. The closing half lists the
    // elements in the reverse order of the opening half; a new element must be added to both,
    // mirrored.
    const bool hasLanguage = record.Has(SP::Language);
    // Picks one place for the language: on the s element when the run is a sentence, otherwise on
    // a lang element around it. For a paragraph neither is used, as WriteSpeechParagraph puts it
    // on the p element.
    const bool sentenceCarriesLanguage = hasLanguage && record.Has(SP::Sentence) && !isParagraph;
    const bool langElement = hasLanguage && !sentenceCarriesLanguage && !isParagraph;
    const wxString prosody = ProsodyAttributes(record);
    const wxString emphasis = record.Get(SP::VoiceEmphasis);
    const bool validEmphasis = OneOf(emphasis, {"none", "reduced", "moderate", "strong"});
    const wxString speakAs = record.Get(SP::SpeakAs);
    const wxString sayAs = record.Get(SP::SayAs);
    // Say as takes priority: when both are set, speak as is ignored, so the two do not nest.
    const bool speakAsOnly = record.Has(SP::SpeakAs) && !record.Has(SP::SayAs);
    const bool speakAsEmulated = speakAsOnly && SpeakAsEmulated(speakAs);
    const bool sayAsEmulated = record.Has(SP::SayAs) && SayAsEmulated(sayAs);
    const wxString voice = VoiceAttributes(record);
    wxString phonemeElement;
    // With both values present ChoosePhonemes selects among them, and the first phoneme is paired
    // with the first alphabet. If it finds nothing suitable no element is written and the run's
    // own text is spoken.
    if (record.Has(SP::Phoneme) && record.Has(SP::Alphabet))
    {
        wxArrayString phonemes, alphabets;
        if (ChoosePhonemes(record.Get(SP::Phoneme), record.Get(SP::Alphabet), phonemes, alphabets)
            && !phonemes.empty())
            phonemeElement = "<phoneme alphabet=\"" + wxTTSEscapeSSML(alphabets[0]) + "\" ph=\""
                             + wxTTSEscapeSSML(phonemes[0]) + "\">";
    }
    else if (record.Has(SP::Phoneme) || record.Has(SP::Alphabet))
    {
        phonemeElement = "<phoneme";
        if (record.Has(SP::Alphabet))
            phonemeElement += " alphabet=\"" + wxTTSEscapeSSML(record.Get(SP::Alphabet)) + "\"";
        if (record.Has(SP::Phoneme))
            phonemeElement += " ph=\"" + wxTTSEscapeSSML(record.Get(SP::Phoneme)) + "\"";
        phonemeElement += ">";
    }

    if (open)
    {
        if (langElement)
            out += " <lang xml:lang=\"" + wxTTSEscapeSSML(record.Get(SP::Language)) + "\">";
        if (record.Has(SP::Sentence))
            out += sentenceCarriesLanguage ? "<s xml:lang=\"" + wxTTSEscapeSSML(record.Get(SP::Language)) + "\">"
                                           : wxString("<s>");
        if (record.Has(SP::Alias))
            out += "<sub alias=\"" + wxTTSEscapeSSML(record.Get(SP::Alias)) + "\">";
        if (!prosody.empty())
            out += "<prosody " + prosody + ">";
        if (validEmphasis)
            out += "<emphasis level=\"" + emphasis + "\">";
        if (speakAsOnly)
        {
            // When emulated no tag is written; the runs collect their text until the closing call
            // hands it back spelled out. Otherwise both values become "characters", and any other
            // speak-as value writes nothing.
            if (speakAsEmulated)
                BeginCollecting();
            else if (speakAs == "spell-out" || speakAs == "digits")
                out += "<say-as interpret-as=\"characters\">";
        }
        if (record.Has(SP::SayAs))
        {
            if (sayAsEmulated)
                BeginCollecting();
            else
            {
                out += "<say-as interpret-as=\"" + wxTTSEscapeSSML(sayAs) + "\"";
                if (record.Has(SP::SayAsFormat))
                    out += " format=\"" + wxTTSEscapeSSML(record.Get(SP::SayAsFormat)) + "\"";
                if (record.Has(SP::SayAsDetail))
                    out += " detail=\"" + wxTTSEscapeSSML(record.Get(SP::SayAsDetail)) + "\"";
                out += ">";
            }
        }
        if (!voice.empty())
            out += "<voice" + voice + ">";
        out += phonemeElement;
        // A total of 0 writes no break. The pause goes inside the elements just opened, right
        // before the words.
        if (const int before = PauseTime(record, true))
            out += wxString::Format("<break time=\"%dms\"/>", before);
        return out;
    }

    // The pause after comes first because it belongs inside the elements that are closed next.
    if (const int after = PauseTime(record, false))
        out += wxString::Format("<break time=\"%dms\"/>", after);
    if (!phonemeElement.empty())
        out += "</phoneme>";
    if (!voice.empty())
        out += "</voice>";
    // Here the emulated words enter the output, since the runs held them back. They are escaped
    // now, having been collected raw.
    if (record.Has(SP::SayAs))
        out += sayAsEmulated ? EndCollecting(sayAs, true) : wxString("</say-as>");
    if (speakAsOnly)
    {
        if (speakAsEmulated)
            out += EndCollecting(speakAs, true);
        else if (speakAs == "spell-out" || speakAs == "digits")
            out += "</say-as>";
    }
    if (validEmphasis)
        out += "</emphasis>";
    if (!prosody.empty())
        out += "</prosody>";
    if (record.Has(SP::Alias))
        out += "</sub>";
    if (record.Has(SP::Sentence))
        out += "</s>";
    if (langElement)
        out += "</lang>";
    return out;
}

namespace {

struct ProsodyNumber
{
    // Set by either sign, so "+0%" is still told apart from "0%".
    bool relative = false;
    // Kept as text, with a minus but without a plus, and empty when the value has no number.
    wxString number;
    wxString unit;
};

// A value such as "+10%", "-2st" or "60%": its sign, its number and its unit.
ProsodyNumber ParseProsodyNumber(const wxString& value)
{
    ProsodyNumber result;
    wxString rest = value;
    rest.Trim().Trim(false);
    bool negative = false;
    // "-2st" gives relative, "-2" and "st"; "60%" gives not relative, "60" and "%". A keyword such
    // as "x-low" has no leading digits, so its number stays empty and the whole word ends up in
    // the unit.
    if (rest.StartsWith("-") || rest.StartsWith("+"))
    {
        result.relative = true;
        negative = rest[0] == '-';
        rest.Remove(0, 1);
    }
    size_t i = 0;
    while (i < rest.length() && (wxIsdigit(rest[i]) || rest[i] == '.'))
        ++i;
    result.number = rest.Left(i);
    result.unit = rest.Mid(i);
    result.unit.Trim().Trim(false);
    if (negative && !result.number.empty())
        result.number = "-" + result.number;
    return result;
}

long IntegerPart(const wxString& number)
{
    // ToCDouble expects a point as decimal separator whatever the user's locale is. The fraction
    // is cut off, so "12.9" gives 12.
    double value = 0;
    number.ToCDouble(&value);
    return long(value);
}

wxString CapitalisedWord(const wxString& word)
{
    return word.Left(1).Upper() + word.Mid(1).Lower();
}

} // namespace

wxString wxRichTextSSMLHandler::SAPIMarkup(const wxRichTextSpeechProperties& record, bool open)
{
    using SP = wxRichTextSpeechProperties;
    wxString out;
    // Gestures and emotions are written only if the engine reports support for them. Without an
    // engine both are off, as are the lex phonemes further down.
    const bool gesture = record.Has(SP::VocalGesture) && m_engine && m_engine->HasCapability(wxTTS_CAP_VOCAL_GESTURES);
    const bool emotion = record.Has(SP::VoiceEmotion) && m_engine && m_engine->HasCapability(wxTTS_CAP_EMOTIONS);

    wxString pitch;
    if (record.Has(SP::VoicePitch))
    {
        const wxString value = record.Get(SP::VoicePitch);
        // Keywords map to steps on the SAPI scale, where 0 is the normal pitch.
        const std::pair<const char*, int> keywords[] = {{"x-low", -8}, {"low", -4}, {"medium", 0}, {"high", 4},
                                                        {"x-high", 8}};
        for (const auto& keyword : keywords)
            if (value == keyword.first)
                pitch = wxString::Format("<pitch absmiddle=\"%d\">", keyword.second);
        const ProsodyNumber number = ParseProsodyNumber(value);
        // A percentage is used only if no keyword matched. An absolute "60%" gives 60 / 5 = 12,
        // less 10, so absmiddle 2, which puts 50% at the neutral 0. A relative "+10%" gives middle
        // 2. Other units write no pitch element.
        if (pitch.empty() && !number.number.empty() && number.unit == "%")
        {
            const long m = long(IntegerPart(number.number) / 5 + 0.5);
            pitch = number.relative ? wxString::Format("<pitch middle=\"%ld\">", m)
                                    : wxString::Format("<pitch absmiddle=\"%ld\">", m - 10);
        }
    }
    wxString volume;
    if (record.Has(SP::VoiceVolume))
    {
        // Only the keywords in this table have a level; another value, such as one in dB, leaves
        // the string empty and writes no element.
        const std::pair<const char*, int> keywords[] = {{"normal", 0}, {"silent", 0}, {"x-soft", -80}, {"soft", -40},
                                                        {"medium", 0}, {"loud", 40},  {"x-loud", 80}};
        for (const auto& keyword : keywords)
            if (record.Get(SP::VoiceVolume) == keyword.first)
                volume = wxString::Format("<volume level=\"%d\">", keyword.second);
    }
    wxString rate;
    if (record.Has(SP::VoiceRate))
    {
        const wxString value = record.Get(SP::VoiceRate);
        const std::pair<const char*, int> keywords[] = {{"normal", 0}, {"default", 0}, {"medium", 0}, {"x-slow", -8},
                                                        {"slow", -4},  {"fast", 4},    {"x-fast", 8}};
        for (const auto& keyword : keywords)
            if (value == keyword.first)
                rate = wxString::Format("<rate absspeed=\"%d\">", keyword.second);
        const ProsodyNumber number = ParseProsodyNumber(value);
        // 100% is the normal speed 0, and every ten points are one step: "120%" gives 12 - 10 = 2.
        if (rate.empty() && value.Contains("%") && !number.number.empty())
            rate = wxString::Format("<rate absspeed=\"%ld\">", long(IntegerPart(number.number) / 10 + 0.5) - 10);
    }
    const wxString emphasis = record.Get(SP::VoiceEmphasis);
    const bool emph = emphasis == "moderate" || emphasis == "strong";

    // Collects the parts of the SAPI voice request. "Anna, female young" with a language whose id
    // is 1033 becomes "Name=Anna;Gender=Female;Age=Young;Language=409", the language being written
    // in hexadecimal.
    wxArrayString voice;
    bool languageInVoice = false;
    if (record.Has(SP::VoiceFamily))
    {
        bool hasName = false, hasGender = false;
        for (wxString item : wxStringTokenize(record.Get(SP::VoiceFamily), ","))
        {
            const wxArrayString words = wxStringTokenize(item.Trim().Trim(false), " \t\n", wxTOKEN_STRTOK);
            const auto isAge = [](const wxString& w) { return OneOf(w, {"child", "young", "old"}); };
            const auto isGender = [](const wxString& w) { return OneOf(w, {"male", "female", "neutral"}); };
            if (words.size() == 1 && !isAge(words[0]) && !isGender(words[0]))
            {
                if (!hasName)
                    voice.Add("Name=" + words[0]);
                hasName = true;
                continue;
            }
            for (const wxString& word : words)
                if (isGender(word) && !hasGender)
                {
                    voice.Add("Gender=" + CapitalisedWord(word));
                    hasGender = true;
                }
                else if (isAge(word))
                    voice.Add("Age=" + CapitalisedWord(word));
        }
        if (record.Has(SP::Language))
        {
            const int id = FindLanguageId(record.Get(SP::Language));
            if (id >= 0)
            {
                voice.Add(wxString::Format("Language=%x", id));
                languageInVoice = true;
            }
        }
    }
    // The language is stated once: inside the voice request if there is one, otherwise by a lang
    // element. -1 means that no element is needed or the language is unknown.
    const int languageId = record.Has(SP::Language) && !languageInVoice ? FindLanguageId(record.Get(SP::Language)) : -1;

    wxString pronunciation;
    bool lexPhonemes = false;
    if (record.Has(SP::Phoneme) && record.Has(SP::Alphabet))
    {
        wxArrayString phonemes, alphabets;
        if (ChoosePhonemes(record.Get(SP::Phoneme), record.Get(SP::Alphabet), phonemes, alphabets) && !phonemes.empty())
        {
            // The pron element is used for the SAPI alphabet alone. Phonemes in another alphabet
            // need an engine that takes lex elements, and lexPhonemes remembers which closing tag
            // is due. If neither applies, the ordinary text is spoken.
            if (alphabets[0] == "x-microsoft-sapi")
                pronunciation = "<pron sym=\"" + wxTTSEscapeSSML(phonemes[0]) + "\">";
            else if (m_engine && m_engine->HasCapability(wxTTS_CAP_LEX_PHONEMES))
            {
                pronunciation = "<lex phonemes=\"" + wxTTSEscapeSSML(phonemes[0]) + "\">";
                lexPhonemes = true;
            }
        }
    }
    const wxString speakAs = record.Get(SP::SpeakAs);
    const bool speakAsOnly = record.Has(SP::SpeakAs) && !record.Has(SP::SayAs);
    const wxString sayAs = record.Get(SP::SayAs);
    const wxString context = record.Has(SP::SayAs) ? SayAsContext(sayAs, record.Get(SP::SayAsFormat)) : wxString();

    if (open)
    {
        // Any detail in brackets after the gesture is cut off, so "cough (short)" asks for
        // "cough".
        if (gesture)
            out += "<spurt audio=\"" + wxTTSEscapeSSML(record.Get(SP::VocalGesture).BeforeFirst('(').Trim().Trim(false))
                   + "\">";
        if (emotion)
            out += "<speechstyle emotion=\"" + wxTTSEscapeSSML(record.Get(SP::VoiceEmotion)) + "\">";
        out += pitch + volume + rate;
        if (emph)
            out += "<emph>";
        if (const int before = PauseTime(record, true))
            out += wxString::Format("<silence msec=\"%d\"/>", before);
        // The separator is a plain semicolon; the 0 turns off wxJoin's escape character.
        if (!voice.empty())
            out += "<voice optional=\"" + wxTTSEscapeSSML(wxJoin(voice, ';', 0)) + "\">";
        if (languageId >= 0)
            out += wxString::Format("<lang langid=\"%x\">", languageId);
        out += pronunciation;
        if (speakAsOnly)
        {
            if (SpeakAsEmulated(speakAs))
                BeginCollecting();
            else if (speakAs == "spell-out" || speakAs == "digits")
                out += "<spell>";
        }
        if (record.Has(SP::SayAs))
        {
            if (SayAsEmulated(sayAs))
                BeginCollecting();
            else if (!context.empty())
                out += "<context id=\"" + context + "\">";
            else if (sayAs == "characters")
                out += "<spell>";
        }
        if (record.Has(SP::Alias))
        {
            // The alias itself is written as the spoken text, and the original words are collected
            // so that they do not follow it.
            out += wxTTSEscapeSSML(record.Get(SP::Alias));
            BeginCollecting();
        }
        return out;
    }

    // Lowers the depth without calling EndCollecting, so the words the alias replaced are not
    // returned here. It comes first because the alias was the last thing opened; the rest of the
    // closing half also runs in reverse.
    if (record.Has(SP::Alias) && m_collectionDepth > 0)
        --m_collectionDepth;
    if (record.Has(SP::SayAs))
    {
        if (SayAsEmulated(sayAs))
            out += EndCollecting(sayAs, true);
        else if (!context.empty())
            out += "</context>";
        else if (sayAs == "characters")
            out += "</spell>";
    }
    if (speakAsOnly)
    {
        if (SpeakAsEmulated(speakAs))
            out += EndCollecting(speakAs, true);
        else if (speakAs == "spell-out" || speakAs == "digits")
            out += "</spell>";
    }
    if (!pronunciation.empty())
        out += lexPhonemes ? "</lex>" : "</pron>";
    if (languageId >= 0)
        out += "</lang>";
    if (!voice.empty())
        out += "</voice>";
    // Stands after the voice end tag because the opening silence stands before the voice start
    // tag; the two halves mirror each other.
    if (const int after = PauseTime(record, false))
        out += wxString::Format("<silence msec=\"%d\"/>", after);
    if (emph)
        out += "</emph>";
    if (!rate.empty())
        out += "</rate>";
    if (!volume.empty())
        out += "</volume>";
    if (!pitch.empty())
        out += "</pitch>";
    if (emotion)
        out += "</speechstyle>";
    if (gesture)
        out += "</spurt>";
    return out;
}

wxString wxRichTextSSMLHandler::AppleMarkup(const wxRichTextSpeechProperties& record, bool open)
{
    using SP = wxRichTextSpeechProperties;
    wxString out;
    const wxString speakAs = record.Get(SP::SpeakAs);
    const bool speakAsOnly = record.Has(SP::SpeakAs) && !record.Has(SP::SayAs);
    const wxString sayAs = record.Get(SP::SayAs);
    const wxString emphasis = record.Get(SP::VoiceEmphasis);
    bool phoneme = false;
    wxArrayString phonemes, alphabets;
    if (record.Has(SP::Phoneme))
    {
        // Phonemes without a stated alphabet are taken to be in Apple's own. An alphabet without
        // phonemes has no effect in this mode.
        const wxString alphabet = record.Has(SP::Alphabet) ? record.Get(SP::Alphabet) : wxString("apple");
        phoneme = ChoosePhonemes(record.Get(SP::Phoneme), alphabet, phonemes, alphabets) && !phonemes.empty();
    }
    if (open)
    {
        // These commands switch a state instead of enclosing text, so the closing half has to
        // write a command that sets it back: NORM for letters and numbers, the opposite sign for
        // emphasis. The text is not XML and nothing is escaped.
        if (speakAsOnly)
        {
            if (SpeakAsEmulated(speakAs))
                BeginCollecting();
            else if (speakAs == "spell-out")
                out += "[[char LTRL]] ";
            else if (speakAs == "digits")
                out += "[[nmbr LTRL]] ";
        }
        if (record.Has(SP::SayAs))
        {
            if (SayAsEmulated(sayAs))
                BeginCollecting();
            else if (sayAs == "digits")
                out += "[[nmbr LTRL]] ";
            else if (sayAs == "characters" || sayAs == "spell-out")
                out += "[[char LTRL]] ";
        }
        if (emphasis == "moderate" || emphasis == "strong")
            out += "[[emph +]] ";
        else if (emphasis == "reduced")
            out += "[[emph -]] ";
        if (const int before = PauseTime(record, true))
            out += wxString::Format(" [[slnc %d]] ", before);
        if (record.Has(SP::Alias))
        {
            out += record.Get(SP::Alias);
            BeginCollecting();
        }
        if (phoneme)
        {
            // The phonemes are spoken in place of the words: input switches to phonemes and
            // straight back to text, and the run's own words are collected to keep them out of the
            // output.
            out += "[[inpt PHON]] " + phonemes[0] + " [[inpt TEXT]]";
            BeginCollecting();
        }
        return out;
    }
    // Alias and phonemes each began a collection of their own when opening, so each lowers the
    // depth separately. Both must be undone before the emulation below ends its own.
    if (phoneme && m_collectionDepth > 0)
        --m_collectionDepth;
    if (record.Has(SP::Alias) && m_collectionDepth > 0)
        --m_collectionDepth;
    if (const int after = PauseTime(record, false))
        out += wxString::Format(" [[slnc %d]] ", after);
    if (emphasis == "moderate" || emphasis == "strong")
        out += " [[emph -]]";
    else if (emphasis == "reduced")
        out += " [[emph +]]";
    if (record.Has(SP::SayAs))
    {
        // The false leaves the text unescaped, because entities would be read out in this format.
        if (SayAsEmulated(sayAs))
            out += EndCollecting(sayAs, false);
        if (sayAs == "digits")
            out += " [[nmbr NORM]]";
        else if (sayAs == "characters" || sayAs == "spell-out")
            out += " [[char NORM]]";
    }
    if (speakAsOnly)
    {
        if (SpeakAsEmulated(speakAs))
            out += EndCollecting(speakAs, false);
        else if (speakAs == "spell-out")
            out += " [[char NORM]]";
        else if (speakAs == "digits")
            out += " [[nmbr NORM]]";
    }
    return out;
}

wxString wxRichTextSSMLHandler::WriteSpeechRun(wxRichTextPlainText* run)
{
    // Builds the run in a fixed order: mark, opening markup, text, closing markup, end of mark. It
    // returns the string instead of writing it, so the paragraph can place it among its other
    // children.
    wxString out;
    const wxString id = run->GetProperties().GetPropertyString("Id");
    if (!id.empty())
        out += Mark(id, true);
    wxRichTextSpeechProperties record;
    ReadRecord(run, record);
    if (!record.IsEmpty())
    {
        // The stack holds a copy of each record that is open; the pop below must run under the
        // same condition as this push.
        m_stack.push_back(std::make_unique<wxRichTextSpeechProperties>(record));
        out += SpeechMarkup(record, true, false);
    }
    wxString text = run->GetText();
    if (run->GetAttributes().HasTextEffects() && (run->GetAttributes().GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS))
        text.MakeUpper();
    // A run that carries its own phonemes keeps them; the lexicons speak the other words.
    if (m_mode == ModeSSML && !m_inlineLexicons.empty() && !record.Has(wxRichTextSpeechProperties::Phoneme))
        text = WithInlinePronunciations(text);
    else
        text = SpeechText(text);
    // The opening markup must come before this test, as it may have started the collection. The
    // raw text is collected and not the escaped one, because EndCollecting escapes the result
    // where needed.
    if (m_collectionDepth > 0)
        m_collected += run->GetText();
    else
        out += text;
    if (!record.IsEmpty())
    {
        out += SpeechMarkup(record, false, false);
        m_stack.pop_back();
    }
    if (!id.empty() && m_mode == ModeSSML)
        out += "</mark>";
    return out;
}

void wxRichTextSSMLHandler::WriteSpeechParagraph(wxRichTextParagraph* paragraph, wxUTF8TextSink& stream,
                                                 int depth)
{
    wxString start;
    const wxString id = paragraph->GetProperties().GetPropertyString("Id");
    // Unlike the mark of a run, which surrounds its words, a paragraph's mark is a point: it is
    // closed at once and stands before the p element.
    if (!id.empty())
        start += Mark(id, true) + (m_mode == ModeSSML ? "</mark>" : "");
    wxRichTextSpeechProperties record;
    ReadRecord(paragraph, record);
    // Only top level paragraphs become p elements. Those in table cells and boxes have a depth of
    // 2 or more and are written while the outer paragraph is still open, and SSML does not allow a
    // p inside a p.
    if (m_mode == ModeSSML && depth < 2)
    {
        start += "<p";
        if (record.Has(wxRichTextSpeechProperties::Language))
            start += " xml:lang=\"" + wxTTSEscapeSSML(record.Get(wxRichTextSpeechProperties::Language)) + "\"";
        start += ">";
    }
    // A list item says what kind of item it is before its words ("Item 3. ", "Item. ").
    const wxRichTextAttr& attributes = paragraph->GetAttributes();
    // The prefix is written before the record's markup opens, so the paragraph's own voice, pitch
    // or say-as settings do not apply to it.
    if (attributes.HasBulletStyle() && attributes.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE &&
        attributes.HasLeftIndent())
        start += SpeechText(GetSpokenBulletText(attributes, m_options.GetPropertyString("Ordered list item prefix"),
                                                m_options.GetPropertyString("Unordered list item prefix")));
    if (!record.IsEmpty())
    {
        m_stack.push_back(std::make_unique<wxRichTextSpeechProperties>(record));
        start += SpeechMarkup(record, true, true);
    }
    // The start has to reach the stream before the children are visited, because nested containers
    // write to the stream directly.
    Emit(stream, start);

    wxString content;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext())
    {
        // The order of these tests matters. Tables and fields are themselves paragraph layout
        // boxes, so they must be recognised before the general box test at the end, which would
        // walk a table's children looking for paragraphs and find only cells.
        wxRichTextObject* child = node->GetData();
        if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
            content += WriteSpeechRun(run);
        else if (auto* image = wxDynamicCast(child, wxRichTextImage))
        {
            const wxString alt = image->GetProperties().GetPropertyString("Alt");
            // Images are silent unless the option is on and there is alternative text. The spaces
            // keep it from joining the neighbouring words.
            if (m_options.HasProperty("Use image alt text") && m_options.GetPropertyBool("Use image alt text")
                && !alt.empty())
                content += " " + SpeechText(alt) + " ";
        }
        else if (IsMarkerStart(child))
        {
            // Where a sentence read with highlighting begins: the engine reports the bookmark.
            const wxString id = child->GetProperties().GetPropertyString("Id");
            if (!id.empty())
                content += Mark(id, true) + (m_mode == ModeSSML ? "</mark>" : "");
        }
        else if (auto* table = wxDynamicCast(child, wxRichTextTable))
        {
            // The text gathered so far is flushed first, or the cells would be spoken ahead of the
            // words that precede the table.
            Emit(stream, content);
            content.clear();
            // Cells are read row by row, each row from its first column to its last, and a
            // position without a cell is skipped.
            for (int row = 0; row < table->GetRowCount(); ++row)
                for (int column = 0; column < table->GetColumnCount(); ++column)
                    if (wxRichTextCell* cell = table->GetCell(row, column))
                        WriteSpeechContainer(cell, stream, depth + 1);
        }
        else if (auto* box = wxDynamicCast(child, wxRichTextParagraphLayoutBox))
        {
            // The same flush as for a table, to keep the words before the box ahead of its
            // content.
            Emit(stream, content);
            content.clear();
            WriteSpeechContainer(box, stream, depth + 1);
        }
    }
    Emit(stream, content);

    wxString end;
    if (!record.IsEmpty())
    {
        // Closing markup may carry the emulated text of the whole paragraph, so it is produced
        // only after all children have been visited.
        end += SpeechMarkup(record, false, true);
        m_stack.pop_back();
    }
    // SSML ends the p element, while SAPI gets an explicit silence, 500 ms if the option is not
    // set. A paragraph with only white space adds no silence, so blank lines do not pile up into
    // long gaps.
    if (m_mode == ModeSSML && depth < 2)
        end += "</p>\n";
    else if (m_mode == ModeSAPI && !paragraph->GetTextForRange(paragraph->GetRange()).Strip(wxString::both).empty())
        end += wxString::Format("<silence msec=\"%ld\"/>\n", m_options.HasProperty("Paragraph pause duration")
                                                                  ? m_options.GetPropertyLong("Paragraph pause duration")
                                                                  : 500L);
    // The line end is written in every mode, which also separates the paragraphs in plain text.
    Emit(stream, end + "\n");
}

void wxRichTextSSMLHandler::WriteSpeechContainer(wxRichTextParagraphLayoutBox* container, wxUTF8TextSink& stream,
                                                 int depth)
{
    // Only direct paragraphs are written; they get the container's depth unchanged. Anything
    // nested is reached through WriteSpeechParagraph, which calls back here with the depth raised
    // by one.
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
         node = node->GetNext())
    {
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            WriteSpeechParagraph(paragraph, stream, depth);
    }
}
