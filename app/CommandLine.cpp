// The command line: password part, steering launch test and argument scrubbing.
#include "app/CommandLine.h"

#include <sodium.h>

#include <cstring>

// The hash of the suite's steering launch text in capitals, as AfxHashSteeringLaunchText makes it.
const char kDefaultSteeringLaunchHash[] =
    "$argon2id$v=19$m=32768,t=2,p=1$Outow0eq7BNirK9Xc33HRg$nyLioz0/PU/WvfrqGX9KNAxglLmcXh5txb3y0OTjm3U";

namespace {

// Argon2id cost of a new hash: about a tenth of a second, checked once per start with a command line.
constexpr size_t kSteeringHashMemLimit = 32u << 20;

BOOL SodiumReady()
{
    static const int ready = sodium_init();
    return ready >= 0;
}

} // namespace

CProgramArguments AfxTakeCommandLine(int argc, char** argv)
{
    CProgramArguments args;
    if (argc > 0 && argv[0])
        args.toolkitArgs.emplace_back(argv[0]);
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        if (i > 1)
            line += ' ';
        line += argv[i];
        // The bytes the kernel shows as the process's arguments go; the pointer stays valid.
        std::memset(argv[i], 0, std::strlen(argv[i]));
    }
    args.commandLine = CString(line.c_str());
    sodium_memzero(line.data(), line.size());
    return args;
}

CString AfxCommandLinePassword(const CString& commandLine)
{
    int bar = commandLine.Find('|');
    return bar < 0 ? CString() : commandLine.Left(bar);
}

BOOL AfxIsSteeringLaunch(const CString& commandLine, const CString& hash)
{
    if (commandLine.IsEmpty() || hash.IsEmpty() || !SodiumReady())
        return FALSE;
    CString upper = commandLine;
    upper.MakeUpper();
    return crypto_pwhash_str_verify(hash.GetString(), upper.GetString(),
                                    static_cast<unsigned long long>(upper.GetLength())) == 0;
}

CString AfxHashSteeringLaunchText(const CString& launchText)
{
    if (!SodiumReady())
        return CString();
    CString upper = launchText;
    upper.MakeUpper();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, upper.GetString(), static_cast<unsigned long long>(upper.GetLength()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, kSteeringHashMemLimit) != 0)
        return CString();
    return CString(out);
}
