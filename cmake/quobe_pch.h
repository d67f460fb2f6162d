// Toolkit and standard headers parsed once for the whole build.
#pragma once
#include <wx/wx.h>
#include <wx/datetime.h>
#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/stream.h>
#include <wx/variant.h>
#include <wx/wfstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
