#pragma once

// The program's descriptions of element properties: the standard ones, with choices that depend on
// the project (its files as picture sources and sound cues) and on other properties (the formats a
// "Say as" kind offers), besides the fixed pause lengths.

#include "richtextutils/wxRichTextHTMLPropertyDescription.h"

class qbProject;

class qbRichTextHTMLPropertyDescriptionRegistry : public wxRichTextHTMLPropertyDescriptionRegistry
{
public:
    qbRichTextHTMLPropertyDescriptionRegistry() = default;

    // Appends to each property of the set the choices GetDynamicChoices gives it. True.
    bool UpdateChoices(tlProperties& set, const wxRichTextProperties* context) override;
    // The choices of the named property of the set for an object with the context's properties; false
    // without a current project of the program, when the set lacks the property, and for properties
    // whose choices do not change. Voice names, gestures and emotions come from the engine the current
    // configuration's speech profile names, through the speech voice source the program installs.
    bool GetDynamicChoices(const tlProperties& set, const wxRichTextProperties* context,
                           const wxString& propertyName, wxArrayString& choices) override;

    // The same with the project given.
    static bool GetPropertyChoices(qbProject* project, const tlProperties& set, const wxRichTextProperties* context,
                                   const wxString& propertyName, wxArrayString& choices);

private:
    wxDECLARE_DYNAMIC_CLASS(qbRichTextHTMLPropertyDescriptionRegistry);
};
