// The settings the rich-text templates ask the application for, answered from the user's settings and
// the configuration, whichever exists at the moment of the question.

#include "app/qbRichTextSpecialObjectTemplates.h"
#include "app/settings/qbSettings.h"

#include "EnvOverride.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <memory>

namespace {

using quobe::test::EnvOverride;
using quobe::test::TempDir;

TEST(TemplateSettings, AnswersComeFromTheSettingsAndTheConfiguration)
{
    TempDir dir;
    // Set before qbSettings is constructed, so that a lookup through HOME finds the temporary
    // folder and not the real one of whoever runs the test.
    EnvOverride home("HOME", dir.Path());
    qbSettings settings;
    // Holds both placeholder spellings, $APPDIR$ and %APPDIR%; the check for "APPDIR" below fails
    // if either survives the expansion.
    settings.m_wmf2svgCommand = "java -jar \"$APPDIR$/wmf2svg.jar\" %APPDIR%";
    settings.SetAdvancedSettingString("HTML preview command", "preview %s");
    settings.SetAdvancedSettingBool("Copy MathML as text", true);
    wxStringInputStream text("[Misc]\nVectorImageImportScale=150\nImportRemovePageBreaks=1\n"
                             "ImportCrossReferences=1\n");
    wxFileConfig config(text);

    // The registry gets functions, not pointers, and asks them for the current objects. The
    // lambdas capture by reference, so settings and config are declared first and outlive it.
    const qbRichTextSpecialObjectTemplates registry([&]() -> const qbSettings* { return &settings; },
                                                    [&]() -> wxConfigBase* { return &config; });
    EXPECT_EQ(qbSettings::ExpandAppDir(settings.m_wmf2svgCommand),
              registry.GetStringSetting("WMF2SVGCommand"));
    EXPECT_FALSE(registry.GetStringSetting("WMF2SVGCommand").Contains("APPDIR"));
    EXPECT_EQ("preview %s", registry.GetStringSetting("HTMLPreviewCommand"));
    EXPECT_EQ("", registry.GetStringSetting("Unknown"));
    // A boolean advanced setting, read through the number getter: true comes back as 1.
    EXPECT_EQ(1, registry.GetLongSetting("CopyMathMLAsText"));
    // The bare key is found in the [Misc] group of the configuration.
    EXPECT_EQ(150, registry.GetLongSetting("VectorImageImportScale"));
    EXPECT_EQ(0, registry.GetLongSetting("ImportFontSubstitutionMethod"));
    EXPECT_TRUE(registry.GetBoolSetting("ImportRemovePageBreaks"));
    EXPECT_TRUE(registry.GetBoolSetting("Misc/ImportCrossReferences"));
    // The configuration holds 1 for this entry, but it is answered only under its "Misc/" name;
    // the bare key counts as unknown and gives false.
    EXPECT_FALSE(registry.GetBoolSetting("ImportCrossReferences"));
    EXPECT_FALSE(registry.GetBoolSetting("ApplyDefaultsToParagraphStyles"));
}

TEST(TemplateSettings, DefaultsBeforeTheSettingsExist)
{
    const qbRichTextSpecialObjectTemplates registry([]() -> const qbSettings* { return nullptr; },
                                                    []() -> wxConfigBase* { return nullptr; });
    // With neither source available, each getter falls back to its empty value: "", 0 or false.
    EXPECT_EQ("", registry.GetStringSetting("WMF2SVGCommand"));
    EXPECT_EQ(0, registry.GetLongSetting("VectorImageImportScale"));
    EXPECT_EQ(0, registry.GetLongSetting("CopyMathMLAsText"));
    EXPECT_FALSE(registry.GetBoolSetting("Misc/StandardiseDirectCharacterFormatting"));
    EXPECT_EQ("", registry.GetDocumentText("cover.svg"));
}

TEST(TemplateSettings, HasSettingKnowsTenKeysExactly)
{
    // Built without any source, so which keys are known cannot depend on settings or
    // configuration.
    const qbRichTextSpecialObjectTemplates registry;
    for (const char* key :
         {"VectorImageImportScale", "CopyMathMLAsText", "WMF2SVGCommand", "HTMLPreviewCommand",
          "MathJaxScript", "Misc/ImportCrossReferences", "Misc/StandardiseDirectCharacterFormatting",
          "ImportFontSubstitutionMethod", "ImportRemovePageBreaks", "ApplyDefaultsToParagraphStyles"})
        EXPECT_TRUE(registry.HasSetting(key)) << key;
    // Keys match by case and by prefix: ImportRemovePageBreaks is known only bare,
    // ImportCrossReferences is listed above with "Misc/".
    EXPECT_FALSE(registry.HasSetting("vectorimageimportscale"));
    EXPECT_FALSE(registry.HasSetting("Misc/ImportRemovePageBreaks"));
}

} // namespace
