/*
 * Works out the choices offered for element properties whose values depend on the project, the
 * speech engine or another property. UpdateChoices runs through a set and asks GetDynamicChoices
 * about each property; that finds the current project and hands over to GetPropertyChoices, which
 * branches on the property name. File choices come from a walk of the document tree, speech
 * choices from the engine that ProfileEngine settles on. Results are appended to the caller's
 * array, and a false result means there is nothing to offer for that property.
 */
#include "documents/qbRichTextHTMLPropertyDescriptionRegistry.h"

#include "foundation/wxImageBlock.h"
#include "framework/tsFileDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbConfigurationData.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/tlProperties.h"

#include <wx/richtext/richtextbuffer.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextHTMLPropertyDescriptionRegistry, wxRichTextHTMLPropertyDescriptionRegistry);

namespace {

// The stored file names of the project's media and file documents, in document order.
void CollectFileNames(tsDocument* document, wxArrayString& names)
{
    if (!document)
        return;
    if (auto* file = wxDynamicCast(document, tsFileDocument)) {
        const wxString& name = file->GetProperties().GetDataFileName();
        if (!name.empty())
            names.Add(name);
    }
    // A document's own name goes in before those of its children, and a name stored by two
    // documents appears twice.
    for (tsDocument* child : document->GetChildren())
        CollectFileNames(child, names);
}

wxArrayString Texts(std::initializer_list<const char*> items)
{
    wxArrayString texts;
    for (const char* item : items)
        texts.Add(item);
    return texts;
}

// An unknown or empty kind gives an empty list, for which GetPropertyChoices still returns true.
wxArrayString SayAsFormats(const wxString& sayAs)
{
    if (sayAs == "number")
        return Texts({"ordinal", "cardinal", "telephone"});
    if (sayAs == "date")
        return Texts({"mdy", "dmy", "ymd", "md", "dm", "ym", "my", "d", "m", "y"});
    if (sayAs == "time")
        return Texts({"hms24", "hms12"});
    if (sayAs == "characters")
        return Texts({"glyphs", "characters"});
    return wxArrayString();
}

// The engine the current configuration's speech profile names ("(auto)" or nothing: the one in use
// now); empty when speech is off, there is no profile or the engine is not registered.
wxString ProfileEngine(const qbProject& project, const qbSpeechVoiceSource* source)
{
    if (!source || !source->IsTextToSpeechEnabled())
        return wxString();
    const qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
    if (!profile)
        return wxString();
    wxString engine = project.GetProjectData().m_speechProfiles.GetEngine(*profile);
    // The replacement must come before the lookup below, since "(auto)" is a placeholder and not
    // an engine to be found by name.
    if (engine.empty() || engine == "(auto)")
        engine = source->GetEngineName();
    // The comparison is case-sensitive: an engine the profile writes as "Abc" is not found if the
    // source lists "abc", and the result is then empty.
    return source->GetEngineNames().Index(engine, true) == wxNOT_FOUND ? wxString() : engine;
}

// The speech properties whose choices the engine gives; false when there is no engine to ask.
bool EngineChoices(const qbProject& project, const wxString& propertyName, wxArrayString& choices)
{
    const qbSpeechVoiceSource* source = qbConfigurationData::GetSpeechVoiceSource();
    const wxString engine = ProfileEngine(project, source);
    // An empty name also covers a missing source, so source is not null from here on.
    if (engine.empty())
        return false;
    if (propertyName == "Voice family") {
        wxArrayString voices, variants;
        source->GetVoices(engine, voices, variants);
        // Real voices are put in quotes, so Anna becomes 'Anna'; the generic male and female are
        // added bare, after the voices.
        for (const wxString& voice : voices)
            choices.Add("'" + voice + "'");
        choices.Add("male");
        choices.Add("female");
        return true;
    }
    if (propertyName == "Vocal gesture") {
        wxArrayString names, labels;
        source->GetVocalGestures(engine, names, labels);
        // Labels are used just when there is one for each name: "cough" with the label "Cough"
        // gives "cough (Cough)". With three names and two labels, the names stand alone and no
        // index runs past the end of labels.
        for (size_t i = 0; i < names.size(); ++i)
            choices.Add(labels.size() == names.size() ? names[i] + " (" + labels[i] + ")" : names[i]);
        return true;
    }
    // What is left is "Voice emotion", the third name GetPropertyChoices sends here. Another
    // property routed to this function needs its own branch above, or it would be given emotions.
    wxArrayString emotions;
    source->GetVoiceEmotions(engine, emotions);
    for (const wxString& emotion : emotions)
        choices.Add(emotion);
    return true;
}

} // namespace

bool qbRichTextHTMLPropertyDescriptionRegistry::UpdateChoices(tlProperties& set,
                                                              const wxRichTextProperties* context)
{
    for (wxList::compatibility_iterator node = set.GetList().GetFirst(); node; node = node->GetNext()) {
        // The cast is unchecked, so the set's list must hold tlProperty objects and nothing else.
        auto* property = static_cast<tlProperty*>(node->GetData());
        wxArrayString choices;
        if (GetDynamicChoices(set, context, property->GetName(), choices))
            for (const wxString& choice : choices)
                property->GetChoices().Add(choice);
    }
    return true;
}

bool qbRichTextHTMLPropertyDescriptionRegistry::GetDynamicChoices(const tlProperties& set,
                                                                  const wxRichTextProperties* context,
                                                                  const wxString& propertyName,
                                                                  wxArrayString& choices)
{
    // Without a manager, or with a current project of another class, the project is null and
    // GetPropertyChoices returns false.
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    return GetPropertyChoices(project, set, context, propertyName, choices);
}

bool qbRichTextHTMLPropertyDescriptionRegistry::GetPropertyChoices(qbProject* project, const tlProperties& set,
                                                                   const wxRichTextProperties* context,
                                                                   const wxString& propertyName,
                                                                   wxArrayString& choices)
{
    if (!project || !set.FindProperty(propertyName))
        return false;
    // Only the two file properties walk the project for its files.
    wxArrayString files;
    if (propertyName == "Image source") {
        // The choices are for objects whose ActualTag is "input"; the context is what tells, so
        // without one the answer is false.
        if (!context || context->GetPropertyString("ActualTag") != "input")
            return false;
        CollectFileNames(project->GetProjectRoot(), files);
        for (const wxString& file : files)
            choices.Add(file);
        return true;
    }
    if (propertyName == "Cue") {
        CollectFileNames(project->GetProjectRoot(), files);
        // A result of -1 means the extension names no known image type, so pictures are left out.
        // A file ding.wav is offered as "url('ding.wav') null".
        for (const wxString& file : files)
            if (GetImageTypeFromExtension(file) == -1)
                choices.Add("url('" + file + "') null");
        return true;
    }
    if (propertyName == "Pause" || propertyName == "Rest") {
        for (const wxString& length : Texts({"50ms null", "100ms null", "200ms null", "500ms null", "1s null"}))
            choices.Add(length);
        return true;
    }
    if (propertyName == "Voice family" || propertyName == "Vocal gesture" || propertyName == "Voice emotion")
        return EngineChoices(*project, propertyName, choices);
    if (propertyName == "Say as format") {
        // The formats follow the present value of a sibling property, so the set must hold both.
        // With "Say as" at "date" the ten formats from "mdy" to "y" are added; after that value
        // changes, the choices have to be asked for again.
        const tlProperty* sayAs = set.FindProperty("Say as");
        if (!sayAs)
            return false;
        for (const wxString& format : SayAsFormats(sayAs->GetValueAsString()))
            choices.Add(format);
        return true;
    }
    return false;
}
