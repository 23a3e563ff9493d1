// Help topics and the pages of the manual; see HelpFile.h.
#include "platform/os/HelpFile.h"

#include "platform/os/Path.h"

#include <sys/stat.h>

CHelpTopic AfxParseHelpTopic(const CString& pathAndTopic)
{
    CHelpTopic topic;
    CString rest;
    // For "x/Manual.chm::/Ch.htm#a>Help", file is "x/Manual.chm" and rest is "/Ch.htm#a>Help". The
    // window is cut to give "/Ch.htm#a", then anchor "a" and entry "Ch.htm".
    int sep = pathAndTopic.Find("::");
    if (sep < 0) {
        topic.file = pathAndTopic;
    } else {
        topic.file = pathAndTopic.Left(sep);
        rest = pathAndTopic.Mid(sep + 2);
    }
    // The window name is cut before the anchor is split, so it never ends up in the anchor.
    int window = rest.Find('>');
    if (window >= 0)
        rest = rest.Left(window);
    int hash = rest.Find('#');
    if (hash >= 0) {
        topic.anchor = rest.Mid(hash + 1);
        rest = rest.Left(hash);
    }
    while (!rest.IsEmpty() && (rest[0] == '/' || rest[0] == '\\'))
        rest = rest.Mid(1);
    topic.entry = rest;
    return topic;
}

CString AfxFindHelpPage(const CHelpTopic& topic)
{
    CString file = topic.file;
    file.Replace('\\', '/');
    int slash = file.ReverseFind('/');
    // Without a separator the manual is looked for beside the current folder.
    CString folder = slash < 0 ? CString("./") : file.Left(slash + 1);
    CString entry = topic.entry.IsEmpty() ? CString("index.htm") : topic.entry;
    // Any ".." substring is refused, including names such as "a..b".
    if (entry.Find("..") >= 0)
        return CString();
    // AfxMapPath resolves the letter case of "Manual" and the page.
    CString page = AfxMapPath(folder + "Manual/" + entry);
    struct stat st {};
    if (stat(page, &st) != 0 || !S_ISREG(st.st_mode))
        return CString();
    return page;
}
