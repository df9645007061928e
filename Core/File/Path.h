#pragma once
// Helpers over engine paths. A separator is '/' or '\', whichever comes last.

#include "Core/Base/Types.h"

namespace file
{
WString GetFileName(WStringView path);  // the part after the last separator
WString GetFileTitle(WStringView path); // the file name without its last extension
WString GetExtension(WStringView path); // from the last '.' after the last separator, with the '.'
WString GetDirectory(WStringView path); // up to and including the last separator
WString StripTrailingSeparators(WStringView path);
WString NormalizeFolder(WStringView path);  // '\' to '/', exactly one trailing '/'; empty stays empty
WString ToForwardSlashes(WStringView path); // every '\' becomes '/'
// Whether a name from a data file stays inside its folder: relative, no ".." part, no drive.
bool IsNameInsideFolder(WStringView name);
// What a data file may name as a path: nothing at all, or a name inside the folder it is read from.
bool IsConfinedPath(WStringView path);
} // namespace file
