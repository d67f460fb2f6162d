#pragma once

// The links a build message carries to fix its cause: short HTML snippets, a translated lead-in
// and one anchor whose href names a command ("show-preferences:Helpers", "edit-style:Body|P").
// The message window shows them under the message and performs the command of a clicked link.

#include <wx/string.h>

class qbProject;

// "<a href=\"HREF\">TEXT</a>" with &, < and > in the text escaped; the href goes in unchanged.
wxString MakeHtmlLink(const wxString& text, const wxString& href);

wxString MakeConfigurationOptionLink(const wxString& option);
// Every double quote of the value is written "$QUOTE$" in the href; the note is escaped.
wxString MakeSetConfigurationOptionLink(const wxString& configuration, const wxString& option,
                                        const wxString& value, const wxString& note);
wxString MakePreferencesLink(const wxString& page);
wxString MakeAdvancedSettingLink(const wxString& setting);
wxString MakeProjectPropertiesLink(const wxString& page);
// Empty when the project has no such document.
wxString MakeDocumentPropertiesLink(qbProject* project, int documentId, const wxString& page);
wxString MakeShowDocumentLink(qbProject* project, int documentId);
// kind: "C" character, "P" paragraph, "L" list, "B" box, or empty.
wxString MakeEditStyleLink(const wxString& styleName, const wxString& kind);
// name: the command's shortcut name; empty (no link) when the command has none.
wxString MakeCommandLink(int commandId, const wxString& name);
wxString MakeHelpSearchLink(const wxString& text);
wxString MakeHelpTopicLink(const wxString& text, int topicId);
// title: the Inspector view's display title; the name stands for it when empty.
wxString MakeInspectorLink(const wxString& viewName, const wxString& title = wxString());
wxString MakeFindParagraphAttributesLink(long flags);
wxString MakeFindParagraphStyleLink(const wxString& name);
wxString MakeFindCharacterStyleLink(const wxString& name);
wxString MakePresetEditLinks(const wxString& collection, const wxString& library, const wxString& preset);
wxString MakePresetExceptionLinks(const wxString& collection, const wxString& library,
                                  const wxString& preset);
wxString MakeBulkExceptionsLink(const wxString& collection, const wxString& library);

// A link's command word (the text before the first ":") and argument (everything after it).
void SplitMessageLink(const wxString& href, wxString& command, wxString& argument);
