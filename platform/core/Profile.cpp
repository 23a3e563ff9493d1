/*
 * Reads and writes INI-style settings files as vectors of lines that keep each line's own ending,
 * so a rewrite reproduces untouched lines exactly. Classify, FindSection and FindKey locate a
 * section's range and a key within it. Reads go through LoadForReading, which may hand back the
 * last file's shared lines when its stat data is unchanged and old enough. Writes first drop that
 * cached copy, load the file fresh, edit the lines and pass them to Store, which replaces the file
 * through a temporary file and rename.
 */
#include "platform/core/Profile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Line {
    std::string text;   // without its line end
    // Keeping the ending per line lets a file mixing CRLF and LF come back unchanged, and marks a
    // last line that had no ending.
    std::string eol;    // "\r\n", "\n" or "" (last line without one)
};

enum class Kind { section, key, other };

std::string Trimmed(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && AfxIsSpace(text[first]))
        ++first;
    while (last > first && AfxIsSpace(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

bool SameName(const std::string& a, const std::string& b)
{
    return CString(a).CompareNoCase(b.c_str()) == 0;
}

// What a line is, and its section or key name.
Kind Classify(const std::string& text, std::string& name)
{
    std::string line = Trimmed(text);
    if (!line.empty() && line[0] == '[') {
        size_t close = line.rfind(']');
        // The name runs from after "[" to before the last "]". Without a "]", substr(1, npos)
        // takes the rest of the line: "[abc" gives "abc".
        name = Trimmed(std::string_view(line).substr(1, close == std::string::npos ? close : close - 1));
        return Kind::section;
    }
    // Blank lines, comments and lines without "=" count as other, so they never end a section or
    // match a key.
    if (line.empty() || line[0] == ';')
        return Kind::other;
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return Kind::other;
    name = Trimmed(std::string_view(line).substr(0, equals));
    return Kind::key;
}

// The file's lines; nullopt when it cannot be read. A missing file gives no lines.
std::optional<std::vector<Line>> Load(const char* fileName, bool& exists)
{
    exists = false;
    std::vector<Line> lines;
    FILE* file = std::fopen(fileName, "rb");
    if (!file)
        return errno == ENOENT ? std::optional<std::vector<Line>>(lines) : std::nullopt;
    exists = true;
    std::string content;
    char chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;

    size_t at = 0;
    while (at < content.size()) {
        size_t newline = content.find('\n', at);
        if (newline == std::string::npos) {
            lines.push_back({content.substr(at), ""});
            break;
        }
        // A "\r" counts as part of the line end only right before "\n"; a lone "\r" stays in the
        // text.
        const bool crlf = newline > at && content[newline - 1] == '\r';
        // "a\r\nb\n" gives {"a","\r\n"} and {"b","\n"}. A final "\n" adds no empty line after it.
        lines.push_back({content.substr(at, newline - at - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        at = newline + 1;
    }
    return lines;
}

// Index of the section's header line, or -1; `end` is the index after its last line.
long FindSection(const std::vector<Line>& lines, const std::string& section, size_t& end)
{
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the first section with a matching name is used; later duplicates are never seen.
        if (Classify(lines[i].text, name) != Kind::section || !SameName(name, section))
            continue;
        end = i + 1;
        // The section runs up to the next header line or the end of the file, so comments and
        // blank lines before the next header belong to it.
        while (end < lines.size() && Classify(lines[end].text, name) != Kind::section)
            ++end;
        return static_cast<long>(i);
    }
    // When the section is missing, end is set to the line count so callers always get a defined
    // value.
    end = lines.size();
    return -1;
}

long FindKey(const std::vector<Line>& lines, size_t from, size_t end, const std::string& key)
{
    std::string name;
    for (size_t i = from; i < end; ++i) {
        if (Classify(lines[i].text, name) == Kind::key && SameName(name, key))
            return static_cast<long>(i);
    }
    return -1;
}

// The last file read, kept while its identity, size and times stay the same: a batch reads
// the same settings for every record set it opens. A file changed in the last two seconds is
// read again each time, as a change within the file system's time resolution would not show.
struct LoadedFile {
    std::string name;
    struct stat st {};
    // Shared so a caller keeps the lines it was handed even after the cache is reset or replaced.
    std::shared_ptr<const std::vector<Line>> lines;
};

std::mutex g_loadedMutex;
LoadedFile g_loaded;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void ForgetLoaded()
{
    std::lock_guard<std::mutex> lock(g_loadedMutex);
    g_loaded.lines.reset();
}

std::shared_ptr<const std::vector<Line>> LoadForReading(const char* fileName)
{
    struct stat st {};
    // A stat failure (missing file) or a change within the last two seconds leaves settled false,
    // and such a file is always read afresh.
    bool settled = stat(fileName, &st) == 0 && S_ISREG(st.st_mode) &&
                   std::time(nullptr) - st.st_ctim.tv_sec >= 2 && std::time(nullptr) - st.st_mtim.tv_sec >= 2;
    std::lock_guard<std::mutex> lock(g_loadedMutex);
    if (settled && g_loaded.lines && g_loaded.name == fileName && SameFile(g_loaded.st, st))
        return g_loaded.lines;
    // The cache is dropped before reading, so a failed or unsettled read leaves nothing stale
    // behind.
    g_loaded.lines.reset();
    bool exists;
    auto loaded = Load(fileName, exists);
    if (!loaded)
        return nullptr;
    auto lines = std::make_shared<const std::vector<Line>>(std::move(*loaded));
    struct stat after {};
    // Cached only when a second stat matches the first, so a file changed while it was being read
    // is not kept.
    if (settled && stat(fileName, &after) == 0 && SameFile(st, after)) {
        g_loaded.name = fileName;
        g_loaded.st = st;
        g_loaded.lines = lines;
    }
    return lines;
}

std::optional<std::string> Lookup(const char* section, const char* key, const char* fileName)
{
    if (!section || !key || !fileName)
        return std::nullopt;
    auto lines = LoadForReading(fileName);
    if (!lines)
        return std::nullopt;
    size_t end;
    long header = FindSection(*lines, Trimmed(section), end);
    if (header < 0)
        return std::nullopt;
    long at = FindKey(*lines, static_cast<size_t>(header) + 1, end, Trimmed(key));
    if (at < 0)
        return std::nullopt;
    const std::string& text = (*lines)[static_cast<size_t>(at)].text;
    // The value is everything after the first "=", so "a=b=c" gives "b=c".
    std::string value = Trimmed(std::string_view(text).substr(text.find('=') + 1));
    // One pair of matching quotes is removed: "\"x\"" gives x and "''" gives an empty value. A
    // lone quote character is kept as is.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

bool HasLineEnd(const char* text)
{
    for (; text && *text; ++text) {
        if (*text == '\r' || *text == '\n')
            return true;
    }
    return false;
}

bool Acceptable(const char* section, const char* key, const char* value)
{
    if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value))
        return false;
    // The caller has already rejected a NULL section, so building the string is sound.
    if (std::string(section).find(']') != std::string::npos)
        return false;
    // A NULL key means deleting the section, so it has no name to check.
    if (key) {
        std::string name = Trimmed(key);
        if (name.empty() || name[0] == '[' || name[0] == ';' || name.find('=') != std::string::npos)
            return false;
    }
    return true;
}

// Writes the lines to a new file beside the target and renames it over the target.
bool Store(const char* fileName, const std::vector<Line>& lines)
{
    std::string target = fileName;
    struct stat st;
    bool existed = false;
    // A link is resolved to its final file so the rename replaces that file and the link stays a
    // link; if realpath fails, the link's own path is used.
    if (lstat(fileName, &st) == 0 && S_ISLNK(st.st_mode)) {
        // Write through a symbolic link to the file it names.
        if (char* real = realpath(fileName, nullptr)) {
            target = real;
            std::free(real);
        }
    }
    if (stat(target.c_str(), &st) == 0)
        existed = true;

    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // For a bare file name, the folder is the current directory and the temporary file is created
    // there.
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    std::string content;
    for (const Line& line : lines)
        content += line.text + line.eol;

    std::random_device device;
    std::string temp;
    int fd = -1;
    // A random suffix with O_EXCL never reuses an existing file. A name clash retries, up to 100
    // times, and any other open error gives up at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(device()));
        temp = (slash == std::string::npos ? std::string() : folder) + "." + base + suffix;
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    size_t done = 0;
    while (ok && done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // An existing file's permission bits are copied to the new file; a new file keeps 0666 as
    // limited by the process umask.
    if (ok && existed)
        ok = fchmod(fd, st.st_mode & 07777) == 0;
    // The data is flushed to disk before the rename, so the target shows either the old content or
    // the complete new content.
    if (ok)
        ok = fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok)
        ok = rename(temp.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the target stays untouched.
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

} // namespace

CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                const char* fileName)
{
    auto value = Lookup(section, key, fileName);
    return value ? CString(std::move(*value)) : CString(defaultValue);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName)
{
    auto value = Lookup(section, key, fileName);
    // A present but empty value counts as missing and gives the default; a value without digits,
    // like "abc", gives 0.
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    const char* p = value->c_str();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // The number stops at INT_MAX + 1 so long digit strings cannot overflow: "99999999999"
        // ends as INT_MAX.
        number = number * 10 + (*p - '0');
        if (number > INT_MAX)
            number = static_cast<long long>(INT_MAX) + 1;
    }
    // Any negative value, including "-0", gives 0.
    if (negative)
        return 0;
    return static_cast<UINT>(number > INT_MAX ? INT_MAX : number);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName)
{
    if (!section || !fileName || !Acceptable(section, key, value))
        return FALSE;
    // The cached lines are dropped first, so the next read cannot return the content from before
    // this write.
    ForgetLoaded();
    bool exists;
    auto loaded = Load(fileName, exists);
    if (!loaded)
        return FALSE;
    std::vector<Line>& lines = *loaded;

    // New lines take the first line end found in the file; a file with no line ends uses CRLF.
    std::string eol = "\r\n";
    for (const Line& line : lines) {
        if (!line.eol.empty()) {
            eol = line.eol;
            break;
        }
    }

    std::string sectionName = Trimmed(section);
    size_t end;
    long header = FindSection(lines, sectionName, end);

    if (!key) {
        if (header < 0)
            return TRUE;
        // Removes the header and every line up to the next header, comments and blank lines
        // included.
        lines.erase(lines.begin() + header, lines.begin() + static_cast<long>(end));
        return Store(fileName, lines) ? TRUE : FALSE;
    }

    std::string keyName = Trimmed(key);
    if (!value) {
        if (header < 0)
            return TRUE;
        bool changed = false;
        // Each pass erases one matching line and shrinks end by one, so every duplicate of the key
        // in the section is removed, not only the first.
        for (long at; (at = FindKey(lines, static_cast<size_t>(header) + 1, end, keyName)) >= 0; --end) {
            lines.erase(lines.begin() + at);
            changed = true;
        }
        // Nothing is written when no line matched, and the call still succeeds.
        return !changed || Store(fileName, lines) ? TRUE : FALSE;
    }

    std::string newLine = keyName + "=" + value;
    if (header >= 0) {
        long at = FindKey(lines, static_cast<size_t>(header) + 1, end, keyName);
        if (at >= 0) {
            // The key keeps its spelling in the file; only the value changes.
            std::string& text = lines[static_cast<size_t>(at)].text;
            // Everything up to and including the first "=" is kept, so the key's spelling and any
            // blanks around it stay as they were.
            text = text.substr(0, text.find('=') + 1) + value;
        } else {
            // After the section's last key line (or its header when it has none).
            size_t after = static_cast<size_t>(header);
            std::string name;
            for (size_t i = after + 1; i < end; ++i) {
                if (Classify(lines[i].text, name) == Kind::key)
                    after = i;
            }
            // If that line was the file's last and had no line end, it gets one so the new key
            // starts on its own line.
            if (lines[after].eol.empty())
                lines[after].eol = eol;
            lines.insert(lines.begin() + static_cast<long>(after) + 1, Line{newLine, eol});
        }
    } else {
        // The same applies before a new section is appended to a file whose last line lacks a line
        // end.
        if (!lines.empty() && lines.back().eol.empty())
            lines.back().eol = eol;
        lines.push_back(Line{"[" + sectionName + "]", eol});
        lines.push_back(Line{newLine, eol});
    }
    return Store(fileName, lines) ? TRUE : FALSE;
}

BOOL WritePrivateProfileInt(const char* section, const char* key, int value, const char* fileName)
{
    char text[16];
    // 16 bytes hold any int in decimal, "-2147483648" being the longest at 11 characters plus the
    // terminator.
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, fileName);
}
