// The program's command line: what the suite's other programs pass (the database password up to
// the first "|"), the steering launch test against the hash kept in the settings file, and the
// removal of the password from the process's argument memory.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <string>
#include <vector>

// Settings key (section "General") holding the Argon2id hash of the steering launch text in
// capitals; when it is missing, kDefaultSteeringLaunchHash stands for the suite's own text.
#define STEERING_LAUNCH_HASH_KEY "Steering Launch Hash"
extern const char kDefaultSteeringLaunchHash[];

// The command line as one text (the arguments after the program's name, joined by blanks), and
// the arguments for the toolkit. Taking it overwrites the original argument bytes, so that the
// process's argument list (/proc/<pid>/cmdline) no longer shows the password.
struct CProgramArguments {
    CString commandLine;
    std::vector<std::string> toolkitArgs;   // argv[0] only: the command line is the program's own
};
CProgramArguments AfxTakeCommandLine(int argc, char** argv);

// The database password of a non-empty command line: everything before its first "|"; empty when
// there is no "|".
CString AfxCommandLinePassword(const CString& commandLine);

// TRUE when the command line is not empty and, in capitals, matches the hash (an Argon2id string
// as crypto_pwhash_str writes it); a hash that cannot be read matches nothing.
BOOL AfxIsSteeringLaunch(const CString& commandLine, const CString& hash);

// The hash to keep under STEERING_LAUNCH_HASH_KEY for a steering launch text; empty on failure.
CString AfxHashSteeringLaunchText(const CString& launchText);
