#include "project/qbProject.h"

bool qbProject::WriteMemo(wxOutputStream&)
{
    return false;
}

bool qbProject::ReadMemo(wxInputStream&)
{
    return false;
}

bool qbProject::CheckFileFormatVersion()
{
    return true;
}

void qbProject::AutoCompact() {}
