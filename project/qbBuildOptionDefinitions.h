#pragma once

// The build options every configuration carries, one entry per option in definition order. The
// names are the keys of stored configurations and of scripts, so they are fixed English texts.

#include <vector>

enum class qbBuildOptionType
{
    String,
    Bool,
    Long,
    Double
};

// Where an option's choices come from besides the fixed list of its entry.
enum class qbBuildOptionChoices
{
    Fixed,
    // The entry stands for the "Generate" switches of the export-format table, in its order.
    ExportFormats,
    // The single fixed text split at "|".
    SplitAtBar,
    // The character encodings the toolkit knows.
    Encodings,
    // After the fixed entries, the paper names of the application's and the toolkit's databases.
    PaperSizes
};

// What follows the help parts, after a blank.
enum class qbBuildOptionHelpEnding
{
    None,
    // "Allowed keywords:" and the keyword list.
    KeywordNote,
    // The translation of "Default", ": " and the default value.
    DefaultValue
};

struct qbBuildOptionHelpPart
{
    const char* text;
    bool translated;
};

struct qbBuildOptionDefinition
{
    const char* category;
    const char* name;
    qbBuildOptionType type;
    // Text form: "true"/"false" for switches, decimal for numbers ("." as the point).
    const char* value;
    const char* editor;
    std::vector<const char*> choices;
    qbBuildOptionChoices choiceSource;
    const char* linkedOption;
    std::vector<qbBuildOptionHelpPart> help;
    qbBuildOptionHelpEnding helpEnding;
};

const std::vector<qbBuildOptionDefinition>& GetBuildOptionDefinitions();
