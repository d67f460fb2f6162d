#pragma once

// Setting the book HTML writer up from a build configuration, the project and the application settings,
// in one step, for every book format that writes pages through it (Epub, Kindle, HTML).

class qbBuildConfiguration;
class qbProject;
class wxRichTextHTMLAdvHandler;
class wxString;

// Either the project or the configuration may be null (without a configuration: an Epub 2 book with
// the writer's defaults). The application's "Font size mapping" setting is passed in, since the writer
// must not reach the settings itself.
void ConfigureHTMLHandler(qbProject* project, const qbBuildConfiguration* configuration,
                          wxRichTextHTMLAdvHandler& handler, const wxString& fontSizeMapping);

// The drawings' forms ("Drawing object formats"), SVG method and MathML prefixes of the configuration,
// given to the registry's drawing template; they stay in force after the build.
void SetDrawingTemplateOptions(const qbBuildConfiguration& configuration);
