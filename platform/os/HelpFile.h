// The program's manual: a help path with a topic, as the dialogs ask for it
// ("<folder>/Manual.chm::/Chapter One-File Menu.htm#a>OmbraSuite Help"), and the page that shows
// it. The manual is read from the HTML folder "Manual" beside the help file (its pages, in any
// letter case); a help file without that folder has no pages to show.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

struct CHelpTopic {
    CString file;     // the help file's path, as given
    CString entry;    // the page inside the manual, without its leading "/" ("" for the start page)
    CString anchor;   // the place in the page ("a"), or empty
};

// Splits "<file>[::/<entry>[#<anchor>]][><window>]"; the window name is dropped.
CHelpTopic AfxParseHelpTopic(const CString& pathAndTopic);

// The native path of the page that shows the topic (the manual's "index.htm" for an empty entry),
// or empty when the manual or the page is missing.
CString AfxFindHelpPage(const CHelpTopic& topic);
