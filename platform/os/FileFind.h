// CFileFind: the files of one folder that match a wildcard pattern, as the import dialog lists
// "*.exp" files and the engine lists a well's "*.bmp" survey views.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search. The pattern is a system path whose last component may hold the wildcards
    // "*" (any run of characters) and "?" (one character), matched without regard to case (a to
    // z); "*.*" matches every name, also one without a dot. The folder part is mapped with
    // AfxMapPath; without one the current folder is searched. The matches, "." and ".." included
    // when the pattern matches them, are sorted by name ignoring case (then byte order), so a
    // listing never depends on the file system's order. Names that have no Windows-1252 form are
    // left out: no system path could reach them. FALSE when nothing matches or the folder cannot
    // be read. A NULL pattern stands for "*.*".
    BOOL FindFile(LPCTSTR pattern = nullptr);

    // Moves to the next match; the first call after FindFile moves to the first. The result is
    // FALSE when the match moved to is the last one (it is still current), so the usual loop is
    //     for (BOOL more = find.FindFile(p); more; ) { more = find.FindNextFile(); ... }
    BOOL FindNextFile();

    // The current match's name without folder.
    CString GetFileName() const;
    // The pattern's folder part exactly as given (with its separator) followed by the name.
    CString GetFilePath() const;
    BOOL IsDirectory() const;
    // TRUE for "." and "..".
    BOOL IsDots() const;
    // TRUE for what is neither a regular file nor a folder (device, pipe, socket, dangling link):
    // the entries a Windows listing marks as system files and the callers skip.
    BOOL IsSystem() const;

    void Close();

private:
    struct Entry {
        CString name;
        bool directory;
        bool regular;
    };
    const Entry* Current() const;

    CString m_strRoot;
    std::vector<Entry> m_entries;
    int m_nCurrent = -1;
};

// TRUE when the name matches the wildcard pattern as CFileFind matches it.
BOOL AfxMatchWildcard(LPCTSTR pattern, LPCTSTR name);
